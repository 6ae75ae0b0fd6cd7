/*
 * Maps the columns of the four index row layouts to members of Document, so that code can read or
 * set a field without knowing where its layout keeps it. Each layout has a table of entries, built
 * once on first use; docFields narrows it to the columns that a document kind's rows have. An
 * entry's place says which column, or which part of one, holds the value, and partView cuts that
 * part out. An entry's member pointer (text, number or list) says where the value lives in a
 * Document, which docText and setDocText follow.
 */
#include "store/doccolumns.h"

#include "store/indexrow.h"
#include "store/textroutines.h"

#include "platform/core/cp932.h"

#include <array>

namespace {

using F = DocField;

constexpr QStringView kHash = u"#";
constexpr QStringView kComma = u",";
constexpr QStringView kGrave = u"`";

// A whole column.
ColumnPlace whole(int column)
{
    return ColumnPlace{.column = column};
}

// Part `part` of `parts` of a column that splits at `separator`.
ColumnPlace partOf(int column, QStringView separator, int part, int parts)
{
    return ColumnPlace{.column = column, .separator = separator, .part = part, .parts = parts};
}

// The head of at most `bytes` CP932 bytes of a column (part 0) and the rest (part 1).
ColumnPlace headAndRest(int column, int bytes, int part)
{
    // No separator is given: a cutBytes above 0 is what makes partView and hasPart treat the
    // column as cut by length.
    return ColumnPlace{.column = column, .part = part, .parts = 2, .cutBytes = bytes};
}

// The fifteen ManageInfo slots in columns 15-29.
void appendManage(QList<DocColumnField> &fields)
{
    // Slot 3, for example, lands three columns after kIndexManageColumn. These entries do not set
    // counts, unlike the submit slot in the detail and receipt tables.
    for (int slot = 0; slot < kManageCount; ++slot) {
        fields.append({.field = F::Manage, .index = slot, .place = whole(kIndexManageColumn + slot),
                       .list = &Document::manage, .block = slot == kManageMemo,
                       .name = slot == kManageMemo ? QStringLiteral("メモ") : QStringLiteral("管理情報")});
    }
}

// Columns 1-12 and 14 of the document row, which the order row shares.
QList<DocColumnField> documentHeader()
{
    // Columns 0 and 13 are left to the callers, because the document row keeps a single value in
    // each while the order row packs several into them.
    return {
        {.field = F::Number, .place = whole(1), .text = &Document::number, .counts = true,
         .name = QStringLiteral("No")},
        {.field = F::Year, .place = whole(2), .text = &Document::year, .counts = true,
         .name = QStringLiteral("年度")},
        {.field = F::Date, .place = whole(3), .text = &Document::date, .counts = true,
         .name = QStringLiteral("発行日")},
        {.field = F::Staff, .place = whole(4), .text = &Document::staff, .counts = true,
         .name = QStringLiteral("担当")},
        {.field = F::Customer, .place = whole(5), .text = &Document::customer, .counts = true,
         .name = QStringLiteral("得意先")},
        {.field = F::Honorific, .place = whole(6), .text = &Document::honorific, .counts = true,
         .name = QStringLiteral("敬称")},
        {.field = F::Subject, .place = whole(7), .text = &Document::subject, .counts = true,
         .name = QStringLiteral("件名")},
        // The amount counts: a rate, a tax mode or a discount changes it
        // without a field being touched.
        {.field = F::Amount, .place = whole(8), .text = &Document::amount, .counts = true,
         .name = QStringLiteral("金額")},
        {.field = F::Tax, .place = whole(9), .text = &Document::tax, .name = QStringLiteral("消費税")},
        {.field = F::LineTotal, .place = whole(10), .text = &Document::lineTotal,
         .name = QStringLiteral("小計")},
        {.field = F::Rate, .place = whole(11), .text = &Document::rate, .name = QStringLiteral("税率")},
        // CostRoundField "%s#%s#%d#%d".
        {.field = F::CostTotal, .place = partOf(12, kHash, 0, 4), .text = &Document::costTotal,
         .name = QStringLiteral("原価合計")},
        {.field = F::Discount, .place = partOf(12, kHash, 1, 4), .text = &Document::discount,
         .name = QStringLiteral("端数値引")},
        {.field = F::TaxRounding, .place = partOf(12, kHash, 2, 4), .number = &Document::taxRounding,
         .name = QStringLiteral("端数処理")},
        {.field = F::LineRounding, .place = partOf(12, kHash, 3, 4), .number = &Document::lineRounding,
         .name = QStringLiteral("端数処理")},
        {.field = F::Remarks, .place = whole(14), .text = &Document::remarks, .block = true,
         .name = QStringLiteral("備考")},
    };
}

DocColumns documentColumns()
{
    DocColumns t{IndexLayout::Document, {}, {}};
    t.fields.append({.field = F::TaxMode, .place = whole(0), .number = &Document::taxMode, .counts = true,
                     .name = QStringLiteral("税区分")});
    t.fields += documentHeader();
    t.fields.append({.field = F::Margin, .place = whole(13), .text = &Document::margin,
                     .name = QStringLiteral("売益率")});
    appendManage(t.fields);
    // Invoices only: their rows have 31 columns.
    t.fields.append({.field = F::DueDate, .place = whole(30), .text = &Document::dueDate, .counts = true,
                     .name = QStringLiteral("支払期限")});
    // The due date stays in this shared table for the other kinds too; docFields drops it where a
    // kind's rows end before column 30.
    return t;
}

DocColumns orderColumns()
{
    DocColumns t{IndexLayout::Order, {}, {}};
    // OrderFlagsField "%d,%d,%d": TaxMode, OrderForm, own-info flag.
    t.fields.append({.field = F::TaxMode, .place = partOf(0, kComma, 0, 3), .number = &Document::taxMode,
                     .counts = true, .name = QStringLiteral("税区分")});
    t.fields.append({.field = F::OrderForm, .place = partOf(0, kComma, 1, 3), .number = &Document::orderForm,
                     .counts = true, .name = QStringLiteral("注文区分")});
    // A row whose column 0 is only "2,1" has no third part, so fieldNumber answers 1 for this flag
    // instead of reading a number from empty text.
    t.fields.append({.field = F::OwnInfo, .place = partOf(0, kComma, 2, 3), .number = &Document::ownInfo,
                     .absent = 1, .counts = true, .name = QStringLiteral("自社情報を印刷")});
    t.fields += documentHeader();
    // The margin, a grave accent, then the PartyBlock.
    t.fields.append({.field = F::Margin, .place = partOf(13, kGrave, 0, 2), .text = &Document::margin,
                     .name = QStringLiteral("売益率")});
    // As the last of two parts this takes all that follows the first grave accent: "12`a`b" gives
    // the margin "12" and the block "a`b".
    t.fields.append({.field = F::PartyBlock, .place = partOf(13, kGrave, 1, 2), .text = &Document::partyBlock,
                     .counts = true, .block = true, .name = QStringLiteral("注文者・受注者")});
    appendManage(t.fields);
    return t;
}

DocColumns detailColumns()
{
    // The last list pairs the columns that no entry below claims with a text: 11 with an empty
    // one, 14 with a single space.
    DocColumns t{IndexLayout::Detail, {}, {{11, QString()}, {14, QStringLiteral(" ")}}};
    t.fields = {
        {.field = F::Year, .place = whole(0), .text = &Document::year, .counts = true,
         .name = QStringLiteral("年度")},
        {.field = F::Number, .place = whole(1), .text = &Document::number, .counts = true,
         .name = QStringLiteral("明細No")},
        // The kind's two double-byte characters ("見積" ...), then the number.
        {.field = F::ReferenceKind, .place = headAndRest(2, 4, 0),
         .text = &Document::referenceKind, .counts = true,
         .name = QStringLiteral("書類")},
        {.field = F::ReferenceNumber, .place = headAndRest(2, 4, 1),
         .text = &Document::referenceNumber, .counts = true,
         .name = QStringLiteral("書類No")},
        {.field = F::Customer, .place = whole(3), .text = &Document::customer, .counts = true,
         .name = QStringLiteral("得意先")},
        {.field = F::Subject, .place = whole(4), .text = &Document::subject, .counts = true,
         .name = QStringLiteral("件名")},
        // The plain sum of the line amounts: no tax is computed.
        {.field = F::LineTotal, .place = whole(5), .text = &Document::lineTotal,
         .name = QStringLiteral("合計金額")},
        {.field = F::TaxMode, .place = whole(6), .number = &Document::taxMode, .absent = -1, .counts = true,
         .name = QStringLiteral("税区分")},
        {.field = F::Manage, .index = kManageSubmit, .place = whole(7), .list = &Document::manage, .counts = true,
         .name = QStringLiteral("提出")},
        {.field = F::CostTotal, .place = whole(8), .text = &Document::costTotal,
         .name = QStringLiteral("原価合計")},
        {.field = F::Margin, .place = whole(9), .text = &Document::margin,
         .name = QStringLiteral("売益率")},
        {.field = F::ItemText, .place = whole(10), .text = &Document::itemText, .counts = true,
         .name = QStringLiteral("明細項目")},
        {.field = F::Staff, .place = whole(12), .text = &Document::staff, .counts = true,
         .name = QStringLiteral("担当")},
        {.field = F::LineRounding, .place = whole(13), .number = &Document::lineRounding, .absent = -1,
         .name = QStringLiteral("端数処理")},
    };
    return t;
}

DocColumns receiptColumns()
{
    // Columns 13 and 14 have no entry below and are listed with empty texts instead.
    DocColumns t{IndexLayout::Receipt, {}, {{13, QString()}, {14, QString()}}};
    t.fields = {
        {.field = F::DateNotation, .place = whole(0), .number = &Document::dateNotation, .counts = true,
         .name = QStringLiteral("日付表記")},
        {.field = F::Number, .place = whole(1), .text = &Document::number, .counts = true,
         .name = QStringLiteral("領収No")},
        {.field = F::Year, .place = whole(2), .text = &Document::year, .counts = true,
         .name = QStringLiteral("年度")},
        {.field = F::Date, .place = whole(3), .text = &Document::date, .counts = true,
         .name = QStringLiteral("発行日付")},
        {.field = F::Customer, .place = whole(4), .text = &Document::customer, .counts = true,
         .name = QStringLiteral("宛名")},
        {.field = F::Amount, .place = whole(5), .text = &Document::amount, .counts = true,
         .name = QStringLiteral("領収金額")},
        {.field = F::Subject, .place = whole(6), .text = &Document::subject, .counts = true,
         .name = QStringLiteral("但書")},
        {.field = F::Staff, .place = whole(7), .text = &Document::staff, .counts = true,
         .name = QStringLiteral("担当")},
        {.field = F::Manage, .index = kManageSubmit, .place = whole(12), .list = &Document::manage, .counts = true,
         .name = QStringLiteral("提出")},
    };
    // The eight entries before this point stand for columns 0 to 7, so inserting at 8 + line keeps
    // the table in column order and pushes the submit entry for column 12 behind the breakdown
    // lines.
    for (int line = 0; line < kBreakdownLines; ++line) {
        t.fields.insert(8 + line, {.field = F::Breakdown, .index = line, .place = whole(8 + line),
                                   .list = &Document::breakdown, .counts = true, .name = QStringLiteral("内訳")});
    }
    return t;
}

// The order of the tables must follow the values of IndexLayout, since docColumns uses the layout
// as the position. The array is built on the first call and stays unchanged, so references into it
// remain good.
const std::array<DocColumns, 4> &allColumns()
{
    static const std::array<DocColumns, 4> tables = {documentColumns(), orderColumns(), detailColumns(),
                                                     receiptColumns()};
    return tables;
}

// The head of a column of at most `bytes` CP932 bytes, as a count of characters.
qsizetype headLength(QStringView text, int bytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const int n = sjis::charByteLength(text.at(i));
        // A character that would pass the limit goes whole to the rest. With a limit of 4, "見積S26"
        // uses 2 + 2 bytes, S would make 5, and the head is two characters; with a limit of 3 it
        // would be one.
        if (used + n > bytes)
            break;
        used += n;
        ++i;
    }
    return i;
}

// Whether a column split at a separator reaches the part at all (a row of
// another writer may hold fewer parts).
bool hasPart(QStringView text, const ColumnPlace &p)
{
    // A whole column or one cut by length has no separators to count, so its parts are taken as
    // present even when the text is empty.
    if (p.isWhole() || p.cutBytes > 0)
        return true;
    // Part n needs n separators before it: "2,1" reaches parts 0 and 1 but not 2, while "2,1,"
    // reaches part 2, which is then present and empty.
    return text.count(p.separator) >= p.part;
}

} // namespace

const DocColumns &docColumns(IndexLayout layout)
{
    // The checked at() throws for a layout value beyond the four tables instead of reading past
    // them.
    return allColumns().at(size_t(layout));
}

const QList<DocColumnField> &docFields(const DocKind &kind)
{
    // The lists for all kinds are filled together on the first call and not changed afterwards,
    // which is why docField can hand out pointers to their entries.
    static const std::array<QList<DocColumnField>, kDocKindCount> perKind = [] {
        std::array<QList<DocColumnField>, kDocKindCount> lists;
        for (const DocKind &k : docKinds()) {
            for (const DocColumnField &f : docColumns(k.layout).fields) {
                // Columns count from 0, so a kind with 31 columns keeps an entry at column 30 and
                // one with 30 columns loses it.
                if (f.place.column < k.indexColumns)
                    lists[docKindIndex(k)].append(f);
            }
        }
        return lists;
    }();
    return perKind[docKindIndex(kind)];
}

// Returns the first entry that fits, or null when this kind's rows do not hold the field; callers
// must check for that.
const DocColumnField *docField(const DocKind &kind, DocFieldRef ref)
{
    for (const DocColumnField &f : docFields(kind)) {
        // An entry with a negative index fits whatever index the reference carries. An entry for
        // one slot of a list fits only that slot.
        if (f.field == ref.field && (f.index < 0 || f.index == ref.index))
            return &f;
    }
    return nullptr;
}

int docColumn(const DocKind &kind, DocFieldRef ref)
{
    const DocColumnField *f = docField(kind, ref);
    // Several fields may share one column: in a document row the cost total and the discount both
    // answer 12. The column alone is therefore not enough to read or replace one of them.
    return f ? f->place.column : -1;
}

// Gives a view into the text without copying, so the text must outlive the result. For "100#5#1#0"
// and part 2 of 4, pos moves from 0 to 4 and then 6, the next separator is at 7, and the result is
// "1".
QStringView partView(QStringView text, const ColumnPlace &p)
{
    if (p.isWhole())
        return text;
    if (p.cutBytes > 0) {
        const qsizetype head = headLength(text, p.cutBytes);
        // Head and rest meet at the same character, so joining parts 0 and 1 gives the column back
        // unchanged.
        return p.part == 0 ? text.left(head) : text.mid(head);
    }
    // As the fixed split of the store's readers: a missing part is empty,
    // the last one takes the rest, separators included.
    qsizetype pos = 0;
    for (int i = 0; i < p.part; ++i) {
        const qsizetype at = text.indexOf(p.separator, pos);
        if (at < 0)
            return {};
        pos = at + p.separator.size();
    }
    // The text ended with the separator just passed: "100#" has an empty part 1, with pos 4 equal
    // to the size.
    if (pos >= text.size())
        return {};
    // For the last part the search is skipped, and -1 leads to the branch that takes everything up
    // to the end.
    const qsizetype at = p.isLast() ? -1 : text.indexOf(p.separator, pos);
    return at < 0 ? text.mid(pos) : text.mid(pos, at - pos);
}

// The result owns no text and must not be kept longer than the row; fieldText makes a copy for
// callers that need to keep it.
QStringView fieldView(const IndexRow &row, const ColumnPlace &place)
{
    return partView(row.columnView(place.column), place);
}

QString fieldText(const IndexRow &row, const DocColumnField &field)
{
    return fieldView(row, field.place).toString();
}

// Tells a missing value from an empty one, which fieldView cannot, as it gives an empty view for a
// missing part too. The column is checked against the row's size before its text is looked at.
bool rowHolds(const IndexRow &row, const ColumnPlace &place)
{
    return place.column < row.size() && hasPart(row.columnView(place.column), place);
}

int fieldNumber(const IndexRow &row, const DocColumnField &field)
{
    // The entry's absent value stands in only when the column or part is missing. A detail row of
    // 13 columns ends at column 12, so its line rounding in column 13 answers -1, distinct from a
    // stored 0; a column that is there but empty still goes through leadingInt.
    if (!rowHolds(row, field.place))
        return field.absent;
    return leadingInt(fieldView(row, field.place));
}

// The member pointers are tried in the order text, number, list. An entry that sets neither of the
// first two must set list, which is followed without a check.
QString docText(const Document &doc, const DocColumnField &f)
{
    if (f.text)
        return doc.*f.text;
    if (f.number)
        return QString::number(doc.*f.number);
    // value() gives an empty text when the document's list is shorter than the slot, so a short
    // list needs no padding before it is read.
    return (doc.*f.list).value(f.index);
}

// The counterpart of docText, choosing the member in the same order. A number field keeps only
// what leadingInt reads from the text, so docText may then return a different text from the one
// set here.
void setDocText(Document &doc, const DocColumnField &f, const QString &text)
{
    if (f.text) {
        doc.*f.text = text;
    } else if (f.number) {
        doc.*f.number = leadingInt(text);
    } else {
        QStringList &list = doc.*f.list;
        // Pads with empty texts until the slot exists. A list of one with index 3 grows to four,
        // leaving slots 1 and 2 empty, and slots already filled keep their values.
        while (list.size() <= f.index)
            list.append(QString());
        list[f.index] = text;
    }
}
