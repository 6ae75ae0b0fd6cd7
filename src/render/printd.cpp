#include "printd.h"

#include "render/dcsurface.h"
#include "render/printsnm.h"

#include <memory>

namespace {

constexpr FaceSize regular(qreal points) { return {FormFace::Regular, points}; }

// Page units of 1/600 inch; pens are the painter's pen numbers (dcsurface.h):
// 0 hairline, 1 row rule, 2 column rule, 3 frame, 4 subtotal, 5 the digits'
// thousands (the column rule on paper, the frame on the screen).
StatementFormTable yokoTable()
{
    StatementFormTable t;
    t.copy = {.font = regular(20), .colour = QColor(0, 0, 250), .fromCentre = 1000};
    t.titleFont = {FormFace::Bold, 20};
    t.headTexts = {.pageTextFont = regular(11.4), .pageTextY = -90, .wordFont = regular(9), .wordY = -70,
                   .wordGap = 40, .wordMeasured = true, .font = regular(9), .referenceY = 36, .rulePen = 2,
                   .ruleY = 118, .numberY = 130, .staffY = 140, .staffBelowItsHeight = true};
    t.head = {.top = 340, .height = 151, .captionY = 36};
    t.rowsFromCaption = 120;
    t.pitch = 120;
    t.grid = {.columnsFrom = -40, .edgesFrom = 155};
    // The document page's item table with the statement's head font and
    // captions, the quantity and unit in the price's size, a subtotal's detail
    // left in the ink.
    ItemTableBlock &i = t.items;
    i = CPrintSNM::table(PrintDirection::Yoko).items;
    i.head.font = regular(10);
    i.head.captions = {u"項　　　　　　　目", u"数量", u"単位", u"単価"};
    i.row.quantityFont = i.row.unitFont = regular(10.6);
    i.row.blackAfterSubtotal = false;
    // The edges and the rule under the last row in the frame's pen, drawn
    // around the column rules.
    i.grid = {.steps = {GridStep::LeftEdge, GridStep::Columns, GridStep::RightEdge, GridStep::Digits, GridStep::Ninth,
                        GridStep::Bottom},
              .edgePen = 3, .columnPen = 2, .digitPen = 0, .thousandsPen = 5, .ninthPen = 2, .bottomPen = 3};
    t.mark = {.font = regular(9), .x = 160, .rowsBelow = 0, .y = 160};
    return t;
}

// One line of two slots per item, the detail in a column of its own.
StatementFormTable yoko1Table()
{
    StatementFormTable t = yokoTable();
    t.pitch = 88;
    t.oneLine = true;
    ItemTableBlock &i = t.items;
    i.columns = {4100, 2100, 1620, 1330};
    i.head.captions = {u"項　　　　　　目", u"詳　細 / 規　格", u"数量", u"単位", u"単価"};
    i.row.detailX = 4100;
    i.row.nameAlone = i.row.detail = {0, 0, Centre::Text};
    i.row.quantity = i.row.unit = i.row.price = i.row.amount = {2, 0, Centre::Text};
    return t;
}

} // namespace

const DcPageFrame &CPrintD::layout(PrintDirection direction)
{
    static const DcPageFrame yoko{220, 200, 650, 440, 5660, 400, 4840, QColor(250, 250, 250)};
    static const DcPageFrame yoko1{220, 200, 410, 330, 6100, 290, 4840, QColor(245, 245, 245)};
    static const DcPageFrame tate{260, 240, 236, 296, 4360, 290, 6840, QColor(250, 250, 250)};
    return perLayout(direction, yoko, yoko1, tate);
}

const StatementFormTable &CPrintD::table(PrintDirection direction)
{
    static const StatementFormTable yoko = yokoTable(), yoko1 = yoko1Table();
    return direction == PrintDirection::Yoko1 ? yoko1 : yoko;
}

namespace {

bool drawPages(CDCBase &dc, const PrintDocData &data, const PrintView &view, PrintDirection direction)
{
    if (!isStatementKind(data.letter()) || data.pageCount < 1)
        return false;
    return paintFormPages(dc, data, view, CPrintD::layout(direction),
                          [&](DcSurface &s, int left, int top, int right, int firstPage) {
                              auto form = std::make_shared<StatementFormPage>(s, CPrintD::table(direction), data,
                                                                              direction, left, top, right);
                              auto row = std::make_shared<int>(firstRowOfPage(firstPage, direction, u'D'));
                              return [form, row](int page) {
                                  form->draw(page, *row);
                                  return true;
                              };
                          });
}

} // namespace

bool CPrintD::drawD(CDCBase &dc, const PrintDocData &data, const PrintView &view)
{
    return drawPages(dc, data, view, data.direction);
}
