/*
 * Draws a receipt on a screen or printer, or writes it as a PDF page, with the same drawing code
 * fed by two position tables. drawRe and writeRe each make a surface, work out the left, top and
 * right edges from their table and run ReceiptForm, which walks the table's block list and places
 * each block relative to those edges. Differences between the outputs are expressed as table flags
 * such as fromCentre and rulesAfterLines. Font, pen and colour stay set on the surface, so a block
 * that writes sets its own font first.
 */
#include "render/receiptform.h"

#include "render/dcsurface.h"
#include "render/pdfcanvas.h"
#include "render/rendercommon.h"
#include "store/basesettings.h"
#include "store/textroutines.h"

#include "platform/core/fileops.h"
#include "platform/draw/dc.h"
#include "platform/draw/pdfdc.h"

namespace {

constexpr FaceSize mincho(qreal points) { return {FormFace::Regular, points}; }
constexpr FaceSize minchoBold(qreal points) { return {FormFace::Bold, points}; }
constexpr FaceSize pMincho(qreal points) { return {FormFace::Proportional, points}; }
constexpr FaceSize pMinchoBold(qreal points) { return {FormFace::ProportionalBold, points}; }

const QString kTitle = QStringLiteral("領 収 証");
const QString kCopyMark = QStringLiteral("（控）");

// The painter: 1/600 inch, text y the top of its cell.
ReceiptFormTable painterTable()
{
    using B = ReceiptBlock;
    ReceiptFormTable t;
    // right is a position from the page's left edge, 4700, whereas the PDF table gives a margin
    // from the right edge.
    t.frame = {.left = 100, .top = 40, .right = 4700, .fillHeight = 3420, .fillExtra = 24};
    // The list order is the drawing order. Band fills a rectangle, so it must come before
    // AmountCaption and Amount, which stand on it, and Seal comes before Issuer, whose text goes
    // on top where they meet.
    t.blocks = {B::Seal, B::StampBox, B::Number, B::Title, B::CopyMark, B::Addressee, B::Band, B::AmountCaption,
                B::Amount, B::Proviso, B::DateLine, B::BreakdownHead, B::Breakdown, B::Issuer};
    t.number = {.font = pMincho(11), .rightX = -300, .y = 360, .rulePen = 0, .ruleY = 450};
    t.title = {.font = minchoBold(26), .x = 0, .y = 300};
    t.copyMark = {.font = minchoBold(22), .x = -980, .y = 320, .fromCentre = true, .colour = QColor(0, 0, 250)};
    // ruleY is added to the text's height: with the text's top at 720 and the rule at 740 plus the
    // height, the rule runs 20 units below the cell.
    t.addressee = {.font = minchoBold(14), .x = 300, .y = 720, .format = QStringLiteral(" %1 　 %2 "),
                   .rulePen = 1, .ruleY = 740, .ruleBelowText = true, .ruleExtra = 0};
    t.band = {.x1 = 300, .x2FromR = -300, .top = 1000, .bottom = 1260, .colour = QColor(250, 250, 150)};
    t.amountCaption = {.font = pMincho(11), .x = 1000, .y = 1030};
    t.amount = {.font = minchoBold(22), .x = 1400, .y = 1050};
    t.proviso = {.font = pMincho(12), .x = 350, .y = 1400};
    t.dateLine = {.font = pMincho(12), .x = 800, .y = 1700};
    t.blankDate = QStringLiteral(" 　 年 　 　 　 月 　 　　 日　　 上記正に領収いたしました。");
    t.breakdownHead = {.font = pMincho(11), .x = 350, .y = 2050};
    t.breakdownCaption = QStringLiteral("内 訳");
    t.breakdown = {.font = pMincho(11), .x = 420, .y = 2240, .step = 160, .rulePen = 0, .ruleX1 = 380,
                   .ruleX2 = 2300, .ruleDrop = 110, .rulesAfterLines = false};
    t.issuer = {.regular = pMincho(10), .bold = pMinchoBold(11), .x = 2560, .fromRight = false, .y = 2200,
                .step = 106, .boldStep = 16};
    t.seal = {.fromR = 500, .stepX = 10, .stepY = 10, .baseY = 2200, .required = false};
    t.stampBox = {.font = pMincho(8), .x = 3500, .y = 1600, .w = 340, .h = 400, .pen = 0, .textY = 100,
                  .textStep = 140};
    return t;
}

// The PDF writer: points, text y the baseline, L = 60 and T 70 below the top.
ReceiptFormTable pdfTable()
{
    using B = ReceiptBlock;
    ReceiptFormTable t;
    t.frame = {.left = 60, .top = 70, .right = 60};
    // StampBox is not in this list, so its values are left unset; a block added to the list needs
    // its values as well.
    t.blocks = {B::Band, B::Seal, B::Title, B::CopyMark, B::Number, B::Addressee, B::AmountCaption, B::Amount,
                B::Proviso, B::DateLine, B::PdfMark, B::BreakdownHead, B::Breakdown, B::Issuer};
    t.number = {.font = mincho(11), .rightX = 0, .y = -4, .rulePen = 0.5, .ruleY = -2};
    t.title = {.font = minchoBold(24), .x = 0, .y = 0};
    t.copyMark = {.font = minchoBold(20), .x = 130, .y = -1, .fromCentre = false, .colour = QColor::fromRgbF(0, 0, 1)};
    t.addressee = {.font = minchoBold(13.6), .x = 0, .y = 40, .format = QStringLiteral(" %1 　 %2"),
                   .rulePen = 0.8, .ruleY = 45, .ruleBelowText = false, .ruleExtra = 10};
    t.band = {.x1 = 0, .x2FromR = 0, .top = 68, .bottom = 100, .colour = QColor::fromRgbF(1, 1, 0.6)};
    t.amountCaption = {.font = mincho(11), .x = 80, .y = 82};
    t.amount = {.font = minchoBold(20), .x = 130, .y = 92};
    t.proviso = {.font = mincho(11), .x = 10, .y = 126};
    t.dateLine = {.font = mincho(11), .x = 70, .y = 160};
    t.blankDate = QStringLiteral("　　　年 　　 月　　 日　　 上記正に領収いたしました。");
    t.breakdownHead = {.font = mincho(10), .x = 10, .y = 200};
    t.breakdownCaption = QStringLiteral("内訳");
    t.breakdown = {.font = mincho(10), .x = 20, .y = 220, .step = 21, .rulePen = 0.5, .ruleX1 = 20, .ruleX2 = 230,
                   .ruleDrop = 4, .rulesAfterLines = true};
    t.issuer = {.regular = mincho(10), .bold = minchoBold(10), .x = -210, .fromRight = true, .y = 220,
                .step = 13.4, .boldStep = 0.4};
    t.seal = {.fromR = 30, .stepX = 1.1, .stepY = 1.1, .baseY = 214, .required = true};
    // The text starts 8 points inside the box, -80 against -88, and boxExtra 16 leaves the same 8
    // on the right.
    t.pdfMark = {.font = mincho(11), .x = -80, .y = 160, .issuedX = -78, .issuedY = 172, .boxX = -88,
                 .boxTop = 140, .boxBottom = 182, .pen = 0.6, .boxExtra = 16};
    return t;
}

} // namespace

const ReceiptFormTable &receiptPainterTable()
{
    static const ReceiptFormTable t = painterTable();
    return t;
}

const ReceiptFormTable &receiptPdfTable()
{
    static const ReceiptFormTable t = pdfTable();
    return t;
}

QString receiptDateText(const Document &r, const QString &blank)
{
    if (r.date.isEmpty())
        return blank;
    // "01月05日": the month in its first two characters, the day in the two after "月".
    const int month = leadingInt(r.date.left(2));
    // mid(3, 2) takes 05 from 01月05日 and the day becomes 5; a month written without its leading
    // zero would shift the day out of this range.
    const int day = leadingInt(r.date.mid(3, 2));
    const QString year = formatYearText(r.year, QString::number(month), QString::number(day), r.dateNotation);
    return QStringLiteral("%1　 %2 月　%3 日　　 上記正に領収いたしました。").arg(year).arg(month).arg(day);
}

QString receiptAddresseeText(const Document &r, const QString &format)
{
    // The two-argument arg() replaces both marks in one pass, so a % sequence inside the
    // customer's name is not taken for a mark.
    return format.arg(r.customer, QStringLiteral("様"));
}

// The edges arrive in the surface's own units with margins and scroll applied; the blocks only add
// their offsets to them.
ReceiptForm::ReceiptForm(FormSurface &surface, const ReceiptFormTable &table, const ReceiptPrintData &d, qreal left,
                         qreal top, qreal right)
    : s(surface), t(table), m_data(d), m_doc(d.receipt), L(left), T(top), R(right)
{
}

bool ReceiptForm::draw()
{
    // Only the seal can fail; a table that requires it stops the page.
    bool ok = true;
    // block(b) stands first so that the remaining blocks are still drawn after a seal has failed.
    // With required set, a failed seal makes the bracket false and ok stays false from then on;
    // without it the bracket is true and ok never changes.
    for (ReceiptBlock b : t.blocks)
        ok = (block(b) || !t.seal.required) && ok;
    return ok;
}

// Reports true for what cannot fail. With no default case, a compiler can warn of a ReceiptBlock
// missing from the switch, which would otherwise draw nothing and still report true.
bool ReceiptForm::block(ReceiptBlock b)
{
    switch (b) {
    case ReceiptBlock::Band: band(); break;
    case ReceiptBlock::Seal: return seal();
    case ReceiptBlock::StampBox: stampBox(); break;
    case ReceiptBlock::Number: number(); break;
    case ReceiptBlock::Title: title(); break;
    case ReceiptBlock::CopyMark: copyMark(); break;
    case ReceiptBlock::Addressee: addressee(); break;
    case ReceiptBlock::AmountCaption: amountCaption(); break;
    case ReceiptBlock::Amount: amount(); break;
    case ReceiptBlock::Proviso: proviso(); break;
    case ReceiptBlock::DateLine: dateLine(); break;
    case ReceiptBlock::PdfMark: pdfMark(); break;
    case ReceiptBlock::BreakdownHead: breakdownHead(); break;
    case ReceiptBlock::Breakdown: breakdown(); break;
    case ReceiptBlock::Issuer: issuer(); break;
    }
    return true;
}

bool ReceiptForm::seal()
{
    return drawSeal(s, t.seal, m_data.sealChoice, baseInt(m_data.baseSettings, BaseSealOffsetX),
                    baseInt(m_data.baseSettings, BaseSealOffsetY), R, T);
}

void ReceiptForm::stampBox()
{
    const auto &b = t.stampBox;
    s.pen(b.pen);
    const qreal x1 = L + s.dx(b.x), x2 = L + s.dx(b.x) + s.dx(b.w);
    const qreal y1 = T + s.dy(b.y), y2 = T + s.dy(b.h) + s.dy(b.y);
    s.line(x1, y1, x2, y1);
    s.line(x2, y1, x2, y2);
    s.line(x2, y2, x1, y2);
    s.line(x1, y2, x1, y1);
    s.font(b.font);
    s.black();
    s.textCenter(QStringLiteral("収　入"), x1, x2, T + s.dy(b.textY) + s.dy(b.y), false);
    s.textCenter(QStringLiteral("印　紙"), x1, x2, T + s.dy(b.textY) + s.dy(b.y) + s.dy(b.textStep), false);
}

void ReceiptForm::number()
{
    const auto &b = t.number;
    s.font(b.font);
    s.black();
    const QString text = QStringLiteral("No. %1").arg(m_doc.number);
    const qreal w = s.width(text);
    const qreal right = R + s.dx(b.rightX);
    s.text(right - w, T + s.dy(b.y), text);
    s.pen(b.rulePen);
    s.line(right - w, T + s.dy(b.ruleY), right, T + s.dy(b.ruleY));
}

void ReceiptForm::title()
{
    s.font(t.title.font);
    s.black();
    s.textCenter(kTitle, L, R, T + s.dy(t.title.y), false);
}

void ReceiptForm::copyMark()
{
    if (m_data.copyMark != 1)
        return;
    const auto &b = t.copyMark;
    s.font(b.font);
    s.colour(b.colour);
    // On the device the unscaled centre of 100 and 4700 is 2400, so -980 starts the mark at 1420;
    // the PDF counts 130 points from L instead.
    const qreal x = (b.fromCentre ? qreal(int((L + R) / 2)) : L) + s.dx(b.x);
    s.text(x, T + s.dy(b.y), kCopyMark);
    s.black();
}

void ReceiptForm::addressee()
{
    const auto &b = t.addressee;
    s.font(b.font);
    s.black();
    const QString text = receiptAddresseeText(m_doc, b.format);
    const qreal x = L + s.dx(b.x);
    s.text(x, T + s.dy(b.y), text);
    const qreal w = s.width(text);
    // height and width come back in surface units, so they are added unconverted; ruleExtra is
    // too, 0 on the device and 10 points in the PDF.
    const qreal y = T + (b.ruleBelowText ? s.height(text) : 0) + s.dy(b.ruleY);
    s.pen(b.rulePen);
    s.line(x, y, x + w + b.ruleExtra, y);
}

void ReceiptForm::band()
{
    const auto &b = t.band;
    s.fillRect(L + s.dx(b.x1), T + s.dy(b.top), R + s.dx(b.x2FromR), T + s.dy(b.bottom), b.colour);
}

void ReceiptForm::amountCaption()
{
    s.font(t.amountCaption.font);
    s.black();
    s.text(L + s.dx(t.amountCaption.x), T + s.dy(t.amountCaption.y), QStringLiteral("金額"));
}

void ReceiptForm::amount()
{
    if (m_doc.amount.isEmpty())
        return;
    s.font(t.amount.font);
    s.black();
    // "\\" is the byte 0x5C: the yen sign (the painter shows "¥").
    s.text(L + s.dx(t.amount.x), T + s.dy(t.amount.y), QStringLiteral("\\%1※").arg(m_doc.amount));
}

void ReceiptForm::proviso()
{
    s.font(t.proviso.font);
    s.black();
    s.text(L + s.dx(t.proviso.x), T + s.dy(t.proviso.y), QStringLiteral("但 　 ") + m_doc.subject);
}

void ReceiptForm::dateLine()
{
    s.font(t.dateLine.font);
    s.black();
    s.text(L + s.dx(t.dateLine.x), T + s.dy(t.dateLine.y), receiptDateText(m_doc, t.blankDate));
}

void ReceiptForm::pdfMark()
{
    const auto &b = t.pdfMark;
    s.font(b.font);
    s.black();
    const QString pdf = QStringLiteral("P D F");
    s.text(R + s.dx(b.x), T + s.dy(b.y), pdf);
    s.text(R + s.dx(b.issuedX), T + s.dy(b.issuedY), QStringLiteral("発行"));
    const qreal w = s.width(pdf);
    const qreal x1 = R + s.dx(b.boxX), x2 = x1 + w + b.boxExtra;
    const qreal top = T + s.dy(b.boxTop), bottom = T + s.dy(b.boxBottom);
    s.pen(b.pen);
    s.line(x1, top, x2, top);
    s.line(x1, bottom, x2, bottom);
    s.line(x1, top, x1, bottom);
    s.line(x2, top, x2, bottom);
}

void ReceiptForm::breakdownHead()
{
    s.font(t.breakdownHead.font);
    s.black();
    s.text(L + s.dx(t.breakdownHead.x), T + s.dy(t.breakdownHead.y), t.breakdownCaption);
}

void ReceiptForm::breakdown()
{
    const auto &b = t.breakdown;
    s.font(b.font);
    s.black();
    // Offsets are summed before conversion: the second rule is at 2240 + 160 + 110 = 2510 units
    // for the painter and 220 + 21 + 4 = 245 points for the PDF.
    const auto rule = [&](int j) {
        const qreal y = T + s.dy(b.y + b.step * j + b.ruleDrop);
        s.pen(b.rulePen);
        s.line(L + s.dx(b.ruleX1), y, L + s.dx(b.ruleX2), y);
    };
    // The number of lines is fixed; value(j) gives an empty text for a missing one, and its rule
    // is still drawn.
    for (int j = 0; j < kBreakdownLines; ++j) {
        s.text(L + s.dx(b.x), T + s.dy(b.y + b.step * j), m_doc.breakdown.value(j));
        if (!b.rulesAfterLines)
            rule(j);
    }
    if (b.rulesAfterLines)
        for (int j = 0; j < kBreakdownLines; ++j)
            rule(j);
}

void ReceiptForm::issuer()
{
    const auto &b = t.issuer;
    s.black();
    const qreal x = (b.fromRight ? R : L) + s.dx(b.x);
    // Sum of the extra spacing from bold lines already drawn. In the painter's table a bold first
    // line puts the second at 2200 + 106 + 16 = 2322, while the bold line itself stays at 2200.
    qreal extra = 0;
    for (int n = 0; n < kIssuerLines; ++n) {
        const bool bold = m_data.issuer.bold.value(n) == 1;
        s.font(bold ? b.bold : b.regular);
        s.text(x, T + s.dy(b.y + b.step * n) + s.dy(extra), m_data.issuer.lines.value(n));
        if (bold)
            extra += b.boldStep;
    }
}

// --- the twins ------------------------------------------------------------------------

QSize receiptScreenPage(double deviceScale)
{
    // fillExtra is added after the division and so stays 24 pixels at each scale: scale 6 gives
    // 783 + 24 = 807 by 570. deviceScale must be above zero.
    const auto &f = receiptPainterTable().frame;
    return QSize(int(f.right / deviceScale) + f.fillExtra, int(f.fillHeight / deviceScale));
}

bool drawRe(CDCBase &dc, const ReceiptPrintData &data, const PrintView &view)
{
    // No colour theme: black ink.
    DcSurface s(dc, view.deviceScale, view.fontScale, true, themeColours(-1));
    const bool screen = s.screen();
    const int saved = dc.SaveDC();
    const auto &f = receiptPainterTable().frame;
    int top = int(s.dy(f.top)), left = int(s.dx(f.left)), right = int(s.dx(f.right));
    if (screen) {
        top -= view.scrollY;
        left -= view.scrollX;
        // right is a position of its own and not left plus a width, so it needs the scroll taken
        // off as well.
        right -= view.scrollX;
        const QSize page = receiptScreenPage(view.deviceScale);
        dc.FillSolidRect(0, 0, page.width(), page.height() - view.scrollY, Qt::white);
    } else if (dc.StartPage() <= 0) {
        dc.RestoreDC(saved);
        return false;
    }
    dc.SetBkMode(TRANSPARENT);
    ReceiptForm form(s, receiptPainterTable(), data, left, top, right);
    // The result can be dropped, as this table does not require the seal and draw then returns
    // true.
    form.draw();
    bool ok = true;
    if (!screen && dc.EndPage() <= 0)
        ok = false;
    dc.RestoreDC(saved);
    return ok;
}

bool writeRe(const ReceiptPrintData &data, const QString &path, QString *errorText)
{
    // Returns false so that each failure can store its message and leave in one statement; a null
    // errorText loses the message only.
    const auto fail = [&](const QString &message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    CPdfDC pdf(path);
    if (pdf.failed())
        return fail(pdf.errorText());
    PdfCanvas page(pdf, true, -1);
    if (!page.startPage(QPageSize(QPageSize::A5), QPageLayout::Landscape))
        return fail(pdf.errorText());
    const auto &f = receiptPdfTable().frame;
    // An A5 page on its side is about 595 by 420 points, so left is 60, right 535 and top 350. The
    // top counts up from the foot of the page, which is why the blocks pass their vertical offsets
    // through s.dy.
    const qreal left = f.left, right = page.pageWidth() - f.right, top = page.pageHeight() - f.top;
    ReceiptForm form(page, receiptPdfTable(), data, left, top, right);
    // A seal that fails ends the writing before endPage and EndDoc, so the receipt is reported as
    // not written.
    if (!form.draw())
        return fail(QStringLiteral("HPDF_Page_DrawImage 関数で失敗しました。\n%1").arg(sealImagePath(data.sealChoice)));
    // EndDoc runs only after the page has ended, and both must succeed before true is returned.
    if (!page.endPage() || pdf.EndDoc() <= 0)
        return fail(pdf.errorText());
    return true;
}
