#pragma once
// What the document painter and the sample page share: the fonts of the
// printed pages, the page-unit arithmetic and the blocks they draw alike
// (company lines, stamp frames, seal image).

#include "platform/draw/dc.h"

#include <QColor>
#include <QString>
#include <QStringList>

enum class PageFont {
    F20, F20Bold, F17MinchoBold, F14_4Bold, F12, F12Bold, F11_4, F11_4Bold, F10_6, F9_7, F9, F7,
    P10_6, P10_6Bold, P9_7,
};

// A font of a printed page: "ＭＳ 明朝" or "ＭＳ ゴシック" (proportional
// "ＭＳ Ｐ…") at `tenths` of a point times the font scale, as tenths of a
// point on the device.
void selectPageFont(CDCBase &dc, bool mincho, bool proportional, int tenths, int weight, double fontScale);

// The fonts of a page: the typeface of the settings ("ＭＳ 明朝" or
// "ＭＳ ゴシック", proportional "ＭＳ Ｐ…"), each size in points times the
// font scale as tenths of a point on the target device.
class PageFonts
{
public:
    PageFonts(bool mincho, double fontScale) : m_mincho(mincho), m_fontScale(fontScale) {}
    void select(CDCBase &dc, PageFont font) const;

private:
    bool m_mincho;
    double m_fontScale;
};

// Page units (1/600 inch) to device pixels, each length truncated on its own.
class PageScale
{
public:
    explicit PageScale(double s) : m_s(s) {}
    int operator()(int n) const { return int(n / m_s); }
    double s() const { return m_s; }
    // The system tells the screen from a printer by the scale.
    bool screen() const { return m_s > 3; }

private:
    double m_s;
};

// The company block: seven lines at x from y0 on, bold lines (flag "1") in
// P10.6 bold pushing the following ones down, then "担当" with the staff
// name when it is not empty. Lines in `lineColour`, the staff name in
// `staffColour`.
struct CompanyBlock {
    QStringList lines;        // 7
    QStringList boldFlags;    // 8, flag 7 for the staff line
    QString staff;
    QColor lineColour;
    QColor staffColour;
};
void drawCompanyBlock(CDCBase &dc, const PageFonts &fonts, const PageScale &u, int x, int y0,
                      const CompanyBlock &block);

// The stamp frames (1-3) at the top-right of the total box: "検印" cells and
// "担当" rightmost, with the selected pen, font 7 captions in `colour`.
void drawStampFrames(CDCBase &dc, const PageFonts &fonts, const PageScale &u, int right, int top, int count,
                     const QColor &colour);

// The company seal: image A (choice 1) or B, its top-right corner
// `offsetRight` 1/60 inch left of `right` and `offsetTop` + 45 1/60 inch
// below `top`, one image pixel per page unit.
void drawSeal(CDCBase &dc, const PageScale &u, int sealChoice, int right, int top, int offsetRight, int offsetTop);
