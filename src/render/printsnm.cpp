#include "printsnm.h"

#include "render/dcprimitives.h"

#include "platform/core/cp932.h"
#include "store/basesettings.h"
#include "store/workfolders.h"

#include <algorithm>

namespace {

const QColor kCopyMark(0, 0, 250);
const QColor kHeadFill(250, 250, 250);

} // namespace

const CPrintSNM::Layout &CPrintSNM::layout(PrintDirection direction)
{
    static const Layout yoko{PrintDirection::Yoko, 200, 190, 650, 440, 5660, 400, 4850, 120, 0, 1680, false};
    static const Layout yoko1{PrintDirection::Yoko1, 190, 180, 410, 330, 6100, 290, 4820, 88, 0, 1760, true};
    static const Layout tate{PrintDirection::Tate, 270, 220, 236, 306, 4360, 290, 6820, 120, 10, 1680, false};
    switch (direction) {
    case PrintDirection::Yoko: return yoko;
    case PrintDirection::Yoko1: return yoko1;
    case PrintDirection::Tate: break;
    }
    return tate;
}

bool CPrintSNM::drawSNM(CDCBase &dc, const PrintDocData &data)
{
    return CPrintSNM(dc, data, layout(data.direction)).run();
}

bool CPrintSNM::drawSNMYoko(CDCBase &dc, const PrintDocData &data)
{
    return CPrintSNM(dc, data, layout(PrintDirection::Yoko)).run();
}

bool CPrintSNM::drawSNMYoko1(CDCBase &dc, const PrintDocData &data)
{
    return CPrintSNM(dc, data, layout(PrintDirection::Yoko1)).run();
}

bool CPrintSNM::drawSNMTate(CDCBase &dc, const PrintDocData &data)
{
    return CPrintSNM(dc, data, layout(PrintDirection::Tate)).run();
}

CPrintSNM::CPrintSNM(CDCBase &dc, const PrintDocData &data, const Layout &layout)
    : m_dc(dc), m_data(data), m_layout(layout), u(data.deviceScale),
      m_fonts(minchoTypeface(data.baseSettings), data.fontScale),
      // A printing device is paper whatever its resolution.
      m_screen(!dc.isPrinter())
{
}

void CPrintSNM::pen(int i)
{
    static const int widths[5][2] = {{1, 1}, {2, 1}, {4, 1}, {7, 2}, {8, 2}};
    m_dc.SelectPen(PS_SOLID, widths[i][m_screen ? 1 : 0], m_ink);
}

void CPrintSNM::text(int x, int y, const QString &t) const
{
    dcText(m_dc, x, y, t);
}

int CPrintSNM::width(const QString &t) const
{
    return dcExtent(m_dc, t).width();
}

void CPrintSNM::line(int x1, int y1, int x2, int y2)
{
    m_dc.MoveTo(x1, y1);
    m_dc.LineTo(x2, y2);
}

bool CPrintSNM::run()
{
    if (!isDocumentRenderKind(m_data.letter) || m_data.pageCount < 1)
        return false;
    const QStringList &base = m_data.baseSettings;
    m_flags = docFlagsOf(m_data.letter, m_data.field(0));
    m_texts = docTexts(m_data.letter, m_flags.orderForm);
    const ThemeColours &theme = themeColours(printThemeOf(base, m_data.letter));
    m_ink = theme.ink;
    m_pale = theme.pale;
    m_background = backgroundOf(base, m_data.letter);
    m_noRed = noRedFlag(base);

    const int saved = m_dc.SaveDC();
    pen(2);
    font(PageFont::F10_6);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(Qt::black);

    const int offsetX = 10 * baseInt(base, BasePrintOffsetX), offsetY = 10 * baseInt(base, BasePrintOffsetY);
    m_top = u(offsetY + (m_screen ? m_layout.topScreen : m_layout.topPrinter));
    m_left = u(offsetX + (m_screen ? m_layout.leftScreen : m_layout.leftPrinter));
    if (m_screen) {
        m_top -= m_data.scrollY;
        m_left -= m_data.scrollX;
    }
    m_right = m_left + u(m_layout.width);

    // The screen shows one page; its rows follow from the pages before it.
    const int firstPage = m_screen ? std::clamp(m_data.pageToDraw, 1, m_data.pageCount) : 1;
    const int lastPage = m_screen ? firstPage : m_data.pageCount;
    int row = firstRowOfPage(firstPage, m_layout.direction);
    bool ok = true;
    for (int page = firstPage; page <= lastPage && ok; ++page) {
        if (m_screen)
            m_dc.FillSolidRect(0, 0, m_right + u(m_layout.fillRightExtra), u(m_layout.fillHeight) - m_data.scrollY,
                               Qt::white);
        else if (m_dc.StartPage() <= 0) {
            ok = false;
            break;
        }
        drawPageNo(page);
        drawTitle();
        if (page == 1) {
            drawDate();
            drawClient();
            drawKenmei();
            if (m_texts->payDue)
                drawPayDue(m_left + u(40), m_top + u(1190), m_data.field(14), m_data.field(30));
            if (m_texts->conditions)
                drawConditions();
            else
                drawRemarks(m_left + u(40), m_top + u(1340), m_data.field(14));
            drawSeal(m_dc, u, m_data.seal.sealChoice, m_right, m_top, baseInt(base, BaseSealOffsetX),
                     baseInt(base, BaseSealOffsetY));
            drawStampImages();
            if (m_data.seal.frameCount >= 1) {
                pen(2);
                drawStampFrames(m_dc, m_fonts, u, m_right, m_top, m_data.seal.frameCount, m_ink);
            }
            drawIssuerBlock();
            drawTotal();
        }
        drawItemTable(page, row);
        if (!m_screen && m_dc.EndPage() <= 0)
            ok = false;
    }
    m_dc.RestoreDC(saved);
    return ok;
}

// --- Header blocks --------------------------------------------------------------------

void CPrintSNM::drawPageNo(int page)
{
    m_dc.SetTextColor(m_ink);
    font(PageFont::F12);
    const QString pageText = QStringLiteral("%1/%2").arg(page).arg(m_data.pageCount);
    const int w1 = width(pageText);
    text(m_right - w1, m_top - u(90), pageText);
    font(PageFont::F9);
    const QString pageWord = QStringLiteral("Page");
    text(m_right - u(40) - w1 - width(pageWord), m_top - u(70), pageWord);

    font(PageFont::F10_6);
    m_dc.SetTextColor(Qt::black);
    const QString number = m_data.field(1);
    const int w2 = width(number);
    text(m_right - w2, m_top + u(42), number);
    m_dc.SetTextColor(m_ink);
    const int w3 = width(m_texts->numberCaption);
    text(m_right - u(20) - w3 - w2, m_top + u(42), m_texts->numberCaption);
    pen(2);
    line(m_right - u(40) - w3 - w2, m_top + u(140), m_right, m_top + u(140));
}

void CPrintSNM::drawTitle()
{
    font(PageFont::F20Bold);
    const QSize ext = dcExtent(m_dc, m_texts->title);
    const int cx = (m_left + m_right) / 2;
    if (m_background) {
        const DcPen oldPen = m_dc.SelectPen(PS_SOLID, 1, m_pale);
        const DcBrush oldBrush = m_dc.SelectBrush(DcBrush::solid(m_pale));
        m_dc.RoundRect(cx - ext.width() / 2 - u(160), m_top - u(20), cx + ext.width() / 2 + u(160),
                       m_top + ext.height() + u(20), u(20), u(20));
        m_dc.SelectPen(oldPen);
        m_dc.SelectBrush(oldBrush);
    }
    m_dc.SetTextColor(m_ink);
    text(cx - ext.width() / 2, m_top, m_texts->title);
    m_dc.SetTextColor(Qt::black);
    if (m_data.copyFlag != 0) {
        font(PageFont::F20);
        m_dc.SetTextColor(kCopyMark);
        text(cx - ext.width() / 2 - u(430), m_top, QStringLiteral("(控)"));
        m_dc.SetTextColor(Qt::black);
    }
}

void CPrintSNM::drawDate()
{
    font(PageFont::F11_4);
    const QString date = issueDateText(m_data.indexRow, m_data.baseSettings);
    const int w = width(date);
    text(m_right - w, m_top + u(166), date);
    pen(3);
    line(m_right - w, m_top + u(272), m_right, m_top + u(272));
}

void CPrintSNM::drawClient()
{
    const int x0 = m_left + u(40);
    font(PageFont::F12Bold);
    m_dc.SetTextColor(Qt::black);
    const QString customer = m_data.field(5), honorific = m_data.field(6);
    text(x0, m_top + u(320), customer);
    const int hx = std::max(m_left + u(1880), x0 + width(customer) + u(100));
    m_dc.SetTextColor(m_ink);
    font(PageFont::F14_4Bold);
    text(hx, m_top + u(308), honorific);
    pen(4);
    line(m_left, m_top + u(454), hx + u(honorific == QStringLiteral("御中") ? 260 : 160), m_top + u(454));
    font(PageFont::F12Bold);
    text(x0, m_top + u(530), m_texts->greeting);
}

void CPrintSNM::drawKenmei()
{
    const int ty = m_texts->subjectY, ry = m_texts->subjectRuleY;
    const QString subject = m_data.field(7);
    const bool oneLine = sjis::byteLength(subject) <= 44;
    font(PageFont::F12Bold);
    m_dc.SetTextColor(m_ink);
    text(m_left + u(40), m_top + (oneLine ? u(ty + 2) : u(ty - 60)), QStringLiteral("件名."));
    m_dc.SetTextColor(Qt::black);
    font(PageFont::F11_4);
    const int x = m_left + u(324);
    int w = 0;
    if (oneLine) {
        text(x, m_top + u(ty), subject);
        w = width(subject);
    } else {
        QString line1, line2;
        splitTwoLines(subject, 44, line1, line2, false);
        text(x, m_top + u(ty - 100), line1);
        text(x, m_top + u(ty), line2);
        w = width(line1);
    }
    pen(3);
    line(m_left + u(10), m_top + u(ry), std::max(m_left + u(2144), x + w + u(50)), m_top + u(ry));
}

void CPrintSNM::drawPayDue(int x, int y, const QString &remarks, const QString &due)
{
    font(PageFont::F9_7);
    m_dc.SetTextColor(m_ink);
    const QString caption = QStringLiteral("お支払期限(振込み期限)：");
    text(x, y, caption);
    m_dc.SetTextColor(remarksParts(remarks).at(3) == QLatin1String("1") ? m_ink : QColor(Qt::black));
    text(x + width(caption), y, due);
}

void CPrintSNM::drawRemarks(int x, int y, const QString &remarks)
{
    const QStringList parts = remarksParts(remarks);
    font(PageFont::F9_7);
    m_dc.SetTextColor(parts.at(3) == QLatin1String("1") ? m_ink : QColor(Qt::black));
    for (int i = 0; i < 3; ++i)
        text(x, y + i * u(100), parts.at(i));
}

void CPrintSNM::drawConditions()
{
    const int c = u(70);
    static const struct { const char *label; int labelY; int field; int ruleY; } rows[] = {
        {"納 期 日.", 1030, 15, 1140},
        {"納入場所.", 1190, 17, 1300},
        {"支払条件.", 1350, 18, 1460},
        {"有効期限.", 1510, 19, 1620},
    };
    font(PageFont::F11_4Bold);
    m_dc.SetTextColor(m_ink);
    for (const auto &r : rows)
        text(m_left + c, m_top + u(r.labelY), QString::fromUtf8(r.label));
    font(PageFont::P10_6);
    m_dc.SetTextColor(Qt::black);
    for (const auto &r : rows)
        text(m_left + c + u(494), m_top + u(r.labelY - 2), m_data.field(r.field));
    pen(2);
    for (const auto &r : rows)
        line(m_left + u(40), m_top + u(r.ruleY), m_left + u(2144), m_top + u(r.ruleY));
}

void CPrintSNM::drawStampImages()
{
    const QList<int> flags = stampFlagValues(m_data.stampFlags);
    const int d = u(210), cy = m_top + u(1502);
    // Image k sits in the k-th stamp cell from the left: 3 rightmost.
    for (int k = 3; k >= 1; --k)
        if (flags.at(k - 1) != 0)
            drawImageFile(&m_dc, stampImagePath(k), QPoint(m_right - (7 - 2 * k) * d, cy), nullptr, u.s());
}

void CPrintSNM::drawIssuerBlock()
{
    const QStringList &base = m_data.baseSettings;
    const int x = m_right - u(10 * (160 - baseInt(base, BaseCompanyOffsetX)));
    const int y0 = m_top + u(458);
    if (m_data.letter == u'O') {
        font(PageFont::F9);
        m_dc.SetTextColor(m_ink);
        text(x, m_top + u(358), m_flags.orderForm == 0 ? QStringLiteral("=== 注文者 ===========")
                                                       : QStringLiteral("=== 受注者 ==========="));
        m_dc.SetTextColor(Qt::black);
        if (m_flags.ownCompany == 0) {
            const QStringList lines = partyLines(m_data.field(13));
            font(PageFont::P10_6);
            for (int i = 0; i < 6; ++i)
                text(x, y0 + u(110 * i), lines.at(i));
            return;
        }
    }
    drawCompanyBlock(m_dc, m_fonts, u, x, y0,
                     CompanyBlock{issuerLines(base), boldFlags(base), m_data.field(4), m_ink, Qt::black});
}

void CPrintSNM::drawTotal()
{
    const int tm = m_flags.taxMode;
    pen(4);
    const DcBrush oldBrush = m_dc.SelectBrush(DcBrush::solid(m_background ? m_pale : QColor(Qt::white)));
    m_dc.RoundRect(m_left, m_top + u(1740), m_right, m_top + u(1970), u(50), u(50));
    m_dc.SelectBrush(oldBrush);

    font(PageFont::F14_4Bold);
    m_dc.SetTextColor(m_ink);
    text(m_left + u(80), m_top + u(1796), m_texts->amountCaption);
    m_dc.SetTextColor(Qt::black);
    font(PageFont::F17MinchoBold);
    const QString big = bigAmountText(m_data.field(8));
    text(m_left + u(840), m_top + u(1786), big);
    const int wa = width(big);

    const double discount = roundingDiscountOf(m_data.field(12));
    int g = 0, k = 0;
    if (discount >= 0) {
        font(PageFont::F10_6);
        text(m_left + wa + u(880), m_top + u(1816), taxNote(tm));
        g = 500;
        k = 250;
    } else {
        font(PageFont::F9_7);
        m_dc.SetTextColor(m_ink);
        text(m_right - u(2480), m_top + u(1770),
             tm == 2 ? QStringLiteral("税別合計金額") : QStringLiteral("税込合計金額"));
        text(m_right - u(2310), m_top + u(1860), QStringLiteral("端数値引"));
        m_dc.SetTextColor(Qt::black);
        font(PageFont::F11_4);
        dcTextRight(m_dc, totalBeforeDiscountText(m_data.field(8), discount), m_top + u(1760), m_right - u(1420),
                    u.s(), m_noRed);
        if (m_noRed == 0)
            m_dc.SetTextColor(kNegativeRed);
        dcTextRight(m_dc, discountText(m_data.field(12)), m_top + u(1850), m_right - u(1420), u.s(), m_noRed);
        m_dc.SetTextColor(Qt::black);
    }
    pen(4);
    line(m_right - u(1380 + g), m_top + u(1740), m_right - u(1380 + g), m_top + u(1964));

    m_dc.SetTextColor(m_ink);
    font(PageFont::F9_7);
    const int xc = m_right - u(1320 + k);
    text(xc, m_top + u(1770), totalCaption(tm, m_data.pageCount));
    text(xc, m_top + u(1860), taxCaption(tm, m_data.field(11)));
    m_dc.SetTextColor(Qt::black);

    const int x2 = m_right - u(50 + k);
    font(PageFont::F11_4);
    dcTextRight(m_dc, m_data.field(10) + u'-', m_top + u(1760), x2, u.s(), m_noRed);
    if (tm == 2) {
        font(PageFont::F9_7);
        dcTextRight(m_dc, QStringLiteral("別途必要-"), m_top + u(1856), x2, u.s(), m_noRed);
    } else {
        dcTextRight(m_dc, m_data.field(9) + u'-', m_top + u(1850), x2, u.s(), m_noRed);
    }
}

// --- Item table -------------------------------------------------------------------------

void CPrintSNM::drawItemTable(int page, int &row)
{
    const LayoutRows rows = layoutRows(m_layout.direction);
    const int count = page == 1 ? rows.first : rows.later;
    const int tableTop = page == 1 ? m_top : m_top + u(m_layout.laterTopShift) - u(m_layout.laterTopRise);
    const int h = u(m_layout.rowHeight);
    drawItemHead(tableTop);
    pen(1);
    qint64 sum = 0;
    const int firstTop = tableTop + u(2160);
    for (int k = 0; k < count; ++k)
        drawRow(k, firstTop + k * h, h, row++, sum);
    const int lastTop = firstTop + (count - 1) * h;
    drawItemGrid(tableTop, lastTop, h);
    drawPageBottom(page, lastTop + h, sum);
}

void CPrintSNM::drawItemHead(int tableTop)
{
    const int top = tableTop + u(2010), bottom = tableTop + u(2150), r = u(20);
    dcRoundBox(m_dc, m_left, top, m_right, bottom, r, kHeadFill);
    pen(3);
    dcRoundTopFrame(m_dc, m_left, top, m_right, bottom, r);
    font(PageFont::F9_7);
    m_dc.SetTextColor(m_ink);
    const int y = tableTop + u(2040);
    if (m_layout.detailColumn) {
        dcTextCenter(m_dc, QStringLiteral("項　　　　　　目"), m_left, m_right - u(4100), y, 0.1);
        dcTextCenter(m_dc, QStringLiteral("詳　細 / 規　格"), m_right - u(4100), m_right - u(2100), y, 0.1);
    } else {
        dcTextCenter(m_dc, QStringLiteral("項　　　　　　　　目"), m_left, m_right - u(2100), y, 0.1);
    }
    dcTextCenter(m_dc, QStringLiteral("数量"), m_right - u(2100), m_right - u(1620), y, 0.1);
    dcTextCenter(m_dc, QStringLiteral("単位"), m_right - u(1620), m_right - u(1330), y, 0.1);
    dcTextCenter(m_dc, QStringLiteral("単価"), m_right - u(1330), m_right - u(800), y, 0.1);
    text(m_right - u(580), y, QStringLiteral("金 額") + (m_flags.taxMode == 0 ? QStringLiteral("(税込)")
                                                                           : QStringLiteral("(税別)")));
    m_dc.SetTextColor(Qt::black);
}

void CPrintSNM::drawItemGrid(int tableTop, int lastRowTop, int h)
{
    const int yE = lastRowTop + h, yD = yE + u(170);
    const int headTop = tableTop + u(2010), rowsTop = tableTop + u(2158);
    pen(1);
    if (m_layout.detailColumn)
        line(m_right - u(4100), headTop, m_right - u(4100), yE);
    for (int x : {2100, 1620, 1330})
        line(m_right - u(x), headTop, m_right - u(x), yE);
    const int c = u(90);
    for (int i = 1; i <= 8; ++i) {
        pen((i == 3 || i == 6) ? (m_screen ? 3 : 2) : 0);
        line(m_right - i * c, rowsTop, m_right - i * c, yD);
    }
    pen(2);
    line(m_right - 9 * c, headTop, m_right - 9 * c, yD);
    pen(3);
    line(m_left, yE, m_right, yE);
    pen(4);
    dcRoundBottomFrame(m_dc, m_left, rowsTop, m_right, yD, u(20));
}

bool CPrintSNM::startRow(int k, int y, int r)
{
    const bool odd = k % 2 != 0;
    if (!odd && k > 0) {
        pen(1);
        line(m_left, y, m_right, y);
    }
    // Every item slot is numbered, also an empty one; numbers restart on each page.
    if (rowNumbersOn(m_data.baseSettings) && !odd) {
        font(PageFont::F7);
        m_dc.SetTextColor(m_ink);
        text(m_left + u(18), y + u(18), QString::number(k / 2 + 1));
        m_dc.SetTextColor(Qt::black);
    }
    return m_data.lastRowIndex >= 1 && r <= m_data.lastRowIndex && m_data.hasItemRow(r);
}

void CPrintSNM::drawRow(int k, int y, int h, int r, qint64 &sum)
{
    if (!startRow(k, y, r))
        return;
    const bool odd = k % 2 != 0, column = m_layout.detailColumn;
    const QString name = m_data.itemField(r, ItemName);
    // Yoko1 prints a detail on its item's line, and nothing for a row without one.
    if (odd && column && name.isEmpty())
        return;
    const bool subtotal = (column || !odd) && name.contains(kSubtotalMarker);
    if (subtotal) {
        pen(4);
        line(m_left, y, m_right, y);
        m_dc.SetTextColor(m_ink);
    }
    const int indentUnits = rowNumbersOn(m_data.baseSettings) ? 80 : 40, indent = u(indentUnits);
    // Yoko and Tate centre each text over the item's two rows; Yoko1 centres
    // a character of the selected font over them, one line for the item.
    const auto lineTop = [&](const QString &sample) {
        const int hh = dcExtent(m_dc, sample).height();
        return 2 * h >= hh ? y + (2 * h - hh) / 2 : y + int(hh * 0.1);
    };
    const auto numberTop = [&](const QString &t, const QString &sample) {
        return column ? lineTop(sample) + u(2) : dcTextMiddleY(m_dc, t, y, y + 2 * h, 0.1) + u(14);
    };
    font(PageFont::F11_4);
    if (odd) {
        if (column)
            text(m_right - u(4100 - indentUnits), lineTop(QStringLiteral("あ")) - h, name);
        else
            text(m_left + indent, y + u(4), name);
    } else {
        const bool detail = !m_data.itemField(r + 1, ItemName).isEmpty();
        const int nameY = column   ? lineTop(QStringLiteral("あ"))
                          : detail ? y + u(24)
                                   : dcTextMiddleY(m_dc, name, y, y + 2 * h, 0.1);
        text(m_left + indent, nameY, name);
        const QString quantity = m_data.itemField(r, ItemQuantity), unit = m_data.itemField(r, ItemUnit);
        dcTextCenterAmount(m_dc, quantity, m_right - u(2100), m_right - u(1620),
                           numberTop(quantity, QStringLiteral("あ")), m_noRed);
        dcTextCenter(m_dc, unit, m_right - u(1620), m_right - u(1330), numberTop(unit, QStringLiteral("あ")), 0.1);
        font(PageFont::F10_6);
        const QString price = m_data.itemField(r, ItemPrice);
        dcTextRight(m_dc, price, numberTop(price, QStringLiteral("8")), m_right - u(810), u.s(), m_noRed);
        const QString amount = withoutCommas(m_data.itemField(r, ItemAmount));
        if (!subtotal)
            sum += amountValue(amount);
        font(PageFont::F11_4);
        dcDigitText(m_dc, amount, numberTop(amount, QStringLiteral("8")), m_right, u.s(), m_noRed);
    }
    if (subtotal)
        m_dc.SetTextColor(Qt::black);
}

void CPrintSNM::drawPageBottom(int page, int yE, qint64 sum)
{
    font(PageFont::F9);
    m_dc.SetTextColor(m_ink);
    pageTotalCaption(m_dc, m_right - u(1260), yE, yE + u(190));
    m_dc.SetTextColor(Qt::black);
    if (!m_data.field(8).isEmpty()) {
        font(PageFont::F11_4);
        const QString total = QString::number(sum);
        dcDigitText(m_dc, total, dcTextMiddleY(m_dc, total, yE, yE + u(190), 0.1), m_right, u.s(), m_noRed);
    }
    m_dc.SetTextColor(m_ink);
    font(PageFont::F9);
    text(m_right - u(160), yE + u(200), page < m_data.pageCount ? QStringLiteral("Next") : QStringLiteral("End"));
    if (page == 1 && m_texts->conditions) {
        text(m_left, yE + u(200), QStringLiteral("※備考"));
        drawRemarks(m_left + u(250), yE + u(220), m_data.field(14));
    }
}
