#pragma once
// The item-catalogue table without its window: 99 CatalogItemPair records of
// four columns (upper row: item, unit, unit price; lower row: detail, -, cost
// price), the limits of its cells, the moves between cells, the lines of an
// item file, the picker's result and the registration of line-item rows. The
// shared commands come from PairedRowTable; the catalogue has no totals.

#include "model/pairedrowtable.h"
#include "platform/core/cp932.h"

#include <QList>
#include <QStringList>

QList<TableColumn> catalogItemColumns(bool costHidden);

// Where a move from a catalogue cell leads (`cellDirect` 0: Enter goes right).
CellTarget CatalogNextCellPosition(int row, int column, CellMove move, bool costHidden, int pairCount);

class CatalogItemTable : public PairedRowTable
{
public:
    static constexpr int kRecords = 99;
    static constexpr int kRows = 2 * kRecords;

    CatalogItemTable();

    // The catalogue editor edits, undoes and drags; the picker does none of it.
    void setEditorMode(bool editor);

    // The limits of a cell, for typing and pasting alike: item and detail
    // cut at 80 bytes and the unit at 20 (with the warning, never inside a
    // character), a price over nine digits or no number refused (FALSE, the
    // value emptied).
    bool CheckCellValue(int row, int column, QString &value) const;

    // Commits the text typed into a cell that held `before` (cuts with a
    // warning, a price over nine digits or no number refused).
    CellCommit commitCell(int row, int column, const QString &before, const QString &typed) override;

    // The unit, and the price with costs hidden.
    bool spansPair(int column) const override;
    CellTarget cellTarget(int row, int column, CellMove move, const CellMoveSettings &settings) const override;
    // The unit picker for the unit, the keypad for prices; no picker for items.
    CellPicker cellPicker(int column) const override;
    void showNotNumber(const QString &value, int column) const override;

    // --- Item files ----------------------------------------------------------
    // Fills the table from the lines of an item file ("row TAB item TAB unit
    // TAB price"; a line's row as its first field reads, 0 when that is no
    // number); lines for rows outside the table change nothing, empty lines
    // are skipped. The table is cleared first. Returns the row of the last
    // line (-1 when none). A control character another program stored in a
    // cell is no part of the item: the cell holds the text without it.
    int loadItemFile(const QStringList &lines);
    // The lists' box (sjis::linesWithoutControls) for the cells the last
    // loadItemFile left a control character out of, naming the records as
    // the table numbers them ("3行目": rows 4 and 5); empty when none.
    const QString &controlsLeftOut() const { return m_controlsLeftOut; }
    // The lines of the rows that hold data, in row order.
    QStringList itemFileLines() const;

    // --- The picker ------------------------------------------------------------
    // The selected rows as the line-item table takes them: item, an empty
    // quantity, unit and price, each followed by TAB, ended by CR LF.
    QString pickText() const;
    // Selects every record up to the file's last row (both rows of its
    // pair). FALSE, changing nothing, when the file held no row.
    bool selectAllRecords(int lastRow);

    // --- Registration of line-item rows -----------------------------------------
    // The first row after the file's last record (0 for an empty file).
    static int registrationStartRow(int lastRow);
    // The number of rows a registration text takes (one per line).
    static int registrationRowCount(const QString &text);
    // Whether the rows fit from `start` on; when not, the message saying why
    // is shown (caption "選択項目の登録").
    static bool registrationFits(int start, int rowCount);
    // The text a registration hands over from a line-item table: its
    // selected rows as dragText gives them, each cell without the control
    // characters another computer stored in it; `taken` names each line
    // (pair of rows) that held one ("明細 n行目", n = row / 2 + 1).
    static QString registrationText(const PairedRowModel &lineItems, sjis::ControlsTakenOut &taken);
    // Writes the handed-over rows from `start` on: item, unit and price from
    // an upper line-item row, detail and cost from a lower one; a line of
    // fewer than five fields takes its row and changes nothing. The rows are
    // selected and shown one by one; the table counts as modified.
    void applyRegistration(const QString &text, int start);

protected:
    // Pasted cells meet the limits of typed ones.
    QString pasteCellValue(int row, int column, const QString &value) override;

private:
    QString m_controlsLeftOut;
};
