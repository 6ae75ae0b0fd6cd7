/*
 * Turns a page font into a device font: select looks up the size, weight and family of a PageFont
 * and hands them, with the page's typeface and scale, to selectPageFont, which also works on its
 * own.
 */
#include "painterkit.h"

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
    // The enum value is the index, so the rows must stay in PageFont's order, one per enumerator.
    const Spec &spec = specs[int(font)];
    selectPageFont(dc, spec.mincho || m_mincho, spec.proportional, spec.tenths, spec.weight, m_fontScale);
}

// The cast drops fractions: 114 tenths at scale 9.5 give 108.3, so 108. The 1e-6 keeps a product
// just under a whole number from losing one.
void selectPageFont(CDCBase &dc, bool mincho, bool proportional, int tenths, int weight, double fontScale)
{
    const QString face = QStringLiteral("ＭＳ %1%2")
                             .arg(proportional ? QStringLiteral("Ｐ") : QString(),
                                  mincho ? QStringLiteral("明朝") : QStringLiteral("ゴシック"));
    // Sizes are kept in tenths so that the scale multiplies exact values.
    dc.SelectPointFont(face, int(tenths * fontScale / 10.0 + 1e-6), weight);
}
