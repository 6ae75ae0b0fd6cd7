/*
 * Paints one envelope on a device context, either as a scrolled preview or as a single printed
 * page. drawPost looks up the size's geometry, builds its fonts, then draws the address from one
 * origin and the optional sender block from another. Because the text is turned, a larger x moves
 * to the next line and a smaller y moves a line's start further along its reading direction.
 */
#include "printpost.h"

#include "render/dcprimitives.h"
#include "render/rendercommon.h"

namespace {

// The row order is the size value callers pass, so reordering rows changes which envelope a stored
// number means.
constexpr EnvelopeSize kSizes[kEnvelopeSizeCount] = {
    {u"長形４号", 900, 2050, 2000, 4500, 300, 3500, 1560, 2000},
    {u"長形３号", 1200, 2350, 2700, 5100, 600, 4000, 2140, 2300},
    {u"角型６号", 1620, 2290, 3800, 5200, 800, 3800, 3000, 2300},
    {u"角型３号", 2160, 2770, 4900, 6000, 1300, 3900, 3800, 1900},
};

const QColor kNoticeColour(255, 0, 255);
const QColor kSenderColour(0, 100, 0);

// A quarter turn: the escapement as the system asks for it (450 degrees,
// which the device takes as 90).
constexpr int kTurned = 4500;

// All fonts are "ＭＳ Ｐ明朝" of a cell `n` 1/600 inch high.
DcFont envelopeFont(int n, double fontScale, int weight, int escapement)
{
    DcFont f;
    f.face = QStringLiteral("ＭＳ Ｐ明朝");
    // The fraction is cut off, not rounded: 110 at a scale of 0.126 gives 13.86, so 13.
    f.height = int(n * fontScale);
    f.weight = weight;
    f.escapement = escapement;
    return f;
}

} // namespace

const EnvelopeSize *envelopeSize(int size)
{
    return size >= 0 && size < kEnvelopeSizeCount ? &kSizes[size] : nullptr;
}

QStringList enclosureMarkNames()
{
    return {QStringLiteral("請求書在中"), QStringLiteral("納品書在中"), QStringLiteral("見積書在中"),
            QStringLiteral("注文書在中"), QStringLiteral("領収書在中"), QStringLiteral("明細書在中"),
            QStringLiteral("重要書類在中"), QStringLiteral("書類在中"), QStringLiteral("なし")};
}

QString enclosureMarkText(int mark)
{
    // The bound stops before "なし", so that choice yields no text instead of its own label, and
    // at() stays in range.
    return mark >= 0 && mark < kEnclosureNone ? enclosureMarkNames().at(mark) : QString();
}

bool drawPost(CDCBase &dc, const QStringList &address, const QStringList &base, int mark, int size, int ownCompany,
              int scrollY, int scrollX, double deviceScale, double fontScale)
{
    // Checked before SaveDC and StartPage, so this return leaves no state to restore and no page
    // open.
    const EnvelopeSize *geometry = envelopeSize(size);
    if (!geometry)
        return false;
    const auto u = [deviceScale](int n) { return pageUnits(n, deviceScale); };
    const bool screen = !dc.isPrinter();
    const DcFont nameFont = envelopeFont(120, fontScale, 400, kTurned);
    const DcFont addressFont = envelopeFont(110, fontScale, 400, kTurned);
    const DcFont senderFont = envelopeFont(80, fontScale, 400, kTurned);
    const DcFont senderBoldFont = envelopeFont(86, fontScale, 700, kTurned);
    const DcFont noticeFont = envelopeFont(110, fontScale, 400, 0);

    // Every return below must restore this state, including the one for a refused page.
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(noticeFont);
    int x0 = u(geometry->addressX), y0 = u(geometry->addressY);
    int x1 = u(geometry->senderX), y1 = u(geometry->senderY);
    if (screen) {
        x0 -= scrollX;
        x1 -= scrollX;
        y0 -= scrollY;
        y1 -= scrollY;
        dc.FillSolidRect(0, 0, u(geometry->width) - scrollX, u(geometry->height) - scrollY, Qt::white);
        dc.SetTextColor(kNoticeColour);
        dcText(dc, 40, 20, QStringLiteral("封筒をおしり側からセットして下さい。"));
    } else if (dc.StartPage() <= 0) {
        dc.RestoreDC(saved);
        return false;
    }

    dc.SetTextColor(Qt::black);
    dc.SelectFont(addressFont);
    const QString postcode = address.value(EnvelopePostcode), second = address.value(EnvelopeAddress2);
    if (!postcode.isEmpty())
        dcText(dc, x0, y0, QStringLiteral("〒%1").arg(postcode));
    dcText(dc, x0 + u(140), y0, address.value(EnvelopeAddress1));
    // The name stands 420 units from the address origin, or 500 when a second address line
    // occupies 280.
    int n = 420;
    if (!second.isEmpty()) {
        dcText(dc, x0 + u(280), y0 - u(140), second);
        n = 500;
    }
    dc.SelectFont(nameFont);
    // An empty name drops the honorific too. Passing both texts to one arg() call keeps a "%2"
    // inside the name from being replaced.
    if (const QString name = address.value(EnvelopeName); !name.isEmpty())
        dcText(dc, x0 + u(n), y0 - u(40), QStringLiteral("%1    %2").arg(name, address.value(EnvelopeHonorific)));

    if (ownCompany == 0) {
        dc.SetTextColor(kSenderColour);
        dc.SelectFont(senderFont);
        dcText(dc, x1 - u(450), y1, enclosureMarkText(mark));
        dcText(dc, x1 - u(350), y1, QStringLiteral("--- 差出人 ---------------------"));
        // Both lists need at least seven entries, since the loop reads them with at().
        const QStringList flags = boldFlags(base), lines = issuerLines(base);
        int boldBefore = 0;
        for (int i = 0; i < 7; ++i) {
            const bool bold = flags.at(i) == QLatin1String("1");
            dc.SelectFont(bold ? senderBoldFont : senderFont);
            dcText(dc, x1 - u(240) + i * u(86) + u(10) * boldBefore, y1, lines.at(i));
            if (bold)
                ++boldBefore;
        }
        dc.SetTextColor(Qt::black);
    }
    // The preview opened no page, so EndPage is called only on a printer, where its failure makes
    // the result false.
    const bool ok = screen || dc.EndPage() > 0;
    dc.RestoreDC(saved);
    return ok;
}
