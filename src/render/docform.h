#pragma once
// The page of estimates, delivery slips, orders and invoices, block by
// block: ONE routine per block, drawn by the painter (printsnm) and the PDF
// writer (pdfwriter) through their FormSurface. What the twins draw
// differently is their DocFormTable: one per twin and layout, in the twin's
// layout unit (page units of 1/600 inch, or points), positions as offsets
// from the page references L, T and R, y counted down the page.
//
// A block keeps the order of its drawing calls, so a table also says where
// a twin draws a part of a block before another (the flags named "...First").

#include "render/formsurface.h"
#include "render/itemtable.h"
#include "render/printdocdata.h"

#include <QList>

// The blocks of a page's head, in the order a twin draws them.
enum class DocBlock {
    PageNumber, Title, Date, Client, Subject, PayDue, ConditionsOrRemarks, Seal, StampImages, StampFrames,
    Issuer, Totals,
};

// The steps of the stamp frames, in the order a twin draws them.
enum class StampStep { TopRule, CaptionRule, BottomRule, Edge1, Edge2, Edge3, RightEdge, Charge, Inspect2, Inspect3 };

struct DocFormTable {
    QList<DocBlock> blocks{};            // head blocks in drawing order; some on page 1 only

    struct PageNumberBlock {
        FaceSize markFont{};             // the "PDF" mark, when set
        qreal markY = 0;
        FaceSize pageTextFont{};         // "1/2", right-aligned at R; unset: no page text and no "Page"
        qreal pageTextY = 0;
        FaceSize wordFont{};             // "Page" before it
        qreal wordGap = 0;
        qreal wordY = 0;
        bool wordMeasured = false;     // "Page" ends the gap before the page text
        bool wordFirst = false;
        FaceSize numberFont{};           // the number right-aligned at R, its caption before it
        qreal numberY = 0;
        qreal captionGap = 0;
        bool captionFirst = false;
        qreal rulePen = 0;
        qreal ruleGap = 0;             // the rule starts this far before the caption
        qreal ruleY = 0;
    } pageNumber;

    struct TitleBlock {
        FaceSize font{};
        qreal y = 0;                   // the title's line, from T
        bool band = true;              // the pale band behind it when the kind's background is on
        qreal bandX = 0;               // the pale band beyond each end of the title
        qreal bandTop = 0;
        qreal bandBottom = 0;
        bool bandBelowText = false;    // bandBottom counts from the title's height
        qreal bandRadius = 0;
        FaceSize copyFont{};
        QColor copyColour{};
        qreal copyX = 0;
        bool copyFromCentre = false;   // else from the title's start
    } title;

    struct DateBlock {
        FaceSize font{};
        qreal y = 0;
        qreal rulePen = 0;
        qreal ruleY = 0;
    } date;

    struct ClientBlock {
        FaceSize nameFont{};
        qreal x = 0, nameY = 0;
        qreal honorificMinX = 0;       // the honorific at the larger of L + this
        qreal afterNameX = 0;          // and L + afterNameX + the name's width + afterNameGap
        qreal afterNameGap = 0;
        FaceSize honorificFont{};
        qreal honorificY = 0;
        FaceSize greetingFont{};
        qreal greetingY = 0;
        qreal greetingShift = 0;       // the greeting this far right of the name
        bool greetingFirst = false;    // the greeting before the rule
        qreal rulePen = 0;
        qreal ruleY = 0;
        qreal ruleExtra = 0;           // the rule ends this far beyond the honorific's start
        qreal ruleExtraOnchu = 0;      // ... for "御中"
    } client;

    // The subject's line by the head's form: with the conditions (estimates,
    // orders) or with the remarks (delivery slips, invoices).
    struct SubjectLines {
        qreal y = 0;
        qreal ruleY = 0;
    };
    struct SubjectBlock {
        SubjectLines withConditions{}, withRemarks{};
        FaceSize labelFont{};
        qreal labelX = 0;
        qreal labelOneLine = 0;        // from the subject's y
        qreal labelTwoLines = 0;
        FaceSize textFont{};
        qreal textX = 0;
        qreal firstOfTwo = 0;          // the first of two lines, from the subject's y
        qreal rulePen = 0;
        qreal ruleX = 0;
        qreal ruleMinEnd = 0;
        qreal ruleGap = 0;
    } subject;

    struct PayDueBlock {
        FaceSize font{};
        qreal x = 0;
        qreal y = 0, y2 = 0;           // T + dy(y) + dy(y2)
    } payDue;

    struct RemarksBlock {
        FaceSize font{};
        qreal x = 0, y = 0;            // at the head of delivery slips and invoices
        qreal pitch = 0;
    } remarks;

    struct ConditionRow {
        qreal labelY, valueY, ruleY;
    };
    struct ConditionsBlock {
        qreal top = 0;                 // the rows count from T + dy(top)
        ConditionRow rows[4] = {};
        FaceSize labelFont{};
        qreal labelX = 0;
        FaceSize valueFont{};
        qreal valueX = 0, valueX2 = 0; // L + dx(valueX) + dx(valueX2)
        qreal rulePen = 0;
        qreal ruleFrom = 0, ruleTo = 0;
    } conditions;

    struct SealBlock {
        qreal fromR = 0;               // the seal's right edge from R, before the offset
        qreal stepX = 0;               // per 1/60 inch of BaseSettings line 21, from R
        qreal stepY = 0;               // per 1/60 inch of line 22, from T
        qreal baseY = 0;
        bool required = false;         // a seal that is there but does not draw stops the page
    } seal;

    struct StampImagesBlock {
        qreal first = 0;               // image 3's centre from R
        qreal pitch = 0;               // one cell further left, times pitchFactor
        int pitchFactor = 1;
        qreal y = 0;
    } stampImages;

    struct StampFramesBlock {
        QList<StampStep> steps{};
        qreal pen = 0;
        qreal cell[3] = {};            // the left edges of the one, two and three cells from R
        qreal top = 0;
        qreal height = 0;              // from the top
        qreal captionRule[3] = {};     // by the count of frames, from the top
        FaceSize font{};
        qreal captionY = 0;            // from the top
        bool strictCentre = false;
    } stampFrames;

    struct IssuerBlock {
        qreal shiftStep = 0;           // x = R - dx(shiftStep * (shiftBase - BaseSettings line 18))
        qreal shiftBase = 0;
        FaceSize headingFont{};          // orders: whose lines follow
        qreal headingY = 0;
        FaceSize partyFont{};
        qreal partyTop = 0;
        qreal partyPitch = 0;
        FaceSize font{}, boldFont{};
        qreal top = 0;
        qreal pitch = 0;
        qreal boldExtra = 0;           // a bold line pushes the following ones down
        qreal staffDrop = 0;
        qreal staffX = 0;
    } issuer;

    struct TotalsBlock {
        qreal boxPen = 0;
        qreal boxTop = 0, boxBottom = 0, boxRadius = 0;
        FaceSize captionFont{};
        qreal captionX = 0, captionY = 0;
        FaceSize bigFont{};
        qreal bigX = 0, bigY = 0;
        FaceSize noteFont{};
        qreal noteX = 0, noteGap = 0, noteY = 0;
        qreal shiftG = 0, shiftK = 0;  // without a rounding discount the rule and captions move right
        FaceSize discountLabelFont{};
        qreal beforeLabelX = 0, beforeLabelY = 0;
        qreal discountLabelX = 0, discountLabelY = 0;
        FaceSize discountFont{};
        qreal discountRight = 0, beforeY = 0, discountY = 0;
        QColor red{};
        qreal ruleX = 0, ruleBottom = 0;
        FaceSize totalCaptionFont{};
        qreal captionsX = 0, totalCaptionY = 0, taxCaptionY = 0;
        FaceSize amountFont{};
        qreal amountsX = 0, lineTotalY = 0, taxY = 0;
        FaceSize noTaxFont{};
        qreal noTaxY = 0;
    } totals;

    // --- The item table, its rows and the page's foot ----------------------------------

    qreal laterTop = 0, laterTop2 = 0; // later pages: the table's T + dy(laterTop) + dy(laterTop2)
    qreal rowHeight = 0;
    qreal rowsTop = 0;                 // the first row's top from the table's T

    // Where the head stands, from the table's T, and its tax marks.
    struct HeadPlace {
        qreal top = 0, bottom = 0;
        qreal captionY = 0;
        const char16_t *taxMarks[4] = {}; // the mark of TaxMode 0, 1, 2, any other
    } head;
    qreal digitsTop = 0;               // the digit rules (and the head rule) from the table's T

    ItemTableBlock items;

    struct FootBlock {
        int rowsBelow = 0;             // the foot counts from the last row's top, this many rows down
        FaceSize captionFont{};
        qreal captionX = 0;
        Place caption{};
        bool totalNeedsAmount = false; // the page sum only when the document has an amount
        FaceSize totalFont{};
        qreal totalRight = 0;
        Place total{};
        FaceSize markFont{};
        qreal markX = 0, markY = 0;
        FaceSize remarksCaptionFont{};
        qreal remarksCaptionX = 0;
        qreal remarksX = 0, remarksY = 0;
    } foot;
};

// One page of a document on a twin's surface, between the references L, T
// and R that the twin has computed. The list row runs on over the pages.
class DocFormPage
{
public:
    DocFormPage(FormSurface &surface, const DocFormTable &table, const PrintDocData &data, PrintDirection direction,
                qreal left, qreal top, qreal right);

    // The head blocks (page 1 all of them, later pages the title and the
    // number) and the item table. False when the seal of a table that
    // requires it did not draw: nothing more is drawn.
    bool draw(int page, int &row);

    // One block of the head as the table gives it; the cover page draws its
    // blocks with these. False only for a seal that is there but did not
    // draw (refused by the device, or not a JPEG).
    bool drawBlock(DocBlock block, int page);

private:
    void pageNumber(int page);
    void title();
    void date();
    void client();
    void subject();
    void payDue();
    void remarks(qreal x, qreal y);
    void conditions();
    bool seal();
    void stampImages();
    void stampFrames();
    void issuer();
    void totals();
    void itemTable(int page, int &row);
    void foot(int page, qreal lastTop, qreal h, qint64 sum);

    FormSurface &s;
    const DocFormTable &t;
    const PrintDocData &m_data;
    const Document &m_doc;
    PrintDirection m_direction;
    const DocTexts *m_texts;
    bool m_background;
    int m_noRed;
    qreal L, T, R;
};

// The company seal of a form: image A for seal choice 1, B for any other
// positive choice, its top-right corner placed by the block and the seal's
// offsets in 1/60 inch (BaseSettings lines 21 and 22; positive: left and
// down). False when it is there but cannot be drawn (the caller decides:
// SealBlock::required).
bool drawSeal(FormSurface &s, const DocFormTable::SealBlock &b, int choice, int offsetX, int offsetY, qreal R,
              qreal T);

// The company block of the issuer at x: seven lines, a bold line (flag "1")
// pushing the following ones down, then "担当" and the staff name when
// there is one (flag 7 makes it bold); the lines in the ink, the staff name
// in black.
void drawCompanyLines(FormSurface &s, const DocFormTable::IssuerBlock &b, qreal x, qreal T, const QStringList &lines,
                      const QStringList &boldFlags, const QString &staff);
// The company block's x: the block's place moved by the settings' offset
// (BaseSettings line 18).
qreal companyBlockX(const FormSurface &s, const DocFormTable::IssuerBlock &b, int offset, qreal R);

// The stamp frames at the top-right of the total box: `count` cells (1-3,
// else none), "担当" rightmost and "検印" in the others.
void drawStampFrames(FormSurface &s, const DocFormTable::StampFramesBlock &b, int count, qreal R, qreal T);
