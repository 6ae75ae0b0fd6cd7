// The statement's PDF pages: the PDF writer's tables of the statement form
// and its page loop.

#include "pdfwriter.h"

#include "render/pdfcanvas.h"


namespace {

constexpr FaceSize regular(qreal points) { return {FormFace::Regular, points}; }

// Points; y counted down the page from T (the canvas turns it upwards),
// texts on their baselines; pens are line widths.
StatementFormTable yokoTable()
{
    StatementFormTable t;
    t.copy = {.font = regular(19), .colour = QColor(0, 0, 255), .fromCentre = 120};
    t.titleFont = {FormFace::Bold, 19.5};
    t.headTexts = {.pdfMarkFont = regular(6), .pdfMarkY = -30, .pageTextFont = regular(11.5), .pageTextY = -17,
                   .wordFont = regular(9), .wordY = -16, .wordGap = 20, .font = regular(9), .referenceY = -4,
                   .rulePen = 0.5, .ruleY = -2, .numberY = 7, .staffY = 18};
    t.head = {.top = 24, .height = 18, .captionY = 13};
    t.rowsFromCaption = 5;
    t.pitch = 14.6;
    t.grid = {.columnsFrom = -13, .edgesFrom = 18};
    // The document page's item table with the statement's head (framed,
    // rounded), its numbers in the ink and each row's own subtotal mark.
    ItemTableBlock &i = t.items;
    // This assignment replaces the whole item block, so it has to come before the overrides below.
    // What they leave alone follows the document page's table, and a change there reaches the
    // statement as well.
    i = CPdfWriter::table(PrintDirection::Yoko).items;
    i.head.radius = 3;
    i.head.framePen = 1;
    i.head.font = regular(10);
    i.row.numberColour = ItemTableBlock::NumberColour::Ink;
    i.row.subtotalEachRow = true;
    i.row.blackAfterSubtotal = false;
    i.grid = {.steps = {GridStep::LeftEdge, GridStep::Columns, GridStep::RightEdge, GridStep::Digits, GridStep::Ninth,
                        GridStep::Bottom},
              .edgePen = 1, .columnPen = 0.5, .digitPen = 0.1, .thousandsPen = 0.5, .ninthPen = 0.5, .bottomPen = 1};
    t.mark = {.font = regular(9), .x = 16, .rowsBelow = 1, .y = 12};
    return t;
}

StatementFormTable yoko1Table()
{
    // Starts from the finished Yoko table, so the copy mark, title, head, grid and mark settings
    // are shared. An edit in yokoTable() shows in both layouts unless it is overridden here.
    StatementFormTable t = yokoTable();
    t.pitch = 11;
    t.oneLine = true;
    ItemTableBlock &i = t.items;
    i.columns = {482, 252, 195, 160};
    i.head.captions = {u"項　　　　　　　目", u"詳　細 / 規　格", u"数量", u"単位", u"単価"};
    i.row.numberOnOddRow = false;
    i.row.numberY = 7;
    // Repeats the first value of `columns`, so the two have to be moved together.
    i.row.detailX = 482;
    i.row.nameAlone = i.row.detail = i.row.quantity = {16.3};
    i.row.unit = i.row.price = i.row.amount = {16.05};
    return t;
}

// Checks the letter, then hands the file and page loop to writePages with an empty cover writer.
// The form is built anew for each page, while `row` belongs to the loop, so the item list runs on
// from page to page.
bool write(const PrintDocData &data, PrintDirection direction, const QString &path, QString *errorText)
{
    // Refused before writePages is called, so a wrong letter never starts a file.
    if (!isStatementKind(data.letter())) {
        if (errorText)
            *errorText = QStringLiteral("書類の種類「%1」は 明細書の PDF に出力できません。").arg(data.letter());
        return false;
    }
    return CPdfWriter::writePages(data, CPdfWriter::statementLayout(direction), path, errorText, {},
                                  [&](PdfCanvas &page, int p, qreal left, qreal top, qreal right, int &row) {
                                      StatementFormPage form(page, CPdfWriter::statementTable(direction), data,
                                                             direction, left, top, right);
                                      form.draw(p, row);
                                      // The form reports no failure of its own; an empty text
                                      // tells the loop that the page was drawn.
                                      return QString();
                                  });
}

} // namespace

const CPdfWriter::Layout &CPdfWriter::statementLayout(PrintDirection direction)
{
    // The last three numbers are left, topMargin and width. With a zero offset in the settings,
    // Yoko has L = 92 and R = 92 + 660 = 752.
    static const Layout yoko{PrintDirection::Yoko, QPageLayout::Landscape, 92, 48, 660};
    static const Layout yoko1{PrintDirection::Yoko1, QPageLayout::Landscape, 66, 44, 712};
    static const Layout tate{PrintDirection::Tate, QPageLayout::Portrait, 43, 54, 512};
    return perLayout(direction, yoko, yoko1, tate);
}

const StatementFormTable &CPdfWriter::statementTable(PrintDirection direction)
{
    // Both tables are built on the first call and kept, so the returned reference stays valid for
    // the form that holds it. Tate has no table of its own and takes Yoko's.
    static const StatementFormTable yoko = yokoTable(), yoko1 = yoko1Table();
    return direction == PrintDirection::Yoko1 ? yoko1 : yoko;
}

bool CPdfWriter::writeD(const PrintDocData &data, const QString &path, QString *errorText)
{
    return write(data, data.direction, path, errorText);
}
