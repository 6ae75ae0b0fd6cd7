#pragma once
// The receipt (領収証): one A5 landscape page, drawn by the painter (drawRe:
// the preview's screen and the printer) and written by the PDF writer
// (writeRe). One routine per block over FormSurface; each twin's numbers
// are its ReceiptFormTable (receiptform.cpp). The twins differ in one
// block: paper carries the empty revenue-stamp box, the PDF the "P D F /
// 発行" box. All text is Mincho and black, the copy mark blue.

#include "render/docform.h"
#include "render/formsurface.h"
#include "render/printdocdata.h"
#include "store/document.h"
#include "store/receiptissuer.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class CDCBase;

// What a receipt is drawn from.
struct ReceiptPrintData {
    Document receipt;          // its row as stored (the store's loadDocument)
    ReceiptIssuerInfo issuer;  // MyCompanyR.dst
    int copyMark = 0;          // exactly 1: "（控）"
    int sealChoice = 0;        // 0 none, 1 imgA, any other positive value imgB
    QStringList baseSettings;  // lines 21 and 22: the seal's offsets
};

// The blocks, in the order a twin draws them.
enum class ReceiptBlock {
    Band, Seal, StampBox, Number, Title, CopyMark, Addressee, AmountCaption, Amount, Proviso, DateLine,
    PdfMark, BreakdownHead, Breakdown, Issuer,
};

// A twin's numbers, in its layout unit (painter 1/600 inch, y the top of a
// text; PDF points, y the baseline). x from the left reference L unless
// said otherwise; y down from the top reference T.
struct ReceiptFormTable {
    // The page's references L, T and R. The painter's count from the page's
    // top-left corner; on the screen its white page is fillExtra pixels wider
    // than R and fillHeight units tall. The PDF's count from the page's
    // edges: L from the left, T from the top, R from the right.
    struct {
        qreal left = 0, top = 0, right = 0;
        qreal fillHeight = 0;
        int fillExtra = 0;
    } frame;
    QList<ReceiptBlock> blocks;
    struct Text {
        FaceSize font;
        qreal x = 0, y = 0;
    };
    struct {
        FaceSize font;
        qreal rightX = 0, y = 0;   // the text ends at R + rightX
        qreal rulePen = 0, ruleY = 0;
    } number;
    Text title;                    // centred between L and R
    struct {
        FaceSize font;
        qreal x = 0, y = 0;
        bool fromCentre = false;   // x from (L + R) / 2, else from L
        QColor colour;
    } copyMark;
    struct {
        FaceSize font;
        qreal x = 0, y = 0;
        QString format;            // " %1 　 %2 " with the addressee and "様"
        qreal rulePen = 0;
        qreal ruleY = 0;
        bool ruleBelowText = false;  // the rule's y adds the text's height
        qreal ruleExtra = 0;       // the rule runs this much past the text
    } addressee;
    struct {
        qreal x1 = 0, x2FromR = 0, top = 0, bottom = 0;
        QColor colour;
    } band;
    Text amountCaption, amount, proviso, dateLine;
    QString blankDate;             // the date sentence of a receipt without date
    struct {
        FaceSize font;
        qreal x = 0, y = 0, step = 0;   // line j at y + step j
        qreal rulePen = 0, ruleX1 = 0, ruleX2 = 0, ruleDrop = 0;
        bool rulesAfterLines = false;
    } breakdown;
    Text breakdownHead;
    QString breakdownCaption;      // "内 訳" / "内訳"
    struct {
        FaceSize regular, bold;
        qreal x = 0;
        bool fromRight = false;    // x from R, else from L
        qreal y = 0, step = 0, boldStep = 0;
    } issuer;
    DocFormTable::SealBlock seal;  // a seal that is there but cannot be drawn stops the PDF
    struct {
        FaceSize font;
        qreal x = 0, y = 0, w = 0, h = 0, pen = 0, textY = 0, textStep = 0;
    } stampBox;
    struct {
        FaceSize font;
        qreal x = 0, y = 0, issuedX = 0, issuedY = 0;   // "P D F" and "発行" from R
        qreal boxX = 0, boxTop = 0, boxBottom = 0, pen = 0, boxExtra = 0;
    } pdfMark;
};

// The date sentence: "%s　 %d 月　%d 日　　 上記正に領収いたしました。" with the
// year text by DateNotation; `blank` for a receipt without date.
QString receiptDateText(const Document &receipt, const QString &blank);
// The issuer lines are bold where their flag is 1.
QString receiptAddresseeText(const Document &receipt, const QString &format);

class ReceiptForm
{
public:
    ReceiptForm(FormSurface &s, const ReceiptFormTable &t, const ReceiptPrintData &d, qreal left, qreal top,
                qreal right);
    // Every block in the table's order; false when a required seal could not be drawn.
    bool draw();

private:
    bool block(ReceiptBlock b);
    bool seal();
    void stampBox();
    void number();
    void title();
    void copyMark();
    void addressee();
    void band();
    void amountCaption();
    void amount();
    void proviso();
    void dateLine();
    void pdfMark();
    void breakdownHead();
    void breakdown();
    void issuer();

    FormSurface &s;
    const ReceiptFormTable &t;
    const ReceiptPrintData &m_data;
    const Document &m_doc;
    qreal L, T, R;
};

// The painter. Screen (device scale above 3): the white page, scrolled;
// paper: the page started and ended here (the caller starts and ends the
// document). False when the printer refused the page.
bool drawRe(CDCBase &dc, const ReceiptPrintData &data, const PrintView &view);

// The PDF writer: one A5 landscape page into `path` (written under a
// temporary name and renamed when complete). False with a message in
// *errorText when nothing was written.
bool writeRe(const ReceiptPrintData &data, const QString &path, QString *errorText);

// The twins' tables.
const ReceiptFormTable &receiptPainterTable();
const ReceiptFormTable &receiptPdfTable();

// The white page the painter fills on the screen at a device scale (page
// units per pixel), before any scroll.
QSize receiptScreenPage(double deviceScale);
