/*
 * Draws the pages of a business document from a table of measurements, through a surface that
 * hides the output device. draw() runs the head blocks in the table's order, then the item table
 * and its foot; the title and the number block come on every page, the other head blocks on page 1
 * only. Positions count from the references L, T and R, and many depend on text widths, so a font
 * must be selected before its text is measured. The seal, the stamp frames and the company lines
 * are free functions that get the references as arguments, so they also work without a page
 * object.
 */
#include "docform.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "store/basesettings.h"
#include "store/workfolders.h"

#include <algorithm>

FormSurface::~FormSurface() = default;

// The place starts `rows` row heights below rowTop, is centred there if asked, and `drop` is added
// last. Rows of 100 from 1000 with rows = 1 and no centring give 1100 plus the drop.
qreal FormSurface::placeY(const Place &place, qreal rowTop, qreal rowHeight, const QString &t) const
{
    qreal top = rowTop + place.rows * rowHeight;
    if (place.centre != Centre::None) {
        // Without a band of its own the text is centred over two rows, for example from 1100 to
        // 1300 with rows of 100.
        const qreal bottom = place.band > 0 ? top + dy(place.band) : top + 2 * rowHeight;
        // Measuring a fixed sample gives every text the same top, whatever its own height.
        const QString measured = place.centre == Centre::Sample ? QString::fromUtf16(place.sample) : t;
        top = middleY(measured, top, bottom, place.centre == Centre::TextPlain);
    }
    return top + dy(place.drop);
}

namespace {

// Two parts of a block in the order a twin draws them.
template <typename First, typename Second>
void inOrder(bool secondFirst, First first, Second second)
{
    // The order decides what lies on top and which font, pen and colour stay selected, so each
    // part must select what it needs itself.
    if (secondFirst) {
        second();
        first();
    } else {
        first();
        second();
    }
}

// ManageInfo slots of the conditions block: delivery date, place, payment
// terms, validity (the slot between the first two is the submitted state).
constexpr int kConditionSlots[4] = {0, 2, 3, 4};
// The index ties together the label, its slot above and the table's row, so the three must keep
// the same order.
const char16_t *const kConditionLabels[4] = {u"納 期 日.", u"納入場所.", u"支払条件.", u"有効期限."};

} // namespace

DocFormPage::DocFormPage(FormSurface &surface, const DocFormTable &table, const PrintDocData &data,
                         PrintDirection direction, qreal left, qreal top, qreal right)
    : s(surface), t(table), m_data(data), m_doc(data.doc), m_direction(direction),
      m_background(backgroundOf(data.baseSettings, data.letter())), m_noRed(noRedFlag(data.baseSettings)),
      L(left), T(top), R(right)
{
    // These texts also steer the layout: their payDue, conditions and partyHeading values decide
    // which blocks appear and where.
    m_texts = docTexts(data.letter(), m_doc.orderForm);
}

bool DocFormPage::draw(int page, int &row)
{
    // Only a seal can fail; a table that requires it stops the page.
    for (DocBlock block : t.blocks)
        if (!drawBlock(block, page) && t.seal.required)
            return false;
    // After a required seal has failed this is not reached, so `row` stays as it was.
    itemTable(page, row);
    return true;
}

bool DocFormPage::drawBlock(DocBlock block, int page)
{
    switch (block) {
    case DocBlock::PageNumber: pageNumber(page); return true;
    case DocBlock::Title: title(); return true;
    default: break;
    }
    // A block left out on a later page counts as drawn; false is kept for a seal that failed.
    if (page != 1)
        return true;
    switch (block) {
    case DocBlock::Date: date(); break;
    case DocBlock::Client: client(); break;
    case DocBlock::Subject: subject(); break;
    case DocBlock::PayDue:
        if (m_texts->payDue)
            payDue();
        break;
    case DocBlock::ConditionsOrRemarks:
        // Forms with conditions use this place for them and print their remarks under the item
        // table instead, in foot().
        if (m_texts->conditions)
            conditions();
        else
            remarks(L + s.dx(t.remarks.x), T + s.dy(t.remarks.y));
        break;
    case DocBlock::Seal: return seal();
    case DocBlock::StampImages: stampImages(); break;
    case DocBlock::StampFrames: stampFrames(); break;
    case DocBlock::Issuer: issuer(); break;
    case DocBlock::Totals: totals(); break;
    case DocBlock::PageNumber:
    case DocBlock::Title: break;
    }
    return true;
}

// --- Head blocks --------------------------------------------------------------------------

void DocFormPage::pageNumber(int page)
{
    const auto &b = t.pageNumber;
    if (b.markFont.isSet()) {
        const QString mark = QStringLiteral("PDF");
        s.font(b.markFont);
        s.ink();
        s.text(R - s.width(mark), T + s.dy(b.markY), mark);
    }
    s.ink();
    if (b.pageTextFont.isSet()) {
        const QString pageText = QStringLiteral("%1/%2").arg(page).arg(m_data.pageCount);
        s.font(b.pageTextFont);
        // The width is needed by both parts, so it is taken before either runs. The page text
        // selects its font again because the word may have been drawn first in another.
        const qreal w = s.width(pageText);
        const auto drawPageText = [&] {
            s.font(b.pageTextFont);
            s.text(R - w, T + s.dy(b.pageTextY), pageText);
        };
        const auto drawWord = [&] {
            const QString word = QStringLiteral("Page");
            s.font(b.wordFont);
            // With R = 1000, a page text 100 wide, a gap of 20 and a word 60 wide, the word starts
            // at 820 when measured, ending 20 before the page text, and otherwise at 880.
            s.text(R - w - s.dx(b.wordGap) - (b.wordMeasured ? s.width(word) : 0), T + s.dy(b.wordY), word);
        };
        inOrder(b.wordFirst, drawPageText, drawWord);
    }

    s.font(b.numberFont);
    const QString &number = m_doc.number, &caption = m_texts->numberCaption;
    // The number ends at R and the caption stands to its left, so the caption and the rule below
    // move out as the number gets longer.
    const qreal wn = s.width(number), wc = s.width(caption), y = T + s.dy(b.numberY);
    const auto drawNumber = [&] {
        s.black();
        s.text(R - wn, y, number);
    };
    const auto drawCaption = [&] {
        s.ink();
        s.text(R - wn - wc - s.dx(b.captionGap), y, caption);
    };
    inOrder(b.captionFirst, drawNumber, drawCaption);
    s.pen(b.rulePen);
    const qreal ry = T + s.dy(b.ruleY);
    s.line(R - wn - wc - s.dx(b.ruleGap), ry, R, ry);
}

void DocFormPage::title()
{
    const auto &b = t.title;
    const QString &title = m_texts->title;
    s.font(b.font);
    // The surface does the halving because the painter works in whole pixels: L + R = 301 gives
    // the centre 150, and a title 75 wide starts at 150 - 37 = 113.
    const qreal w = s.width(title), c = s.half(L + R), x1 = c - s.half(w), y = T + s.dy(b.y);
    if (m_background && b.band) {
        // The band ends bandBottom below T or, with bandBelowText, lower by the title's height. It
        // has to be drawn before the title, which it would otherwise cover.
        const qreal bottom = T + (b.bandBelowText ? s.height(title) : 0) + s.dy(b.bandBottom);
        s.paleBand(x1 - s.dx(b.bandX), T + s.dy(b.bandTop), c + s.half(w) + s.dx(b.bandX), bottom,
                   s.dx(b.bandRadius));
    }
    s.ink();
    s.text(x1, y, title);
    s.black();
    if (m_data.copyFlag != 0) {
        s.font(b.copyFont);
        s.colour(b.copyColour);
        s.text((b.copyFromCentre ? c : x1) + s.dx(b.copyX), y, QStringLiteral("(控)"));
        s.black();
    }
}

void DocFormPage::date()
{
    const auto &b = t.date;
    s.font(b.font);
    s.black();
    const QString date = issueDateText(m_doc, m_data.baseSettings);
    const qreal w = s.width(date);
    s.text(R - w, T + s.dy(b.y), date);
    s.pen(b.rulePen);
    s.line(R - w, T + s.dy(b.ruleY), R, T + s.dy(b.ruleY));
}

void DocFormPage::client()
{
    const auto &b = t.client;
    const qreal x0 = L + s.dx(b.x);
    s.font(b.nameFont);
    s.black();
    s.text(x0, T + s.dy(b.nameY), m_doc.customer);
    // This must be measured before the honorific's font is selected, since the honorific and the
    // rule are placed from it.
    const qreal w = s.width(m_doc.customer);
    // With L = 0, honorificMinX 1000, afterNameX 50 and afterNameGap 30, a name 600 wide leaves
    // the honorific at 1000, and one 1200 wide pushes it to 1280.
    const qreal hx = std::max(L + s.dx(b.honorificMinX), L + s.dx(b.afterNameX) + w + s.dx(b.afterNameGap));
    s.ink();
    s.font(b.honorificFont);
    s.text(hx, T + s.dy(b.honorificY), m_doc.honorific);
    const bool onchu = m_doc.honorific == QStringLiteral("御中");
    const auto rule = [&] {
        s.pen(b.rulePen);
        const qreal y = T + s.dy(b.ruleY);
        s.line(L, y, hx + s.dx(onchu ? b.ruleExtraOnchu : b.ruleExtra), y);
    };
    const auto greeting = [&] {
        s.font(b.greetingFont);
        s.text(x0 + s.dx(b.greetingShift), T + s.dy(b.greetingY), m_texts->greeting);
    };
    inOrder(b.greetingFirst, rule, greeting);
}

void DocFormPage::subject()
{
    const auto &b = t.subject;
    const DocFormTable::SubjectLines &lines = m_texts->conditions ? b.withConditions : b.withRemarks;
    const QString &subject = m_doc.subject;
    // Full-width characters take two bytes in this encoding, so 22 of them still fit on one line
    // and 23 make two.
    const bool oneLine = sjis::byteLength(subject) <= 44;
    s.font(b.labelFont);
    s.ink();
    s.text(L + s.dx(b.labelX), T + s.dy(lines.y + (oneLine ? b.labelOneLine : b.labelTwoLines)),
           QStringLiteral("件名."));
    s.black();
    s.font(b.textFont);
    const qreal x = L + s.dx(b.textX);
    qreal w = 0;
    if (oneLine) {
        s.text(x, T + s.dy(lines.y), subject);
        w = s.width(subject);
    } else {
        QString line1, line2;
        splitTwoLines(subject, 44, line1, line2, false);
        // The second line takes the place of a single line, next to the rule, and the first is
        // shifted by firstOfTwo.
        s.text(x, T + s.dy(lines.y + b.firstOfTwo), line1);
        s.text(x, T + s.dy(lines.y), line2);
        w = s.width(line1);
    }
    s.pen(b.rulePen);
    const qreal ry = T + s.dy(lines.ruleY);
    // The rule reaches at least ruleMinEnd, so a short or empty subject still gets a line; with
    // two lines the first one's width counts.
    s.line(L + s.dx(b.ruleX), ry, std::max(L + s.dx(b.ruleMinEnd), x + w + s.dx(b.ruleGap)), ry);
}

void DocFormPage::payDue()
{
    const auto &b = t.payDue;
    // The two lengths are converted separately, which can differ by a pixel from their sum: at
    // 6.25 units per pixel, 23 and 23 give 3 + 3 = 6, but 46 gives 7.
    const qreal x = L + s.dx(b.x), y = T + s.dy(b.y) + s.dy(b.y2);
    s.font(b.font);
    s.ink();
    const QString caption = QStringLiteral("お支払期限(振込み期限)：");
    s.text(x, y, caption);
    // When the remarks are printed in ink, the due date stays in the caption's ink too.
    if (!m_doc.remarksInInk())
        s.black();
    s.text(x + s.width(caption), y, m_doc.dueDate);
}

void DocFormPage::remarks(qreal x, qreal y)
{
    const QStringList lines = m_doc.remarksLines();
    if (m_doc.remarksInInk())
        s.ink();
    else
        s.black();
    s.font(t.remarks.font);
    const qreal pitch = s.dy(t.remarks.pitch);
    // remarksLines() must give at least three entries, empty ones included, because at() does not
    // allow an index past the end.
    for (int i = 0; i < 3; ++i)
        s.text(x, y + i * pitch, lines.at(i));
}

void DocFormPage::conditions()
{
    const auto &b = t.conditions;
    const qreal y0 = T + s.dy(b.top);
    s.font(b.labelFont);
    s.ink();
    for (int i = 0; i < 4; ++i)
        s.text(L + s.dx(b.labelX), y0 + s.dy(b.rows[i].labelY), QString::fromUtf16(kConditionLabels[i]));
    s.font(b.valueFont);
    s.black();
    // value() gives an empty text for a slot that the list does not have, so the label and its
    // rule still stand.
    for (int i = 0; i < 4; ++i)
        s.text(L + s.dx(b.valueX) + s.dx(b.valueX2), y0 + s.dy(b.rows[i].valueY),
               m_doc.manage.value(kConditionSlots[i]));
    s.pen(b.rulePen);
    for (const auto &r : b.rows)
        s.line(L + s.dx(b.ruleFrom), y0 + s.dy(r.ruleY), L + s.dx(b.ruleTo), y0 + s.dy(r.ruleY));
}

bool DocFormPage::seal()
{
    return drawSeal(s, t.seal, m_data.seal.sealChoice, baseInt(m_data.baseSettings, BaseSealOffsetX),
                    baseInt(m_data.baseSettings, BaseSealOffsetY), R, T);
}

bool drawSeal(FormSurface &s, const DocFormTable::SealBlock &b, int choice, int offsetX, int offsetY, qreal R, qreal T)
{
    // No seal chosen, like a missing image file below, counts as success; only a file that is
    // there can make this fail.
    if (choice < 1)
        return true;
    const QString path = sealImagePath(choice);
    if (platform::checkFileExist(path) == 0)
        return true;
    // A seal that is there but does not load or draw is told to the caller:
    // the document's PDF file stops (it must not go out without the seal its
    // settings ask for), the cover's says so and goes on, the painters leave
    // it out.
    const DcImage picture = DcImage::fromFile(path);
    const QSize pixels = picture.size();
    if (!picture.isJpeg() || !pixels.isValid() || pixels.isEmpty())
        return false;
    const qreal w = s.imageLength(pixels.width()), h = s.imageLength(pixels.height());
    // Positive offsets move the seal to the left and down.
    const qreal x = R - s.dx(b.fromR + b.stepX * offsetX) - w;
    // The offset is scaled and added to the base before the conversion, so the sum is rounded
    // once: baseY 100, stepY 10 and offset 3 convert 130.
    const qreal y = T + s.dy(b.stepY * offsetY + b.baseY);
    return s.image(picture, x, y, w, h);
}

void DocFormPage::stampImages()
{
    const auto &b = t.stampImages;
    // Flag k - 1 switches image k. With first 200, pitch 150, pitchFactor 1 and one unit per
    // pixel, images 3, 2 and 1 are centred 200, 350 and 500 left of R.
    const QList<int> flags = stampFlagValues(m_data.stampFlags);
    // Image k in the k-th stamp cell from the left: 3 rightmost.
    for (int k = 3; k >= 1; --k)
        if (flags.at(k - 1) != 0)
            s.centredImage(stampImagePath(k), R - s.dx(b.first) - (3 - k) * b.pitchFactor * s.dx(b.pitch),
                           T + s.dy(b.y));
}

void DocFormPage::stampFrames()
{
    drawStampFrames(s, t.stampFrames, m_data.seal.frameCount, R, T);
}

void drawStampFrames(FormSurface &s, const DocFormTable::StampFramesBlock &b, int n, qreal R, qreal T)
{
    // This check also keeps captionRule[n - 1] below within its three entries.
    if (n < 1 || n > 3)
        return;
    s.pen(b.pen);
    s.font(b.font);
    s.ink();
    const qreal a = T + s.dy(b.top), bottom = a + s.dy(b.height), captionY = a + s.dy(b.captionY);
    // The cell values are distances from R, not single widths: with 150, 300 and 450, two frames
    // run from R - 300 to R - 150 and from there to R.
    const qreal w1 = s.dx(b.cell[0]), w2 = s.dx(b.cell[1]), w3 = s.dx(b.cell[2]);
    const qreal leftEdge = R - (n == 3 ? w3 : n == 2 ? w2 : w1);
    const auto rule = [&](qreal y) { s.line(leftEdge, y, R, y); };
    const auto edge = [&](qreal x) { s.line(x, a, x, bottom); };
    // The table gives the order of the strokes; steps for a second or third cell do nothing when
    // there are fewer frames.
    for (StampStep step : b.steps) {
        switch (step) {
        case StampStep::TopRule: rule(a); break;
        case StampStep::CaptionRule: rule(a + s.dy(b.captionRule[n - 1])); break;
        case StampStep::BottomRule: rule(bottom); break;
        case StampStep::Edge1: edge(R - w1); break;
        case StampStep::Edge2:
            if (n >= 2)
                edge(R - w2);
            break;
        case StampStep::Edge3:
            if (n == 3)
                edge(R - w3);
            break;
        case StampStep::RightEdge: edge(R); break;
        case StampStep::Charge: s.textCenter(QStringLiteral("担当"), R - w1, R, captionY, b.strictCentre); break;
        case StampStep::Inspect2:
            if (n >= 2)
                s.textCenter(QStringLiteral("検印"), R - w2, R - w1, captionY, b.strictCentre);
            break;
        case StampStep::Inspect3:
            if (n == 3)
                s.textCenter(QStringLiteral("検印"), R - w3, R - w2, captionY, b.strictCentre);
            break;
        }
    }
    s.black();
}

void DocFormPage::issuer()
{
    const auto &b = t.issuer;
    const QStringList &base = m_data.baseSettings;
    const qreal x = companyBlockX(s, b, baseInt(base, BaseCompanyOffsetX), R);
    // With a heading, the other party's six lines replace the company block, unless the document
    // prints its own info; then the heading stands above the company lines.
    if (!m_texts->partyHeading.isEmpty()) {
        s.font(b.headingFont);
        s.ink();
        s.text(x, T + s.dy(b.headingY), m_texts->partyHeading);
        s.black();
        if (!m_doc.printsOwnInfo()) {
            const QStringList lines = m_doc.partyLines();
            s.font(b.partyFont);
            const qreal top = T + s.dy(b.partyTop);
            // The whole distance is converted for each line, so rounding does not add up: at 6.25
            // units per pixel and pitch 40, the sixth line is 32 pixels down, not 5 x 6 = 30.
            for (int i = 0; i < 6; ++i)
                s.text(x, top + s.dy(b.partyPitch * i), lines.at(i));
            return;
        }
    }
    drawCompanyLines(s, b, x, T, issuerLines(base), boldFlags(base), m_doc.staff);
}

qreal companyBlockX(const FormSurface &s, const DocFormTable::IssuerBlock &b, int offset, qreal R)
{
    // With shiftStep 10 and shiftBase 30, offset 5 puts the block 250 units left of R and offset
    // 10 puts it 200, so a larger offset moves it right.
    return R - s.dx(b.shiftStep * (b.shiftBase - offset));
}

void drawCompanyLines(FormSurface &s, const DocFormTable::IssuerBlock &b, qreal x, qreal T, const QStringList &lines,
                      const QStringList &flags, const QString &staff)
{
    const auto bold = [&](int i) { return flags.value(i) == QLatin1String("1"); };
    const qreal y0 = T + s.dy(b.top), pitch = s.dy(b.pitch), extra = s.dy(b.boldExtra);
    s.ink();
    // Each bold line pushes down the lines after it, not itself: with pitch 50, boldExtra 5 and
    // only the first line bold, the next two stand at 55 and 105.
    int boldBefore = 0;
    for (int i = 0; i < 7; ++i) {
        s.font(bold(i) ? b.boldFont : b.font);
        s.text(x, y0 + (i * pitch + boldBefore * extra), lines.value(i));
        if (bold(i))
            ++boldBefore;
    }
    // The staff name is an eighth line with its own bold flag, number 7. Missing flags count as
    // not bold.
    if (!staff.isEmpty()) {
        const qreal y = y0 + (7 * pitch + boldBefore * extra) + s.dy(b.staffDrop);
        s.font(bold(7) ? b.boldFont : b.font);
        s.text(x, y, QStringLiteral("担当"));
        s.black();
        s.text(x + s.dx(b.staffX), y, staff);
    }
    s.black();
}

void DocFormPage::totals()
{
    const auto &b = t.totals;
    const int tm = m_doc.taxMode;
    s.pen(b.boxPen);
    // The box is filled and outlined in the pen just selected, so it must come before the texts
    // that stand in it.
    s.amountBox(L, T + s.dy(b.boxTop), R, T + s.dy(b.boxBottom), s.dx(b.boxRadius), m_background);

    s.font(b.captionFont);
    s.ink();
    s.text(L + s.dx(b.captionX), T + s.dy(b.captionY), m_texts->amountCaption);
    s.black();
    s.font(b.bigFont);
    const QString big = bigAmountText(m_doc.amount);
    s.text(L + s.dx(b.bigX), T + s.dy(b.bigY), big);
    const qreal wa = s.width(big);

    const double discount = roundingDiscountOf(m_doc);
    qreal g = 0, k = 0;
    // Zero takes this branch, with the tax note behind the amount; a negative value shows the
    // total before the discount and the discount itself. Only here do g and k shift the rule and
    // the columns.
    if (discount >= 0) {
        s.font(b.noteFont);
        s.text(L + s.dx(b.noteX) + wa + s.dx(b.noteGap), T + s.dy(b.noteY), taxNote(tm));
        g = b.shiftG;
        k = b.shiftK;
    } else {
        s.font(b.discountLabelFont);
        s.ink();
        s.text(R - s.dx(b.beforeLabelX), T + s.dy(b.beforeLabelY),
               tm == 2 ? QStringLiteral("税別合計金額") : QStringLiteral("税込合計金額"));
        s.text(R - s.dx(b.discountLabelX), T + s.dy(b.discountLabelY), QStringLiteral("端数値引"));
        s.black();
        s.font(b.discountFont);
        const qreal x = R - s.dx(b.discountRight);
        s.textRight(totalBeforeDiscountText(m_doc.amount, discount), x, T + s.dy(b.beforeY), m_noRed);
        // The painter's textRight reddens only texts that begin with "-"; the colour set here
        // covers a discount written without it.
        if (m_noRed == 0)
            s.colour(b.red);
        s.textRight(discountText(m_doc), x, T + s.dy(b.discountY), m_noRed);
        s.black();
    }
    s.pen(b.boxPen);
    const qreal rx = R - s.dx(b.ruleX + g);
    s.line(rx, T + s.dy(b.boxTop), rx, T + s.dy(b.ruleBottom));

    s.ink();
    s.font(b.totalCaptionFont);
    // Captions and amounts move by the same k, so their distance from each other stays the same.
    const qreal xc = R - s.dx(b.captionsX + k);
    s.text(xc, T + s.dy(b.totalCaptionY), totalCaption(tm, m_data.pageCount));
    s.text(xc, T + s.dy(b.taxCaptionY), taxCaption(tm, m_doc.rate));
    s.black();

    const qreal x2 = R - s.dx(b.amountsX + k);
    s.font(b.amountFont);
    // The "-" closes the amount, as in "12,300-". The painter's red test looks at the first
    // character, so this mark does not turn a positive total red.
    s.textRight(m_doc.lineTotal + u'-', x2, T + s.dy(b.lineTotalY), m_noRed);
    // In tax mode 2 the tax row holds a note in its own font instead of an amount; otherwise
    // amountFont is still selected for the tax.
    if (tm == 2) {
        s.font(b.noTaxFont);
        s.textRight(QStringLiteral("別途必要-"), x2, T + s.dy(b.noTaxY), m_noRed);
    } else {
        s.textRight(m_doc.tax + u'-', x2, T + s.dy(b.taxY), m_noRed);
    }
}

// --- Item table -------------------------------------------------------------------------

void DocFormPage::itemTable(int page, int &row)
{
    const LayoutRows rows = layoutRows(m_direction, m_data.letter());
    const int count = page == 1 ? rows.first : rows.later;
    // Later pages lack most head blocks, so their table is placed from a start of its own; all
    // heights below count from y0.
    const qreal y0 = page == 1 ? T : T + s.dy(t.laterTop) + s.dy(t.laterTop2);
    // Converted once, so that all rows are equally high and the grid and the foot can be reckoned
    // in multiples of h.
    const qreal h = s.dy(t.rowHeight);
    ItemTable items(s, t.items, m_data, L, R);
    const int tm = m_doc.taxMode;
    // A tax mode outside 0 to 2 takes the fourth mark, which keeps the index inside the table.
    items.head(y0 + s.dy(t.head.top), y0 + s.dy(t.head.bottom), y0 + s.dy(t.head.captionY),
               QString::fromUtf16(t.head.taxMarks[(tm >= 0 && tm <= 2) ? tm : 3]));
    s.pen(t.items.row.rulePen);
    const qreal firstTop = y0 + s.dy(t.rowsTop);
    items.rows(firstTop, h, count, row);
    // With 20 rows of 50 from 300, the last row starts at 1250 and the grid ends at 1300.
    const qreal lastTop = firstTop + (count - 1) * h;
    items.grid(y0 + s.dy(t.head.top), y0 + s.dy(t.digitsTop), lastTop + h);
    // The foot comes last because its sum is that of the rows handled by items.rows() above.
    foot(page, lastTop, h, items.pageSum());
}

void DocFormPage::foot(int page, qreal lastTop, qreal h, qint64 sum)
{
    const auto &b = t.foot;
    const qreal base = lastTop + b.rowsBelow * h;
    const QString caption = QStringLiteral("ページ 計");
    s.font(b.captionFont);
    s.ink();
    s.text(R - s.dx(b.captionX), s.placeY(b.caption, base, h, caption), caption);
    s.black();
    // A table can ask for the page sum to be left out while the document has no amount.
    if (!b.totalNeedsAmount || !m_doc.amount.isEmpty()) {
        s.font(b.totalFont);
        // The sum is written without separators because digitText gives every character a printed
        // column of its own.
        const QString total = QString::number(sum);
        s.digitText(total, R - s.dx(b.totalRight), s.placeY(b.total, base, h, total), m_noRed);
    }
    s.ink();
    s.font(b.markFont);
    const qreal markY = base + s.dy(b.markY);
    s.text(R - s.dx(b.markX), markY, page < m_data.pageCount ? QStringLiteral("Next") : QStringLiteral("End"));
    // This is the counterpart of the head block that shows conditions: such forms print their
    // remarks here, on page 1 only.
    if (page == 1 && m_texts->conditions) {
        s.font(b.remarksCaptionFont);
        s.text(L + s.dx(b.remarksCaptionX), markY, QStringLiteral("※備考"));
        remarks(L + s.dx(b.remarksX), base + s.dy(b.remarksY));
    }
}
