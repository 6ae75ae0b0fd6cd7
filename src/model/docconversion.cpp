#include "model/docconversion.h"

#include "model/numbertext.h"
#include "store/docstore.h"

#include "platform/core/cp932.h"
#include "store/manageinfo.h"

#include <QSet>

namespace {

// The ManageInfo a converted document starts with.
QStringList startingManage(QChar letter, const QString &memo)
{
    QStringList manage(kManageCount, QString());
    manage[kManageSubmit] = kNotSubmitted;
    if (letter == u'S') {
        manage[0] = QStringLiteral("1");       // booked as sales
        manage[2] = QStringLiteral("未収");
    }
    manage[kManageMemo] = memo;
    return manage;
}

// The amount's whole part is below zero.
bool isNegativeAmount(const QString &text)
{
    return !text.trimmed().isEmpty() && qint64(AmountValue(text)) < 0;
}

// The tax handling of the source in a page that cannot hold it: the rounding
// discount of a no-tax source goes into the items. Fills `items` and
// clears the discount; NoFreePair changes nothing.
ConversionResult takeNoTaxSource(const Document &source, Document &target, QList<DocItemRow> &items,
                                 const ConversionTarget &page)
{
    target.taxMode = TaxAdded;
    target.discount.clear();
    // Only a discount (a negative amount) becomes a row, as a Windows
    // computer converting the same document does: any other value is dropped.
    if (!isNegativeAmount(source.discount))
        return ConversionResult::Done;
    const int row = roundingRowPlace(items, page.pairs);
    if (row < 0)
        return ConversionResult::NoFreePair;
    items += roundingRowItems(row, source.discount);
    std::sort(items.begin(), items.end(), [](const DocItemRow &a, const DocItemRow &b) { return a.row < b.row; });
    return ConversionResult::Done;
}

} // namespace

QList<DocItemRow> roundingRowItems(int row, const QString &discount)
{
    return {
        {row, {kRoundingRowItem, kRoundingRowQuantity, kRoundingRowUnit, QString(), discount}},
        {row + 1, {QString(), QString(), QString(), QString(), discount}},
    };
}

int roundingRowPlace(const QList<DocItemRow> &items, int pairs)
{
    const int rows = 2 * pairs;
    int last = -1;
    QSet<int> used;
    for (const DocItemRow &item : items) {
        if (item.row < 0 || item.row >= rows)
            continue;
        last = std::max(last, item.row);
        used.insert(item.row / 2);
    }
    // The pair after the last line: its upper row is the last row plus 2
    // when that row is even, plus 1 when odd.
    const int next = last < 0 ? 0 : (last % 2 == 0 ? last + 2 : last + 1);
    if (next + 1 < rows)
        return next;
    for (int pair = pairs - 1; pair >= 0; --pair) {
        if (!used.contains(pair))
            return 2 * pair;
    }
    return -1;
}

QString noFreePairMessage(const QString &discount)
{
    return QStringLiteral("明細に空き行がありません。\n端数値引 %1 を明細に入れられないため、作成を中止しました。")
        .arg(discount);
}

ConversionResult convertDocument(const Document &source, Document &target, const ConversionTarget &page)
{
    Document result = target;
    QList<DocItemRow> items = source.items;
    if (!source.stored.isEmpty()) {
        result.customer = source.customer;
        result.honorific = source.honorific;
        result.subject = source.subject;
        result.taxMode = source.taxMode;
        result.discount = source.discount;
        if (source.taxMode == TaxAdded) {
            result.rate = source.rate;
            result.taxRounding = source.taxRounding;
            result.lineRounding = source.lineRounding;
        }
        if (source.taxMode == TaxNone && !page.hasNoTaxMode) {
            if (takeNoTaxSource(source, result, items, page) == ConversionResult::NoFreePair)
                return ConversionResult::NoFreePair;
        }
        result.manage = startingManage(result.letter, source.manage.value(kManageMemo));
    }
    result.items = items;
    target = result;
    return ConversionResult::Done;
}

ConversionResult copyDocumentInto(const Document &source, Document &target, const ConversionTarget &page)
{
    Document result = target;
    QList<DocItemRow> items = source.items;
    result.customer = source.customer;
    result.subject = source.subject;
    result.manage[kManageMemo] = source.manage.value(kManageMemo);
    result.discount = source.discount;
    result.taxMode = source.taxMode;
    result.honorific = source.honorific;
    // The conditions mean the same only between estimates and orders: an
    // invoice's slots 0-4 hold its sales and payment state.
    if (result.kind().hasConditions && source.kind().hasConditions) {
        for (int slot : kConditionSlots)
            result.manage[slot] = source.manage.value(slot);
    }
    if (source.taxMode == TaxNone && !page.hasNoTaxMode) {
        if (takeNoTaxSource(source, result, items, page) == ConversionResult::NoFreePair)
            return ConversionResult::NoFreePair;
    }
    result.items = items;
    target = result;
    return ConversionResult::Done;
}

const ConversionCommand *conversionCommand(QChar source, QChar target)
{
    static const ConversionCommand commands[] = {
        {u'M', u'S', QStringLiteral("見積書No.%1 から請求書を作成します！ よろしいですか？　"),
         QStringLiteral("請求書作成"), QStringLiteral("請求書の作成に失敗しました。")},
        {u'M', u'N', QStringLiteral("見積書No.%1 から納品書を作成します！ よろしいですか？　"),
         QStringLiteral("納品書作成"), QStringLiteral("納品書の作成に失敗しました。")},
        {u'N', u'S', QStringLiteral("納品書No.%1 から請求書を作成します！ よろしいですか？　"),
         QStringLiteral("請求書作成"), QStringLiteral("請求書の作成に失敗しました。")},
    };
    for (const ConversionCommand &c : commands) {
        if (c.source == source && c.target == target)
            return &c;
    }
    return nullptr;
}

StoredConversion convertStoredDocument(const DocKind &source, const QString &year, const QString &number,
                                       Document &target, const ConversionTarget &page)
{
    Document stored;
    switch (loadDocument(source, year, number, stored)) {
    case DocLoadStatus::Loaded:
    case DocLoadStatus::RowMissing:
        break;
    case DocLoadStatus::Busy:
        return StoredConversion::Busy;
    case DocLoadStatus::Failed:
        return StoredConversion::Failed;
    }
    stored.letter = source.letter;
    return convertDocument(stored, target, page) == ConversionResult::Done ? StoredConversion::Done
                                                                           : StoredConversion::NoFreePair;
}

ReceiptSource receiptSourceOf(const Document &invoice)
{
    return {invoice.number,
            invoice.customer,
            invoice.subject,
            invoice.manage.value(kManagePayDate),
            invoice.manage.value(kManagePaid),
            invoice.rate,
            QString::number(invoice.taxRounding)};
}

QString receiptSourceMissing(const ReceiptSource &source)
{
    if (int(AmountValue(source.payAmount)) <= 0)
        return QStringLiteral("「入金額」  の 記入がありません！");
    if (sjis::byteLength(source.payDate) != 10)
        return QStringLiteral("「入金日」  の 記入がありません！");
    return QString();
}

ReceiptExists isReceiptExist(const ReceiptSource &source)
{
    const QStringList parts = source.payDate.split(u'/');
    if (parts.size() != 3)
        return ReceiptExists::Unknown;
    const QString date = QStringLiteral("%1月%2日").arg(parts[1], parts[2]);
    QList<IndexRow> rows;
    switch (readYearIndex(docKind(u'R'), parts[0], rows)) {
    case IndexRead::Read:
        break;
    case IndexRead::Missing:
        return ReceiptExists::No;
    case IndexRead::Busy:
    case IndexRead::Failed:
        return ReceiptExists::Unknown;
    }
    for (const IndexRow &row : rows) {
        const Document receipt = documentFromRow(docKind(u'R'), row);
        if (receipt.date == date && receipt.customer == source.customer && receipt.amount == source.payAmount)
            return ReceiptExists::Yes;
    }
    return ReceiptExists::No;
}
