#pragma once
// The PDF writers' page in their own terms: points from the bottom-left
// corner of the page, y upwards, texts on their baselines, a fill colour for
// texts and a stroke colour and line width for rules, the three fonts of a
// writer. It draws through the PDF device (every libharu call checked) and
// carries the PDF drawing primitives that the writers share.

#include "platform/draw/pdfdc.h"
#include "render/rendercommon.h"

#include <QColor>
#include <QString>

enum class PdfFont { Regular, Bold, MinchoBold };

class PdfCanvas
{
public:
    // `mincho`: the writer's family is Mincho (else Gothic).
    PdfCanvas(CPdfDC &dc, bool mincho, int theme);

    CPdfDC &device() { return m_dc; }

    // Starts an A4 page in the orientation; false when the device failed.
    bool startPage(QPageLayout::Orientation orientation);
    bool endPage();
    qreal pageHeight() const { return m_height; }

    void font(PdfFont f, qreal points);
    void fill(const QColor &c) { m_dc.SetTextColor(c); }
    void themeFill() { fill(m_themeColours.pdfFill); }
    void black() { fill(Qt::black); }
    QColor currentFill() const { return m_dc.GetTextColor(); }
    void themeStroke() { m_stroke = m_themeColours.pdfStroke; }
    void lineWidth(qreal w) { m_lineWidth = w; }

    void text(qreal x, qreal y, const QString &t);
    qreal width(const QString &t) const;
    void line(qreal x1, qreal y1, qreal x2, qreal y2);
    // An image with its bottom-left corner at (x, y); false when it did not draw.
    bool image(const DcImage &picture, qreal x, qreal y, qreal w, qreal h);

    // The text ends at x; a text that begins with "-" is red when noRed is 0
    // and the fill is black after it.
    void textRight(const QString &t, qreal x, qreal y, int noRed);
    // An amount in digit columns 11 points apart at 11 points, the last
    // character at rightX; "-" drawn as "▲" 2.5 points further left.
    void digitText(const QString &t, qreal rightX, qreal y, int noRed);
    // Centred in [x1, x2]; a text wider than the span starts at x1 + 2.
    void textCenter(const QString &t, qreal x1, qreal x2, qreal y);
    void textCenterAmount(const QString &t, qreal x1, qreal x2, qreal y, int noRed);

    // The pale theme band with rounded corners of radius w; the grey band
    // with square ones. Both leave the stroke in the theme's ink.
    void themeBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal w);
    void greyBand(qreal x1, qreal yTop, qreal x2, qreal yBottom);
    // Straight sides with the current width, corners of radius r drawn 1.2 wide.
    void roundFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r);
    // The same with only the top corners rounded.
    void roundTopFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r);
    // A JPEG file (by content) centred on (cx, cy) at 0.12 point per pixel
    // (one pixel per 1/600 inch); 1 when drawn, 0 when missing or not drawn.
    int drawJpeg(qreal cx, const QString &path, qreal cy);

private:
    void corner(qreal cx, qreal cy, qreal r, qreal fromDegrees);
    bool redText(const QString &t, int noRed) const;

    CPdfDC &m_dc;
    bool m_mincho;
    const ThemeColours &m_themeColours;
    QColor m_stroke;
    qreal m_lineWidth = 1;
    qreal m_height = 0;
};
