#pragma once
// Turning a stored document into a new one, without windows: an estimate
// into an invoice or a delivery slip, a delivery slip into an invoice, and
// the copy of any stored document into the page of a new one. Nothing here
// reads or writes a file: the caller loads the source (loadDocument) and
// gives the page's document, which then shows the result unsaved.
//
// The new document is new text made of stored text: a control character
// another computer stored in it is taken out (takeOutControls), and
// `taken`, where given, names the places for the one box the page shows
// after it.
//
// A page without a no-tax mode (the invoice) cannot show a no-tax source's
// rounding discount, which was taken off before tax: it becomes a line of
// its own, the rounding row, so the invoice's amount before tax stays the
// source's total.

#include "store/docstore.h"
#include "store/document.h"

#include "platform/core/cp932.h"

#include <QString>

#include <optional>

// The item text of the rounding row and its quantity and unit.
inline const QString kRoundingRowItem = QStringLiteral("端数値引");
inline const QString kRoundingRowQuantity = QStringLiteral("1");
inline const QString kRoundingRowUnit = QStringLiteral("式");

// What the conversion needs to know of the target page.
struct ConversionTarget {
    int pairs = 0;              // pairs of its line-item table
    bool hasNoTaxMode = false;  // its tax radios offer "税抜き"
};

enum class ConversionResult {
    Done,
    NoFreePair,   // the rounding row found no empty pair; `target` is unchanged
};

// Fills `target`, the page's new document as its reset left it (number,
// date, staff and the page's default rate, rounding modes and tax mode), from
// the stored `source`: customer, honorific, subject, the tax handling, the
// rounding discount, the memo and every item line. A source whose row was
// not found (source.stored empty) gives its items only. The ManageInfo of
// the new document starts as the kind's: invoices sales "1", "まだ" and
// "未収", other kinds "まだ"; the memo is the source's.
//
// Tax handling: a tax-added source (1) brings its rate and both rounding
// modes; a tax-included one (0) keeps the page's. A no-tax source (2) into a
// page without a no-tax mode becomes tax-added; its rounding discount, when
// negative, becomes the rounding row in the pair after the last item line
// (the first pair of an empty table; the last empty pair when that one lies
// beyond the table), and any other value is dropped.
ConversionResult convertDocument(const Document &source, Document &target, const ConversionTarget &page,
                                 sjis::ControlsTakenOut *taken = nullptr);

// The copy of a stored document into the page's document (the page's copy
// command): customer, honorific, subject, memo, rounding discount, tax mode
// and every item line; a page of estimates or orders also takes the four
// conditions, when the source keeps them too. Number, year, date and the
// stored state stay the page's. A no-tax source into a page without a
// no-tax mode is handled as by convertDocument.
ConversionResult copyDocumentInto(const Document &source, Document &target, const ConversionTarget &page,
                                  sjis::ControlsTakenOut *taken = nullptr);

// The conversion commands of the source pages: estimate → invoice (1207),
// estimate → delivery slip (1208), delivery slip → invoice (1207).
struct ConversionCommand {
    QChar source;
    QChar target;
    QString question;   // "%1" the source's number; OK / Cancel, information icon
    QString title;
    QString failure;    // shown with the application title
};
// The command from `source` into `target`; null for any other pair.
const ConversionCommand *conversionCommand(QChar source, QChar target);

enum class StoredConversion {
    Done,
    Busy,         // the source's index is locked by another computer (nothing shown)
    Failed,       // the source could not be read (reported)
    NoFreePair,   // the rounding row found no empty pair (nothing shown yet)
    Taken,        // the row is not the source page's own (nothing shown yet)
};

// Loads the stored source (its index row and item file, under the index's
// lock) and converts it into `target` (convertDocument, which names in
// `taken` what it took out). A source row missing from its index gives the
// items only. `target` changes only on Done. `owner`: the source page's
// stored state (loadDocument).
StoredConversion convertStoredDocument(const DocKind &source, const QString &year, const QString &number,
                                       Document &target, const ConversionTarget &page,
                                       const DocStoredState *owner = nullptr,
                                       sjis::ControlsTakenOut *taken = nullptr);

// The two item rows of the rounding row (upper row `row`, even).
QList<DocItemRow> roundingRowItems(int row, const QString &discount);

// Where the rounding row goes among `items` in a table of `pairs` pairs: the
// upper row of the pair after the last line (0 without lines), or of the
// last empty pair when that one lies beyond the table; -1 when no pair is
// empty.
int roundingRowPlace(const QList<DocItemRow> &items, int pairs);

// The message when the rounding row finds no empty pair.
QString noFreePairMessage(const QString &discount);

// The ManageInfo slots that hold the conditions (納期日, 納入場所, 支払方法,
// 有効期限), in their order, in the kinds that keep them (DocKind::hasConditions).
inline constexpr int kConditionSlots[4] = {0, 2, 3, 4};

// --- the receipt made from an invoice payment ------------------------------------

// What the invoice hands to the receipt page, in this order: number,
// customer, subject, payment date ("%Y/%m/%d", ManageInfo 3), amount
// received (ManageInfo 4), tax rate, tax RoundingMode as "%d".
struct ReceiptSource {
    QString number;
    QString customer;
    QString subject;
    QString payDate;
    QString payAmount;
    QString taxRate;
    QString taxRound;
};
ReceiptSource receiptSourceOf(const Document &invoice);
// The payment as its receipt holds it: each text without the control
// characters another computer stored in the invoice, which the fill takes
// out (fillReceipt). The question before the fill takes it so, and every
// look for the payment's receipt compares so.
ReceiptSource withoutControls(const ReceiptSource &source);

// Why an invoice cannot give a receipt yet: no amount received (its value
// below 1; read as a number, of any size) or no payment date (not ten bytes
// "yyyy/mm/dd" with a four-digit year); the message text, "" when it can.
// Caption "管理 記入不足".
QString receiptSourceMissing(const ReceiptSource &source);

enum class ReceiptExists { Yes, No, Unknown };
// Whether the receipt index of the payment's year holds a receipt of that
// date ("%m月%d日"), addressee and amount; amounts compare by value
// ("10,000" is 10000), and every text without the control characters
// another computer stored, on either side (withoutControls). Unknown: the
// index is busy or cannot be read, or the year of the date is not four
// digits (each reported), or the date is not "%Y/%m/%d": the caller
// refuses, never counts it as not made.
ReceiptExists isReceiptExist(const ReceiptSource &source);
// The same rule on the bytes of that index (a save's look under its lock):
// whether a line other than `except` (the row a save replaces) is a receipt
// of the payment.
bool holdsReceiptOf(QByteArrayView indexBytes, const ReceiptSource &source, QByteArrayView except = {});
// The box when it exists (caption "領収書 作成済み"); the amount's "\\" shows
// as the yen sign.
StoreMessage receiptMadeMessage(const ReceiptSource &source);
// Whether no receipt of the payment is made yet (isReceiptExist No); false
// after its box where one is (receiptMadeMessage), and where it is not known
// (already said: the index is busy or cannot be read).
bool noReceiptMade(const ReceiptSource &source);

// The tax an amount contains, as the receipt's breakdown lines 1 and 2:
// "税抜金額 \9,091-" and "消費税額(10%) \909-" (the "\" is the byte 0x5C,
// the yen sign). The amount may hold thousands commas; an amount that is
// not a number, or has more than kMaxAmountDigits digits before its point,
// gives none (never "\0-").
struct TaxBreakdown {
    QString net;    // 税抜金額
    QString tax;    // 消費税額
};
std::optional<TaxBreakdown> makeTaxBreakdown(const QString &amount, const QString &rate, int roundingMode);

// The receipt page's fill from an invoice payment (insertSeikyuData):
// addressee, proviso, amount, breakdown lines 1-3 ("請求No.%s"), and, from a
// payment date "yyyy/mm/dd", the year and the date "mm月dd日". A payment date
// of another form, or whose year is not four digits, empties the date and
// keeps the year. False, with nothing changed, when the amount is not a
// number or too long (makeTaxBreakdown). A control character another
// computer stored in the texts it brings is taken out (takeOutControls),
// the places named by the receipt's fields in `taken` where given; the
// page's other fields stay as they stand.
bool fillReceipt(Document &receipt, const ReceiptSource &source, sjis::ControlsTakenOut *taken = nullptr);
// The message that refuses such an amount: not a number, or too long.
QString receiptAmountRefusal(const QString &amount);
