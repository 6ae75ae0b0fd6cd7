#pragma once
// The painters' fonts of the printed pages and the page-unit arithmetic.
// The blocks the forms draw alike (company lines, stamp frames, seal) are
// the document form's routines (docform.h).

#include "platform/draw/dc.h"

#include <QString>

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

private:
    double m_s;
};
