#pragma once
// The painters' FormSurface: a device context in device pixels, y downwards,
// texts at the top-left corner of their cell. A layout length n (1/600 inch)
// is trunc(n / device scale) pixels, each length on its own; fonts are the
// settings' family at their size times the font scale.

#include "render/formsurface.h"
#include "render/printdocdata.h"
#include "render/rendercommon.h"

#include <functional>

class DcSurface : public FormSurface
{
public:
    DcSurface(CDCBase &dc, double deviceScale, double fontScale, bool mincho, const ThemeColours &theme);

    CDCBase &dc() { return m_dc; }
    // A device scale above 3 is the screen (the system's rule); a printing
    // device is paper whatever its resolution (screen() then is false).
    bool screen() const { return m_screen; }
    // The fill of the item table's head band (a form's own grey).
    void setHeadFill(const QColor &fill) { m_headFill = fill; }

    qreal dx(qreal n) const override { return int(n / m_s); }
    qreal dy(qreal n) const override { return int(n / m_s); }
    qreal half(qreal v) const override { return int(v) / 2; }

    void font(const FaceSize &f) override;
    void colour(const QColor &c) override;
    void ink() override { colour(m_theme.ink); }
    // Pens 0-4 are the painters' five widths (on paper / on the screen:
    // 1/1, 2/1, 4/1, 7/2, 8/2 pixels); pen 5 the thousands rule of the digit
    // columns, as pen 2 on paper and pen 3 on the screen; pen 6 the cover's
    // frame, 16/3. All in the ink.
    void pen(qreal pen) override;

    void text(qreal x, qreal y, const QString &t) override;
    qreal width(const QString &t) const override;
    qreal height(const QString &t) const override;
    void line(qreal x1, qreal y1, qreal x2, qreal y2) override;
    qreal middleY(const QString &t, qreal top, qreal bottom, bool plain) const override;

    void textRight(const QString &t, qreal x, qreal y, int noRed) override;
    void digitText(const QString &t, qreal rightX, qreal y, int noRed) override;
    void textCenter(const QString &t, qreal x1, qreal x2, qreal y, bool strict) override;
    void textCenterAmount(const QString &t, qreal x1, qreal x2, qreal y, int noRed) override;

    void box(qreal x1, qreal yTop, qreal x2, qreal yBottom) override;
    void paleBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;
    void amountBox(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r, bool pale) override;
    void headBand(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;
    void headFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;
    void tableFrame(qreal x1, qreal yTop, qreal x2, qreal yBottom, qreal r) override;

    qreal imageLength(int pixels) const override { return int(pixels / m_s); }
    bool image(const DcImage &picture, qreal x, qreal yTop, qreal w, qreal h) override;
    void centredImage(const QString &path, qreal cx, qreal cy) override;

private:
    CDCBase &m_dc;
    double m_s;
    double m_fontScale;
    bool m_mincho;
    bool m_screen;
    const ThemeColours &m_theme;
    QColor m_headFill;
};

// A painter's page frame in page units: top and left on paper and on the
// screen (each + 10 x the settings' fine offset, lines 8 and 7), the width,
// the white page on the screen, the fill of the item table's head band.
struct DcPageFrame {
    int topPrinter, topScreen;
    int leftPrinter, leftScreen;
    int width;
    int fillRightExtra, fillHeight;
    QColor headFill = QColor(250, 250, 250);
};

// The pages of a form on a device, as every painter frames them: the
// surface in the data's theme, the frame from the settings, then on paper
// every page between StartPage and EndPage, on the screen only
// view.pageToDraw (within the page count) on its white page, moved by the
// scroll offsets. `makeForm` gets the surface, the frame's left, top and
// right and the first page drawn, and gives what draws a page. False when
// the device refused a page or the form said so.
using DcPageDraw = std::function<bool(int page)>;
using DcFormMaker = std::function<DcPageDraw(DcSurface &s, int left, int top, int right, int firstPage)>;
bool paintFormPages(CDCBase &dc, const PrintDocData &data, const PrintView &view, const DcPageFrame &frame,
                    const DcFormMaker &makeForm);
