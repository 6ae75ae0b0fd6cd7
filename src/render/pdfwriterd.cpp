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
    t.head = {.top = 24, .height = 18, .radius = 3, .framePen = 1, .font = regular(10), .captionY = 13,
              .captions = {u"項　　　　　　　　目", u"数量", u"単位", u"単価"}, .priceTo = 99, .amountX = 71};
    t.columns = {252, 195, 160};
    t.priceRight = 104;
    t.amountRight = 8;
    t.digit = 11;
    t.rowsFromCaption = 5;
    t.pitch = 14.6;
    t.rulePen = 0.2;
    t.subtotalPen = 1.1;
    t.subtotalDrop = 0.5;
    t.subtotalEachRow = true;
    t.numberFont = regular(7);
    t.numberOnOddRow = true;
    t.numberX = 2;
    t.numberY = -7;
    t.indent = 5;
    t.indentNumbered = 10;
    t.nameFont = regular(11);
    t.nameWithDetail = {13.4};
    t.nameAlone = {19.9};
    t.detail = {10.6};
    t.quantityFont = regular(11);
    t.unitFont = t.priceFont = t.amountFont = regular(10.6);
    t.quantity = {19.9};
    t.unit = t.price = t.amount = {19.65};
    t.grid = {.columnsFrom = -13, .edgesFrom = 18, .framePen = 1, .columnPen = 0.5, .digitPen = 0.1,
              .thousandsPen = 0.5};
    t.mark = {.font = regular(9), .x = 16, .rowsBelow = 1, .y = 12};
    return t;
}

StatementFormTable yoko1Table()
{
    StatementFormTable t = yokoTable();
    t.head.captions = {u"項　　　　　　　目", u"詳　細 / 規　格", u"数量", u"単位", u"単価"};
    t.columns = {482, 252, 195, 160};
    t.pitch = 11;
    t.oneLine = true;
    t.numberOnOddRow = false;
    t.numberY = 7;
    t.detailX = 482;
    t.nameAlone = t.detail = t.quantity = {16.3};
    t.unit = t.price = t.amount = {16.05};
    return t;
}

bool write(const PrintDocData &data, PrintDirection direction, const QString &path, QString *errorText)
{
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
                                      return QString();
                                  });
}

} // namespace

const CPdfWriter::Layout &CPdfWriter::statementLayout(PrintDirection direction)
{
    static const Layout yoko{PrintDirection::Yoko, QPageLayout::Landscape, 92, 48, 660};
    static const Layout yoko1{PrintDirection::Yoko1, QPageLayout::Landscape, 66, 44, 712};
    static const Layout tate{PrintDirection::Tate, QPageLayout::Portrait, 43, 54, 512};
    return perLayout(direction, yoko, yoko1, tate);
}

const StatementFormTable &CPdfWriter::statementTable(PrintDirection direction)
{
    static const StatementFormTable yoko = yokoTable(), yoko1 = yoko1Table();
    return direction == PrintDirection::Yoko1 ? yoko1 : yoko;
}

bool CPdfWriter::writeD(const PrintDocData &data, const QString &path, QString *errorText)
{
    return write(data, data.direction, path, errorText);
}

bool CPdfWriter::writeDYoko(const PrintDocData &data, const QString &path, QString *errorText)
{
    return write(data, PrintDirection::Yoko, path, errorText);
}

bool CPdfWriter::writeDYoko1(const PrintDocData &data, const QString &path, QString *errorText)
{
    return write(data, PrintDirection::Yoko1, path, errorText);
}

bool CPdfWriter::writeDTate(const PrintDocData &data, const QString &path, QString *errorText)
{
    return write(data, PrintDirection::Tate, path, errorText);
}
