#pragma once
// The item table of the document and statement pages: ONE block that draws
// the head's captions, the rows (rule, number, subtotal mark, name and
// detail, figure cells) and the rules of the table (columns, digit rules,
// edges and frame) over a FormSurface. What a form or a twin draws
// differently is its ItemTableBlock, in the twin's layout unit; where the
// table stands on the page (its head, its first row, its rules' tops) is the
// form's own arithmetic, handed to the block as device positions.

#include "render/formsurface.h"
#include "render/printdocdata.h"

#include <QList>

// The rules of the table, in the order a twin draws them.
enum class GridStep {
    HeadRule,    // under the head, across the table at the digit rules' top
    LeftEdge,    // the table's left and right edges, from the digit rules' top
    RightEdge,
    Columns,     // the column rules, from the columns' top
    Digits,      // the amount's digit rules, thousands in their own pen
    Ninth,       // the amount column's left rule, from the columns' top
    Bottom,      // under the last row
    Frame,       // the table's outline (rounded at the bottom on the painter)
};

struct ItemTableBlock {
    // The column edges from R: the left edges of (the detail,) the quantity,
    // the unit and the unit price; the item column starts at L.
    QList<qreal> columns{};
    qreal digit = 0;                   // the amount's digit columns

    // The head: its band (and outline), a caption centred over each column
    // and "金 額" with the tax mark.
    struct HeadBlock {
        qreal radius = 0;
        qreal framePen = -1;           // the head's own outline; negative: none
        FaceSize font{};
        QList<const char16_t *> captions{};  // item, (detail), quantity, unit, price
        qreal priceTo = 0;             // the price caption's span ends here, from R
        qreal amountX = 0;             // "金 額" and the tax mark, from R
    } head;

    // The item numbers in the ink, or in the colour the row before left
    // (the ink after a subtotal, else black).
    enum class NumberColour { Ink, AsLeft };
    // An item on two rows, its detail text in the lower one; with
    // detailColumn (Yoko1) the detail stands on the item's line in a column
    // of its own.
    struct RowBlock {
        bool detailColumn = false;
        qreal rulePen = 0;
        FaceSize numberFont{};
        bool numberOnOddRow = false;
        NumberColour numberColour = NumberColour::Ink;
        qreal numberX = 0, numberY = 0;
        qreal subtotalPen = 0, subtotalDrop = 0;
        bool subtotalEachRow = false;  // a detail row is a subtotal by its own text too
        bool blackAfterSubtotal = false;  // else the detail keeps its subtotal's ink
        qreal indent = 0, indentNumbered = 0;
        FaceSize nameFont{};
        Place detail{}, nameWithDetail{}, nameAlone{};
        qreal detailX = 0;             // detailColumn: the detail column from R
        FaceSize quantityFont{}, unitFont{}, priceFont{}, amountFont{};
        Place quantity{}, unit{}, price{}, amount{};
        qreal priceRight = 0;          // the unit price ends here, from R
        qreal amountRight = 0;         // the amount's last digit, from R
    } row;

    struct GridBlock {
        QList<GridStep> steps{};
        qreal headRulePen = 0, edgePen = 0, columnPen = 0, digitPen = 0, thousandsPen = 0, ninthPen = 0,
              bottomPen = 0, framePen = 0;
        qreal digitsBelow = 0;         // the digit rules run on below the last row
        bool frameFromColumns = false; // the outline from the columns' top, else from the digit rules'
        qreal frameRadius = 0;
    } grid;
};

// The item table of one page between L and R. Rows are counted on the page
// (k, from 0, two per item) and in the list (r, running on over the pages).
class ItemTable
{
public:
    ItemTable(FormSurface &surface, const ItemTableBlock &table, const PrintDocData &data, qreal left, qreal right);

    // The head's band from top to bottom, its captions at captionY.
    void head(qreal top, qreal bottom, qreal captionY, const QString &taxMark);
    // `count` rows of height h, the first at firstTop, from list row `row` on.
    void rows(qreal firstTop, qreal h, int count, int &row);
    // The table's rules: the columns from columnsTop, the digit rules and
    // edges from digitsTop, down to the last row's bottom.
    void grid(qreal columnsTop, qreal digitsTop, qreal rowsBottom);
    // The sum of the page's amounts, subtotals left out.
    qint64 pageSum() const { return m_sum; }

    // The parts of a row, for a form that lays out its rows itself.
    void rule(int k, qreal y);
    void number(int k, qreal y);
    void subtotalMark(qreal y);
    // The name's indent, in layout units: more when the rows are numbered.
    qreal indent() const;
    // Quantity, unit, unit price and amount of list row r; the amount counts
    // in the page's sum unless the row is a subtotal.
    void figures(int r, qreal y, qreal h, bool subtotal);

private:
    void row(int k, qreal y, qreal h, int r);
    bool hasItem(int r) const;

    FormSurface &s;
    const ItemTableBlock &t;
    const PrintDocData &m_data;
    int m_noRed;
    bool m_numbers;
    qreal L, R;
    qint64 m_sum = 0;
    bool m_inkLeft = false;
};
