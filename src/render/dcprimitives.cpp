/*
 * Draws texts, amounts, rounded frames and JPEG images on a device context in whole device pixels.
 * Strings are drawn through dcText and measured through dcExtent, which make the same yen
 * replacement, so a computed position fits what is drawn. Two centring functions share one
 * calculation of x, and the amount functions share one wrapper for the red colour. Nothing is kept
 * between calls: the caller must have selected the font, and for the outlines the pen, beforehand.
 */
#include "dcprimitives.h"

#include "render/rendercommon.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <QtMath>

#include <cmath>

void dcText(CDCBase &dc, int x, int y, const QString &text)
{
    dc.TextOut(x, y, sjis::withYenSign(text));
}

QSize dcExtent(const CDCBase &dc, const QString &text)
{
    return dc.GetTextExtent(sjis::withYenSign(text));
}

namespace {

bool redFor(const QString &text, int noRed)
{
    return noRed == 0 && text.startsWith(u'-');
}

// Draws `draw` in red when the text asks for it, then returns to black.
template <typename Draw>
void inRedWhenNegative(CDCBase &dc, const QString &text, int noRed, Draw draw)
{
    const bool red = redFor(text, noRed);
    if (red)
        dc.SetTextColor(kNegativeRed);
    draw();
    // The former colour is not remembered, so a caller that was drawing in another colour must set
    // it again after a negative amount.
    if (red)
        dc.SetTextColor(Qt::black);
}

// With x1 = 0 and x2 = 100, a text 60 wide starts at 20; one 120 wide and 40 high, with factor
// 0.1, starts at 4. `strict` matters only when text and span are equally wide.
int centredX(const CDCBase &dc, const QString &text, int x1, int x2, double factor, bool strict)
{
    const QSize ext = dcExtent(dc, text);
    const int span = x2 - x1;
    const bool fits = strict ? span > ext.width() : span >= ext.width();
    return fits ? x1 + (span - ext.width()) / 2 : x1 + int(ext.height() * factor);
}

QPointF radial(const QRectF &box, qreal degrees)
{
    // Using the full width and height as radii puts the point outside the ellipse, which is enough
    // because Arc and Pie take only its direction from the centre. Sine is subtracted since y
    // grows downwards.
    const qreal a = qDegreesToRadians(degrees);
    return QPointF(box.center().x() + std::cos(a) * box.width(), box.center().y() - std::sin(a) * box.height());
}

// A quarter of the ellipse in the box, counter-clockwise from `from` degrees.
template <typename Shape>
void quarter(CDCBase &dc, const QRectF &box, qreal from, Shape shape)
{
    const QPointF a = radial(box, from), b = radial(box, from + 90);
    (dc.*shape)(box.left(), box.top(), box.right(), box.bottom(), a.x(), a.y(), b.x(), b.y());
}

} // namespace

void dcTextRight(CDCBase &dc, const QString &text, int y, int right, double s, int noRed)
{
    if (text.isEmpty())
        return;
    inRedWhenNegative(dc, text, noRed, [&] {
        dcText(dc, right - pageUnits(30, s) - dcExtent(dc, text).width(), y, text);
    });
}

void dcDigitText(CDCBase &dc, const QString &text, int y, int right, double s, int noRed)
{
    if (text.isEmpty())
        return;
    // At s = 1 the characters of "120" start 250, 160 and 70 pixels left of `right`, beginning
    // with the "1".
    const int start = right - pageUnits(70, s), column = pageUnits(90, s);
    const int markShift = s > 3 ? 3 : (s >= 2 ? 14 : 26);
    inRedWhenNegative(dc, text, noRed, [&] {
        for (qsizetype i = text.size() - 1, k = 0; i >= 0; --i, ++k) {
            const int x = start - int(k) * column;
            if (i == 0 && text.at(0) == u'-')
                dcText(dc, x - markShift, y, QStringLiteral("▲"));
            else
                dcText(dc, x, y, text.at(i));
        }
    });
}

void dcTextCenter(CDCBase &dc, const QString &text, int x1, int x2, int y, double factor)
{
    dcText(dc, centredX(dc, text, x1, x2, factor, false), y, text);
}

void dcTextCenterAmount(CDCBase &dc, const QString &text, int x1, int x2, int y, int noRed)
{
    inRedWhenNegative(dc, text, noRed, [&] { dcTextCenter(dc, text, x1, x2, y, 0.1); });
}

void centerTextOut(CDCBase &dc, int x1, int x2, int y, const QString &text, double factor)
{
    dcText(dc, centredX(dc, text, x1, x2, factor, true), y, text);
}

int dcTextMiddleY(const CDCBase &dc, const QString &text, int top, int bottom, double factor)
{
    // In a band from 100 to 160, a text 40 high starts at 110. One 80 high with factor 0.1 starts
    // at 108, so it overflows at the bottom and not at the top.
    const int h = dcExtent(dc, text).height();
    return bottom - top >= h ? top + (bottom - top - h) / 2 : top + int(h * factor);
}

void dcRoundBox(CDCBase &dc, int left, int top, int right, int bottom, int r, const QColor &colour)
{
    // Pen and brush share the colour so that no outline shows where the two quarter pies and the
    // two rectangles meet.
    const DcPen pen = dc.SelectPen(PS_SOLID, 1, colour);
    const DcBrush brush = dc.SelectBrush(DcBrush::solid(colour));
    quarter(dc, QRectF(left, top, 2 * r, 2 * r), 90, &CDCBase::Pie);
    quarter(dc, QRectF(right - 2 * r, top, 2 * r, 2 * r), 0, &CDCBase::Pie);
    // The rectangles start one pixel early, at left + r - 1 and top + r - 1, to overlap the pies
    // and each other without a gap.
    dc.Rectangle(left + r - 1, top, right - r, top + r);
    dc.Rectangle(left, top + r - 1, right, bottom);
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
}

void dcRoundTopFrame(CDCBase &dc, int left, int top, int right, int bottom, int r)
{
    quarter(dc, QRectF(left, top, 2 * r, 2 * r), 90, &CDCBase::Arc);
    quarter(dc, QRectF(right - 2 * r, top, 2 * r, 2 * r), 0, &CDCBase::Arc);
    dc.MoveTo(left + r, top);
    dc.LineTo(right - r, top);
    dc.MoveTo(left, bottom);
    dc.LineTo(right, bottom);
    dc.MoveTo(left, top + r);
    dc.LineTo(left, bottom);
    dc.MoveTo(right, top + r);
    dc.LineTo(right, bottom);
}

void dcRoundBottomFrame(CDCBase &dc, int left, int top, int right, int bottom, int r)
{
    quarter(dc, QRectF(left, bottom - 2 * r, 2 * r, 2 * r), 180, &CDCBase::Arc);
    quarter(dc, QRectF(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r), 270, &CDCBase::Arc);
    dc.MoveTo(left + r, bottom);
    dc.LineTo(right - r, bottom);
    dc.MoveTo(left, top);
    dc.LineTo(left, bottom - r);
    dc.MoveTo(right, top);
    dc.LineTo(right, bottom - r);
}

void pageTotalCaption(CDCBase &dc, int x, int top, int bottom)
{
    const QString caption = QStringLiteral("ページ 計");
    dcText(dc, x, top + (bottom - top - dcExtent(dc, caption).height()) / 2, caption);
}

int drawImageFile(CDCBase *dc, const QString &path, QPoint centre, QSize *size, double divisor)
{
    if (path.isEmpty() || platform::checkFileExist(path) != 1)
        return 0;
    // Seal and stamp images are JPEG files: anything else under their names
    // is not drawn, on paper as in the PDF.
    const DcImage image = DcImage::fromFile(path);
    if (!image.isJpeg() || !image.size().isValid() || image.size().isEmpty())
        return 0;
    const QSize pixels = image.size();
    // The size is reported before drawing, so the caller has it even when StretchImage fails; the
    // earlier returns leave it untouched.
    if (size)
        *size = pixels;
    if (dc) {
        const int w = int(pixels.width() / divisor), h = int(pixels.height() / divisor);
        if (!dc->StretchImage(image, centre.x() - w / 2, centre.y() - h / 2, w, h))
            return 0;
    }
    return 1;
}
