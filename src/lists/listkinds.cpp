#include "lists/listkinds.h"

#include "model/numbertext.h"
#include "store/textroutines.h"

#include <QCollator>

#include <algorithm>
#include <vector>
#include <numeric>

namespace {

constexpr int L = 0, R = 1, C = 2;

QString withoutCommas(const QString &text)
{
    QString s = text;
    s.remove(u',');
    return s;
}

void setText(ListRow &out, int col, const QString &text)
{
    out.cells[col] = text;
    out.texts[col] = text;
}

void setAmount(ListRow &out, int col, const QString &text)
{
    out.cells[col] = text;
    out.texts[col] = withoutCommas(text);
}

QString beforeFirst(const QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString issueDate(const IndexRow &r) { return r.column(2) + u'/' + r.column(3); }

// Invoice: 発行日 No 得意先名 件名 提出 請求金額 入金予定 回収 入金日 入金額 値引額 計上 課税売上 原価 売益率 担当.
void buildInvoiceRow(const IndexRow &r, ListRow &out)
{
    setText(out, 1, issueDate(r));
    setText(out, 2, r.column(1));
    setText(out, 3, r.column(5));
    setText(out, 4, r.column(7));
    setText(out, 5, r.column(16));
    setAmount(out, 6, r.column(8));
    setText(out, 7, r.column(22));
    setText(out, 8, r.column(17));
    setText(out, 9, r.column(18));
    setAmount(out, 10, r.column(19));
    setAmount(out, 11, r.column(20));
    out.cells[12] = r.column(15) == QLatin1String("1") ? QStringLiteral("計上") : QStringLiteral("-");
    out.texts[12] = r.column(15);
    setAmount(out, 13, formatAmount(taxableSales(r)));
    setAmount(out, 14, beforeFirst(r.column(12), u'#'));
    setText(out, 15, r.column(13));
    setText(out, 16, r.column(4));
}

// The columns from 得意先名 on that estimates, delivery slips and orders
// share: 得意先名 件名 提出 金額 合計 原価 (売益率) 担当.
void buildPartyColumns(const IndexRow &r, ListRow &out)
{
    setText(out, 4, r.column(5));
    setText(out, 5, r.column(7));
    setText(out, 6, r.column(16));
    setAmount(out, 7, r.column(8));
    setAmount(out, 8, r.column(10));
    setAmount(out, 9, beforeFirst(r.column(12), u'#'));
    setText(out, 11, r.column(4));
}

// Estimate and delivery slip: 成約/請求 発行日 No, then the shared columns.
void buildQuoteColumns(const IndexRow &r, ListRow &out)
{
    setText(out, 2, issueDate(r));
    setText(out, 3, r.column(1));
    buildPartyColumns(r, out);
    setText(out, 10, r.column(13));
}

void buildEstimateRow(const IndexRow &r, ListRow &out)
{
    setText(out, 1, r.column(20));
    buildQuoteColumns(r, out);
}

void buildDeliveryRow(const IndexRow &r, ListRow &out)
{
    out.cells[1] = r.column(23) == QLatin1String("1") ? QStringLiteral("請求済") : QString();
    out.texts[1] = r.column(23);
    buildQuoteColumns(r, out);
}

// Order: 発行日 No 種, then the shared columns; its 売益率 ends at the party block.
void buildOrderRow(const IndexRow &r, ListRow &out)
{
    setText(out, 1, issueDate(r));
    setText(out, 2, r.column(1));
    QStringList flags;
    splitFixedByChar(u',', 3, flags, r.column(0));
    setText(out, 3, leadingInt(flags.at(1)) == 0 ? QStringLiteral("注文") : QStringLiteral("請書"));
    buildPartyColumns(r, out);
    setText(out, 10, beforeFirst(r.column(13), u'`'));
}

// Statement: 年度 明細No 書類 得意先名 件名 提出 合計 原価 売益率 担当.
void buildStatementRow(const IndexRow &r, ListRow &out)
{
    setText(out, 1, r.column(0));
    setText(out, 2, r.column(1));
    setText(out, 3, r.column(2));
    setText(out, 4, r.column(3));
    setText(out, 5, r.column(4));
    setText(out, 6, r.column(7));
    setAmount(out, 7, r.column(5));
    setAmount(out, 8, r.column(8));
    setText(out, 9, r.column(9));
    setText(out, 10, r.column(12));
}

// Receipt: 領収日 No 宛名 但書き 提出 領収金額 担当.
void buildReceiptRow(const IndexRow &r, ListRow &out)
{
    setText(out, 1, issueDate(r));
    setText(out, 2, r.column(1));
    setText(out, 3, r.column(4));
    setText(out, 4, r.column(6));
    setText(out, 5, r.column(12));
    setAmount(out, 6, r.column(5));
    setText(out, 7, r.column(7));
}

const QString kSubject = QStringLiteral("件　名");

QList<ListColumn> quoteColumns(const QString &first, int firstFormat, int firstWidth, const QString &amount)
{
    return {{QString(), C, 30, false},
            {first, firstFormat, firstWidth, false},
            {QStringLiteral("発行日"), L, 110, false},
            {QStringLiteral("No"), L, 84, false},
            {QStringLiteral("得意先名"), L, 240, false},
            {kSubject, L, 280, false},
            {QStringLiteral("提出"), L, 170, false},
            {amount, R, 88, true},
            {QStringLiteral("合計"), R, 88, true},
            {QStringLiteral("原価"), R, kCostWidth, true},
            {QStringLiteral("売益率"), R, kRatioWidth, false},
            {QStringLiteral("担当"), L, 150, false}};
}

QList<SearchField> documentFields(const QString &numberCaption, bool contract, bool invoice)
{
    const SearchField customer{5, QStringLiteral("得意先名")};
    return {customer,
            {3, QStringLiteral("発行日")},
            {16, QStringLiteral("提出")},
            invoice ? SearchField{17, QStringLiteral("回収")} : customer,
            invoice ? SearchField{18, QStringLiteral("入金日")} : customer,
            {1, numberCaption},
            {7, QStringLiteral("件名")},
            {21, QStringLiteral("メモ")},
            {4, QStringLiteral("担当")},
            contract ? SearchField{20, QStringLiteral("成約")} : customer,
            contract ? SearchField{17, QStringLiteral("納入場所")} : customer,
            invoice ? SearchField{22, QStringLiteral("入金予定日")} : customer,
            {-2, QStringLiteral("指定期間発行")}};
}

QString refusal(const QString &kindName, const QString &dateWord, const QString &noWord, const QString &second,
                const QString &third)
{
    return QStringLiteral("提出済みの") + kindName + QStringLiteral("を削除する事は出来ません！   \n\n") + dateWord +
           QStringLiteral(" %1\n") + noWord + QStringLiteral(". %2\n") + second + QStringLiteral(". %3\n") + third +
           QStringLiteral(". %4");
}

QString confirmation(const QString &dateWord, const QString &noWord, const QString &second, const QString &third)
{
    return dateWord + QStringLiteral(" %1\n") + noWord + QStringLiteral(". %2\n") + second +
           QStringLiteral(". %3\n") + third +
           QStringLiteral(". %4\n\nこのデータを削除しようとしています！ よろしいですか？   ");
}

std::vector<ListKindSpec> makeSpecs()
{
    std::vector<ListKindSpec> specs;
    const QString issued = QStringLiteral("発行日");
    const QString customer = QStringLiteral("得意先名");
    const QString subject = QStringLiteral("件名");

    // Invoice.
    specs.push_back(ListKindSpec{
        docKind(u'S'),
        {{QString(), C, 30, false},
         {issued, L, 110, false},
         {QStringLiteral("No"), L, 84, false},
         {customer, L, 180, false},
         {kSubject, L, 200, false},
         {QStringLiteral("提出"), L, 170, false},
         {QStringLiteral("請求金額"), R, 88, true},
         {QStringLiteral("入金予定"), C, 60, false},
         {QStringLiteral("回収"), C, 60, false},
         {QStringLiteral("入金日"), C, 60, false},
         {QStringLiteral("入金額"), R, 88, true},
         {QStringLiteral("値引額"), R, 84, true},
         {QStringLiteral("計上"), C, 60, false},
         {QStringLiteral("課税売上"), R, 88, true},
         {QStringLiteral("原価"), R, kCostWidth, true},
         {QStringLiteral("売益率"), R, kRatioWidth, true},
         {QStringLiteral("担当"), L, 150, false}},
        1, 2, false, {14, 15}, buildInvoiceRow, ListTotalsKind::Invoice, QString(),
        QStringLiteral("請求書リスト"), QStringLiteral("請求書データはありません。"),
        QStringLiteral("請求書データはありません。"), QStringLiteral("指定年度の請求書を全て表示します。"),
        QStringLiteral("請求書 "), QStringLiteral("請求書"), QStringLiteral("CDlgMgSeikyu"),
        QStringLiteral("CDlgMgSeikyuE"), 0, 8, documentFields(QStringLiteral("請求No"), false, true), {3, 4}, 5,
        refusal(QStringLiteral("請求書"), issued, QStringLiteral("請求No"), customer, subject),
        confirmation(issued, QStringLiteral("請求No"), customer, subject), false});

    // Delivery slip.
    specs.push_back(ListKindSpec{
        docKind(u'N'), quoteColumns(QStringLiteral("請求"), C, 80, QStringLiteral("納品金額")), 2, 3, false, {9, 10},
        buildDeliveryRow, ListTotalsKind::Single, QStringLiteral("納品総額 %1円"), QStringLiteral("納品書リスト"),
        QStringLiteral("納品書データはありません。"), QStringLiteral("納品書データはありません。"),
        QStringLiteral("指定年度の納品書を全て表示します。"), QStringLiteral("納品書 "), QStringLiteral("納品書"),
        QStringLiteral("CDlgMgNohin"), QStringLiteral("CDlgMgNohinE"), 1, 8,
        documentFields(QStringLiteral("納品No"), false, false), {4, 5}, 6,
        refusal(QStringLiteral("納品書"), issued, QStringLiteral("納品No"), customer, subject),
        confirmation(issued, QStringLiteral("納品No"), customer, subject), false});

    // Estimate.
    specs.push_back(ListKindSpec{
        docKind(u'M'), quoteColumns(QStringLiteral("成約"), C, 44, QStringLiteral("見積金額")), 2, 3, false, {9, 10},
        buildEstimateRow, ListTotalsKind::Estimate, QString(), QStringLiteral("見積書リスト"),
        QStringLiteral("見積書データはありません。"), QStringLiteral("見積書データはありません。"),
        QStringLiteral("指定年度の見積書を全て表示します。"), QStringLiteral("見積書 "), QStringLiteral("見積書"),
        QStringLiteral("CDlgMgMitumori"), QStringLiteral("CDlgMgMitumoriE"), 2, 8,
        documentFields(QStringLiteral("見積No"), true, false), {4, 5}, 6,
        refusal(QStringLiteral("見積書"), issued, QStringLiteral("見積No"), customer, subject),
        confirmation(issued, QStringLiteral("見積No"), customer, subject), false});

    // Statement.
    specs.push_back(ListKindSpec{
        docKind(u'D'),
        {{QString(), C, 30, false},
         {QStringLiteral("年度"), C, 50, false},
         {QStringLiteral("明細No"), C, 84, false},
         {QStringLiteral("書類"), L, 114, false},
         {customer, L, 240, false},
         {QStringLiteral("件 名"), L, 280, false},
         {QStringLiteral("提出"), L, 90, false},
         {QStringLiteral("合計"), R, 88, true},
         {QStringLiteral("原価"), R, kCostWidth, true},
         {QStringLiteral("売益率"), R, kRatioWidth, false},
         {QStringLiteral("担当"), L, 150, false}},
        1, 2, true, {8, 9}, buildStatementRow, ListTotalsKind::None, QString(), QStringLiteral("明細書リスト"),
        QStringLiteral("明細書データはありません。"), QStringLiteral("明細データはありません。"),
        QStringLiteral("指定年度の明細書を全て表示します。"), QStringLiteral("明細書 "), QStringLiteral("明細書"),
        QStringLiteral("CDlgMgDetail"), QStringLiteral("CDlgMgDetailE"), -1, -1,
        {{2, QStringLiteral("提出書類")},
         {1, QStringLiteral("明細No")},
         {3, customer},
         {4, QStringLiteral("総合件名")},
         {7, QStringLiteral("提出")},
         {12, QStringLiteral("担当")},
         {-2, QStringLiteral("指定期間発行")}},
        {4, 5}, 6,
        QStringLiteral("提出済みの明細書を削除する事は出来ません！  \n\n明細No. %1\n提出書類. %2\n得意先名. %3\n件名. %4"),
        QStringLiteral("明細No. %1\n提出書類. %2\n得意先名. %3\n件名. %4\n\nこのデータを削除しようとしています！ よろしいですか？  "),
        true});

    // Receipt.
    const QString addressee = QStringLiteral("宛名");
    const QString proviso = QStringLiteral("但書き");
    QList<SearchField> receiptFields;
    for (const SearchField &f : documentFields(QStringLiteral("領収No"), false, false)) {
        if (f.column == 5 || f.column == 17 || f.column == 20 || f.column == 21)
            receiptFields.append({4, addressee});
        else if (f.column == 16)
            receiptFields.append({12, f.caption});
        else if (f.column == 7)
            receiptFields.append({6, proviso});
        else if (f.column == 4)
            receiptFields.append({7, f.caption});
        else
            receiptFields.append(f);
    }
    specs.push_back(ListKindSpec{
        docKind(u'R'),
        {{QString(), C, 30, false},
         {QStringLiteral("領収日"), L, 110, false},
         {QStringLiteral("No"), L, 84, false},
         {QStringLiteral("宛　名"), L, 250, false},
         {proviso, L, 300, false},
         {QStringLiteral("提出"), L, 90, false},
         {QStringLiteral("領収金額"), R, 90, true},
         {QStringLiteral("担当"), L, 110, false}},
        1, 2, false, {-1, -1}, buildReceiptRow, ListTotalsKind::Receipt, QString(), QStringLiteral("領収書リスト"),
        QStringLiteral("領収書データはありません。"), QStringLiteral("領収書データはありません。"),
        QStringLiteral("指定年度の領収書を全て表示します。"), QStringLiteral("領収証 "), QStringLiteral("領収書"),
        QStringLiteral("CDlgMgReceipt"), QStringLiteral("CDlgMgReceiptE"), 4, 5, receiptFields, {3, 4}, 5,
        refusal(QStringLiteral("領収書"), QStringLiteral("領収日"), QStringLiteral("領収No"), addressee, proviso),
        confirmation(QStringLiteral("領収日"), QStringLiteral("領収No"), addressee, proviso), false});

    // Order.
    QList<ListColumn> orderColumns = quoteColumns(QString(), C, 0, QStringLiteral("注文金額"));
    orderColumns[1] = {issued, L, 110, false};
    orderColumns[2] = {QStringLiteral("No"), L, 84, false};
    orderColumns[3] = {QStringLiteral("種"), C, 48, false};
    specs.push_back(ListKindSpec{
        docKind(u'O'), orderColumns, 1, 2, false, {9, 10}, buildOrderRow, ListTotalsKind::Single,
        QStringLiteral("注文総額 %1円"), QStringLiteral("注文(請)書リスト"), QStringLiteral("注文書データはありません。"),
        QStringLiteral("データはありません。"), QStringLiteral("指定年度の注文書を全て表示します。"),
        QStringLiteral("注文(請)書 "), QStringLiteral("注文書"), QStringLiteral("CDlgMgOrder"),
        QStringLiteral("CDlgMgOrderE"), 3, 8, documentFields(QStringLiteral("書類No"), true, false), {4, 5}, 6,
        refusal(QStringLiteral("注文書"), issued, QStringLiteral("書類No"), customer, subject),
        confirmation(issued, QStringLiteral("書類No"), customer, subject), false});
    return specs;
}

} // namespace

const ListKindSpec &listSpec(QChar letter)
{
    static const std::vector<ListKindSpec> specs = makeSpecs();
    return specs.at(docKindIndex(docKind(letter)));
}

int columnWidth(const ListColumn &column, bool costHidden)
{
    if (column.width == kCostWidth)
        return costHidden ? 0 : 88;
    if (column.width == kRatioWidth)
        return costHidden ? 0 : 62;
    return column.width;
}

double listAmount(const QString &text)
{
    const QString s = withoutCommas(text);
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s.at(i) == u' ' || s.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (s.at(i) == u'-' || s.at(i) == u'+'))
        ++i;
    bool digits = false;
    while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9') {
        ++i;
        digits = true;
    }
    if (i < n && s.at(i) == u'.') {
        ++i;
        while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return s.mid(start, i - start).toDouble();
}

double taxableSales(const IndexRow &row)
{
    const double amount = listAmount(row.column(8));
    if (leadingInt(row.column(0)) == TaxNone)
        return amount;   // no tax in it
    QStringList parts;
    splitFixedByChar(u'#', 4, parts, row.column(12));
    double tax = 0;
    if (!parts.at(1).isEmpty() && parts.at(1).startsWith(u'-')) {
        // The stored tax was taken before the discount: take it from the amount.
        const double rate = listAmount(row.column(11)) / 100;
        tax = RoundAmount(leadingInt(parts.at(2)), amount / (rate + 1) * rate);
    } else {
        tax = listAmount(row.column(9));
    }
    return amount - tax;
}

ListRow makeListRow(const ListKindSpec &spec, const IndexRow &row, int number)
{
    ListRow out;
    const int width = int(spec.columns.size());
    out.cells.resize(width);
    out.texts.resize(width);
    setText(out, 0, QString::number(number));
    spec.buildRow(row, out);
    return out;
}

void ListSums::add(const ListKindSpec &spec, const IndexRow &row)
{
    ++rows;
    switch (spec.totals) {
    case ListTotalsKind::Invoice:
        if (row.column(15) == QLatin1String("1")) {
            billed += listAmount(row.column(8));
            received += listAmount(row.column(19));
            discount += listAmount(row.column(20));
        }
        break;
    case ListTotalsKind::Estimate:
        if (!row.column(8).isEmpty()) {
            const double v = listAmount(row.column(8));
            total += v;
            if (row.column(20) == QStringLiteral("成約")) {
                contracted += v;
                ++contracts;
            }
        }
        break;
    case ListTotalsKind::Single:
        if (!row.column(8).isEmpty())
            total += listAmount(row.column(8));
        break;
    case ListTotalsKind::Receipt:
        if (!row.column(5).isEmpty())
            total += listAmount(row.column(5));
        break;
    case ListTotalsKind::None:
        break;
    }
}

QStringList totalsTexts(const ListKindSpec &spec, const ListSums &s)
{
    const QString yen = QStringLiteral("円");
    switch (spec.totals) {
    case ListTotalsKind::Invoice:
        return {formatAmount(s.billed) + yen, formatAmount(s.received) + yen, formatAmount(s.discount) + yen,
                formatAmount(s.billed - (s.discount + s.received)) + yen};
    case ListTotalsKind::Estimate: {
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
    return QStringLiteral("%1(%2)年度  全データ %3件").arg(year, getEraYear(year)).arg(count);
}

// --- sorting ------------------------------------------------------------------

void renumberRows(QList<ListRow> &rows)
{
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        const QString number = QString::number(n - i);
        rows[i].cells[0] = number;
        rows[i].texts[0] = number;
    }
}

void sortListRows(const ListKindSpec &spec, QList<ListRow> &rows, int column, bool descending)
{
    if (column <= 0 || column >= spec.columns.size())
        return;
    const int n = int(rows.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (spec.columns.at(column).numeric) {
        std::vector<double> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = listAmount(rows.at(i).texts.at(column));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return descending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    } else {
        // One collation key per row: the sort compares keys, not texts.
        QCollator collator;
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.push_back(collator.sortKey(rows.at(i).texts.at(column)));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return descending ? keys[b].compare(keys[a]) < 0 : keys[a].compare(keys[b]) < 0;
        });
    }
    QList<ListRow> sorted;
    sorted.reserve(n);
    for (int i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
    renumberRows(rows);
}

// --- the row a deletion reads -----------------------------------------------

ListRowRef rowRef(const ListKindSpec &spec, const ListRow &row)
{
    ListRowRef ref;
    const QString date = row.texts.value(spec.dateColumn);
    ref.date = date;
    ref.number = row.texts.value(spec.noColumn);
    if (spec.yearWhole) {
        ref.year = date;
        ref.details[0] = row.texts.value(3);   // 書類
    } else {
        QStringList parts;
        splitFixedByChar(u'/', 2, parts, date);
        ref.year = parts.at(0);
        ref.details[0] = parts.at(1);
    }
    ref.details[1] = row.texts.value(spec.detailColumns[0]);
    ref.details[2] = row.texts.value(spec.detailColumns[1]);
    ref.submit = row.texts.value(spec.submitListColumn);
    return ref;
}
