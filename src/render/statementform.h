#pragma once
// The statement page (明細書), block by block: ONE routine per block, drawn by
// the painter (CPrintD, printd.h) and the PDF writer (CPdfWriter::writeD...)
// through their FormSurface. A statement has no addressee, totals, tax nor
// seal: a title, the page head naming the document it goes with, and the
// item table on every page. What the twins draw differently is their
// StatementFormTable, one per twin and layout, in the twin's layout unit
// (1/600 inch or a point), y counted down the page from the top reference T.

#include "render/formsurface.h"
#include "render/itemtable.h"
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
        qreal top = 0, height = 0;
        qreal captionY = 0;
    } head;

    // The rows: the first row's top this far below the captions' y.
    qreal rowsFromCaption = 0;
    qreal pitch = 0;
    bool oneLine = false;              // Yoko1: an item on one line of two slots, detail in a column

    // The rules: columns from the head's caption y, the edges and digit
    // rules below them.
    struct Grid {
        qreal columnsFrom = 0;         // from the head's caption y
        qreal edgesFrom = 0;           // from the columns' top
    } grid;

    // The head's captions, the rows and the rules as the document page
    // draws them (itemtable.h).
    ItemTableBlock items;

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
    void lineRow(ItemTable &items, int k, qreal y, qreal h, int r);
    void mark(int page, qreal lastTop, qreal h);

    FormSurface &s;
    const StatementFormTable &t;
    const PrintDocData &m_data;
    const Document &m_doc;
    int m_rows;
    qreal L, T, R;
};
