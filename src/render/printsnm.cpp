/*
 * Draws the pages of a document form on a device context from one of three position tables, chosen
 * by print direction. Control runs from drawSNM to drawPages, which checks the data, turns the
 * Layout into a page frame and gives paintFormPages a function that sets up a DocFormPage and
 * returns the function drawing a single page. The tables and layouts are static, built at first
 * use and shared read-only from then on. The other two tables start as copies of yokoTable, so a
 * value changed there reaches all three unless it is overridden.
 */
#include "printsnm.h"

#include "render/dcsurface.h"

#include "store/basesettings.h"

#include <memory>

namespace {

using namespace faces;
using T = DocFormTable;

// Page units of 1/600 inch; pens are the painter's pen numbers (dcsurface.h).
DocFormTable yokoTable()
{
    DocFormTable t;
    t.blocks = {DocBlock::PageNumber, DocBlock::Title,       DocBlock::Date,        DocBlock::Client,
                DocBlock::Subject,    DocBlock::PayDue,      DocBlock::ConditionsOrRemarks,
                DocBlock::Seal,       DocBlock::StampImages, DocBlock::StampFrames, DocBlock::Issuer,
                DocBlock::Totals};
    // Designated initialisers must name members in the order they are declared, and a member left
    // out keeps its default, so a new value has to go into its declared place. A negative y such
    // as -90 lies above the page's top.
    t.pageNumber = {.pageTextFont = regular(12), .pageTextY = -90, .wordFont = regular(9), .wordGap = 40,
                    .wordY = -70, .wordMeasured = true, .numberFont = regular(10.6), .numberY = 42,
                    .captionGap = 20, .rulePen = 2, .ruleGap = 40, .ruleY = 140};
    t.title = {.font = bold(20), .bandX = 160, .bandTop = -20, .bandBottom = 20, .bandBelowText = true,
               .bandRadius = 20, .copyFont = regular(20), .copyColour = QColor(0, 0, 250), .copyX = -430};
    t.date = {.font = regular(11.4), .y = 166, .rulePen = 3, .ruleY = 272};
    t.client = {.nameFont = bold(12), .x = 40, .nameY = 320, .honorificMinX = 1880, .afterNameX = 40,
                .afterNameGap = 100, .honorificFont = bold(14.4), .honorificY = 308, .greetingFont = bold(12),
                .greetingY = 530, .rulePen = 4, .ruleY = 454, .ruleExtra = 160, .ruleExtraOnchu = 260};
    t.subject = {.withConditions = {828, 952}, .withRemarks = {924, 1052}, .labelFont = bold(12), .labelX = 40,
                 .labelOneLine = 2, .labelTwoLines = -60, .textFont = regular(11.4), .textX = 324,
                 .firstOfTwo = -100, .rulePen = 3, .ruleX = 10, .ruleMinEnd = 2144, .ruleGap = 50};
    t.payDue = {.font = regular(9.7), .x = 40, .y = 1190};
    t.remarks = {.font = regular(9.7), .x = 40, .y = 1340, .pitch = 100};
    // The rows stand 160 units apart. Their first and third numbers, 1030 and 1140 in the first
    // row, are also written out as label and rule heights in the sample page's drawHead, so a row
    // moved here has to be moved there too.
    t.conditions = {.rows = {{1030, 1028, 1140}, {1190, 1188, 1300}, {1350, 1348, 1460}, {1510, 1508, 1620}},
                    .labelFont = bold(11.4), .labelX = 70, .valueFont = proportional(10.6), .valueX = 70,
                    .valueX2 = 494, .rulePen = 2, .ruleFrom = 40, .ruleTo = 2144};
    t.seal = {.stepX = 10, .stepY = 10, .baseY = 450};
    // A stamp cell in stampFrames is 420 wide; 210 is half of that and 2 x 210 the whole, so these
    // numbers and the cell edges 420, 840 and 1260 belong together.
    t.stampImages = {.first = 210, .pitch = 210, .pitchFactor = 2, .y = 1502};
    t.stampFrames = {.steps = {StampStep::Inspect3, StampStep::Inspect2, StampStep::CaptionRule, StampStep::TopRule,
                               StampStep::BottomRule, StampStep::Edge3, StampStep::Edge2, StampStep::Charge,
                               StampStep::Edge1, StampStep::RightEdge},
                     .pen = 2, .cell = {420, 840, 1260}, .top = 1220, .height = 480, .captionRule = {80, 80, 84},
                     .font = regular(7), .captionY = 12, .strictCentre = true};
    t.issuer = {.shiftStep = 10, .shiftBase = 160, .headingFont = regular(9), .headingY = 358,
                .partyFont = proportional(10.6), .partyTop = 458, .partyPitch = 110, .font = proportional(9.7),
                .boldFont = {FormFace::ProportionalBold, 10.6}, .top = 458, .pitch = 86, .boldExtra = 10,
                .staffDrop = 16, .staffX = 240};
    t.totals = {.boxPen = 4, .boxTop = 1740, .boxBottom = 1970, .boxRadius = 50, .captionFont = bold(14.4),
                .captionX = 80, .captionY = 1796, .bigFont = {FormFace::MinchoBold, 17}, .bigX = 840,
                .bigY = 1786, .noteFont = regular(10.6), .noteX = 0, .noteGap = 880, .noteY = 1816, .shiftG = 500,
                .shiftK = 250, .discountLabelFont = regular(9.7), .beforeLabelX = 2480, .beforeLabelY = 1770,
                .discountLabelX = 2310, .discountLabelY = 1860, .discountFont = regular(11.4),
                .discountRight = 1420, .beforeY = 1760, .discountY = 1850, .red = kNegativeRed, .ruleX = 1380,
                .ruleBottom = 1964, .totalCaptionFont = regular(9.7), .captionsX = 1320, .totalCaptionY = 1770,
                .taxCaptionY = 1860, .amountFont = regular(11.4), .amountsX = 50, .lineTotalY = 1760,
                .taxY = 1850, .noTaxFont = regular(9.7), .noTaxY = 1856};

    t.laterTop2 = -1680;
    t.rowHeight = 120;
    t.rowsTop = 2160;
    t.head = {.top = 2010, .bottom = 2150, .captionY = 2040, .taxMarks = {u"(税込)", u"(税別)", u"(税別)", u"(税別)"}};
    t.digitsTop = 2158;
    ItemTableBlock &i = t.items;
    i.columns = {2100, 1620, 1330};
    i.digit = 90;
    i.head = {.radius = 20, .framePen = 3, .font = regular(9.7),
              .captions = {u"項　　　　　　　　目", u"数量", u"単位", u"単価"}, .priceTo = 800, .amountX = 580};
    i.grid = {.steps = {GridStep::Columns, GridStep::Digits, GridStep::Ninth, GridStep::Bottom, GridStep::Frame},
              .columnPen = 1, .digitPen = 0, .thousandsPen = 5, .ninthPen = 2, .bottomPen = 3, .framePen = 4,
              .digitsBelow = 170, .frameRadius = 20};
    // Yoko and Tate centre an item's texts over its two rows.
    const Place centred{14, 0, Centre::Text};
    // priceRight is nine digit columns of 90, 9 x 90 = 810, so another digit width needs another
    // priceRight.
    i.row = {.rulePen = 1, .numberFont = regular(7), .numberX = 18, .numberY = 18, .subtotalPen = 4,
             .blackAfterSubtotal = true, .indent = 40, .indentNumbered = 80, .nameFont = regular(11.4),
             .detail = {4}, .nameWithDetail = {24}, .nameAlone = {0, 0, Centre::Text},
             .priceFont = regular(10.6), .amountFont = regular(11.4), .quantity = centred, .unit = centred,
             .price = centred, .amount = centred, .priceRight = 810};
    t.foot = {.rowsBelow = 1, .captionFont = regular(9), .captionX = 1260, .caption = {0, 0, Centre::TextPlain, 190},
              .totalNeedsAmount = true, .totalFont = regular(11.4), .total = {0, 0, Centre::Text, 190},
              .markFont = regular(9), .markX = 160, .markY = 200, .remarksX = 250, .remarksY = 220};
    return t;
}

DocFormTable tateTable()
{
    // Only laterTop differs from yokoTable. The narrower page, 4360 units against 5660, comes from
    // the Layout width through the right edge that DocFormPage is given.
    DocFormTable t = yokoTable();
    t.laterTop = 10;
    return t;
}

// One line per item: the detail in a column of its own, each text centred
// by a character of its font over the item's two rows.
DocFormTable yoko1Table()
{
    DocFormTable t = yokoTable();
    t.laterTop2 = -1760;
    t.rowHeight = 88;
    ItemTableBlock &i = t.items;
    // 4100 is the edge of the added detail column and is repeated in detailX below; the captions
    // grow from four to five with it.
    i.columns = {4100, 2100, 1620, 1330};
    i.head.captions = {u"項　　　　　　目", u"詳　細 / 規　格", u"数量", u"単位", u"単価"};
    const Place line{0, 0, Centre::Sample, 0, u"あ"}, number{2, 0, Centre::Sample, 0, u"あ"},
        figure{2, 0, Centre::Sample, 0, u"8"};
    i.row.detailColumn = true;
    i.row.subtotalEachRow = true;
    i.row.detailX = 4100;
    i.row.detail = {0, -1, Centre::Sample, 0, u"あ"};
    i.row.nameWithDetail = i.row.nameAlone = line;
    i.row.quantity = i.row.unit = number;
    i.row.price = i.row.amount = figure;
    return t;
}

} // namespace

const CPrintSNM::Layout &CPrintSNM::layout(PrintDirection direction)
{
    // The values are positional in the order of Layout's members: printer top before screen top,
    // then the lefts. For Yoko the right edge is 650 + 5660 = 6310 units on paper and 440 + 5660 =
    // 6100 on the screen, before the offsets of the settings.
    static const Layout yoko{PrintDirection::Yoko, 200, 190, 650, 440, 5660, 400, 4850};
    static const Layout yoko1{PrintDirection::Yoko1, 190, 180, 410, 330, 6100, 290, 4820};
    static const Layout tate{PrintDirection::Tate, 270, 220, 236, 306, 4360, 290, 6820};
    return perLayout(direction, yoko, yoko1, tate);
}

const DocFormTable &CPrintSNM::table(PrintDirection direction)
{
    static const DocFormTable yoko = yokoTable(), yoko1 = yoko1Table(), tate = tateTable();
    return perLayout(direction, yoko, yoko1, tate);
}

namespace {

bool drawPages(CDCBase &dc, const PrintDocData &data, const PrintView &view, PrintDirection direction)
{
    // Both refusals come before the device is touched. A document with no pages counts as a
    // failure too.
    if (!isDocumentRenderKind(data.letter()) || data.pageCount < 1)
        return false;
    const CPrintSNM::Layout &f = CPrintSNM::layout(direction);
    const DcPageFrame frame{f.topPrinter, f.topScreen, f.leftPrinter, f.leftScreen, f.width, f.fillRightExtra,
                            f.fillHeight};
    // This outer function only sets up; the lambda it returns does the drawing and so holds shared
    // pointers by value, as references to the locals here would dangle after the return. The row
    // starts at the first page to be drawn, which on the screen need not be page 1.
    return paintFormPages(dc, data, view, frame, [&](DcSurface &s, int left, int top, int right, int firstPage) {
        auto form = std::make_shared<DocFormPage>(s, CPrintSNM::table(direction), data, direction, left, top, right);
        auto row = std::make_shared<int>(firstRowOfPage(firstPage, direction, data.letter()));
        return [form, row](int page) {
            form->draw(page, *row);
            // No page is reported as failed from here, so after the checks above a false result
            // comes from paintFormPages alone.
            return true;
        };
    });
}

} // namespace

bool CPrintSNM::drawSNM(CDCBase &dc, const PrintDocData &data, const PrintView &view)
{
    return drawPages(dc, data, view, data.direction);
}
