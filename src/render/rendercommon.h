#pragma once
// What the document painters and the PDF writers share: the layouts and
// their page-count rule, the colour themes, the texts of each document kind,
// the reading of the index row's compound fields and of the settings lines,
// the totals' texts and the two-line split of long texts (amount texts are
// read by model/numbertext.h). Coordinates are not shared: each twin has its
// own.

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringList>

struct Document;

// The layout of a document kind (BaseSettings line 31): A4 portrait, A4
// landscape with the detail under the item, A4 landscape with the detail in
// a column of its own.
enum class PrintDirection { Tate = 0, Yoko = 1, Yoko1 = 2 };

// The one of three per-layout values that belongs to a layout.
template <typename T>
const T &perLayout(PrintDirection direction, const T &yoko, const T &yoko1, const T &tate)
{
    return direction == PrintDirection::Yoko ? yoko : direction == PrintDirection::Yoko1 ? yoko1 : tate;
}

// 1 Yoko, 2 Yoko1, any other value Tate.
PrintDirection printDirectionFromValue(int value);

// List rows (two per item) on the first page and on each later page, from
// the item table of the kind `letter` (DocKind::itemLayouts): a statement
// ('D') has as many on every page, 16, 21 or 24 items; the other kinds fewer
// on the first page, under their head blocks. Every caller names the
// document's own kind.
struct LayoutRows {
    int first;
    int later;
};
LayoutRows layoutRows(PrintDirection direction, QChar letter);

// Pages of a document whose item file ends at `lastRowIndex` (odd, or <= 0
// without items): 1 while the items fit the first page, then one more for
// every started later page.
int pageCountFor(int lastRowIndex, PrintDirection direction, QChar letter);

// The first list row shown on page `page` (1-based).
int firstRowOfPage(int page, PrintDirection direction, QChar letter);

// --- Kinds ---------------------------------------------------------------------

// The kinds the document renderers draw: estimate, delivery slip, invoice, order.
bool isDocumentRenderKind(QChar letter);
// The statement, drawn by the statement form (the kind of statement rows).
bool isStatementKind(QChar letter);
// The kinds the document preview shows: those and the statement.
bool isPreviewKind(QChar letter);

// The place of a kind in the per-kind lists of BaseSettings lines 29-31
// (the kind table's settingsList); -1 for any other letter.
int settingsListPosition(QChar letter);

// Element `position` of a per-kind comma list (split into exactly five).
QString perKindSetting(const QStringList &base, int line, QChar letter);

// The PrintDirection of a kind from the given settings lines.
PrintDirection printDirectionOf(const QStringList &base, QChar letter);

// The texts and blocks that tell the kinds apart on their pages. Orders
// have two forms.
struct DocTexts {
    QString title;
    QString numberCaption;
    QString greeting;
    QString amountCaption;
    bool conditions;       // the conditions block at the head, the remarks under the table
                           // (estimates, orders); else the remarks at the head
    bool payDue;           // the payment due date above the remarks (invoices)
    QString partyHeading;  // orders: the heading of the issuer's block, whose lines follow
};
// Null for a kind the document renderers do not draw.
const DocTexts *docTexts(QChar letter, int orderForm);

// --- Themes --------------------------------------------------------------------

struct ThemeColours {
    QColor ink;        // screen and paper: captions, rules, frames
    QColor pale;       // screen and paper: backgrounds
    QColor pdfFill;    // PDF: texts
    QColor pdfStroke;  // PDF: rules and frames
    QColor pdfPale;    // PDF: backgrounds
};
// Themes 0-3; any other value black ink on grey.
const ThemeColours &themeColours(int theme);
// The theme of forms drawn in black (the cover page).
inline constexpr int kBlackInkTheme = -1;

// The theme of a kind (BaseSettings line 29) and whether its backgrounds are
// filled (line 30 "1").
int printThemeOf(const QStringList &base, QChar letter);
bool backgroundOf(const QStringList &base, QChar letter);

inline const QColor kNegativeRed = QColor(250, 0, 0);

// --- Settings lines and compound fields -------------------------------------------

QString baseLine(const QStringList &base, int line);
int baseInt(const QStringList &base, int line);   // leading integer, "" = 0
// Line 6: "0" Mincho, anything else Gothic.
bool minchoTypeface(const QStringList &base);
// Line 17: 0 = negative amounts red.
int noRedFlag(const QStringList &base);
// Line 15: "1" = item rows numbered.
bool rowNumbersOn(const QStringList &base);
// Line 28 split into exactly eight flags; flag i is on when it is "1".
QStringList boldFlags(const QStringList &base);
// The seven company lines: lines 0-4 and the first two parts of line 5.
QStringList issuerLines(const QStringList &base);

// The three stamp print flags of "%d\t%d\t%d".
QList<int> stampFlagValues(const QString &flags);

// The document's rounding discount (commas removed).
double roundingDiscountOf(const Document &doc);
// The total before the discount: the amount (commas removed) minus the
// discount, with thousands commas and "-".
QString totalBeforeDiscountText(const QString &amount, double discount);
// The discount as drawn: "▲50-".
QString discountText(const Document &doc);

// "税込合計" / "%dページ税別合計" and the tax caption of a TaxMode.
QString totalCaption(int taxMode, int pageCount);
QString taxCaption(int taxMode, const QString &rate);
// "（消費税別）" or "（消費税込）" beside the big amount.
QString taxNote(int taxMode);

// The issue date as printed (the year and the date, notation of line 9).
// The date is "%m月%d日": the month is what stands before "月", the day what
// follows it.
QString issueDateText(const Document &doc, const QStringList &base);

// The statement's head: the document it goes with, "御見積番号：M26-…" ("御"
// before a kind whose first character is 見 or 請), its own number, the
// staff, and the amount column's mark "(税別)" (TaxMode 1) or "(税込)".
QString statementReferenceText(const Document &doc);
QString statementNumberText(const Document &doc);
QString statementStaffText(const Document &doc);
QString statementTaxMark(const Document &doc);

// The big amount: "¥%s-". Texts carry the yen sign as "¥"; each device
// writes it as its fonts show it.
QString bigAmountText(const QString &amount);

// --- Text ------------------------------------------------------------------------

// Splits a text into two lines of at most `width` half-width positions
// (counted in Shift-JIS bytes, a double-byte character never cut); with
// `wide` the characters that are wide in a proportional font count more.
void splitTwoLines(const QString &text, int width, QString &line1, QString &line2, bool wide);
