#pragma once
// The list print (リスト印刷): the rows a list page shows, on A4 landscape
// pages of thirteen rows, with the list's heading, its totals on the first
// page, a grey band of column heads, a time stamp and the page number. One
// routine draws every list; what differs is its layout (a row of
// listPrintLayouts()): the painter's table of the page frame and the column
// slots, each slot finding the list column it shows by what that column
// shows. Receipts have one table; the other lists one with the cost column
// and one without it (the cost display of this computer off), which leaves
// the cost slot out and lays the rest out anew.
//
//   ListPrintRequest r = ...;                               // from the list page
//   const ListPainterTable &t = r.layout->table(costHidden);
//   drawMg(dc, t, r, view);                                 // screen: view.pageToDraw; paper: every page

#include "platform/draw/dc.h"
#include "render/printdocdata.h"
#include "store/listcells.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ListPrintLayout;

// What a list page hands to its print.
struct ListPrintRequest {
    const ListPrintLayout *layout = nullptr;   // the list's pages; none: nothing is drawn or printed
    QString printName;        // the print job's name: "請求書リスト印刷"
    QStringList titles;       // 0: the heading with the list's caption; 1-4: its totals texts
    QList<ListCellKey> columns;   // what each list column shows (the list's column table)
    QStringList heads;        // the column captions as the list's header shows them
    QList<QStringList> rows;  // each row's cell texts, by list column
    bool busy = false;        // another computer holds a document of the list: its totals may change
};

// Thirteen rows a page.
inline constexpr int kListRowsPerPage = 13;
// Pages of `rows` rows: at least one.
int listPageCount(int rows);

// A column slot of a list page. Positions are page units from L.
struct ListSlot {
    enum Kind {
        Centred,    // centred between from and to
        Left,       // at from
        Right,      // ending at from
        TwoLine,    // at from; longer than oneLine bytes: split at `width` half-width positions
        DashSplit,  // split at its first "-": both parts centred, above and below the line
        Date,       // shorter than 10 bytes centred; else its first 4 and last 5 bytes at dateX
        RowNumber,  // the row's own number counted down from the row count, centred
    };
    Kind kind = Centred;
    ListCellKey cell = {};    // its list column, by what that shows (RowNumber: none)
    qreal from = 0, to = 0;
    qreal rule = 0;           // the rule on its right (the last slot's is R)
    int oneLine = 0, width = 0;
    qreal above = 0, below = 0;   // TwoLine: where its two lines stand from the row's line
    qreal dateX = 0;
    bool small = false;       // 8 points (else 9)
    qreal headFrom = 0, headTo = 0;   // a head centred elsewhere than between its rules (when headTo > 0)
};

struct ListPainterTable {
    qreal topPrinter = 0, topScreen = 0;
    qreal left = 0;
    qreal inset = 0;          // the band, the rules and the left edge start at L - inset
    qreal width = 0;          // R = L + width
    // The white page on the screen, in pixels: W = R + fillExtra, or
    // L + dx(fillFromLeft) + fillExtra when fillFromLeft is set; H high.
    // [0] at the preview's zoom 1, [1] at other zooms.
    qreal fillFromLeft = 0;
    int fillExtra[2] = {};
    int fillHeight[2] = {};
    qreal titleY = 0, pageY = 0;
    enum class Totals { None, Line, Invoice };
    Totals totals = Totals::None;
    qreal totalsY = 0;
    qreal headY = 0;
    qreal rowTextY = 0;       // a row's line from the top of its slot
    QList<ListSlot> columnSlots;
};

// The pages of a list: the painter's table while this computer shows costs
// and the one while it does not (the receipts': the same).
struct ListPrintLayout {
    ListPainterTable withCost;
    ListPainterTable withoutCost;
    const ListPainterTable &table(bool costHidden) const { return costHidden ? withoutCost : withCost; }
};

// The layouts of the six lists; a list page's row names its own.
struct ListPrintLayouts {
    ListPrintLayout receipts, statements, estimates, deliverySlips, orders, invoices;
};
const ListPrintLayouts &listPrintLayouts();

// Draws the list: on a printing device every page between StartPage and
// EndPage (the caller starts and ends the document); elsewhere the white
// page and only view.pageToDraw, moved by the scroll offsets. False when a
// page was refused.
bool drawMg(CDCBase &dc, const ListPainterTable &table, const ListPrintRequest &list, const PrintView &view);

// "2025年04月07日(月) 09時05分 時点": the moment a page is drawn.
QString asOfStamp();

// The date cell of the invoice lists in two lines: its first 4 and its last
// 5 Shift-JIS bytes, whole characters only.
void splitDateCell(const QString &text, QString &upper, QString &lower);
