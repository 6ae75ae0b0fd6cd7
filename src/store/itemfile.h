#pragma once
// A document's item file: one line per non-empty row of its line-item table
// ("%d" row index, then the texts of table columns 1 to 5, TAB-separated),
// CP932 with CR LF. This is the one reader and writer of item files; the
// editors, the renderers and the conversions all use it.

#include "store/dockind.h"

#include <QList>
#include <QString>
#include <QStringList>

// One line of an item file: the table row it fills (item k is rows 2k and
// 2k+1) and the cells of table columns 1 on, as many as the line holds.
struct DocItemRow {
    int row = -1;
    QStringList cells;

    // Cell of table column c (1-5); "" where the line has none.
    QString cell(int c) const { return cells.value(c - 1); }
    friend bool operator==(const DocItemRow &a, const DocItemRow &b)
    {
        return a.row == b.row && a.cells == b.cells;
    }
};

// How a message names the item line a table row belongs to: "明細 3行目"
// for rows 4 and 5.
inline QString itemLineName(int row) { return QStringLiteral("明細 %1行目").arg(row / 2 + 1); }

// Cells per item line the editors write (table columns 1-5).
inline constexpr int kItemCells = 5;

// A line taken apart: the row index is the leading decimal number of field 0
// (-1 when it has no digit); the cells are every further field, none added.
DocItemRow parseItemLine(const QString &line);
// The line of an item row: "%d", then the cells, TAB-separated.
QString itemLine(const DocItemRow &item);

// The first item whose cells hold a TAB, CR or LF, -1 when none does.
int unstorableItem(const QList<DocItemRow> &items);

// The rows of a table worth storing: in ascending row order, without rows
// whose cells are all empty. `cells(row)` gives table columns 1-5 of a row.
template <typename CellsOf>
QList<DocItemRow> itemRowsOfTable(int rowCount, CellsOf cells)
{
    QList<DocItemRow> items;
    for (int r = 0; r < rowCount; ++r) {
        QStringList c = cells(r);
        bool any = false;
        for (const QString &t : c)
            any = any || !t.isEmpty();
        if (any)
            items.append({r, std::move(c)});
    }
    return items;
}

enum class ItemFileRead {
    Read,      // the lines are in `items`
    Missing,   // there is no item file
    Link,      // it is a symbolic link, not followed (linkedFileMessage)
    Failed,    // it exists but cannot be read, or the share refused the look at it
    Unanswered,  // the share did not answer the look or the read
                 // (platform::isShareNotAnswering): whether it is there is not known
};

// Reads an item file: every line in file order, empty lines skipped (a line
// after one is never lost). Shows nothing.
ItemFileRead readItemFile(const QString &path, QList<DocItemRow> &items);
