#pragma once
// The item-catalogue table without its window: 99 CatalogItemPair records of
// four columns (upper row: item, unit, unit price; lower row: detail, -, cost
// price), the validation of committed cells, the moves between cells and the
// paste rule. The shared commands come from PairedRowTable; the catalogue has
// no totals.

#include "model/lineitemtable.h"
#include "model/pairedrowtable.h"

#include <QList>

QList<TableColumn> catalogItemColumns(bool costHidden);

// Where a move from a catalogue cell leads (`cellDirect` 0: Enter goes right).
CellTarget CatalogNextCellPosition(int row, int column, CellMove move, bool costHidden, int pairCount);

class CatalogItemTable : public PairedRowTable
{
public:
    static constexpr int kRecords = 99;

    CatalogItemTable();

    void setCostHidden(bool hidden) { m_costHidden = hidden; }
    bool isCostHidden() const { return m_costHidden; }

    // The catalogue editor edits, undoes and drags; the picker does none of it.
    void setEditorMode(bool editor);

    // Commits the text typed into a cell that held `before` (cuts with a
    // warning, a price over nine digits or no number refused).
    CellCommit commitCell(int row, int column, const QString &before, const QString &typed);

protected:
    QString pasteCellValue(int row, int column, const QString &value) override;

private:
    bool m_costHidden = false;
};
