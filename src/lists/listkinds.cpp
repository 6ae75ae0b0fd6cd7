/*
 * Describes the lists of six document kinds as data and works on their rows with it. makeSpecs
 * writes one ListKindSpec per kind, placed resolves its fields to column places, and listSpec
 * hands out the finished spec by kind letter. A ListRow keeps a pointer to its spec and reads its
 * amount once, when it is made; cells, sort keys and totals are then read through the spec's
 * places. sortListRows reorders the rows in place and numbers them anew, and rowRef takes from a
 * row the texts a deletion checks and shows. Column numbers in a spec are positions in its column
 * list, so the two must change together.
 */
#include "lists/listkinds.h"

#include "model/numbertext.h"
#include "store/manageinfo.h"
#include "store/textroutines.h"

#include <QCollator>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <vector>
#include <numeric>

namespace {

constexpr int L = 0, R = 1, C = 2;

QString joined(QStringView a, QStringView separator, QStringView b)
{
    // The three lengths are reserved first, so the text is allocated once. An empty separator is
    // allowed and puts the two parts directly side by side.
    QString text;
    text.reserve(a.size() + separator.size() + b.size());
    text.append(a).append(separator).append(b);
    return text;
}

// A field of a row (its column or a part of it) handed to f as a view
// valid during the call: a row read from a file decodes only that column.
template <typename F>
decltype(auto) withField(const IndexRow &r, const ColumnPlace &p, F &&f)
{
    // The result of f is passed on as it is, so f must return something that owns its data (a
    // QString, a bool, a number) and not the view it was given.
    return r.withColumn(p.column, [&](QStringView column) { return f(partView(column, p)); });
}

QString fieldString(const IndexRow &r, const ColumnPlace &p)
{
    // toString copies the characters, so the result outlives the column the view points into.
    return withField(r, p, [](QStringView field) { return field.toString(); });
}

bool fieldIs(const IndexRow &r, const ColumnPlace &p, QStringView text)
{
    return withField(r, p, [text](QStringView field) { return field == text; });
}

// The same given the text's CP932 bytes too. A whole column of a stored row
// is looked at as its bytes: every character reads from a fixed count of
// bytes (sjis::charByteLength), so only a column of the text's byte length
// can read as the text, and the text's own bytes do; another column of that
// length (a character of two codes) is decoded. The totals test a column of
// every row of a year.
// "成約" in CP932, written out: encoding it would build the whole encoder
// table at start-up for one word.
constexpr char kContractBytes[] = "\x90\xAC\x96\xF1";

bool fieldIs(const IndexRow &r, const ColumnPlace &p, QStringView text, QByteArrayView bytes)
{
    // A part of a column, or a row not held as stored bytes, skips the byte test and is compared
    // as text below. The caller must pass bytes that are the CP932 form of the same text, or the
    // two ways would give different answers.
    if (r.isStored() && p.isWhole()) {
        const QByteArrayView stored = r.storedColumn(p.column);
        if (stored.size() != bytes.size())
            return false;
        if (stored == bytes)
            return true;
    }
    return fieldIs(r, p, text);
}

double fieldAmount(const IndexRow &r, const ColumnPlace &p)
{
    // Read by listAmount, so commas are dropped and a field without digits counts as 0.
    return withField(r, p, [](QStringView field) { return listAmount(field); });
}

int fieldInt(const IndexRow &r, const ColumnPlace &p)
{
    return withField(r, p, [](QStringView field) { return leadingInt(field); });
}

// The cell of a column: shown (`shown`) or as the row's text.
QString cellOf(const ListColumn &c, const IndexRow &r, int number, bool shown)
{
    // The unshown form is what sorting, value() and rowRef read; the shown form is what cell()
    // keeps for display. Columns that ignore the flag give the same text both ways.
    switch (c.from) {
    case CellFrom::Number:
        return QString::number(number);
    case CellFrom::Field:
        return fieldString(r, c.place);
    case CellFrom::Amount: {
        // "1,234" is shown with its comma and given as "1234" when the row's text is asked for.
        const QString amount = fieldString(r, c.place);
        return shown ? amount : withoutCommas(amount);
    }
    case CellFrom::IssueDate:
        // The deletion compares this text with the stored year, "/" and date. With another
        // separator here, every delete of a kind using this column would be refused as changed
        // since the list was shown.
        return joined(fieldString(r, c.place), u"/", fieldString(r, c.second));
    case CellFrom::Reference:
        // No separator stands between the two fields, because the deletion joins the stored
        // reference kind and number in the same way before comparing them.
        return joined(fieldString(r, c.place), {}, fieldString(r, c.second));
    case CellFrom::Booked:
        // The raw field is given when the text is not for display; the words below replace it on
        // the screen alone. Any text other than exactly "1" shows as "-".
        if (!shown)
            return fieldString(r, c.place);
        return fieldIs(r, c.place, u"1") ? QStringLiteral("計上") : QStringLiteral("-");
    case CellFrom::Billed:
        if (!shown)
            return fieldString(r, c.place);
        return fieldIs(r, c.place, u"1") ? QStringLiteral("請求済") : QString();
    case CellFrom::Taxable: {
        // Both forms pass through formatAmount, so the unshown text holds the same figure as the
        // shown one and differs in its commas alone.
        const QString sales = formatAmount(taxableSales(r));
        return shown ? sales : withoutCommas(sales);
    }
    case CellFrom::OrderType:
        return fieldInt(r, c.place) == 0 ? QStringLiteral("注文") : QStringLiteral("請書");
    }
    return QString();
}

const QString kSubject = QStringLiteral("件　名");

using F = CellFrom;
using D = DocField;

// Stands at position 0 in each kind's columns. It reads no field of the row, which is why the
// searches through the columns start at 1.
const ListColumn kNumberColumn{QString(), C, 30, false, F::Number};

// A column that reads a ManageInfo slot.
ListColumn manageColumn(const QString &caption, int format, int width, CellFrom from, int slot)
{
    // The slot becomes the column's index; placed() needs it together with D::Manage to find the
    // place of the value.
    return {caption, format, width, false, from, D::Manage, slot};
}

// Delivery slips, estimates and orders: a first column, 発行日 No, then
// 得意先名 件名 提出 金額 合計 原価 売益率 担当.
QList<ListColumn> quoteColumns(const ListColumn &first, const QString &amount)
{
    // The specs count on these positions: 4 and 5 are customer and subject, 6 is 提出, 9 and 10 are
    // cost and margin. For delivery slips and estimates 2 and 3 are the issue date and No. A
    // column put in or taken out here moves those numbers in each spec built on this list.
    return {kNumberColumn,
            first,
            {QStringLiteral("発行日"), L, 110, false, F::IssueDate},
            {QStringLiteral("No"), L, 84, false, F::Field, D::Number},
            {QStringLiteral("得意先名"), L, 240, false, F::Field, D::Customer},
            {kSubject, L, 280, false, F::Field, D::Subject},
            manageColumn(QStringLiteral("提出"), L, 170, F::Field, kManageSubmit),
            {amount, R, 88, true, F::Amount, D::Amount},
            {QStringLiteral("合計"), R, 88, true, F::Amount, D::LineTotal},
            {QStringLiteral("原価"), R, kCostWidth, true, F::Amount, D::CostTotal},
            {QStringLiteral("売益率"), R, kRatioWidth, false, F::Field, D::Margin},
            {QStringLiteral("担当"), L, 150, false, F::Field, D::Staff}};
}

// A search field of the kind's rows; DocField::Item for every document of
// the period.
struct SearchBy {
    DocField field;
    // The ManageInfo slot when the field is D::Manage, -1 for the other fields.
    int index;
    QString caption;
};
// D::Item serves as a mark here and is not looked up as a column: placed() turns it into -2.
const SearchBy kPeriod{D::Item, -1, QStringLiteral("指定期間発行")};

QList<SearchBy> documentFields(const QString &numberCaption, bool contract, bool invoice)
{
    // Thirteen entries come back for every kind, and a search the kind does not have is filled
    // with the customer. The later entries so keep their positions: 件名 is at index 6 and the
    // period at index 12 whatever the two flags are. The receipt's own list follows the same
    // positions.
    const SearchBy customer{D::Customer, -1, QStringLiteral("得意先名")};
    // One slot can carry two meanings: kManageCollect is searched as 回収 for invoices and as 納入場所
    // for the kinds with a contract.
    return {customer,
            {D::Date, -1, QStringLiteral("発行日")},
            {D::Manage, kManageSubmit, QStringLiteral("提出")},
            invoice ? SearchBy{D::Manage, kManageCollect, QStringLiteral("回収")} : customer,
            invoice ? SearchBy{D::Manage, kManagePayDate, QStringLiteral("入金日")} : customer,
            {D::Number, -1, numberCaption},
            {D::Subject, -1, QStringLiteral("件名")},
            {D::Manage, kManageMemo, QStringLiteral("メモ")},
            {D::Staff, -1, QStringLiteral("担当")},
            contract ? SearchBy{D::Manage, kManageContract, QStringLiteral("成約")} : customer,
            contract ? SearchBy{D::Manage, kManageCollect, QStringLiteral("納入場所")} : customer,
            invoice ? SearchBy{D::Manage, kManagePayDue, QStringLiteral("入金予定日")} : customer,
            kPeriod};
}

QString refusal(const QString &kindName, const QString &dateWord, const QString &noWord, const QString &second,
                const QString &third)
{
    // The result is a format whose %1 to %4 the deletion fills with date, number, customer and
    // subject, in that order. The words joined in here must hold no % marker of their own, or the
    // values would land in the wrong places.
    return QStringLiteral("提出済みの") + kindName + QStringLiteral("を削除する事は出来ません！   \n\n") + dateWord +
           QStringLiteral(" %1\n") + noWord + QStringLiteral(". %2\n") + second + QStringLiteral(". %3\n") + third +
           QStringLiteral(". %4");
}

QString confirmation(const QString &dateWord, const QString &noWord, const QString &second, const QString &third)
{
    // Takes the same four values in the same order as the refusal text, since one function fills
    // both. Statements write their two texts out in full because theirs begin with the number and
    // the reference.
    return dateWord + QStringLiteral(" %1\n") + noWord + QStringLiteral(". %2\n") + second +
           QStringLiteral(". %3\n") + third +
           QStringLiteral(". %4\n\nこのデータを削除しようとしています！ よろしいですか？   ");
}

ColumnPlace placeOf(const DocKind &kind, DocFieldRef ref)
{
    // A kind without the field gets a default ColumnPlace instead of a failure, so a spec may name
    // sums that its kind does not keep.
    const DocColumnField *f = docField(kind, ref);
    return f ? f->place : ColumnPlace();
}

// The places of a spec's fields, from its kind's column table.
ListKindSpec placed(ListKindSpec spec, const QList<SearchBy> &search)
{
    // Refers into the spec being completed; the spec is a copy of the caller's and is returned at
    // the end, after the last use of this reference.
    const DocKind &kind = spec.doc;
    for (ListColumn &c : spec.columns) {
        switch (c.from) {
        // The number comes from the row's position in the list, so there is no field to look up.
        case F::Number: break;
        case F::IssueDate:
            // The two places must be the year and then the date: rowRef reads them back one by one
            // to name the document to delete.
            c.place = placeOf(kind, {D::Year});
            c.second = placeOf(kind, {D::Date});
            break;
        case F::Reference:
            c.place = placeOf(kind, {D::ReferenceKind});
            c.second = placeOf(kind, {D::ReferenceNumber});
            break;
        // taxableSales finds the invoice fields it needs by itself, so this column gets no place.
        case F::Taxable: break;
        default:
            // Covers every column read from a single field, the ManageInfo slots among them
            // through c.index.
            c.place = placeOf(kind, {c.field, c.index});
            break;
        }
    }
    // Filled for every kind alike. ListSums::add reads the places its totals kind needs and leaves
    // the others alone.
    spec.sums = {placeOf(kind, {D::Amount}), placeOf(kind, {D::Manage, kManageSales}),
                 placeOf(kind, {D::Manage, kManagePaid}), placeOf(kind, {D::Manage, kManageGranted}),
                 placeOf(kind, {D::Manage, kManageContract})};
    spec.amountColumn = docColumn(kind, {D::Amount});
    // Finds the column that shows the very field the totals add: 6 for invoices, 7 for delivery
    // slips. The statement's 合計 is an Amount column too but reads LineTotal, so it does not match
    // and the spec keeps its initial value. Users of amountListColumn test it for being above 0.
    for (int c = 1; c < spec.columns.size(); ++c) {
        if (spec.columns.at(c).from == F::Amount && spec.columns.at(c).field == D::Amount)
            spec.amountListColumn = c;
    }
    // -2 stands for the whole period, which tests no column. The entries keep the order of the
    // search list.
    for (const SearchBy &f : search)
        spec.fields.append({f.field == D::Item ? -2 : docColumn(kind, {f.field, f.index}), f.caption});
    return spec;
}

std::vector<ListKindSpec> makeSpecs()
{
    // The kinds are pushed in the order S, N, M, D, R, O, and listSpec picks them by docKindIndex.
    // The order here must stay that of the index, or a kind would be listed with another kind's
    // columns and texts.
    std::vector<ListKindSpec> specs;
    const QString issued = QStringLiteral("発行日");
    const QString customer = QStringLiteral("得意先名");
    const QString subject = QStringLiteral("件名");

    // Invoice.
    specs.push_back(placed(
        ListKindSpec{
            docKind(u'S'),
            {kNumberColumn,
             {issued, L, 110, false, F::IssueDate},
             {QStringLiteral("No"), L, 84, false, F::Field, D::Number},
             {customer, L, 180, false, F::Field, D::Customer},
             {kSubject, L, 200, false, F::Field, D::Subject},
             manageColumn(QStringLiteral("提出"), L, 170, F::Field, kManageSubmit),
             {QStringLiteral("請求金額"), R, 88, true, F::Amount, D::Amount},
             manageColumn(QStringLiteral("入金予定"), C, 60, F::Field, kManagePayDue),
             manageColumn(QStringLiteral("回収"), C, 60, F::Field, kManageCollect),
             manageColumn(QStringLiteral("入金日"), C, 60, F::Field, kManagePayDate),
             {QStringLiteral("入金額"), R, 88, true, F::Amount, D::Manage, kManagePaid},
             {QStringLiteral("値引額"), R, 84, true, F::Amount, D::Manage, kManageGranted},
             manageColumn(QStringLiteral("計上"), C, 60, F::Booked, kManageSales),
             {QStringLiteral("課税売上"), R, 88, true, F::Taxable},
             {QStringLiteral("原価"), R, kCostWidth, true, F::Amount, D::CostTotal},
             {QStringLiteral("売益率"), R, kRatioWidth, true, F::Field, D::Margin},
             {QStringLiteral("担当"), L, 150, false, F::Field, D::Staff}},
            1, 2, false, {14, 15}, ListTotalsKind::Invoice, QString(), {},
            QStringLiteral("請求書リスト"), QStringLiteral("請求書データはありません。"),
            QStringLiteral("請求書データはありません。"), QStringLiteral("指定年度の請求書を全て表示します。"),
            QStringLiteral("請求書 "), QStringLiteral("請求書"), QStringLiteral("CDlgMgSeikyu"),
            QStringLiteral("CDlgMgSeikyuE"), 0, -1, {}, {3, 4}, 5,
            refusal(QStringLiteral("請求書"), issued, QStringLiteral("請求No"), customer, subject),
            confirmation(issued, QStringLiteral("請求No"), customer, subject), false, true},
        documentFields(QStringLiteral("請求No"), false, true)));

    // Delivery slip.
    specs.push_back(placed(
        ListKindSpec{
            docKind(u'N'),
            quoteColumns(manageColumn(QStringLiteral("請求"), C, 80, F::Billed, kManageMade), QStringLiteral("納品金額")),
            2, 3, false, {9, 10}, ListTotalsKind::Single, QStringLiteral("納品総額 %1円"), {},
            QStringLiteral("納品書リスト"), QStringLiteral("納品書データはありません。"),
            QStringLiteral("納品書データはありません。"), QStringLiteral("指定年度の納品書を全て表示します。"),
            QStringLiteral("納品書 "), QStringLiteral("納品書"), QStringLiteral("CDlgMgNohin"),
            QStringLiteral("CDlgMgNohinE"), 1, -1, {}, {4, 5}, 6,
            refusal(QStringLiteral("納品書"), issued, QStringLiteral("納品No"), customer, subject),
            confirmation(issued, QStringLiteral("納品No"), customer, subject), false},
        documentFields(QStringLiteral("納品No"), false, false)));

    // Estimate.
    specs.push_back(placed(
        ListKindSpec{
            docKind(u'M'),
            quoteColumns(manageColumn(QStringLiteral("成約"), C, 44, F::Field, kManageContract),
                         QStringLiteral("見積金額")),
            2, 3, false, {9, 10}, ListTotalsKind::Estimate, QString(), {}, QStringLiteral("見積書リスト"),
            QStringLiteral("見積書データはありません。"), QStringLiteral("見積書データはありません。"),
            QStringLiteral("指定年度の見積書を全て表示します。"), QStringLiteral("見積書 "), QStringLiteral("見積書"),
            QStringLiteral("CDlgMgMitumori"), QStringLiteral("CDlgMgMitumoriE"), 2, -1, {}, {4, 5}, 6,
            refusal(QStringLiteral("見積書"), issued, QStringLiteral("見積No"), customer, subject),
            confirmation(issued, QStringLiteral("見積No"), customer, subject), false},
        documentFields(QStringLiteral("見積No"), true, false)));

    // Statement.
    specs.push_back(placed(
        ListKindSpec{
            docKind(u'D'),
            {kNumberColumn,
             {QStringLiteral("年度"), C, 50, false, F::Field, D::Year},
             {QStringLiteral("明細No"), C, 84, false, F::Field, D::Number},
             {QStringLiteral("書類"), L, 114, false, F::Reference},
             {customer, L, 240, false, F::Field, D::Customer},
             {QStringLiteral("件 名"), L, 280, false, F::Field, D::Subject},
             manageColumn(QStringLiteral("提出"), L, 90, F::Field, kManageSubmit),
             {QStringLiteral("合計"), R, 88, true, F::Amount, D::LineTotal},
             {QStringLiteral("原価"), R, kCostWidth, true, F::Amount, D::CostTotal},
             {QStringLiteral("売益率"), R, kRatioWidth, false, F::Field, D::Margin},
             {QStringLiteral("担当"), L, 150, false, F::Field, D::Staff}},
            1, 2, true, {8, 9}, ListTotalsKind::None, QString(), {}, QStringLiteral("明細書リスト"),
            QStringLiteral("明細書データはありません。"), QStringLiteral("明細データはありません。"),
            QStringLiteral("指定年度の明細書を全て表示します。"), QStringLiteral("明細書 "), QStringLiteral("明細書"),
            QStringLiteral("CDlgMgDetail"), QStringLiteral("CDlgMgDetailE"), -1, -1, {}, {4, 5}, 6,
            QStringLiteral("提出済みの明細書を削除する事は出来ません！  \n\n明細No. %1\n提出書類. %2\n得意先名. %3\n件名. %4"),
            QStringLiteral("明細No. %1\n提出書類. %2\n得意先名. %3\n件名. %4\n\nこのデータを削除しようとしています！ よろしいですか？  "),
            true},
        {{D::ReferenceKind, -1, QStringLiteral("提出書類")},
         {D::Number, -1, QStringLiteral("明細No")},
         {D::Customer, -1, customer},
         {D::Subject, -1, QStringLiteral("総合件名")},
         {D::Manage, kManageSubmit, QStringLiteral("提出")},
         {D::Staff, -1, QStringLiteral("担当")},
         kPeriod}));

    // Receipt: the addressee stands where the others' customer, memo and
    // collection fields are searched.
    const QString addressee = QStringLiteral("宛名");
    const QString proviso = QStringLiteral("但書き");
    const SearchBy byAddressee{D::Customer, -1, addressee};
    specs.push_back(placed(
        ListKindSpec{
            docKind(u'R'),
            {kNumberColumn,
             {QStringLiteral("領収日"), L, 110, false, F::IssueDate},
             {QStringLiteral("No"), L, 84, false, F::Field, D::Number},
             {QStringLiteral("宛　名"), L, 250, false, F::Field, D::Customer},
             {proviso, L, 300, false, F::Field, D::Subject},
             manageColumn(QStringLiteral("提出"), L, 90, F::Field, kManageSubmit),
             {QStringLiteral("領収金額"), R, 90, true, F::Amount, D::Amount},
             {QStringLiteral("担当"), L, 110, false, F::Field, D::Staff}},
            1, 2, false, {-1, -1}, ListTotalsKind::Receipt, QString(), {}, QStringLiteral("領収書リスト"),
            QStringLiteral("領収書データはありません。"), QStringLiteral("領収書データはありません。"),
            QStringLiteral("指定年度の領収書を全て表示します。"), QStringLiteral("領収証 "), QStringLiteral("領収書"),
            QStringLiteral("CDlgMgReceipt"), QStringLiteral("CDlgMgReceiptE"), 4, -1, {}, {3, 4}, 5,
            refusal(QStringLiteral("領収書"), QStringLiteral("領収日"), QStringLiteral("領収No"), addressee, proviso),
            confirmation(QStringLiteral("領収日"), QStringLiteral("領収No"), addressee, proviso), false},
        {byAddressee,
         {D::Date, -1, QStringLiteral("発行日")},
         {D::Manage, kManageSubmit, QStringLiteral("提出")},
         byAddressee,
         byAddressee,
         {D::Number, -1, QStringLiteral("領収No")},
         {D::Subject, -1, proviso},
         byAddressee,
         {D::Staff, -1, QStringLiteral("担当")},
         byAddressee,
         byAddressee,
         byAddressee,
         kPeriod}));

    // Order: its 種 is the OrderForm; its 売益率 ends at the party block.
    QList<ListColumn> orderColumns = quoteColumns({issued, L, 110, false, F::IssueDate}, QStringLiteral("注文金額"));
    // quoteColumns was given the issue date as its first column, so its own 発行日 at 2 and No at 3
    // are replaced by No and 種. The date then appears once, and the positions from 4 on remain
    // those of delivery slips and estimates.
    orderColumns[2] = {QStringLiteral("No"), L, 84, false, F::Field, D::Number};
    orderColumns[3] = {QStringLiteral("種"), C, 48, false, F::OrderType, D::OrderForm};
    specs.push_back(placed(
        ListKindSpec{
            docKind(u'O'), orderColumns, 1, 2, false, {9, 10}, ListTotalsKind::Single,
            QStringLiteral("注文総額 %1円"), {}, QStringLiteral("注文(請)書リスト"),
            QStringLiteral("注文書データはありません。"), QStringLiteral("データはありません。"),
            QStringLiteral("指定年度の注文書を全て表示します。"), QStringLiteral("注文(請)書 "),
            QStringLiteral("注文書"), QStringLiteral("CDlgMgOrder"), QStringLiteral("CDlgMgOrderE"), 3, -1, {},
            {4, 5}, 6, refusal(QStringLiteral("注文書"), issued, QStringLiteral("書類No"), customer, subject),
            confirmation(issued, QStringLiteral("書類No"), customer, subject), false},
        documentFields(QStringLiteral("書類No"), true, false)));
    return specs;
}

} // namespace

const ListKindSpec &listSpec(QChar letter)
{
    // Built at the first call and kept until the program ends, so the reference returned, and the
    // pointers rows keep to it, stay valid. at() throws if the index has no spec.
    static const std::vector<ListKindSpec> specs = makeSpecs();
    return specs.at(docKindIndex(docKind(letter)));
}

int columnWidth(const ListColumn &column, bool costHidden)
{
    // kCostWidth and kRatioWidth are marks and not widths in pixels. A column with a plain width
    // must not use either value, or it would vanish together with the costs.
    if (column.width == kCostWidth)
        return costHidden ? 0 : 88;
    if (column.width == kRatioWidth)
        return costHidden ? 0 : 62;
    return column.width;
}

int listColumn(const ListKindSpec &spec, CellFrom from, std::optional<DocField> field)
{
    // Gives the first match, or -1 when there is none; ListRow's readers answer an empty text or 0
    // for -1. Without a field, the kind of cell alone decides.
    for (int c = 1; c < spec.columns.size(); ++c) {
        const ListColumn &column = spec.columns.at(c);
        if (column.from == from && (!field || column.field == *field))
            return c;
    }
    return -1;
}

namespace {

// listAmount over UTF-16 text or over ASCII bytes (which are their text).
template <typename Text>
double amountOf(Text text)
{
    // A whole amount ("1,234,000", "-500"), as almost every stored amount
    // is, is summed as it is read: up to 18 digits are exact in an integer,
    // and its conversion rounds as the decimal's own would.
    {
        qsizetype i = 0;
        const qsizetype n = text.size();
        // Commas are skipped even ahead of the sign, as the slower reading below does, so both
        // ways agree on where a number starts.
        while (i < n && (text[i].unicode() == u',' || text[i].unicode() == u' ' || text[i].unicode() == u'\t'))
            ++i;
        const bool negative = i < n && text[i].unicode() == u'-';
        if (i < n && (text[i].unicode() == u'-' || text[i].unicode() == u'+'))
            ++i;
        // More than 19 digits can wrap this unsigned value. That does no harm, because the digit
        // count goes on and a value of over 18 digits is not taken from here.
        quint64 whole = 0;
        int digits = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c == u',')
                continue;
            // Anything else ends the number: "500 x" gives 500.
            if (c < u'0' || c > u'9')
                break;
            whole = whole * 10 + (c - u'0');
            ++digits;
        }
        // An empty text, a lone sign or a word is 0. A point directly after the start, as in ".5",
        // still has to be read below.
        if (digits == 0 && (i == n || text[i].unicode() != u'.'))
            return 0;
        // "-1,234" arrives here with whole 1234, 4 digits and negative set, and gives -1234. A
        // point, or a 19th digit, sends the text to the second reading, which starts again from
        // the beginning.
        if (digits <= 18 && (i == n || text[i].unicode() != u'.')) {
            const double value = double(whole);
            return negative ? -value : value;
        }
    }
    // Otherwise the plain decimal is gathered without its commas into a
    // small buffer and read as C reads it.
    enum { Lead, Whole, Fraction } state = Lead;
    QVarLengthArray<char, 64> buffer;
    bool digits = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c == u',')
            continue;
        const bool digit = c >= u'0' && c <= u'9';
        if (state == Lead && (c == u' ' || c == u'\t'))
            continue;
        if (state == Lead && (c == u'-' || c == u'+')) {
            // A plus is left out of the buffer because from_chars does not accept one. After
            // either sign the state is no longer Lead, so a second sign or a space ends the
            // number.
            if (c == u'-')
                buffer.append('-');
            state = Whole;
            continue;
        }
        // One point is taken. A second one is neither this case nor a digit and ends the reading:
        // "1.2.3" gives 1.2, and "1,234.50" is gathered as "1234.50".
        if (state != Fraction && c == u'.') {
            state = Fraction;
        } else if (digit) {
            digits = true;
            if (state == Lead)
                state = Whole;
        } else {
            break;
        }
        buffer.append(char(c));
    }
    // Catches texts such as "-." that left characters in the buffer but no digit. Past this line
    // the buffer is not empty, so last() may be called.
    if (!digits)
        return 0;
    if (buffer.last() == '.')
        buffer.removeLast();
    // Starts at 0 because from_chars leaves the value untouched when it fails, for instance on a
    // number out of range.
    double value = 0;
    std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return value;
}

} // namespace

double listAmount(QStringView text)
{
    return amountOf(text);
}

double taxableSales(const IndexRow &row)
{
    // The invoice's fields.
    struct Places {
        ColumnPlace amount, taxMode, discount, rate, taxRounding, tax;
    };
    // The places are looked up once, at the first call, and always from the invoice kind, so the
    // row passed in must be an invoice. The lookup is dereferenced untested: the kind must have
    // all six fields.
    static const Places p = [] {
        const DocKind &invoice = docKind(u'S');
        auto at = [&](DocField f) { return docField(invoice, {f})->place; };
        return Places{at(DocField::Amount), at(DocField::TaxMode), at(DocField::Discount), at(DocField::Rate),
                      at(DocField::TaxRounding), at(DocField::Tax)};
    }();
    const double amount = fieldAmount(row, p.amount);
    if (fieldInt(row, p.taxMode) == TaxNone)
        return amount;   // no tax in it
    double tax = 0;
    // The sign is looked for in the first character of the field, so this is a test of its text
    // and not of its value.
    if (withField(row, p.discount, [](QStringView discount) { return discount.startsWith(u'-'); })) {
        // The stored tax was taken before the discount: take it from the amount.
        const double rate = fieldAmount(row, p.rate) / 100;
        // The amount includes tax, so the tax part is amount / (1 + rate) * rate. With 1,100 at 10
        // percent that is 1100 / 1.1 * 0.1 = 100, rounded by the invoice's own mode, and the sales
        // are 1,000.
        tax = RoundAmount(fieldInt(row, p.taxRounding), amount / (rate + 1) * rate);
    } else {
        tax = fieldAmount(row, p.tax);
    }
    return amount - tax;
}

ListRow makeListRow(const ListKindSpec &spec, IndexRow row, int number)
{
    return ListRow(spec, std::move(row), number);
}

ListRow::ListRow(const ListKindSpec &spec, IndexRow row, int number)
    : m_spec(&spec), m_row(std::move(row)), m_number(number)
{
    // Without an amount column, as for statements, nothing is read ahead; ListSums::add then goes
    // to the row itself.
    if (spec.amountListColumn <= 0)
        return;
    const ColumnPlace &place = spec.columns.at(spec.amountListColumn).place;
    // A stored amount is ASCII (digits, commas, a sign): its bytes are its
    // text, read as they are without decoding the column.
    if (m_row.isStored() && place.isWhole()) {
        const QByteArrayView bytes = m_row.storedColumn(place.column);
        // One byte from 0x80 up sends the column to the decoding path below. An empty column
        // passes this test and is recorded as having no amount, with the value 0.
        if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; })) {
            m_hasAmount = !bytes.isEmpty();
            m_amount = amountOf(QLatin1StringView(bytes));
            return;
        }
    }
    // Both answers are worked out inside the call, since the field's view is gone once it returns.
    // Whether a text was given is kept apart from the value, so that an empty amount and "0" can
    // be told apart in the totals.
    const auto [given, amount] = withField(m_row, place, [](QStringView field) {
        return std::pair(!field.isEmpty(), listAmount(field));
    });
    m_hasAmount = given;
    m_amount = amount;
}

QString ListRow::cell(int column) const
{
    if (!m_spec || column < 0 || column >= m_spec->columns.size())
        return QString();
    // The number is answered afresh and not from the kept cells: sorting renumbers the rows, and a
    // kept text would go on showing the old number.
    if (column == 0)
        return QString::number(m_number);
    // The first cell asked for builds the texts of all the columns, and later calls read them from
    // there. Position 0 of the kept texts stays empty.
    if (!m_cells) {
        m_cells = new Cells;
        const int n = int(m_spec->columns.size());
        m_cells->texts.resize(n);
        for (int c = 1; c < n; ++c)
            m_cells->texts[c] = cellOf(m_spec->columns.at(c), m_row, m_number, true);
    }
    return m_cells->texts.at(column);
}

double ListRow::value(int column) const
{
    if (!m_spec || column < 0 || column >= m_spec->columns.size())
        return 0;
    const ListColumn &c = m_spec->columns.at(column);
    // This value was read when the row was made, so sorting by the amount touches no stored
    // column.
    if (column == m_spec->amountListColumn)
        return m_amount;
    switch (c.from) {
    case CellFrom::Amount:
        return fieldAmount(m_row, c.place);
    case CellFrom::Taxable:
        // The figure goes through its formatted text and back, so the column sorts by the amount
        // it shows.
        return listAmount(formatAmount(taxableSales(m_row)));
    default:
        return listAmount(text(column));
    }
}

QString ListRow::text(int column) const
{
    if (!m_spec || column < 0 || column >= m_spec->columns.size())
        return QString();
    // Built anew at each call and not kept, unlike cell(). Sorting by text and rowRef come through
    // here.
    return cellOf(m_spec->columns.at(column), m_row, m_number, false);
}

void ListSums::add(const ListKindSpec &spec, const IndexRow &row)
{
    // An empty amount is reported as not counted, with 0 as its value, the same pair a ListRow
    // keeps for it.
    const auto [counted, v] = withField(row, spec.sums.amount, [](QStringView amount) {
        return std::pair(!amount.isEmpty(), amount.isEmpty() ? 0.0 : listAmount(amount));
    });
    add(spec, row, counted, v);
}

void ListSums::add(const ListKindSpec &spec, const ListRow &row)
{
    // The list's amount column shows the very field the totals add (both
    // are the kind's DocField::Amount): the row read it already.
    if (spec.amountListColumn > 0)
        add(spec, row.indexRow(), row.hasAmount(), row.amount());
    else
        add(spec, row.indexRow());
}

void ListSums::add(const ListKindSpec &spec, const IndexRow &row, bool counted, double v)
{
    // Counts every row, with or without an amount. The contract rate divides by this number.
    ++rows;
    const ListSumFields &f = spec.sums;
    switch (spec.totals) {
    case ListTotalsKind::Invoice:
        // Invoices enter the sums once they are booked, that is when the field is exactly "1". An
        // empty amount needs no test here because its value is 0.
        if (fieldIs(row, f.sales, u"1", "1")) {
            billed += v;
            received += fieldAmount(row, f.received);
            discount += fieldAmount(row, f.rebate);
        }
        break;
    case ListTotalsKind::Estimate:
    case ListTotalsKind::Single:
    case ListTotalsKind::Receipt: {
        // An empty amount is no row of the total (nor of the contracts).
        if (!counted)
            break;
        total += v;
        // The contract field is tested for estimates alone, and by its bytes first, so most rows
        // of a year need no decoding for it.
        if (spec.totals == ListTotalsKind::Estimate && fieldIs(row, f.contract, u"成約", kContractBytes)) {
            contracted += v;
            ++contracts;
        }
        break;
    }
    case ListTotalsKind::None:
        break;
    }
}

QStringList totalsTexts(const ListKindSpec &spec, const ListSums &s)
{
    const QString yen = QStringLiteral("円");
    switch (spec.totals) {
    case ListTotalsKind::Invoice:
        // The last figure is what is still owed: billed 100,000, received 70,000 and discount
        // 5,000 leave 25,000.
        return {formatAmount(s.billed) + yen, formatAmount(s.received) + yen, formatAmount(s.discount) + yen,
                formatAmount(s.billed - (s.discount + s.received)) + yen};
    case ListTotalsKind::Estimate: {
        // The cast comes before the division, which would otherwise drop the fraction: 3 contracts
        // in 8 rows give 37.5. Rows with an empty amount are in the 8 but cannot be in the 3. The
        // test on rows keeps an empty list from dividing by zero.
        const double rate = s.contracts > 0 && s.rows > 0 ? double(s.contracts) / s.rows * 100 : 0.0;
        return {QStringLiteral("見積総額 %1円    成約額 %2円      成約率 %3%")
                    .arg(formatAmount(s.total), formatAmount(s.contracted), QString::number(rate, 'f', 1))};
    }
    case ListTotalsKind::Single:
        return {spec.singleTotalFormat.arg(formatAmount(s.total))};
    case ListTotalsKind::Receipt:
        return {formatAmount(s.total) + yen};
    case ListTotalsKind::None:
        break;
    }
    return {};
}

QString yearCaption(const QString &year, int count)
{
    // The count is filled in by a second arg(), which takes the lowest marker left, %3.
    return QStringLiteral("%1(%2)年度  全データ %3件").arg(year, getEraYear(year)).arg(count);
}

// --- sorting ------------------------------------------------------------------

void renumberRows(QList<ListRow> &rows)
{
    // Numbers run downwards: of three rows the first gets 3 and the last gets 1.
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i)
        rows[i].setNumber(n - i);
}

void sortListRows(const ListKindSpec &spec, QList<ListRow> &rows, int column, bool descending)
{
    // The number column is no sort key. For it, or a column outside the list, the rows keep both
    // their order and their numbers.
    if (column <= 0 || column >= spec.columns.size())
        return;
    const int n = int(rows.size());
    // Each row's key and place: equal keys keep their order through the
    // place, so a plain sort of the pairs is a stable sort of the rows.
    std::vector<std::pair<double, int>> keyed(n);
    if (column == spec.amountListColumn) {
        for (int i = 0; i < n; ++i)
            keyed[i] = {rows.at(i).value(column), i};
    } else if (spec.columns.at(column).numeric) {
        // Once sorted, the rows' texts are no longer in the order of the
        // rows: each row's field is asked for a few rows ahead of its read.
        const int field = spec.columns.at(column).place.column;
        constexpr int ahead = 8;
        for (int i = 0; i < n; ++i) {
            // prefetchBounds is called 16 rows ahead and prefetchColumn 8 rows ahead, so a row
            // beyond the first sixteen has had both calls, in that order, when its value is read.
            // Both are hints, and the tests keep the index inside the list.
            if (i + 2 * ahead < n)
                rows.at(i + 2 * ahead).indexRow().prefetchBounds(field);
            if (i + ahead < n)
                rows.at(i + ahead).indexRow().prefetchColumn(field);
            keyed[i] = {rows.at(i).value(column), i};
        }
    } else {
        // By the locale's collation, one collation key per distinct text
        // (a year's rows repeat their customers, staff and dates); the texts
        // then sort by the rank of their key, texts that collate equal alike.
        QHash<QString, int> ids;
        // Holds each distinct text once, in the order first met; id gives each row the position of
        // its text in here.
        QStringList texts;
        std::vector<int> id(n);
        for (int i = 0; i < n; ++i) {
            const QString text = rows.at(i).text(column);
            const auto it = ids.constFind(text);
            if (it != ids.constEnd()) {
                id[i] = *it;
                continue;
            }
            id[i] = int(texts.size());
            ids.insert(text, id[i]);
            texts.append(text);
        }
        QCollator collator;
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString &text : std::as_const(texts))
            keys.push_back(collator.sortKey(text));
        std::vector<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
        std::vector<int> rank(texts.size());
        // Texts that collate equal take the rank of the first of them: for keys a, b, b, c the
        // ranks are 0, 1, 1, 3. The gap does not matter since ranks are just compared. Equal ranks
        // leave the order to the rows' places.
        for (size_t k = 0; k < order.size(); ++k)
            rank[order[k]] = k > 0 && keys[order[k]].compare(keys[order[k - 1]]) == 0 ? rank[order[k - 1]] : int(k);
        for (int i = 0; i < n; ++i)
            keyed[i] = {double(rank[id[i]]), i};
    }
    if (descending)
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            // Equal keys still go by rising place. Reversing an ascending sort instead would also
            // turn round the rows that are equal.
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
    else
        std::sort(keyed.begin(), keyed.end());
    // Each row to its place, one cycle of places at a time: no second list
    // of rows is made (a large one costs more to make than the sort). The
    // places are read from a list of their own, small enough to stay in the
    // cache, so the walk runs ahead of the rows and asks for each a few
    // places early: a large list's rows otherwise come from memory one by one.
    std::vector<int> from(n);
    // from[k] is the old place of the row that belongs at k.
    for (int k = 0; k < n; ++k)
        from[k] = keyed[k].second;
    constexpr int early = 8;
    // data() detaches a shared list here, once. The pointer holds for the whole walk because the
    // list does not change its size.
    ListRow *r = rows.data();
    for (int start = 0; start < n; ++start) {
        // A negative entry was filled by an earlier cycle, and a row already at its place needs no
        // move.
        if (from[start] < 0 || from[start] == start)
            continue;
        int ahead = start;
        for (int j = 0; j < early && ahead >= 0; ++j) {
            ahead = from[ahead];
            if (ahead >= 0)
                __builtin_prefetch(r + ahead);
        }
        // Takes the first row out, which leaves a free place for the cycle to fill. With from =
        // {2, 0, 1}, row 0 is held, row 2 moves to 0, row 1 moves to 2, and the held row ends at
        // 1.
        ListRow held = std::move(r[start]);
        for (int k = start;;) {
            const int next = from[k];
            // Marked after its value is read, so the outer loop passes over this place later. The
            // walk ahead also stops when it meets such a mark.
            from[k] = -1;
            if (next == start) {
                r[k] = std::move(held);
                break;
            }
            if (ahead >= 0) {
                ahead = from[ahead];
                if (ahead >= 0)
                    __builtin_prefetch(r + ahead);
            }
            r[k] = std::move(r[next]);
            k = next;
        }
    }
    // Must follow the moves: the numbers belong to the places in the list, and the moved rows
    // still carry their old ones.
    renumberRows(rows);
}

// --- the row a deletion reads -----------------------------------------------

ListRowRef rowRef(const ListKindSpec &spec, const ListRow &row)
{
    ListRowRef ref;
    // text() is used and not cell(), so the reference holds the fields as the row has them and not
    // their display words. For statements the date column is the year.
    ref.date = row.text(spec.dateColumn);
    ref.number = row.text(spec.noColumn);
    if (spec.yearWhole) {
        ref.year = ref.date;
        ref.details[0] = row.text(listColumn(spec, CellFrom::Reference));   // 書類
    } else {
        // The issue date's own fields: the year and the date.
        const ListColumn &date = spec.columns.at(spec.dateColumn);
        // Relies on the date column being an IssueDate one, whose two places placed() set to year
        // and date. The deletion finds the document by this year and the number.
        ref.year = fieldString(row.indexRow(), date.place);
        ref.details[0] = fieldString(row.indexRow(), date.second);
    }
    ref.details[1] = row.text(spec.detailColumns[0]);
    ref.details[2] = row.text(spec.detailColumns[1]);
    // The deletion refuses a submitted document by this text first, and tests the stored one again
    // under the index lock.
    ref.submit = row.text(spec.submitListColumn);
    return ref;
}
