#pragma once
// The statement page (明細書), block by block: ONE routine per block, drawn by
// the painter (CPrintD, printd.h) and the PDF writer (CPdfWriter::writeD...)
// through their FormSurface. A statement has no addressee, totals, tax nor
// seal: a title, the page head naming the document it goes with, and the
// item table on every page. What the twins draw differently is their
// StatementFormTable, one per twin and layout, in the twin's layout unit
// (1/600 inch or a point), y counted down the page from the top reference T.

#include "render/formsurface.h"
#include "render/printdocdata.h"

#include <QList>

struct StatementFormTable {
    struct CopyMark {
        FaceSize font{};
        QColor colour{};
        qreal fromCentre = 0;          // x = (L + R) / 2 - fromCentre
    } copy;

    FaceSize titleFont{};

    // The texts at the right of the page head, each ending at R.
    struct HeadTexts {
        FaceSize pdfMarkFont{};        // the "PDF" mark (the PDF writer's), when set
        qreal pdfMarkY = 0;
        FaceSize pageTextFont{};       // "1/2"
        qreal pageTextY = 0;
        FaceSize wordFont{};           // "Page" before it
        qreal wordY = 0;
        qreal wordGap = 0;
        bool wordMeasured = false;     // "Page" ends the gap before the page text
        FaceSize font{};               // reference, number and staff
        qreal referenceY = 0;
        qreal rulePen = 0;             // the reference's underline
        qreal ruleY = 0;
        qreal numberY = 0;
        qreal staffY = 0;
        bool staffBelowItsHeight = false;  // the staff's y counts its own height too
    } headTexts;

    // The band of the column heads: its top from T, its height; the
    // captions' y from its top.
    struct Head {
        qreal top = 0, height = 0, radius = 0;
        qreal framePen = 0;
        FaceSize font{};
        qreal captionY = 0;
        QList<const char16_t *> captions{};  // item, (detail), quantity, unit, price
        qreal priceTo = 0;             // the price caption's span ends here, from R
        qreal amountX = 0;             // "金 額" and the tax mark, from R
    } head;

    // The columns, from R; the item column starts at L.
    QList<qreal> columns{};            // the left edges of (detail,) quantity, unit and price
    qreal priceRight = 0;              // the unit price ends here, from R
    qreal amountRight = 0;             // the amount's last digit, from R
    qreal digit = 0;                   // the amount's digit columns

    // The rows: the first row's top this far below the captions' y.
    qreal rowsFromCaption = 0;
    qreal pitch = 0;
    bool oneLine = false;              // Yoko1: an item on one line of two slots, detail in a column
    qreal rulePen = 0;
    qreal subtotalPen = 0, subtotalDrop = 0;
    bool subtotalEachRow = false;      // each row of an item's pair tested on its own text
                                       // (else the detail keeps its item's colour)
    FaceSize numberFont{};
    bool numberOnOddRow = false;
    qreal numberX = 0, numberY = 0;
    qreal indent = 0, indentNumbered = 0;
    FaceSize nameFont{};
    Place nameWithDetail{}, nameAlone{}, detail{};
    qreal detailX = 0;                 // oneLine: the detail text at R - detailX + the indent
    FaceSize quantityFont{}, unitFont{}, priceFont{}, amountFont{};
    Place quantity{}, unit{}, price{}, amount{};

    // The rules: columns from the head's top, the edges and digit rules from
    // its bottom; pens of the twin.
    struct Grid {
        qreal columnsFrom = 0;         // from the head's caption y
        qreal edgesFrom = 0;           // from the columns' top
        qreal framePen = 0, columnPen = 0, digitPen = 0, thousandsPen = 0;
    } grid;

    struct Mark {
        FaceSize font{};
        qreal x = 0;                   // "Next" / "End" at R - x
        int rowsBelow = 0;             // from the last row's top, this many rows down
        qreal y = 0;
    } mark;
};

// One page of a statement between the references L, T and R; the list row
// runs on over the pages.
class StatementFormPage
{
public:
    StatementFormPage(FormSurface &surface, const StatementFormTable &table, const PrintDocData &data,
                      PrintDirection direction, qreal left, qreal top, qreal right);

    void draw(int page, int &row);

private:
    void copyMark();
    void title();
    void headTexts(int page);
    qreal head();
    void pairRow(int k, qreal y, qreal h, int r);
    void lineRow(int k, qreal y, qreal h, int r);
    void figures(int r, qreal y, qreal h);
    void rowNumber(int k, qreal y);
    void grid(qreal captionY, qreal bottom);
    void mark(int page, qreal lastTop, qreal h);

    FormSurface &s;
    const StatementFormTable &t;
    const PrintDocData &m_data;
    const Document &m_doc;
    int m_rows;
    int m_noRed;
    bool m_numbers;
    qreal L, T, R;
};
