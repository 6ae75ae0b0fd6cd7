#pragma once
// The cover page (表紙) of estimates, delivery slips, orders and invoices:
// one page in a heavy frame that summarises the document without its items.
// Its head blocks (number, date, title, addressee, subject, payment due,
// remarks or conditions, seal, stamp images, stamp frames, issuer) are the
// document page's own routines (DocFormPage) drawn with the cover's
// numbers; the frame and the total are the cover's. Everything is black but
// the copy mark.
//
// One table per twin and orientation: landscape for Yoko and Yoko1,
// portrait for Tate. Each gives its numbers in the twin's unit (1/600 inch
// or points), positions from the page references L, T and R of the cover's
// inner frame, and where the page puts those references.

#include "render/docform.h"
#include "render/printdocdata.h"

#include <QPageLayout>

struct CoverFormTable {
    // The head blocks in drawing order, with the cover's numbers;
    // DocBlock::Totals is the cover's total.
    DocFormTable head;

    // Where the references lie. The painter: T = dy(top + step x line 8)
    // and L = dx(left + step x line 7) on paper (screen values on the
    // screen, less the scroll), R = L + dx(width), then all three move
    // inward. The PDF writer: T = page height - (top + step x line 8),
    // L = left + step x line 7, R = L + width, on an A4 page.
    struct PageBlock {
        QPageLayout::Orientation orientation = QPageLayout::Landscape;
        qreal offsetStep = 0;          // per 1/60 inch of BaseSettings lines 7 and 8
        qreal top = 0, left = 0;
        qreal screenTop = 0, screenLeft = 0;
        qreal width = 0;
        qreal inwardTop = 0, inwardSide = 0;
        qreal fillRight = 0, fillHeight = 0;   // the white page on the screen
    } page;

    // The heavy frame, from the inner references: left at L + dx(left),
    // right at R + dx(right), top at T + dy(top), `height` down from there.
    struct FrameBlock {
        qreal pen = 0;
        qreal left = 0, top = 0, right = 0, height = 0;
    } frame;

    // The amount with its caption between two rules, the tax note behind
    // it and, unless no tax is charged, the tax line below.
    struct TotalBlock {
        FaceSize captionFont{};
        qreal captionX = 0, captionY = 0;
        qreal rulePen = 0;
        qreal ruleTop = 0, ruleBottom = 0;
        bool ruleBelowCaption = false;   // the lower rule counts from the caption's height
        FaceSize bigFont{};
        qreal bigX = 0, bigY = 0;
        FaceSize noteFont{};
        qreal noteX = 0, noteY = 0;      // L + dx(noteX) + the amount's width
        FaceSize taxFont{};
        qreal taxX = 0, taxY = 0;
        bool taxBelowAmount = false;     // the tax line counts from the amount's height
    } total;
};

// The cover on a twin's surface between its inner references.
class CoverForm
{
public:
    CoverForm(FormSurface &surface, const CoverFormTable &table, const PrintDocData &data, qreal left, qreal top,
              qreal right);

    // The frame and every block. False when a seal that the settings ask
    // for is there but did not draw; the rest of the cover is drawn.
    bool draw();

private:
    void frame();
    void total();

    FormSurface &s;
    const CoverFormTable &t;
    const PrintDocData &m_data;
    DocFormPage m_blocks;
    qreal L, T, R;
};

// The data of a document as its cover draws them: the cover's seal and
// stamp-frame setting (printTS.pos and its sisters) and this computer's
// cover stamp print flags, read now. A settings file that cannot be read
// gives no seal and no frames, with the reason in *error.
PrintDocData coverData(const PrintDocData &document, QString *error = nullptr);

// This computer's cover setting of a kind (profile Kenin, TchkS and its
// sisters): 1 when the cover goes with the printed and exported document.
int coverSetting(QChar letter);
