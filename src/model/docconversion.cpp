#include "model/docconversion.h"

#include "model/numbertext.h"
#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/indexscan.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "store/manageinfo.h"

#include <QSet>

namespace {

// The ManageInfo a converted document starts with.
QStringList startingManage(QChar letter, const QString &memo)
{
    QStringList manage(kManageCount, QString());
    manage[kManageSubmit] = kNotSubmitted;
    if (docKind(letter).tracksPayment) {
        manage[kManageSales] = QStringLiteral("1");       // booked as sales
        manage[kManageCollect] = collectStates().first();   // 未収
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

ConversionResult convertDocument(const Document &source, Document &target, const ConversionTarget &page,
                                 sjis::ControlsTakenOut *taken)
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
    takeOutControls(result, taken);
    target = result;
    return ConversionResult::Done;
}

ConversionResult copyDocumentInto(const Document &source, Document &target, const ConversionTarget &page,
                                  sjis::ControlsTakenOut *taken)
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
    takeOutControls(result, taken);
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
                                       Document &target, const ConversionTarget &page, const DocStoredState *owner,
                                       sjis::ControlsTakenOut *taken)
{
    Document stored;
    switch (loadDocument(source, year, number, stored, docLoadTexts(source), owner)) {
    case DocLoadStatus::Loaded:
    case DocLoadStatus::RowMissing:
        break;
    case DocLoadStatus::Busy:
        return StoredConversion::Busy;
    case DocLoadStatus::Failed:
        return StoredConversion::Failed;
    case DocLoadStatus::Taken:
        return StoredConversion::Taken;
    }
    stored.letter = source.letter;
    return convertDocument(stored, target, page, taken) == ConversionResult::Done ? StoredConversion::Done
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

ReceiptSource withoutControls(const ReceiptSource &source)
{
    ReceiptSource out = source;
    for (QString *text : {&out.number, &out.customer, &out.subject, &out.payDate, &out.payAmount, &out.taxRate,
                          &out.taxRound})
        *text = sjis::withoutRefusedControls(*text);
    return out;
}

QString receiptSourceMissing(const ReceiptSource &source)
{
    // Its value, not an int: 3,000,000,000 is a payment.
    if (AmountValue(source.payAmount) < 1)
        return QStringLiteral("「入金額」  の 記入がありません！");
    const QStringList parts = source.payDate.split(u'/');
    if (sjis::byteLength(source.payDate) != 10 || parts.size() != 3 || !isValidYearText(parts[0]))
        return QStringLiteral("「入金日」  の 記入がありません！");
    return QString();
}

namespace {

// An amount with its commas removed as a value; none when it is no number.
std::optional<double> amountOf(const QString &text)
{
    if (!isAmountText(text))
        return std::nullopt;
    return withoutCommas(text).toDouble();
}

} // namespace

ReceiptExists isReceiptExist(const ReceiptSource &source)
{
    const QStringList parts = withoutControls(source).payDate.split(u'/');
    if (parts.size() != 3)
        return ReceiptExists::Unknown;
    const DocKind &kind = docKind(u'R');
    // Read without the lock, as the Windows program reads it.
    QByteArray bytes;
    switch (lookAtYearIndex(kind, parts[0], bytes, docIndexTexts(kind, QStringLiteral("isReceiptExist")))) {
    case IndexRead::Read: break;
    case IndexRead::Missing: return ReceiptExists::No;
    case IndexRead::Busy:
    case IndexRead::Failed: return ReceiptExists::Unknown;
    }
    return holdsReceiptOf(bytes, source) ? ReceiptExists::Yes : ReceiptExists::No;
}

bool holdsReceiptOf(QByteArrayView bytes, const ReceiptSource &payment, QByteArrayView except)
{
    // Both sides are compared without control characters: a receipt another
    // computer stored with one in its addressee is still the payment's, and
    // so is one stored clean of an invoice that holds one.
    const ReceiptSource source = withoutControls(payment);
    const QStringList parts = source.payDate.split(u'/');
    if (parts.size() != 3)
        return false;
    const DocKind &kind = docKind(u'R');
    const QString dateText = QStringLiteral("%1月%2日").arg(parts[1], parts[2]);
    const QByteArray date = sjis::encode(dateText);
    const QByteArray customer = sjis::encode(source.customer);
    const QByteArray amountText = sjis::encode(source.payAmount);
    const std::optional<double> amount = amountOf(source.payAmount);
    const int dateColumn = docColumn(kind, {DocField::Date});
    const int nameColumn = docColumn(kind, {DocField::Customer});
    const int amountColumn = docColumn(kind, {DocField::Amount});
    // The row a save replaces is the page's own: known by its number.
    auto isReplaced = [&](QByteArrayView line) {
        return !except.isEmpty() &&
               indexLineColumn(line, kIndexNumberColumn) == indexLineColumn(except, kIndexNumberColumn);
    };
    auto sameAmount = [&](const QString &stored) {
        if (stored == source.payAmount)
            return true;
        // By value: "10,000" is the receipt of 10000.
        const std::optional<double> value = amountOf(stored);
        return amount && value && *amount == *value;
    };
    // Compared as the stored bytes, and only the lines that hold the date
    // looked at. The date is never the first column: a TAB stands before it.
    // The addressee follows it: searched together, the dates of other
    // addressees are passed over many bytes at a time.
    const QByteArray needle = nameColumn == dateColumn + 1 ? '\t' + date + '\t' + customer : '\t' + date;
    auto asStored = [&](QByteArrayView line) {
        if (indexLineColumn(line, dateColumn) != date || indexLineColumn(line, nameColumn) != customer)
            return false;
        if (isReplaced(line))
            return false;
        const QByteArrayView stored = indexLineColumn(line, amountColumn);
        return stored == amountText || sameAmount(QString::fromLatin1(stored));
    };
    // A line that holds a control character may not be found by its bytes:
    // each such line is compared as text, without it.
    auto column = [](QByteArrayView line, int i) {
        const QByteArrayView c = indexLineColumn(line, i);
        return sjis::withoutRefusedControls(sjis::decode(c.data(), c.size()));
    };
    auto asText = [&](QByteArrayView line) {
        return column(line, dateColumn) == dateText && column(line, nameColumn) == source.customer &&
               !isReplaced(line) && sameAmount(column(line, amountColumn));
    };
    return !indexscan::linesHoldingOrControls(bytes, needle, asStored, asText).isEmpty();
}

StoreMessage receiptMadeMessage(const ReceiptSource &source)
{
    return {QStringLiteral("領収書は、作成済みです！\n日付：%1\n領収金額：¥%2-\n宛名：%3")
                .arg(source.payDate, source.payAmount, source.customer),
            QStringLiteral("領収書 作成済み"), MB_OK | MB_ICONWARNING, QString()};
}

bool noReceiptMade(const ReceiptSource &source)
{
    switch (isReceiptExist(source)) {
    case ReceiptExists::Yes:
        // Named as the receipt holds it.
        reportStoreMessage(receiptMadeMessage(withoutControls(source)));
        return false;
    case ReceiptExists::Unknown:
        return false;
    case ReceiptExists::No:
        break;
    }
    return true;
}

std::optional<TaxBreakdown> makeTaxBreakdown(const QString &amountText, const QString &rateText, int roundingMode)
{
    const std::optional<double> amount = amountOf(amountText);
    if (!amount || !fitsAmountDigits(amountText))
        return std::nullopt;
    const double r = AmountValue(rateText) / 100.0;
    const double tax = RoundAmount(roundingMode, *amount / (1 + r) * r);
    // "\\" is the byte 0x5C: the yen sign of the Shift-JIS fonts.
    return TaxBreakdown{QStringLiteral("税抜金額 \\%1-").arg(FormatAmount(*amount - tax)),
                        QStringLiteral("消費税額(%1%) \\%2-").arg(rateText, FormatAmount(tax))};
}

QString receiptAmountRefusal(const QString &amount)
{
    if (isAmountText(amount))
        return amountDigitsRefusal();
    return QStringLiteral("領収金額「%1」は数値ではありません。\n数値で入力して下さい。").arg(amount);
}

bool fillReceipt(Document &receipt, const ReceiptSource &source, sjis::ControlsTakenOut *taken)
{
    // The amount and the date are read as the receipt holds them.
    const ReceiptSource paid = withoutControls(source);
    const std::optional<TaxBreakdown> lines = makeTaxBreakdown(paid.payAmount, paid.taxRate,
                                                               leadingInt(paid.taxRound));
    if (!lines)
        return false;
    // The texts the payment brings are taken out, each named by the
    // receipt's field; the rest of the page stays as it stands.
    Document brought = newDocument(docKind(u'R'));
    brought.customer = source.customer;
    brought.subject = source.subject;
    brought.amount = source.payAmount;
    brought.breakdown[2] = QStringLiteral("請求No.%1").arg(source.number);
    takeOutControls(brought, taken);
    receipt.customer = brought.customer;
    receipt.subject = brought.subject;
    const QStringList parts = paid.payDate.split(u'/');
    if (paid.payDate.size() == 10 && parts.size() == 3 && isValidYearText(parts[0])) {
        receipt.year = parts[0];
        receipt.date = QStringLiteral("%1月%2日").arg(parts[1], parts[2]);
    } else {
        receipt.date.clear();
    }
    receipt.amount = brought.amount;
    receipt.breakdown.resize(kBreakdownLines);
    receipt.breakdown[0] = lines->net;
    receipt.breakdown[1] = lines->tax;
    receipt.breakdown[2] = brought.breakdown[2];
    return true;
}
