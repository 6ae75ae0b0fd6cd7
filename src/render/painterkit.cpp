#include "painterkit.h"

#include "render/dcprimitives.h"
#include "render/printdocdata.h"

#include "platform/core/fileops.h"

void PageFonts::select(CDCBase &dc, PageFont font) const
{
    struct Spec {
        int tenths;
        int weight;
        bool proportional;
        bool mincho;   // "ＭＳ 明朝" whatever the typeface
    };
    static const Spec specs[] = {
        {200, 400, false, false}, {200, 700, false, false}, {170, 700, false, true}, {144, 700, false, false},
        {120, 400, false, false}, {120, 700, false, false}, {114, 400, false, false}, {114, 700, false, false},
        {106, 400, false, false}, {97, 400, false, false},  {90, 400, false, false},  {70, 400, false, false},
        {106, 400, true, false},  {106, 700, true, false},  {97, 400, true, false},
    };
    const Spec &spec = specs[int(font)];
    selectPageFont(dc, spec.mincho || m_mincho, spec.proportional, spec.tenths, spec.weight, m_fontScale);
}

void selectPageFont(CDCBase &dc, bool mincho, bool proportional, int tenths, int weight, double fontScale)
{
    const QString face = QStringLiteral("ＭＳ %1%2")
                             .arg(proportional ? QStringLiteral("Ｐ") : QString(),
                                  mincho ? QStringLiteral("明朝") : QStringLiteral("ゴシック"));
    // Sizes are kept in tenths so that the scale multiplies exact values.
    dc.SelectPointFont(face, int(tenths * fontScale / 10.0 + 1e-6), weight);
}

void drawCompanyBlock(CDCBase &dc, const PageFonts &fonts, const PageScale &u, int x, int y0,
                      const CompanyBlock &block)
{
    const int pitch = u(86), extra = u(10);
    const auto bold = [&](int i) { return block.boldFlags.value(i) == QLatin1String("1"); };
    dc.SetTextColor(block.lineColour);
    int boldBefore = 0;
    for (int i = 0; i < 7; ++i) {
        fonts.select(dc, bold(i) ? PageFont::P10_6Bold : PageFont::P9_7);
        dcText(dc, x, y0 + i * pitch + extra * boldBefore, block.lines.value(i));
        if (bold(i))
            ++boldBefore;
    }
    if (!block.staff.isEmpty()) {
        const int y = y0 + 7 * pitch + extra * boldBefore + u(16);
        fonts.select(dc, bold(7) ? PageFont::P10_6Bold : PageFont::P9_7);
        dcText(dc, x, y, QStringLiteral("担当"));
        dc.SetTextColor(block.staffColour);
        dcText(dc, x + u(240), y, block.staff);
    }
    dc.SetTextColor(Qt::black);
}

void drawStampFrames(CDCBase &dc, const PageFonts &fonts, const PageScale &u, int right, int top, int count,
                     const QColor &colour)
{
    if (count < 1 || count > 3)
        return;
    fonts.select(dc, PageFont::F7);
    dc.SetTextColor(colour);
    const int w1 = u(420), w2 = u(840), w3 = u(1260);
    const int a = top + u(1220), b = a + u(480), captionY = a + u(12);
    const auto line = [&](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    const int leftEdge = right - (count == 3 ? w3 : count == 2 ? w2 : w1);
    if (count == 3)
        centerTextOut(dc, right - w3, right - w2, captionY, QStringLiteral("検印"), 0.1);
    if (count >= 2)
        centerTextOut(dc, right - w2, right - w1, captionY, QStringLiteral("検印"), 0.1);
    line(leftEdge, a + u(count == 3 ? 84 : 80), right, a + u(count == 3 ? 84 : 80));
    line(leftEdge, a, right, a);
    line(leftEdge, b, right, b);
    if (count == 3)
        line(right - w3, a, right - w3, b);
    if (count >= 2)
        line(right - w2, a, right - w2, b);
    centerTextOut(dc, right - w1, right, captionY, QStringLiteral("担当"), 0.1);
    line(right - w1, a, right - w1, b);
    line(right, a, right, b);
    dc.SetTextColor(Qt::black);
}

void drawSeal(CDCBase &dc, const PageScale &u, int sealChoice, int right, int top, int offsetRight, int offsetTop)
{
    if (sealChoice < 1)
        return;
    const QString path = sealImagePath(sealChoice);
    QSize pixels;
    if (!drawImageFile(nullptr, path, QPoint(), &pixels, 1))
        return;
    const int w = u(pixels.width()), h = u(pixels.height());
    dc.StretchImage(DcImage::fromFile(path), right - u(10 * offsetRight) - w, top + u(10 * (offsetTop + 45)), w, h);
}
