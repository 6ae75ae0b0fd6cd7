#pragma once
// The PDF writers' FormSurface: points from the bottom-left corner of the
// page, y upwards, texts on their baselines, a fill colour for texts and a
// stroke colour and line width for rules, the three fonts of a writer. A
// layout length is a point: dx(n) = n, dy(n) = -n. It draws through the PDF
// device (every libharu call checked) and carries the PDF primitives.

#include "platform/draw/pdfdc.h"
#include "render/formsurface.h"
#include "render/rendercommon.h"

#include <QColor>
#include <QString>

enum class PdfFont { Regular, Bold, MinchoBold };

class PdfCanvas : public FormSurface
{
public:
    // `mincho`: the writer's family is Mincho (else Gothic).
    PdfCanvas(CPdfDC &dc, bool mincho, int theme);

    CPdfDC &device() { return m_dc; }

    // Starts an A4 page in the orientation; false when the device failed.
    bool startPage(QPageLayout::Orientation orientation);
    bool endPage();
    qreal pageHeight() const { return m_height; }
    qreal pageWidth() const { return m_width; }

    qreal dx(qreal n) const override { return n; }
    qreal dy(qreal n) const override { return -n; }
    qreal half(qreal v) const override { return v / 2; }

    // Regular and proportional faces are the regular font, the bold ones
    // the bold font.
    void font(const FaceSize &f) override;
    void font(PdfFont f, qreal points);
    void colour(const QColor &c) override { m_dc.SetTextColor(c); }
    void ink() override { colour(m_themeColours.pdfFill); }
    QColor currentFill() const { return m_dc.GetTextColor(); }
    void themeStroke() { m_stroke = m_themeColours.pdfStroke; }
    // The line width.
    void pen(qreal width) override { m_lineWidth = width; }

    void text(qreal x, qreal y, const QString &t) override;
    qreal width(const QString &t) const override;
    qreal height(const QString &t) const override;
    void line(qreal x1, qreal y1, qreal x2, qreal y2) override;
    // The baseline of a text whose height is centred in the band.
    qreal middleY(const QString &t, qreal top, qreal bottom, bool plain) const override;

    // The text ends at x; a text that begins with "-" is red when noRed is 0
    // and the fill is black after it.
    void textRight(const QString &t, qreal x, qreal y, int noRed) override;
    // An amount in digit columns 11 points apart at 11 points, the last
    // character at rightX; "-" drawn as "▲" 2.5 points further left.
    void digitText(const QString &t, qreal rightX, qreal y, int noRed) override;
    // Centred in [x1, x2]; a text wider than the span starts at x1 + 2.
    void textCenter(const QString &t, qreal x1, qreal x2, qreal y, bool strict = false) override;
    void textCenterAmount(const QString &t, qreal x1, qreal x2, qreal y, int noRed) override;

    // The outline with the line width in the stroke colour.
    void box(qreal x1, qreal yTop, qreal x2, qreal yBottom) override;
    // The pale theme band with rounded corners of radius r.
    void paleBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;
    // The band when pale, then the frame of radius r.
    void amountBox(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r, bool pale) override;
    // The grey band with square corners; it leaves the stroke in the theme's ink.
    void headBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;
    void headFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;
    void tableFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;

    // 0.12 point per pixel (one pixel per 1/600 inch).
    qreal imageLength(int pixels) const override { return pixels * 0.12; }
    bool image(const DcImage &picture, qreal x, qreal yTop, qreal w, qreal h) override;
    void centredImage(const QString &path, qreal cx, qreal cy) override { drawJpeg(cx, path, cy); }

    // Straight sides with the current width, corners of radius r drawn 1.2 wide.
    void roundFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r);
    // The same with only the top corners rounded.
    void roundTopFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r);
    // A JPEG file (by content) centred on (cx, cy) at 0.12 point per pixel;
    // 1 when drawn, 0 when missing or not drawn.
    int drawJpeg(qreal cx, const QString &path, qreal cy);

private:
    // An image with its bottom-left corner at (x, y).
    bool imageFromBottom(const DcImage &picture, qreal x, qreal y, qreal w, qreal h);
    void corner(qreal cx, qreal cy, qreal r, qreal fromDegrees);
    bool redText(const QString &t, int noRed) const;

    CPdfDC &m_dc;
    bool m_mincho;
    const ThemeColours &m_themeColours;
    QColor m_stroke;
    qreal m_lineWidth = 1;
    qreal m_height = 0;
    qreal m_width = 0;
};
