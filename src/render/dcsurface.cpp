/*
 * Carries out the form drawing calls on a device context and runs the painters' page loop. The
 * surface truncates text positions to whole pixels, takes pen widths by paper or screen and
 * colours from the theme, and leaves alignment and rounded frames to the dc primitives.
 * paintFormPages sets up the surface and the frame, has the form's page function made once, then
 * calls it for each page to be drawn. The surface holds the device context and the theme by
 * reference, so both must outlive it.
 */
#include "dcsurface.h"

#include "render/dcprimitives.h"
#include "render/painterkit.h"

#include "store/basesettings.h"

#include <algorithm>

namespace {
const QColor kHeadFill(250, 250, 250);
} // namespace

DcSurface::DcSurface(CDCBase &dc, double deviceScale, double fontScale, bool mincho, const ThemeColours &theme)
    : m_dc(dc), m_s(deviceScale), m_fontScale(fontScale), m_mincho(mincho), m_screen(!dc.isPrinter()),
      m_theme(theme), m_headFill(kHeadFill)
{
}

void DcSurface::font(const FaceSize &f)
{
    // An entry without a font leaves the current one selected, so the result then depends on what
    // was drawn before.
    if (!f.isSet())
        return;
    const bool proportional = f.face == FormFace::Proportional || f.face == FormFace::ProportionalBold;
    const bool bold = f.face == FormFace::Bold || f.face == FormFace::MinchoBold || f.face == FormFace::ProportionalBold;
    // The size goes on in tenths of a point, 10.6 as 106; rounding guards against a product just
    // below the whole number. MinchoBold asks for Mincho even when the settings do not.
    selectPageFont(m_dc, f.face == FormFace::MinchoBold || m_mincho, proportional, qRound(f.points * 10),
                   bold ? 700 : 400, m_fontScale);
}

void DcSurface::colour(const QColor &c)
{
    m_dc.SetTextColor(c);
}

void DcSurface::pen(qreal pen)
{
    static const int widths[7][2] = {{1, 1}, {2, 1}, {4, 1}, {7, 2}, {8, 2}, {4, 2}, {16, 3}};
    // Values outside the table use its ends: 9 draws as pen 6 and -1 as pen 0.
    const int i = std::clamp(int(pen), 0, 6);
    m_dc.SelectPen(PS_SOLID, widths[i][m_screen ? 1 : 0], m_theme.ink);
}

void DcSurface::text(qreal x, qreal y, const QString &t)
{
    dcText(m_dc, int(x), int(y), t);
}

qreal DcSurface::width(const QString &t) const
{
    return dcExtent(m_dc, t).width();
}

qreal DcSurface::height(const QString &t) const
{
    return dcExtent(m_dc, t).height();
}

void DcSurface::line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    m_dc.MoveTo(x1, y1);
    m_dc.LineTo(x2, y2);
}

qreal DcSurface::middleY(const QString &t, qreal top, qreal bottom, bool plain) const
{
    // For a text 40 high between 100 and 130, the plain way gives 95, above the band, while
    // dcTextMiddleY gives 104.
    if (plain)
        return int(top) + (int(bottom) - int(top) - dcExtent(m_dc, t).height()) / 2;
    return dcTextMiddleY(m_dc, t, int(top), int(bottom), 0.1);
}

void DcSurface::textRight(const QString &t, qreal x, qreal y, int noRed)
{
    dcTextRight(m_dc, t, int(y), int(x), m_s, noRed);
}

void DcSurface::digitText(const QString &t, qreal rightX, qreal y, int noRed)
{
    dcDigitText(m_dc, t, int(y), int(rightX), m_s, noRed);
}

void DcSurface::textCenter(const QString &t, qreal x1, qreal x2, qreal y, bool strict)
{
    if (strict)
        centerTextOut(m_dc, int(x1), int(x2), int(y), t, 0.1);
    else
        dcTextCenter(m_dc, t, int(x1), int(x2), int(y), 0.1);
}

void DcSurface::textCenterAmount(const QString &t, qreal x1, qreal x2, qreal y, int noRed)
{
    dcTextCenterAmount(m_dc, t, int(x1), int(x2), int(y), noRed);
}

void DcSurface::box(qreal x1, qreal yTop, qreal x2, qreal yBottom)
{
    const DcBrush oldBrush = m_dc.SelectBrush(DcBrush::solid(Qt::white));
    m_dc.Rectangle(x1, yTop, x2, yBottom);
    m_dc.SelectBrush(oldBrush);
}

void DcSurface::paleBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    // The pen is pale too, or the band would get an outline in the selected pen. Both old objects
    // go back, so the caller's pen still holds afterwards.
    const DcPen oldPen = m_dc.SelectPen(PS_SOLID, 1, m_theme.pale);
    const DcBrush oldBrush = m_dc.SelectBrush(DcBrush::solid(m_theme.pale));
    m_dc.RoundRect(x1, yTop, x2, yBottom, r, r);
    m_dc.SelectPen(oldPen);
    m_dc.SelectBrush(oldBrush);
}

void DcSurface::amountBox(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r, bool pale)
{
    // Only the brush changes here: the outline uses the pen selected before the call.
    const DcBrush oldBrush = m_dc.SelectBrush(DcBrush::solid(pale ? m_theme.pale : QColor(Qt::white)));
    m_dc.RoundRect(x1, yTop, x2, yBottom, r, r);
    m_dc.SelectBrush(oldBrush);
}

void DcSurface::headBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    dcRoundBox(m_dc, int(x1), int(yTop), int(x2), int(yBottom), int(r), m_headFill);
}

void DcSurface::headFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    dcRoundTopFrame(m_dc, int(x1), int(yTop), int(x2), int(yBottom), int(r));
}

void DcSurface::tableFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    dcRoundBottomFrame(m_dc, int(x1), int(yTop), int(x2), int(yBottom), int(r));
}

bool DcSurface::image(const DcImage &picture, qreal x, qreal yTop, qreal w, qreal h)
{
    return m_dc.StretchImage(picture, x, yTop, w, h);
}

void DcSurface::centredImage(const QString &path, qreal cx, qreal cy)
{
    // With the device scale as divisor, one image pixel counts as one layout unit. The result is
    // dropped, so a missing stamp file just leaves its place empty.
    drawImageFile(&m_dc, path, QPoint(int(cx), int(cy)), nullptr, m_s);
}

bool paintFormPages(CDCBase &dc, const PrintDocData &data, const PrintView &view, const DcPageFrame &frame,
                    const DcFormMaker &makeForm)
{
    const QStringList &base = data.baseSettings;
    DcSurface s(dc, view.deviceScale, view.fontScale, minchoTypeface(base),
                themeColours(printThemeOf(base, data.letter())));
    s.setHeadFill(frame.headFill);
    // A printing device is paper whatever its resolution.
    const bool screen = s.screen();

    const int saved = dc.SaveDC();
    s.pen(2);
    s.font({FormFace::Regular, 10.6});
    // Texts must not fill their background, or they would punch blocks out of the coloured bands
    // beneath them.
    dc.SetBkMode(TRANSPARENT);
    s.black();

    // The sums with the fine offsets are one length each.
    const int offsetX = 10 * baseInt(base, BasePrintOffsetX), offsetY = 10 * baseInt(base, BasePrintOffsetY);
    // At scale 6.25, offset 30 and top 205 make 235 / 6.25 = 37 pixels; truncated one by one they
    // would give 4 + 32 = 36.
    int top = int(s.dy(offsetY + (screen ? frame.topScreen : frame.topPrinter)));
    int left = int(s.dx(offsetX + (screen ? frame.leftScreen : frame.leftPrinter)));
    if (screen) {
        top -= view.scrollY;
        left -= view.scrollX;
    }
    const int right = left + int(s.dx(frame.width));

    // The screen shows one page; its rows follow from the pages before it.
    const int firstPage = screen ? std::clamp(view.pageToDraw, 1, data.pageCount) : 1;
    const int lastPage = screen ? firstPage : data.pageCount;
    // Made once before the loop, the page function can carry state such as the next item row from
    // page to page.
    const DcPageDraw drawPage = makeForm(s, left, top, right, firstPage);
    bool ok = true;
    for (int page = firstPage; page <= lastPage && ok; ++page) {
        if (screen)
            dc.FillSolidRect(0, 0, right + s.dx(frame.fillRightExtra), s.dy(frame.fillHeight) - view.scrollY,
                             Qt::white);
        else if (dc.StartPage() <= 0) {
            ok = false;
            break;
        }
        // A page whose drawing fails is still closed with EndPage below; then the loop stops and
        // the device context is restored.
        ok = drawPage(page);
        if (!screen && dc.EndPage() <= 0)
            ok = false;
    }
    dc.RestoreDC(saved);
    return ok;
}
