/*
 * Draws a single sample estimate page with placeholder texts from settings that are still being
 * edited. drawTs makes a SamplePage for the length of one call; its draw sets the page edges,
 * clears the background and then calls the helpers, which rely on those edges. The seal, company
 * lines and stamp frames come from the shared form routines with the Tate table, while the rest
 * uses numbers written out here, so a change to that table does not move it. Pen and font stay
 * selected on the device between calls, so their order matters.
 */
#include "printts.h"

#include "render/dcprimitives.h"
#include "render/dcsurface.h"
#include "render/docform.h"
#include "render/painterkit.h"
#include "render/printsnm.h"
#include "render/rendercommon.h"

#include "store/textroutines.h"

namespace {

class SamplePage
{
public:
    // Mincho is chosen when entry 0 is exactly 0; another value or a missing entry, which value()
    // gives as an empty string, means the other typeface.
    SamplePage(CDCBase &dc, const SampleViewRequest &request, double s, double fontScale)
        : m_dc(dc), m_request(request), u(s), m_mincho(request.setting.value(0) == QLatin1String("0")),
          m_fontScale(fontScale), m_fonts(m_mincho, fontScale)
    {
    }

    void draw(int scrollY, int scrollX);

private:
    int setting(int i) const { return leadingInt(m_request.setting.value(i)); }
    void font(PageFont f) { m_fonts.select(m_dc, f); }
    void thin() { m_dc.SelectPen(PS_SOLID, 1, Qt::black); }
    void thick() { m_dc.SelectPen(PS_SOLID, 2, Qt::black); }
    void text(int x, int y, const QString &t) { dcText(m_dc, x, y, t); }
    int width(const QString &t) const { return dcExtent(m_dc, t).width(); }
    void line(int x1, int y1, int x2, int y2)
    {
        m_dc.MoveTo(x1, y1);
        m_dc.LineTo(x2, y2);
    }

    void drawHead();
    void drawTotalBox();
    void drawTable();

    CDCBase &m_dc;
    const SampleViewRequest &m_request;
    PageScale u;
    // Declared before m_fonts because members are initialised in declaration order and m_fonts is
    // built from it.
    bool m_mincho;
    double m_fontScale;
    PageFonts m_fonts;
    int m_top = 0, m_left = 0, m_right = 0;
};

void SamplePage::draw(int scrollY, int scrollX)
{
    const int saved = m_dc.SaveDC();
    thick();
    font(PageFont::F10_6);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(Qt::black);
    // Entry 2 moves the top and entry 1 the left, 10 units a step: a 3 for the top gives 10 x 3 +
    // 210 = 240 units, scaled before the scroll in pixels comes off.
    m_top = u(10 * setting(2) + 210) - scrollY;
    m_left = u(10 * setting(1) + 310) - scrollX;
    m_right = m_left + u(4360);
    m_dc.FillSolidRect(0, 0, m_right + u(230), u(6820) - scrollY, Qt::white);

    // The seal, the company block and the stamp frames as the estimate's
    // painter draws them in the portrait layout, in black.
    DcSurface form(m_dc, u.s(), m_fontScale, m_mincho, themeColours(kBlackInkTheme));
    const DocFormTable &table = CPrintSNM::table(PrintDirection::Tate);
    if (setting(5) > 0)
        drawSeal(form, table.seal, setting(5), setting(6), setting(7), m_right, m_top);
    drawHead();
    QStringList bold;
    splitFixedByChar(u',', 8, bold, m_request.setting.value(3));
    drawCompanyLines(form, table.issuer, companyBlockX(form, table.issuer, setting(8), m_right), m_top,
                     m_request.lines.mid(0, 7), bold, QStringLiteral("＊＊＊＊＊"));
    if (setting(9) > 0)
        drawStampFrames(form, table.stampFrames, 3, m_right, m_top);
    // drawHead leaves the thin pen selected. The numbers below repeat the form's table: client
    // rule 454 with 1880 + 160 = 2040, subject rule 952 from 10 to 2144.
    thick();
    line(m_left, m_top + u(454), m_left + u(2040), m_top + u(454));
    line(m_left + u(10), m_top + u(952), m_left + u(2144), m_top + u(952));
    drawTotalBox();
    drawTable();
    m_dc.RestoreDC(saved);
}

void SamplePage::drawHead()
{
    font(PageFont::F20Bold);
    const QString title = QStringLiteral("御　見　積　書");
    text(m_left / 2 + m_right / 2 - width(title) / 2, m_top, title);

    font(PageFont::F11_4);
    const QString date = QStringLiteral("****年 * 月 * 日");
    const int wd = width(date);
    text(m_right - wd, m_top + u(166), date);
    thick();
    line(m_right - wd, m_top + u(272), m_right, m_top + u(272));

    // The page number stands above the frame, where the printed estimate
    // has it: below the top it would lie over the number line.
    font(PageFont::F12);
    const QString pageText = QStringLiteral("1/1");
    const int w1 = width(pageText);
    text(m_right - w1, m_top - u(90), pageText);
    font(PageFont::F9);
    // w1 was taken in the 12-point font; the word is set off from the left edge of that text, so
    // it must not be measured again in this font.
    text(m_right - u(180) - w1, m_top - u(70), QStringLiteral("Page"));

    font(PageFont::F10_6);
    const QString number = QStringLiteral("御見積番号：****-0001");
    const int wn = width(number);
    text(m_right - wn, m_top + u(42), number);
    thin();
    line(m_right - wn, m_top + u(140), m_right, m_top + u(140));

    font(PageFont::F14_4Bold);
    text(m_left + u(1880), m_top + u(308), QStringLiteral("様"));
    font(PageFont::F12Bold);
    text(m_left + u(40), m_top + u(530), QStringLiteral("下記のとおり御見積り申し上げます。"));
    text(m_left, m_top + u(830), QStringLiteral("件名."));

    font(PageFont::F11_4Bold);
    static const char *const labels[] = {"納 期 日.", "納入場所.", "支払条件.", "有効期限."};
    for (int i = 0; i < 4; ++i)
        text(m_left + u(70), m_top + u(1030 + 160 * i), QString::fromUtf8(labels[i]));
    thin();
    for (int i = 0; i < 4; ++i)
        line(m_left + u(40), m_top + u(1140 + 160 * i), m_left + u(2144), m_top + u(1140 + 160 * i));
}

void SamplePage::drawTotalBox()
{
    thick();
    // RoundRect fills its inside with the selected brush, so the box comes before its texts, and
    // the former brush goes back in afterwards.
    const DcBrush brush = m_dc.SelectBrush(DcBrush::solid(Qt::white));
    m_dc.RoundRect(m_left, m_top + u(1740), m_right, m_top + u(1970), u(50), u(50));
    m_dc.SelectBrush(brush);
    dcRoundTopFrame(m_dc, m_left, m_top + u(2010), m_right, m_top + u(2160), u(20));

    font(PageFont::F9_7);
    const int y = m_top + u(2052);
    dcTextCenter(m_dc, QStringLiteral("項　　　　　　　　目"), m_left, m_left + u(2460), y, 0.1);
    dcTextCenter(m_dc, QStringLiteral("数量"), m_left + u(2460), m_left + u(2820), y, 0.1);
    dcTextCenter(m_dc, QStringLiteral("単位"), m_left + u(2820), m_left + u(3110), y, 0.1);
    dcTextCenter(m_dc, QStringLiteral("単価"), m_left + u(3110), m_left + u(3640), y, 0.1);
    text(m_left + u(3860), y, QStringLiteral("金 額(税別)"));

    font(PageFont::F14_4Bold);
    text(m_left + u(80), m_top + u(1794), QStringLiteral("御見積金額"));
    font(PageFont::F17MinchoBold);
    const QString amount = bigAmountText(QStringLiteral("000000"));
    text(m_left + u(800), m_top + u(1790), amount);
    // Measured in the font of the amount, before the smaller one is selected; the note then starts
    // 40 units after the figures, 840 against 800.
    const int wa = width(amount);
    font(PageFont::F10_6);
    text(m_left + u(840) + wa, m_top + u(1816), taxNote(2));
    thick();
    line(m_right - u(2010), m_top + u(1740), m_right - u(2010), m_top + u(1964));
    font(PageFont::F9_7);
    text(m_right - u(1870), m_top + u(1770), QStringLiteral("計"));
    text(m_right - u(1870), m_top + u(1860), taxCaption(2, QString()));
    text(m_right - u(700), m_top + u(1760), QStringLiteral("00000000-"));
    text(m_right - u(700), m_top + u(1850), QStringLiteral("別途必要-"));
}

void SamplePage::drawTable()
{
    // h becomes a whole number before it is multiplied, so the 32 rows are equally high and end
    // falls on a row line. Two rows make an item: the 15 rules below and the heavy one at end
    // close 16 items.
    const int h = u(120), y0 = m_top + u(2160), end = y0 + 32 * h;
    thin();
    for (int k = 1; k <= 15; ++k)
        line(m_left, y0 + 2 * k * h, m_right, y0 + 2 * k * h);

    const int g = m_top + u(270);
    for (int x : {2460, 2820, 3110})
        line(m_left + u(x), g + u(1740), m_left + u(x), end);
    const int c = u(90);
    for (int k = 1; k <= 8; ++k) {
        // The thousands rules: counted from the right, the third and sixth lines stand between the
        // groups of 1,234,567.
        if (k == 3 || k == 6)
            thick();
        else
            thin();
        line(m_right - k * c, g + u(1895), m_right - k * c, end + u(170));
    }
    thin();
    // The ninth line parts price and amount, so it starts at the head's top and not below the head
    // like the other digit lines.
    line(m_right - 9 * c, g + u(1740), m_right - 9 * c, end + u(170));
    thick();
    line(m_left, end, m_right, end);
    dcRoundBottomFrame(m_dc, m_left, g + u(1895), m_right, end + u(170), u(20));
    font(PageFont::F9);
    pageTotalCaption(m_dc, m_left + u(2630), end, end + u(210));
}

} // namespace

void drawTs(CDCBase &dc, const SampleViewRequest &request, int scrollY, int scrollX, double s, double fontScale)
{
    SamplePage(dc, request, s, fontScale).draw(scrollY, scrollX);
}
