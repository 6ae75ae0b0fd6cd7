#pragma once
// Small builders for the table tests: a line-item table of a kind with its
// pauses off, and pairs filled from readable lists of cells.

#include "model/lineitemtable.h"
#include "platform/core/env.h"

#include <QStringList>
#include <memory>

// Turns the pause between table rows off for the life of the object.
struct NoPauses {
    const platform::PauseSeam::Installer installer{[](int) {}};
};

inline std::unique_ptr<LineItemTable> makeLineItems(char kind = 'S', int printDirection = 0)
{
    auto t = std::make_unique<LineItemTable>();
    t->setHowClass(kind);
    t->setUpRows(printDirection);
    t->binding().taxRate = QStringLiteral("10");
    t->binding().taxMode = TaxAdded;
    return t;
}

// Cells of columns 1.. of one row.
inline void setRow(PairedRowModel &m, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        m.SetCellText(row, c + 1, cells.at(c));
}

inline QStringList rowCells(const PairedRowModel &m, int row)
{
    QStringList cells;
    for (int c = 1; c < m.columnCount(); ++c)
        cells << m.GetCellText(row, c);
    return cells;
}

// A line of the line-item table: item, quantity, unit, price, amount above;
// detail, cost price, cost amount below.
inline void setLine(PairedRowModel &m, int pair, const QString &item, const QString &quantity,
                    const QString &unit, const QString &price, const QString &amount = QString(),
                    const QString &detail = QString(), const QString &cost = QString(),
                    const QString &costAmount = QString())
{
    setRow(m, 2 * pair, {item, quantity, unit, price, amount});
    setRow(m, 2 * pair + 1, {detail, QString(), QString(), cost, costAmount});
}

// A cell move's outcome as "row,column", "stay" (nothing happens) or
// "reload" (the cell's own edit begins anew).
inline QString describeTarget(const CellTarget &t)
{
    if (!t.moves)
        return QStringLiteral("stay");
    if (t.reload)
        return QStringLiteral("reload");
    return QStringLiteral("%1,%2").arg(t.row).arg(t.column);
}

// Marks every pair of the table as holding data ("item N").
inline void fillAllPairs(PairedRowModel &m)
{
    for (int p = 0; p < m.pairCount(); ++p)
        m.SetCellText(2 * p, 1, QStringLiteral("item %1").arg(p));
}
