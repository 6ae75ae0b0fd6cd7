// The cover page of the PDF writer: the cover form (coverform.h) through a
// PdfCanvas with the writer's table of each orientation.
#include "pdfwriter.h"

#include "render/pdfcanvas.h"

#include "platform/core/messagebox.h"
#include "platform/draw/pdfdc.h"
#include "store/basesettings.h"

namespace {

using namespace faces;

// libharu's A4 sheet, in points.
constexpr qreal kA4Long = 841.89;
constexpr qreal kA4Short = 595.276;

// Points from the references; a y of n lies n points below T (a negative
// one above it); pens are line widths.
CoverFormTable landscapeTable()
{
    CoverFormTable c;
    DocFormTable &t = c.head;
    t.blocks = {DocBlock::PageNumber, DocBlock::Date,        DocBlock::Title,       DocBlock::Client,
                DocBlock::Subject,    DocBlock::Totals,      DocBlock::PayDue,      DocBlock::ConditionsOrRemarks,
                DocBlock::Seal,       DocBlock::StampImages, DocBlock::Issuer,      DocBlock::StampFrames};
    // The head line stands at T + 50: the "PDF" mark, the number and its rule.
    t.pageNumber = {.markFont = regular(6), .markY = -70, .numberFont = regular(10), .numberY = -52.2,
                    .captionGap = 2, .rulePen = 0.5, .ruleGap = 2, .ruleY = -50};
    t.date = {.font = regular(11.1), .y = -36, .rulePen = 1.0, .ruleY = -33};
    t.title = {.font = bold(19.5), .y = -20, .band = false, .copyFont = regular(19),
               .copyColour = QColor::fromRgbF(0, 0, 1), .copyX = -120, .copyFromCentre = true};
    t.client = {.nameFont = bold(11.4), .x = 5, .nameY = 30, .honorificMinX = 220, .afterNameX = 5,
                .afterNameGap = 12, .honorificFont = bold(14.6), .honorificY = 31, .greetingFont = bold(11.5),
                .greetingY = 148, .greetingShift = 2, .rulePen = 1.2, .ruleY = 36, .ruleExtra = 18,
                .ruleExtraOnchu = 32};
    t.subject = {.withConditions = {87, 92}, .withRemarks = {103, 108}, .labelFont = bold(11.2), .labelX = 7,
                 .labelOneLine = 0, .labelTwoLines = -6, .textFont = regular(11), .textX = 40, .firstOfTwo = -12,
                 .rulePen = 1.1, .ruleX = 1, .ruleMinEnd = 252, .ruleGap = 6};
    t.payDue = {.font = regular(9.6), .x = 5, .y = 226};
    t.remarks = {.font = regular(9.6), .x = 5, .y = 250, .pitch = 12};
    t.conditions = {.top = 160, .rows = {{90, 90, 94}, {110, 110, 114}, {129, 129, 133}, {148, 148, 152}},
                    .labelFont = bold(11), .labelX = 7, .valueFont = regular(10), .valueX = 62, .valueX2 = 0,
                    .rulePen = 0.5, .ruleFrom = 5, .ruleTo = 250};
    // The seal's base line is T - 190, its top 34 points and the offset lower.
    t.seal = {.stepX = 1.1, .stepY = 1.1, .baseY = 224};
    t.stampImages = {.first = 26, .pitch = 52, .pitchFactor = 1, .y = 350};
    t.stampFrames = {.steps = {StampStep::TopRule, StampStep::CaptionRule, StampStep::BottomRule, StampStep::Edge1,
                               StampStep::Edge2, StampStep::Edge3, StampStep::RightEdge, StampStep::Charge,
                               StampStep::Inspect2, StampStep::Inspect3},
                     .pen = 0.5, .cell = {52, 104, 156}, .top = 316, .height = 59, .captionRule = {9, 9, 9},
                     .font = regular(7), .captionY = 6.8};
    t.issuer = {.shiftStep = 1, .shiftBase = 194, .headingFont = regular(8.8), .headingY = 222,
                .partyFont = regular(10.2), .partyTop = 236, .partyPitch = 12.4, .font = regular(9.6),
                .boldFont = bold(10), .top = 234, .pitch = 10.6, .boldExtra = 0.4, .staffDrop = 0, .staffX = 28};

    c.page = {.orientation = QPageLayout::Landscape, .offsetStep = 1.2, .top = 150, .left = 80,
              .width = kA4Long - 160};
    // The frame lies 40 points inside the sheet's sides and 50 inside its top and bottom.
    c.frame = {.pen = 1.8, .left = -40, .top = -100, .right = 40, .height = kA4Short - 100};
    c.total = {.captionFont = bold(13), .captionX = 10, .captionY = 187, .rulePen = 1.4, .ruleTop = 169,
               .ruleBottom = 195, .bigFont = minchoBold(16), .bigX = 96, .bigY = 188, .noteFont = minchoBold(13),
               .noteX = 98, .noteY = 187, .taxFont = regular(10), .taxX = 96, .taxY = 208};
    return c;
}

// The portrait cover: T 20 points lower on its sheet, the addressee, the
// subject and the total 20 below it, the lower blocks further down.
CoverFormTable portraitTable()
{
    CoverFormTable c = landscapeTable();
    DocFormTable &t = c.head;
    t.title.y = 0;
    for (qreal *y : {&t.client.nameY, &t.client.honorificY, &t.client.ruleY, &t.client.greetingY,
                     &t.subject.withConditions.y, &t.subject.withConditions.ruleY, &t.subject.withRemarks.y,
                     &t.subject.withRemarks.ruleY, &c.total.captionY, &c.total.ruleTop, &c.total.ruleBottom,
                     &c.total.bigY, &c.total.noteY, &c.total.taxY})
        *y += 20;
    t.payDue.y = 286;
    t.remarks.y = 310;
    t.conditions.top = 200;
    t.seal.baseY = 448;
    t.stampImages.y = 574;
    t.stampFrames.top = 540;
    t.issuer.headingY = 446;
    t.issuer.partyTop = 460;
    t.issuer.top = 458;
    c.page = {.orientation = QPageLayout::Portrait, .offsetStep = 1.2, .top = 170, .left = 80,
              .width = kA4Short - 160};
    c.frame.top = -120;
    c.frame.height = kA4Long - 100;
    return c;
}

bool writeCover(CPdfDC &pdf, const PrintDocData &data, bool landscape, QString *errorText)
{
    const auto fail = [&](const QString &message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    if (!isDocumentRenderKind(data.letter()))
        return fail(QStringLiteral("書類の種類「%1」には表紙がありません。").arg(data.letter()));
    const CoverFormTable &table = CPdfWriter::coverTable(landscape);
    const QStringList &base = data.baseSettings;
    PdfCanvas page(pdf, minchoTypeface(base), kBlackInkTheme);
    if (!page.startPage(table.page.orientation))
        return fail(pdf.errorText());
    // The cover moves with BaseSettings lines 7 and 8 as the printed one does.
    const qreal left = table.page.left + table.page.offsetStep * baseInt(base, BasePrintOffsetX);
    const qreal top = page.pageHeight() - (table.page.top + table.page.offsetStep * baseInt(base, BasePrintOffsetY));
    if (!CoverForm(page, table, data, left, top, left + table.page.width).draw())
        AfxMessageBox(QStringLiteral("HPDF_Page_DrawImage 関数で失敗しました。"), MB_OK);
    if (!page.endPage() || pdf.failed())
        return fail(pdf.errorText());
    return true;
}

} // namespace

const CoverFormTable &CPdfWriter::coverTable(bool landscape)
{
    static const CoverFormTable yoko = landscapeTable(), tate = portraitTable();
    return landscape ? yoko : tate;
}

bool CPdfWriter::writeTITLE(CPdfDC &pdf, const PrintDocData &cover, QString *errorText)
{
    return writeCover(pdf, cover, cover.direction != PrintDirection::Tate, errorText);
}

CPdfWriter::CoverWriter CPdfWriter::coverWriter(const PrintDocData &cover)
{
    return [cover](CPdfDC &pdf, QString *errorText) { return writeTITLE(pdf, cover, errorText); };
}
