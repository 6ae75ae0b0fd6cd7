/*
 * Draws a cover page, landscape or portrait, on a screen or printer device context. drawTITLE
 * turns the print direction into an orientation, and drawCover works out the outer page rectangle
 * in device units, clears the screen or starts a printer page, then narrows the rectangle to the
 * inner frame from which CoverForm places everything. The heights in the tables therefore count
 * from the inner corner, not from the paper's edge. The portrait table is a copy of the landscape
 * one with some values replaced, so edits to the landscape table can reach both.
 */
#include "printtitle.h"

#include "render/dcsurface.h"

#include "store/basesettings.h"

namespace {

using namespace faces;

// Page units of 1/600 inch from the inner frame; pens are the painter's pen
// numbers (dcsurface.h): 2 thin, 3 medium, 4 heavy, 6 the frame.
CoverFormTable landscapeTable()
{
    CoverFormTable c;
    // A reference, so that the values set through t land in the table that is returned.
    DocFormTable &t = c.head;
    t.blocks = {DocBlock::PageNumber, DocBlock::Date,        DocBlock::Title,       DocBlock::Client,
                DocBlock::Subject,    DocBlock::Totals,      DocBlock::PayDue,      DocBlock::ConditionsOrRemarks,
                DocBlock::Seal,       DocBlock::StampImages, DocBlock::StampFrames, DocBlock::Issuer};
    t.pageNumber = {.numberFont = regular(10.6), .numberY = 0, .captionGap = 20, .rulePen = 2, .ruleGap = 40,
                    .ruleY = 98};
    t.date = {.font = regular(11.4), .y = 124, .rulePen = 3, .ruleY = 230};
    t.title = {.font = bold(22), .y = 340, .band = false, .copyFont = regular(22), .copyColour = QColor(0, 0, 250),
               .copyX = -430};
    t.client = {.nameFont = bold(12), .x = 40, .nameY = 812, .honorificMinX = 1880, .afterNameX = 40,
                .afterNameGap = 100, .honorificFont = bold(14.4), .honorificY = 800, .greetingFont = bold(12),
                .greetingY = 1600, .rulePen = 4, .ruleY = 946, .ruleExtra = 160, .ruleExtraOnchu = 260};
    t.subject = {.withConditions = {1200, 1328}, .withRemarks = {1200, 1328}, .labelFont = bold(12), .labelX = 40,
                 .labelOneLine = 2, .labelTwoLines = -60, .textFont = regular(11.4), .textX = 324,
                 .firstOfTwo = -100, .rulePen = 3, .ruleX = 10, .ruleMinEnd = 2144, .ruleGap = 50};
    t.payDue = {.font = regular(9.7), .x = 40, .y = 2350};
    t.remarks = {.font = regular(9.7), .x = 40, .y = 2500, .pitch = 100};
    t.conditions = {.rows = {{2500, 2498, 2610}, {2660, 2658, 2770}, {2820, 2818, 2930}, {2980, 2978, 3090}},
                    .labelFont = bold(11.4), .labelX = 70, .valueFont = proportional(10.6), .valueX = 70,
                    .valueX2 = 494, .rulePen = 2, .ruleFrom = 40, .ruleTo = 2144};
    // From here to the issuer the block is that of the document pages moved down by 2110 units:
    // seal 450 to 2560, stamp images 1502 to 3612, stamp frames 1220 to 3330, issuer 458 to 2568.
    // Moving one part alone would pull it off the others.
    t.seal = {.stepX = 10, .stepY = 10, .baseY = 2560};
    t.stampImages = {.first = 210, .pitch = 210, .pitchFactor = 2, .y = 3612};
    t.stampFrames = {.steps = {StampStep::Inspect3, StampStep::Inspect2, StampStep::CaptionRule, StampStep::TopRule,
                               StampStep::BottomRule, StampStep::Edge3, StampStep::Edge2, StampStep::Charge,
                               StampStep::Edge1, StampStep::RightEdge},
                     .pen = 2, .cell = {420, 840, 1260}, .top = 3330, .height = 480, .captionRule = {80, 80, 84},
                     .font = regular(7), .captionY = 12, .strictCentre = true};
    t.issuer = {.shiftStep = 10, .shiftBase = 160, .headingFont = regular(9), .headingY = 2468,
                .partyFont = proportional(10.6), .partyTop = 2568, .partyPitch = 110, .font = proportional(9.7),
                .boldFont = proportionalBold(10.6), .top = 2568, .pitch = 86, .boldExtra = 10,
                .staffDrop = 16, .staffX = 240};

    c.page = {.orientation = QPageLayout::Landscape, .offsetStep = 10, .top = 320, .left = 410, .screenTop = 310,
              .screenLeft = 330, .width = 6100, .inwardTop = 250, .inwardSide = 360, .fillRight = 290,
              .fillHeight = 4820};
    // The offsets undo the inward steps of page, -360 against inwardSide 360 and -250 against
    // inwardTop 250, which puts the frame back on the outer rectangle.
    c.frame = {.pen = 6, .left = -360, .top = -250, .right = 360, .height = 4200};
    c.total = {.captionFont = bold(14.4), .captionX = 200, .captionY = 1900, .rulePen = 4, .ruleTop = 1850,
               .ruleBottom = 1950, .ruleBelowCaption = true, .bigFont = minchoBold(17), .bigX = 960,
               .bigY = 1890, .noteFont = bold(14.4), .noteX = 1000, .noteY = 1900, .taxFont = proportional(10.6),
               .taxX = 960, .taxY = 1978, .taxBelowAmount = true};
    return c;
}

// The portrait cover: the frame taller and narrower, the title, the payment
// due, the remarks and the lower blocks further down.
CoverFormTable portraitTable()
{
    CoverFormTable c = landscapeTable();
    DocFormTable &t = c.head;
    t.title.y = 400;
    t.payDue.y = 2600;
    t.remarks.y = 2800;
    // The lower blocks move down together by 1540 units, the seal from 2560 to 4100, so their
    // distances to one another stay those of the landscape cover.
    t.seal.baseY = 4100;
    t.stampImages.y = 5152;
    t.stampFrames.top = 4870;
    t.issuer.headingY = 4008;
    t.issuer.partyTop = t.issuer.top = 4108;
    // The whole page struct is replaced, so a member left out here would fall to its default and
    // not to the landscape value.
    c.page = {.orientation = QPageLayout::Portrait, .offsetStep = 10, .top = 500, .left = 270, .screenTop = 450,
              .screenLeft = 340, .width = 4310, .inwardTop = 360, .inwardSide = 360, .fillRight = 290,
              .fillHeight = 6820};
    // Must stay the negative of inwardTop, which is 360 in portrait.
    c.frame.top = -360;
    c.frame.height = 5900;
    return c;
}

bool drawCover(CDCBase &dc, const PrintDocData &data, const PrintView &view, bool landscape)
{
    if (!isDocumentRenderKind(data.letter()))
        return false;
    const CoverFormTable &table = CPrintTITLE::table(landscape);
    const auto &page = table.page;
    const QStringList &base = data.baseSettings;
    DcSurface s(dc, view.deviceScale, view.fontScale, minchoTypeface(base), themeColours(kBlackInkTheme));
    const bool screen = s.screen();

    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    s.black();
    // One step of the setting is 10 units, 1/60 inch. It is added before the scaling: a vertical
    // setting of 3 puts the screen top at 30 + 310 = 340 units in landscape.
    const qreal offsetX = page.offsetStep * baseInt(base, BasePrintOffsetX);
    const qreal offsetY = page.offsetStep * baseInt(base, BasePrintOffsetY);
    int top = int(s.dy(offsetY + (screen ? page.screenTop : page.top)));
    int left = int(s.dx(offsetX + (screen ? page.screenLeft : page.left)));
    if (screen) {
        // Scroll positions are in device pixels, so they come off after the scaling; right is
        // derived from left below and carries the shift already.
        top -= view.scrollY;
        left -= view.scrollX;
    }
    int right = left + int(s.dx(page.width));
    bool ok = true;
    if (screen)
        dc.FillSolidRect(0, 0, right + s.dx(page.fillRight), s.dy(page.fillHeight) - view.scrollY, Qt::white);
    else
        ok = dc.StartPage() > 0;
    // A refused page skips both the drawing and EndPage but still reaches RestoreDC.
    if (ok) {
        top += int(s.dy(page.inwardTop));
        left += int(s.dx(page.inwardSide));
        right -= int(s.dx(page.inwardSide));
        // The painter leaves out a seal that does not draw.
        CoverForm(s, table, data, left, top, right).draw();
        if (!screen)
            ok = dc.EndPage() > 0;
    }
    dc.RestoreDC(saved);
    return ok;
}

} // namespace

const CoverFormTable &CPrintTITLE::table(bool landscape)
{
    static const CoverFormTable yoko = landscapeTable(), tate = portraitTable();
    return landscape ? yoko : tate;
}

bool CPrintTITLE::drawTITLE(CDCBase &dc, const PrintDocData &data, const PrintView &view)
{
    return drawCover(dc, data, view, data.direction != PrintDirection::Tate);
}
