/*
 * Writes a document as a PDF file, one form page after another. writeSNM passes through write,
 * which refuses unknown kinds of document, to writePages, which opens the device, lets an optional
 * cover draw first, and then calls a page writer for each page with the page's reference edges.
 * Measures come from one layout and one form table per direction; the Yoko table is the base, and
 * the other two are copies with some values replaced. The list row is shared by the pages and
 * carries on from one to the next. A failure ends the run with false and, if the caller gave a
 * place for it, a message.
 */
#include "pdfwriter.h"

#include "render/pdfcanvas.h"

#include "platform/draw/pdfdc.h"
#include "store/basesettings.h"

namespace {

using namespace faces;

// Points; pens are line widths.
DocFormTable yokoTable()
{
    // A y counts downwards from the top reference, negative values lying above it. Columns of the
    // item table are measured back from the right edge. Whatever is changed here also reaches Tate
    // and Yoko1 unless their functions set it again.
    DocFormTable t;
    t.blocks = {DocBlock::Title,   DocBlock::Seal,        DocBlock::StampImages, DocBlock::Date,
                DocBlock::PageNumber, DocBlock::Client,   DocBlock::Subject,     DocBlock::PayDue,
                DocBlock::ConditionsOrRemarks, DocBlock::Issuer, DocBlock::StampFrames, DocBlock::Totals};
    t.pageNumber = {.markFont = regular(6), .markY = -30, .pageTextFont = regular(11.5), .pageTextY = -16,
                    .wordFont = regular(9), .wordGap = 20, .wordY = -16, .wordFirst = true,
                    .numberFont = regular(10), .numberY = -2.2, .captionGap = 2, .captionFirst = true,
                    .rulePen = 0.5, .ruleGap = 2, .ruleY = 0};
    t.title = {.font = bold(19.5), .bandX = 20, .bandTop = -20, .bandBottom = 5, .bandRadius = 2,
               .copyFont = regular(19), .copyColour = QColor::fromRgbF(0, 0, 1), .copyX = -120,
               .copyFromCentre = true};
    t.date = {.font = regular(11.1), .y = 14, .rulePen = 1.0, .ruleY = 17};
    t.client = {.nameFont = bold(11.4), .x = 5, .nameY = 30, .honorificMinX = 220, .afterNameX = 17,
                .afterNameGap = 0, .honorificFont = bold(14.6), .honorificY = 31, .greetingFont = bold(11.5),
                .greetingY = 54, .greetingFirst = true, .rulePen = 1.0, .ruleY = 36, .ruleExtra = 18,
                .ruleExtraOnchu = 32};
    t.subject = {.withConditions = {87, 92}, .withRemarks = {103, 108}, .labelFont = bold(11.2), .labelX = 5,
                 .labelOneLine = 0, .labelTwoLines = -6, .textFont = regular(11), .textX = 38, .firstOfTwo = -12,
                 .rulePen = 1.0, .ruleX = 1, .ruleMinEnd = 250, .ruleGap = 6};
    t.payDue = {.font = regular(9.6), .x = 5, .y = 150, .y2 = -16};
    t.remarks = {.font = regular(9.6), .x = 5, .y = 150, .pitch = 12};
    t.conditions = {.top = 22, .rows = {{90, 90, 94}, {110, 110, 114}, {129, 129, 133}, {148, 148, 152}},
                    .labelFont = bold(11), .labelX = 7, .valueFont = regular(10), .valueX = 62, .valueX2 = 0,
                    .rulePen = 0.5, .ruleFrom = 5, .ruleTo = 250};
    t.seal = {.stepX = 1.1, .stepY = 1.1, .baseY = 34, .required = true};
    // Follows from the frames below: cells 52 wide have their first centre at 26, and the space
    // under the caption rule runs from 126 + 9 = 135 to 126 + 59 = 185, with its middle at 160.
    // Move the frames and these values must move too.
    t.stampImages = {.first = 26, .pitch = 52, .pitchFactor = 1, .y = 160};
    t.stampFrames = {.steps = {StampStep::TopRule, StampStep::CaptionRule, StampStep::BottomRule, StampStep::Edge1,
                               StampStep::Edge2, StampStep::Edge3, StampStep::RightEdge, StampStep::Charge,
                               StampStep::Inspect2, StampStep::Inspect3},
                     .pen = 0.5, .cell = {52, 104, 156}, .top = 126, .height = 59, .captionRule = {9, 9, 9},
                     .font = regular(7), .captionY = 6.8};
    t.issuer = {.shiftStep = 1, .shiftBase = 194, .headingFont = regular(8.8), .headingY = 32,
                .partyFont = regular(10.2), .partyTop = 46, .partyPitch = 12.4, .font = regular(9.6),
                .boldFont = bold(10), .top = 44, .pitch = 10.6, .boldExtra = 0.4, .staffDrop = 0, .staffX = 28};
    // The dividing rule ends at 216, the bottom of the box, so ruleBottom and boxBottom belong
    // together.
    t.totals = {.boxPen = 1.0, .boxTop = 189, .boxBottom = 216, .boxRadius = 3, .captionFont = bold(14.5),
                .captionX = 10, .captionY = 208, .bigFont = {FormFace::MinchoBold, 16}, .bigX = 96, .bigY = 208,
                .noteFont = regular(10.4), .noteX = 98, .noteGap = 0, .noteY = 207, .shiftG = 46, .shiftK = 26,
                .discountLabelFont = regular(9), .beforeLabelX = 296, .beforeLabelY = 201, .discountLabelX = 279,
                .discountLabelY = 212, .discountFont = regular(10.5), .discountRight = 178, .beforeY = 201,
                .discountY = 212, .red = QColor::fromRgbF(1, 0, 0), .ruleX = 168, .ruleBottom = 216,
                .totalCaptionFont = regular(9), .captionsX = 160, .totalCaptionY = 201, .taxCaptionY = 212,
                .amountFont = regular(10.5), .amountsX = 11, .lineTotalY = 201, .taxY = 212,
                .noTaxFont = regular(9), .noTaxY = 212};

    t.laterTop = -199.4;
    t.rowHeight = 14.6;
    // The same 239 is the bottom of the head band and the top of the digit rules; the three have
    // to change together or the head and the rows come apart.
    t.rowsTop = 239;
    t.head = {.top = 221, .bottom = 239, .captionY = 234, .taxMarks = {u"(税込)", u"(税別)", u"(税抜)", u"(税込)"}};
    t.digitsTop = 239;
    ItemTableBlock &i = t.items;
    // Quantity is 252 - 195 = 57 wide and the unit 195 - 160 = 35. The item column takes whatever
    // is left between L and the first edge.
    i.columns = {252, 195, 160};
    // Must equal the fixed step of 11 in PdfCanvas::digitText, or the digits drift off their
    // rules. Nine such columns make 99, which is where the price caption's span ends.
    i.digit = 11;
    i.head = {.font = regular(9.8), .captions = {u"項　　　　　　　　目", u"数量", u"単位", u"単価"}, .priceTo = 99,
              .amountX = 71};
    // LeftEdge and RightEdge are not among the steps because Frame draws the sides, so edgePen can
    // keep its 0.
    i.grid = {.steps = {GridStep::HeadRule, GridStep::Columns, GridStep::Digits, GridStep::Ninth, GridStep::Bottom,
                        GridStep::Frame},
              .headRulePen = 1.0, .columnPen = 0.5, .digitPen = 0.1, .thousandsPen = 0.5, .ninthPen = 0.5,
              .bottomPen = 1.0, .framePen = 1.0, .digitsBelow = 19.6, .frameFromColumns = true, .frameRadius = 3};
    // Yoko and Tate number an item between its two rows, in the colour the
    // row before left: the ink after a subtotal.
    i.row = {.rulePen = 0.2, .numberFont = regular(7), .numberOnOddRow = true,
             .numberColour = ItemTableBlock::NumberColour::AsLeft, .numberX = 2, .numberY = -7, .subtotalPen = 1.1,
             .subtotalDrop = 0.5, .blackAfterSubtotal = true, .indent = 5, .indentNumbered = 10,
             .nameFont = regular(11), .detail = {10.6}, .nameWithDetail = {13.4}, .nameAlone = {19.9}, .detailX = 482,
             .unitFont = regular(10.6), .quantity = {19.9}, .unit = {19.65}, .price = {19.65}, .amount = {19.65},
             .priceRight = 104, .amountRight = 8};
    // Caption and total have the same y, 30.2, which keeps them on one line.
    t.foot = {.captionFont = regular(9), .captionX = 156, .caption = {10.6 + 19.6}, .totalRight = 8,
              .total = {10.6 + 19.6}, .markFont = regular(9.2), .markX = 16, .markY = 46.2,
              .remarksCaptionFont = regular(9), .remarksCaptionX = 4, .remarksX = 34, .remarksY = 51.2};
    return t;
}

DocFormTable tateTable()
{
    // The narrower portrait page needs no columns of its own: they hang on the right edge, so only
    // the item column shrinks.
    DocFormTable t = yokoTable();
    t.laterTop = -194.4;
    return t;
}

// One line per item, the detail in a column of its own.
DocFormTable yoko1Table()
{
    DocFormTable t = yokoTable();
    t.laterTop = -215;
    t.rowHeight = 11;
    ItemTableBlock &i = t.items;
    // The new first edge is the detail column's and equals the detailX of 482 taken over from
    // Yoko. Captions number one more than the edges, since the item column begins at L, so the
    // list below grows with this one.
    i.columns = {482, 252, 195, 160};
    i.head.captions = {u"項　　　　　　　目", u"詳　細 / 規　格", u"数量", u"単位", u"単価"};
    i.row.detailColumn = true;
    i.row.subtotalEachRow = true;
    i.row.numberOnOddRow = false;
    i.row.numberY = 7;
    // Counted in the item's lower row: 11 + 4.7 = 15.7, level with the name's 15.8 to a tenth of a
    // point.
    i.row.detail = {4.7};
    i.row.nameWithDetail = i.row.nameAlone = {15.8};
    i.row.quantity = i.row.unit = {16};
    i.row.price = i.row.amount = {16.5};
    t.foot.caption = t.foot.total = {9.8 + 16};
    t.foot.markY = 42;
    t.foot.remarksY = 44;
    return t;
}

} // namespace

const CPdfWriter::Layout &CPdfWriter::layout(PrintDirection direction)
{
    // Yoko runs from 92 to 92 + 660 = 752 on a sheet about 842 wide, which leaves nearly equal
    // margins; a new width needs a new left edge to stay centred.
    static const Layout yoko{PrintDirection::Yoko, QPageLayout::Landscape, 92, 46, 660};
    static const Layout yoko1{PrintDirection::Yoko1, QPageLayout::Landscape, 66, 44, 712};
    static const Layout tate{PrintDirection::Tate, QPageLayout::Portrait, 43, 60, 512};
    return perLayout(direction, yoko, yoko1, tate);
}

const DocFormTable &CPdfWriter::table(PrintDirection direction)
{
    // Built once, on the first call, and kept for the whole run, so a form may hold on to the
    // reference.
    static const DocFormTable yoko = yokoTable(), yoko1 = yoko1Table(), tate = tateTable();
    return perLayout(direction, yoko, yoko1, tate);
}

namespace {

bool write(const PrintDocData &data, PrintDirection direction, const QString &path, QString *errorText,
           const CPdfWriter::CoverWriter &cover)
{
    // Checked before writePages opens the device on the path, so a refused document does not get
    // that far.
    if (!isDocumentRenderKind(data.letter())) {
        if (errorText)
            *errorText = QStringLiteral("書類の種類「%1」は PDF に出力できません。").arg(data.letter());
        return false;
    }
    // The page writer reports through its return value: an empty string means the page is done,
    // other text stops the file and becomes its error message. Layout, table and form all get the
    // same direction; mixing them would set columns against the wrong page width.
    return CPdfWriter::writePages(
        data, CPdfWriter::layout(direction), path, errorText, cover,
        [&](PdfCanvas &page, int p, qreal left, qreal top, qreal right, int &row) {
            DocFormPage form(page, CPdfWriter::table(direction), data, direction, left, top, right);
            // A seal that is there but cannot be placed stops the file.
            if (!form.draw(p, row))
                return QStringLiteral("HPDF_Page_DrawImage 関数で失敗しました。\n%1").arg(sealImagePath(data.seal.sealChoice));
            return QString();
        });
}

} // namespace

bool CPdfWriter::writePages(const PrintDocData &data, const Layout &layout, const QString &path, QString *errorText,
                            const CoverWriter &cover, const PageWriter &writePage)
{
    const auto fail = [&](const QString &message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    if (data.pageCount < 1)
        return fail(QStringLiteral("ページのない書類は PDF に出力できません。"));

    CPdfDC pdf(path);
    if (pdf.failed())
        return fail(pdf.errorText());
    // The cover gets errorText itself and reports its own failure, so this returns directly;
    // fail() would replace that message.
    if (cover && !cover(pdf, errorText))
        return false;
    const QStringList &base = data.baseSettings;
    // Created after the cover, which sets up a canvas of its own on the same device; this
    // constructor then sets the text alignment and brush again for the document's pages.
    PdfCanvas page(pdf, minchoTypeface(base), printThemeOf(base, data.letter()));
    // Outside the loop, because the page writer advances it and the next page goes on from there.
    int row = 0;
    for (int p = 1; p <= data.pageCount; ++p) {
        if (!page.startPage(layout.orientation))
            return fail(pdf.errorText());
        page.themeStroke();
        const qreal left = layout.left + 1.2 * baseInt(base, BasePrintOffsetX);
        // Needs the height that startPage has just set. An offset of 5 is 6 points: Yoko's left
        // edge goes from 92 to 98, and its top reference from 46 to 52 points below the sheet's
        // top. The right edge is derived from left, so the table moves without changing its width.
        const qreal top = page.pageHeight() - (layout.topMargin + 1.2 * baseInt(base, BasePrintOffsetY));
        if (const QString failure = writePage(page, p, left, top, left + layout.width, row); !failure.isEmpty())
            return fail(failure);
        if (!page.endPage())
            return fail(pdf.errorText());
    }
    // Pages that all went well are not enough: the result is true only once EndDoc has succeeded
    // too.
    if (pdf.EndDoc() <= 0)
        return fail(pdf.errorText());
    return true;
}

bool CPdfWriter::writeSNM(const PrintDocData &data, const QString &path, QString *errorText, const CoverWriter &cover)
{
    return write(data, data.direction, path, errorText, cover);
}
