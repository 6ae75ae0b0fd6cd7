/*
 * Turns a document's kind letter, settings lines and stored fields into the layouts, page counts,
 * colours and Japanese texts its pages are drawn with. A kind letter leads through the kind table
 * to a place in a comma-separated settings line, and the element found there becomes a direction,
 * a theme or a flag; an unknown letter yields an empty element, which reads as 0 or off. The page
 * count and the first row of a page both rest on layoutRows, so they agree on where pages break.
 * No changing state is shared, only constant tables.
 */
#include "rendercommon.h"

#include "model/lineitemtable.h"
#include "model/numbertext.h"
#include "platform/core/cp932.h"
#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/document.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

PrintDirection printDirectionFromValue(int value)
{
    switch (value) {
    case 1: return PrintDirection::Yoko;
    case 2: return PrintDirection::Yoko1;
    default: return PrintDirection::Tate;
    }
}

LayoutRows layoutRows(PrintDirection direction, QChar letter)
{
    // A printed page holds the items the kind's table shows on its page: two
    // list rows an item, a later page the table's extra rows too.
    const LineItemLayout items = lineItemLayout(letter.toLatin1(), int(direction));
    // With 10 items on the first page and 5 more on later ones this gives 20 and 30 rows. Both are
    // even, so an item's two rows stay on one page and pageCountFor can halve them without loss.
    return {2 * items.firstPageRows, 2 * (items.firstPageRows + items.laterPageExtraRows)};
}

int pageCountFor(int lastRowIndex, PrintDirection direction, QChar letter)
{
    const LayoutRows rows = layoutRows(direction, letter);
    const int first = rows.first / 2, later = rows.later / 2;
    // The last index is odd because items take rows in pairs: index 51 means 26 items.
    const int items = lastRowIndex < 0 ? 0 : (lastRowIndex + 1) / 2;
    if (items <= first)
        return 1;
    // Adding later - 1 rounds up to whole pages: with 10 and 15 items a page, 26 items give 1 +
    // (16 + 14) / 15 = 3 pages and 25 give 2. The value of later must be above 0 here.
    return 1 + (items - first + later - 1) / later;
}

int firstRowOfPage(int page, PrintDirection direction, QChar letter)
{
    const LayoutRows rows = layoutRows(direction, letter);
    // With 20 and 30 rows, page 2 starts at row 20 and page 3 at 20 + 30 = 50; page 0 or below
    // counts as page 1.
    return page <= 1 ? 0 : rows.first + (page - 2) * rows.later;
}

// --- Kinds -------------------------------------------------------------------------

bool isDocumentRenderKind(QChar letter)
{
    return docTexts(letter, 0) != nullptr;
}

bool isStatementKind(QChar letter)
{
    const DocKind *kind = findDocKind(letter);
    return kind && kind->layout == IndexLayout::Detail;
}

bool isPreviewKind(QChar letter)
{
    return isDocumentRenderKind(letter) || isStatementKind(letter);
}

int settingsListPosition(QChar letter)
{
    const DocKind *kind = findDocKind(letter);
    return kind ? kind->settingsList : -1;
}

QString perKindSetting(const QStringList &base, int line, QChar letter)
{
    const int position = settingsListPosition(letter);
    if (position < 0)
        return QString();
    // The split gives five parts even from a short line, so a position from 0 to 4 needs no range
    // check.
    QStringList parts;
    splitFixedByChar(u',', 5, parts, baseLine(base, line));
    return parts.at(position);
}

PrintDirection printDirectionOf(const QStringList &base, QChar letter)
{
    return printDirectionFromValue(leadingInt(perKindSetting(base, BasePrintDirection, letter)));
}

const DocTexts *docTexts(QChar letter, int orderForm)
{
    static const DocTexts estimate{QStringLiteral("御　見　積　書"), QStringLiteral("御見積番号："),
                                   QStringLiteral("下記のとおり御見積り申し上げます。"), QStringLiteral("御見積金額"),
                                   true, false, QString()};
    static const DocTexts delivery{QStringLiteral("納　　品　　書"), QStringLiteral("納品番号："),
                                   QStringLiteral("下記のとおり納品致します。"), QStringLiteral("納品金額"),
                                   false, false, QString()};
    static const DocTexts invoice{QStringLiteral("請　　求　　書"), QStringLiteral("御請求番号："),
                                  QStringLiteral("下記のとおり御請求申し上げます。"), QStringLiteral("御請求金額"),
                                  false, true, QString()};
    static const DocTexts order{QStringLiteral("注　　文　　書"), QStringLiteral("書類番号："),
                                QStringLiteral("下記のとおり注文致します。"), QStringLiteral("注文金額"),
                                true, false, QStringLiteral("=== 注文者 ===========")};
    static const DocTexts orderAck{QStringLiteral("注　文　請　書"), QStringLiteral("書類番号："),
                                   QStringLiteral("下記のとおり、ご注文承ります。"), QStringLiteral("注文金額"),
                                   true, false, QStringLiteral("=== 受注者 ===========")};
    // In docKinds() order; statements and receipts have pages of their own.
    static const DocTexts *const kinds[kDocKindCount] = {&invoice, &delivery, &estimate, nullptr, nullptr, &order};
    if (!findDocKind(letter))
        return nullptr;
    const DocTexts *texts = perKind(kinds, letter);
    // The form matters to orders alone: other kinds ignore it, and for an order any value but 0
    // selects the second form.
    return texts == &order && orderForm != 0 ? &orderAck : texts;
}

// --- Themes -----------------------------------------------------------------------

const ThemeColours &themeColours(int theme)
{
    static const ThemeColours themes[] = {
        {QColor(110, 0, 0), QColor(255, 245, 245), QColor::fromRgbF(0.5f, 0, 0), QColor::fromRgbF(0.4f, 0, 0),
         QColor::fromRgbF(0.99f, 0.95f, 0.95f)},
        {QColor(110, 0, 110), QColor(240, 235, 245), QColor::fromRgbF(0.4f, 0, 0.4f),
         QColor::fromRgbF(0.4f, 0, 0.4f), QColor::fromRgbF(0.95f, 0.9f, 0.95f)},
        {QColor(0, 60, 0), QColor(245, 250, 245), QColor::fromRgbF(0, 0.2f, 0), QColor::fromRgbF(0, 0.2f, 0),
         QColor::fromRgbF(0.95f, 0.99f, 0.95f)},
        {QColor(0, 0, 80), QColor(245, 245, 255), QColor::fromRgbF(0, 0, 0.28f), QColor::fromRgbF(0, 0, 0.25f),
         QColor::fromRgbF(0.95f, 0.95f, 0.99f)},
        {QColor(0, 0, 0), QColor(240, 240, 240), QColor(0, 0, 0), QColor(0, 0, 0),
         QColor::fromRgbF(0.92f, 0.92f, 0.92f)},
    };
    // Both kBlackInkTheme (-1) and numbers above 3 land on the last row, so the index stays inside
    // the array.
    return themes[(theme >= 0 && theme <= 3) ? theme : 4];
}

int printThemeOf(const QStringList &base, QChar letter)
{
    return leadingInt(perKindSetting(base, BasePrintTheme, letter));
}

bool backgroundOf(const QStringList &base, QChar letter)
{
    return perKindSetting(base, BaseBackground, letter) == QLatin1String("1");
}

// --- Settings lines and compound fields ---------------------------------------------

QString baseLine(const QStringList &base, int line)
{
    return base.value(line);
}

int baseInt(const QStringList &base, int line)
{
    return leadingInt(base.value(line));
}

bool minchoTypeface(const QStringList &base)
{
    return base.value(BaseTypeface) == QLatin1String("0");
}

int noRedFlag(const QStringList &base)
{
    return baseInt(base, BaseNegativeColour);
}

bool rowNumbersOn(const QStringList &base)
{
    return base.value(BaseLineNumbers) == QLatin1String("1");
}

QStringList boldFlags(const QStringList &base)
{
    QStringList flags;
    splitFixedByChar(u',', 8, flags, base.value(BaseBoldFlags));
    return flags;
}

QStringList issuerLines(const QStringList &base)
{
    QStringList lines;
    // The loop stops before BaseCompanyLines678, since that line packs several parts and is split
    // below; its third part is not returned.
    for (int i = BaseCompanyLine1; i < BaseCompanyLines678; ++i)
        lines << base.value(i);
    QStringList more;
    splitFixedByString(QStringLiteral("<>"), 3, more, base.value(BaseCompanyLines678));
    lines << more.at(0) << more.at(1);
    return lines;
}

QList<int> stampFlagValues(const QString &flags)
{
    QStringList parts;
    splitFixedByChar(u'\t', 3, parts, flags);
    return {leadingInt(parts.at(0)), leadingInt(parts.at(1)), leadingInt(parts.at(2))};
}

double roundingDiscountOf(const Document &doc)
{
    return AmountValue(doc.discount);
}

// The discount is taken with its sign: amount "10,000" and discount -50 give "10,050-".
QString totalBeforeDiscountText(const QString &amount, double discount)
{
    // The amount carries thousands commas: read without them, or "10,000"
    // would count as 10.
    return formatAmount(AmountValue(amount) - discount) + u'-';
}

QString discountText(const Document &doc)
{
    QString part = doc.discount;
    // The minus sign goes because ▲ already marks the value as negative: "-50" becomes "▲50-".
    part.remove(u'-');
    return QStringLiteral("▲%1-").arg(part);
}

QString totalCaption(int taxMode, int pageCount)
{
    const QString kind = taxMode > 0 ? QStringLiteral("税別合計") : QStringLiteral("税込合計");
    return pageCount > 1 ? QStringLiteral("%1ページ").arg(pageCount) + kind : kind;
}

QString taxCaption(int taxMode, const QString &rate)
{
    if (taxMode == 1)
        return QStringLiteral("消費税額(%1%)").arg(rate);
    if (taxMode == 2)
        return QStringLiteral("消費税額");
    // Mode 0 and unlisted values: the tax is inside the total. The second % is literal, so rate
    // "10" gives "内消費税額(10%)".
    return QStringLiteral("内消費税額(%1%)").arg(rate);
}

QString taxNote(int taxMode)
{
    // This test is narrower than totalCaption's: mode 1 is 税別 there but 税込 here.
    return taxMode == 2 ? QStringLiteral("（消費税別）") : QStringLiteral("（消費税込）");
}

QString issueDateText(const Document &doc, const QStringList &base)
{
    const QString &date = doc.date;
    const qsizetype mark = date.indexOf(u'月');
    // Without 月 the date is taken as two characters, a separator and the rest: "04/05" gives "04"
    // and "05". With it, "4月5日" gives "4" and "5日", the day keeping its 日.
    const QString month = mark < 0 ? date.left(2) : date.left(mark);
    const QString day = mark < 0 ? date.mid(3) : date.mid(mark + 1);
    return formatDateText(doc.year, month, day, baseInt(base, BaseDateNotation));
}

QString statementReferenceText(const Document &doc)
{
    // The kind is the reference's first four bytes: its first character
    // decides, whatever the rest.
    const QChar first = doc.referenceKind.isEmpty() ? QChar() : doc.referenceKind.front();
    const QString prefix = first == u'見' || first == u'請' ? QStringLiteral("御") : QString();
    // The three values go in with one arg call, so a % sequence inside a reference number is not
    // taken for a placeholder.
    return QStringLiteral("%1%2番号：%3").arg(prefix, doc.referenceKind, doc.referenceNumber);
}

QString statementNumberText(const Document &doc)
{
    return QStringLiteral("明細書番号：%1").arg(doc.number);
}

QString statementStaffText(const Document &doc)
{
    return doc.staff.isEmpty() ? QString() : QStringLiteral("担当 　 %1").arg(doc.staff);
}

QString statementTaxMark(const Document &doc)
{
    return doc.taxMode == 1 ? QStringLiteral("(税別)") : QStringLiteral("(税込)");
}

QString bigAmountText(const QString &amount)
{
    return QStringLiteral("¥%1-").arg(amount);
}

// --- Text -----------------------------------------------------------------------------

void splitTwoLines(const QString &text, int width, QString &line1, QString &line2, bool wide)
{
    // The text is counted in units of two half-width positions: a double-byte character is one
    // unit, two single bytes make another. The scan stops at half units, so an odd width of 11
    // gives 5 units, or 10 positions.
    const QByteArray bytes = sjis::encode(text);
    const int half = (width - width % 2) / 2;
    const auto isWide = [](unsigned char b) {
        return b == '#' || b == '$' || b == '%' || b == '&' || (b >= '<' && b <= 'Z');
    };
    int units = 0, wideSeen = 0;
    bool pendingHalf = false, secondByte = false;
    // A text that fits keeps this value and leaves line2 empty.
    qsizetype cut = bytes.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        // Second bytes are tested first because they can have the values of ASCII letters and
        // would otherwise count as wide or single characters.
        if (secondByte) {
            secondByte = false;
            ++units;
        } else if (sjis::isLeadByte(b)) {
            // A lead byte in the line's last position moves to line2 with its character: at width
            // 10, one single byte and four double-byte characters fill 9 bytes, so the cut is at
            // 9.
            if (i == 2 * half - 1) {
                cut = i;
                break;
            }
            secondByte = true;
            continue;
        } else if (wide && isWide(b) && ++wideSeen % 3 == 0) {
            // Six capitals in a row thus take 4 units, 8 positions instead of 6.
            ++units;               // every third wide character is a unit by itself
            pendingHalf = false;
        } else if (pendingHalf) {
            ++units;
            pendingHalf = false;
        } else {
            pendingHalf = true;
        }
        if (units >= half) {
            cut = i + 1;
            break;
        }
    }
    line1 = sjis::decode(bytes.left(cut));
    line2 = sjis::decode(bytes.mid(cut));
}
