/*
 * Draws the parts of a form on a PDF page whose y runs upwards, over a device that counts y
 * downwards, so the drawing calls subtract their y from m_height. That height is 0 until startPage
 * has run, so a page must be started before anything is drawn. Font and text colour are kept by
 * the device until changed; line width and stroke colour are kept here and go into a fresh pen for
 * each line or box. Frames are put together from line and corner.
 */
#include "pdfcanvas.h"

#include "render/rendercommon.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <QtMath>

#include <cmath>

namespace {
const QColor kPdfRed = QColor::fromRgbF(1, 0, 0);
const QColor kPdfGrey = QColor::fromRgbF(0.96f, 0.96f, 0.96f);
} // namespace

// The hollow brush makes box() a bare outline. m_stroke is initialised through m_themeColours, so
// the class has to keep declaring that member first.
PdfCanvas::PdfCanvas(CPdfDC &dc, bool mincho, int theme)
    : m_dc(dc), m_mincho(mincho), m_themeColours(themeColours(theme)), m_stroke(m_themeColours.pdfStroke)
{
    m_dc.SetTextAlign(TA_BASELINE);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SelectBrush(DcBrush::hollow());
}

bool PdfCanvas::startPage(QPageLayout::Orientation orientation)
{
    return startPage(QPageSize(QPageSize::A4), orientation);
}

bool PdfCanvas::startPage(const QPageSize &size, QPageLayout::Orientation orientation)
{
    m_dc.setPageLayout(size, orientation);
    if (m_dc.StartPage() <= 0)
        return false;
    // Read anew for each page, because the orientation can change and the height decides where
    // each y lands.
    m_height = m_dc.pageSize().height();
    m_width = m_dc.pageSize().width();
    return true;
}

bool PdfCanvas::endPage()
{
    return m_dc.EndPage() > 0;
}

void PdfCanvas::font(const FaceSize &f)
{
    // An unset face keeps the font selected before.
    if (!f.isSet())
        return;
    switch (f.face) {
    case FormFace::Regular:
    case FormFace::Proportional: font(PdfFont::Regular, f.points); break;
    case FormFace::Bold:
    case FormFace::ProportionalBold: font(PdfFont::Bold, f.points); break;
    case FormFace::MinchoBold: font(PdfFont::MinchoBold, f.points); break;
    }
}

void PdfCanvas::font(PdfFont f, qreal points)
{
    DcFont font;
    // libharu's own names: "MS-Mincho" / "MS-Gothic" and their ",Bold".
    font.face = (f == PdfFont::MinchoBold || m_mincho) ? QStringLiteral("MS-Mincho") : QStringLiteral("MS-Gothic");
    // Negative as in a Windows LOGFONT, where that asks for the character height and not the cell
    // height.
    font.height = -points;
    font.weight = f == PdfFont::Regular ? 400 : 700;
    m_dc.SelectFont(font);
}

void PdfCanvas::text(qreal x, qreal y, const QString &t)
{
    if (!t.isEmpty())
        m_dc.TextOut(x, m_height - y, sjis::withYenByte(t));
}

qreal PdfCanvas::width(const QString &t) const
{
    // Measured after the same conversion that text() applies, so that aligned texts fit what is
    // drawn.
    return m_dc.textWidth(sjis::withYenByte(t));
}

qreal PdfCanvas::height(const QString &t) const
{
    return m_dc.GetTextExtent(sjis::withYenByte(t)).height();
}

qreal PdfCanvas::middleY(const QString &t, qreal top, qreal bottom, bool) const
{
    // With y upwards, a band from 100 down to 80 and a text 10 high give 100 - 10 - 5 = 85, half
    // the height below the middle.
    return top + (bottom - top) / 2 - height(t) / 2;
}

void PdfCanvas::line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    m_dc.SelectPen(PS_SOLID, m_lineWidth, m_stroke);
    m_dc.MoveTo(x1, m_height - y1);
    m_dc.LineTo(x2, m_height - y2);
}

void PdfCanvas::box(qreal x1, qreal yTop, qreal x2, qreal yBottom)
{
    m_dc.SelectPen(PS_SOLID, m_lineWidth, m_stroke);
    m_dc.Rectangle(x1, m_height - yTop, x2, m_height - yBottom);
}

bool PdfCanvas::image(const DcImage &picture, qreal x, qreal yTop, qreal w, qreal h)
{
    return imageFromBottom(picture, x, yTop - h, w, h);
}

bool PdfCanvas::imageFromBottom(const DcImage &picture, qreal x, qreal y, qreal w, qreal h)
{
    // The device wants the top edge: on a page 842 high, y = 100 and h = 50 give 692, and the
    // image ends at 742, which is 100 above the bottom.
    return m_dc.StretchImage(picture, x, m_height - y - h, w, h);
}

// Goes by the text alone: only a leading ASCII minus counts, so the caller passes the amount with
// its sign still in that form.
bool PdfCanvas::redText(const QString &t, int noRed) const
{
    return noRed == 0 && t.startsWith(u'-');
}

void PdfCanvas::textRight(const QString &t, qreal x, qreal y, int noRed)
{
    const bool red = redText(t, noRed);
    if (red)
        colour(kPdfRed);
    text(x - width(t), y, t);
    if (red)
        black();
}

void PdfCanvas::digitText(const QString &t, qreal rightX, qreal y, int noRed)
{
    const bool red = redText(t, noRed);
    if (red)
        colour(kPdfRed);
    font(PdfFont::Regular, 11);
    // Runs from the last character to the first: "-123" at rightX 500 puts 3 at 500, 2 at 489, 1
    // at 478 and the mark at 467 - 2.5 = 464.5. Each x is the left edge of its character.
    for (qsizetype i = t.size() - 1, k = 0; i >= 0; --i, ++k) {
        const qreal x = rightX - 11 * qreal(k);
        if (i == 0 && t.at(0) == u'-')
            text(x - 2.5, y, QStringLiteral("▲"));
        else
            text(x, y, t.at(i));
    }
    if (red)
        black();
}

void PdfCanvas::textCenter(const QString &t, qreal x1, qreal x2, qreal y, bool strict)
{
    const qreal w = width(t);
    // The two modes differ only when the text exactly fills the span: strict moves it to x1 + 2,
    // otherwise it starts at x1.
    const bool tooWide = strict ? w >= x2 - x1 : w > x2 - x1;
    text(tooWide ? x1 + 2 : x1 + (x2 - x1 - w) / 2, y, t);
}

void PdfCanvas::textCenterAmount(const QString &t, qreal x1, qreal x2, qreal y, int noRed)
{
    const bool red = redText(t, noRed);
    if (red)
        colour(kPdfRed);
    textCenter(t, x1, x2, y, false);
    if (red)
        black();
}

void PdfCanvas::paleBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal w)
{
    // No pen, so the band has no outline of its own. The old brush must come back afterwards, or
    // the next box() would be filled with the pale colour. RoundRect takes the full width and
    // height of the corner ellipse, hence twice the radius.
    const DcPen pen = m_dc.SelectPen(PS_NULL, 0, m_themeColours.pdfPale);
    const DcBrush brush = m_dc.SelectBrush(DcBrush::solid(m_themeColours.pdfPale));
    m_dc.RoundRect(x1, m_height - yTop, x2, m_height - yBottom, 2 * w, 2 * w);
    m_dc.SelectPen(pen);
    m_dc.SelectBrush(brush);
    themeStroke();
}

void PdfCanvas::amountBox(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r, bool pale)
{
    // The band goes first, as it would otherwise cover the inner half of the frame's lines.
    if (pale)
        paleBand(x1, yTop, x2, yBottom, r);
    roundFrame(x1, yTop, x2, yBottom, r);
}

void PdfCanvas::headFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    roundTopFrame(x1, yTop, x2, yBottom, r);
}

void PdfCanvas::tableFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    roundFrame(x1, yTop, x2, yBottom, r);
}

void PdfCanvas::headBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal)
{
    m_dc.FillSolidRect(x1, m_height - yTop, x2, m_height - yBottom, kPdfGrey);
    themeStroke();
}

void PdfCanvas::corner(qreal cx, qreal cy, qreal r, qreal fromDegrees)
{
    // A quarter circle counter-clockwise from `fromDegrees`, centre (cx, cy).
    const qreal top = m_height - cy - r;
    const auto radial = [&](qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        return QPointF(cx + r * std::cos(a), m_height - cy - r * std::sin(a));
    };
    // The arc's end points; from 90 degrees they are the top and the left of the circle, which
    // makes the upper left corner.
    const QPointF a = radial(fromDegrees), b = radial(fromDegrees + 90);
    m_dc.SelectPen(PS_SOLID, 1.2, m_stroke);
    m_dc.Arc(cx - r, top, cx + r, top + 2 * r, a.x(), a.y(), b.x(), b.y());
}

void PdfCanvas::roundFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    // The sides stop r short of the corners, where the quarter arcs take over; r must not exceed
    // half the shorter side, or the lines would run backwards.
    line(x1 + r, yTop, x2 - r, yTop);
    line(x1 + r, yBottom, x2 - r, yBottom);
    line(x1, yTop - r, x1, yBottom + r);
    line(x2, yTop - r, x2, yBottom + r);
    corner(x1 + r, yTop - r, r, 90);
    corner(x2 - r, yTop - r, r, 0);
    corner(x1 + r, yBottom + r, r, 180);
    corner(x2 - r, yBottom + r, r, 270);
}

void PdfCanvas::roundTopFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r)
{
    line(x1 + r, yTop, x2 - r, yTop);
    line(x1, yBottom, x2, yBottom);
    line(x1, yTop - r, x1, yBottom);
    line(x2, yTop - r, x2, yBottom);
    corner(x1 + r, yTop - r, r, 90);
    corner(x2 - r, yTop - r, r, 0);
}

int PdfCanvas::drawJpeg(qreal cx, const QString &path, qreal cy)
{
    if (path.isEmpty() || platform::checkFileExist(path) == 0)
        return 0;
    const DcImage picture = DcImage::fromFile(path);
    if (!picture.isJpeg())
        return 0;
    const QSize pixels = picture.size();
    // An image of 500 pixels becomes 60 points wide; half of each length is then taken off to get
    // from the centre to the bottom-left corner.
    const qreal w = pixels.width() * 0.12, h = pixels.height() * 0.12;
    return imageFromBottom(picture, cx - w / 2, cy - h / 2, w, h) ? 1 : 0;
}
