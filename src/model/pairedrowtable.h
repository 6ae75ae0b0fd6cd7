#pragma once
// The commands both paired-row tables share: the clipboard and drag text,
// paste, insertion of blank pairs, deletion, the Delete key and the drop of
// dragged pairs. Each command follows one frame: an undo base, the change,
// the fixed row count restored, the totals (line items only), an undo
// snapshot with notification. The widget calls one function per command.

#include "model/pairedrowmodel.h"
#include "model/undohistory.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pause after the n-th row (from 0) that a command inserts, fills or
// removes, so that the rows arrive one by one: 70 ms for the first three, 50
// for the next two, 20 for the next four, 4 after that.
int RowPauseMilliseconds(int n);
void PauseAfterRow(int n);

// The clipboard and drag text of the tables: one line per row, ended by
// CR LF, with the cells of column 1 to the last column each followed by TAB.
QString BuildTableClipText(const PairedRowModel &model, const QList<int> &rows);
// Lines and cells of a clipboard or drag text. Lines end with CR LF (or with
// LF alone, as other Linux programs write them); a line end that closes the
// text starts no further line.
QList<QStringList> ParseTableClipText(const QString &text);

enum class DropEffect { Copy, Move };

// Column layout of a paired-row table.
struct TableColumn {
    QString heading;
    enum Align { Left, Centre, Right } align;
    int width;          // pixels
    bool isNumber;
};

// The per-computer settings of the cell moves.
struct CellMoveSettings {
    int direct = 0;          // [Personal] Direct: 0 "TYPE1" (to column 5), 1 "TYPE2" (to column 4)
    int cellDirect = 0;      // [Set] CellDirect: 0 Enter goes to the next cell, else down
    bool costHidden = false; // [Personal] Genka 1
};

enum class CellMove { Next, Previous, Above, Below };

// Where a move from a cell leads. `reload` means the target is the cell itself:
// its edit begins anew with the stored text. `moves` false: nothing happens.
struct CellTarget {
    int row = -1;
    int column = -1;
    bool moves = false;
    bool reload = false;
};
// The cell as a target, or no move when the row lies outside the table.
CellTarget cellTargetAt(int row, int column, int pairCount);
// Enter and Shift+Enter follow CellDirect.
CellMove enterMove(const CellMoveSettings &settings, bool shift);

// The result of committing a cell edit.
struct CellCommit {
    bool accepted = false;  // FALSE: the edit stays open on the cell
    QString editText;       // what the edit shows when it stays open
};

// The picker a cell opens (double click, F4, F11, F12, the right button).
enum class CellPicker { None, Catalogue, Unit, Keypad };

class PairedRowTable
{
public:
    PairedRowTable();
    virtual ~PairedRowTable() = default;
    PairedRowTable(const PairedRowTable &) = delete;
    PairedRowTable &operator=(const PairedRowTable &) = delete;

    PairedRowModel &model() { return m_model; }
    const PairedRowModel &model() const { return m_model; }
    UndoHistory &undo() { return m_undo; }
    const UndoHistory &undo() const { return m_undo; }

    // A read-only table still copies; it changes nothing.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isDragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    // [Personal] Genka 1: the cost cells are not shown, and the price cells
    // span their pair.
    void setCostHidden(bool hidden) { m_costHidden = hidden; }
    bool isCostHidden() const { return m_costHidden; }

    // --- What tells the two tables apart (the cell editing asks) ---------------
    // Whether a column is edited as one cell over both rows of a pair (its
    // lower cell holds nothing of its own).
    virtual bool spansPair(int column) const;
    // Where a move from a cell leads.
    virtual CellTarget cellTarget(int row, int column, CellMove move, const CellMoveSettings &settings) const;
    // Commits the text typed into a cell that held `before`. The default
    // stores it with a cell step.
    virtual CellCommit commitCell(int row, int column, const QString &before, const QString &typed);
    // The picker of a column.
    virtual CellPicker cellPicker(int column) const;
    // Tells that a number cell was given something that is no number.
    virtual void showNotNumber(const QString &value, int column) const;

    // Empties the history, columns 1 and after of every row and the
    // selection; clears the modified flag. (The widget ends a cell edit first.)
    void ClearTable();

    // The selected rows as clipboard text; "" when none is selected or every
    // selected cell is empty.
    QString OnCopy() const;
    // The same without the empty test: what a drag offers.
    QString dragText() const;
    // Copy, then delete the selected rows; the text for the clipboard.
    QString OnCut();

    // Pastes clipboard text at the first selected pair, or at `row` when
    // nothing is selected. A pair with data gets new pairs inserted before
    // it; an empty pair is filled. Refused with a message, and nothing
    // changed, when the table has too few empty pairs left to take the lines
    // or a text holds a character that cannot be stored.
    bool SelectPaste(const QString &text, int row);
    // Inserts as many empty rows as rows are selected before the first one.
    bool OnInsertBlank();
    // Removes every selected row; empty pairs are appended at the end.
    bool OnDeleteRows();
    // The Delete key: every selected pair with data is emptied, every
    // selected empty pair removed.
    bool DeleteSelectedPairs();
    // Whether a drop onto that row may go ahead (not onto the dragged rows).
    bool canDropOn(int row) const;
    // Inserts dropped pairs at the pair of `targetRow`. A move first takes
    // every dragged (selected) pair out; dragged downwards they land after
    // the target pair, upwards before it.
    bool dropExec(int targetRow, const QString &text, DropEffect effect);

protected:
    // The value a pasted cell takes (validation and number format of the
    // table; "" when refused). The default stores the text as it is.
    virtual QString pasteCellValue(int row, int column, const QString &value);
    // The totals after a change (line items); nothing by default.
    virtual void recalculate() {}

    // The shared frame around a change.
    void beginChange();
    void endChange(int keepFrom = -1, int keepTo = -1, bool refresh = false);
    // FALSE, with the message, when fewer than `pairs` empty pairs are left
    // beside the ones a command works on.
    bool ensureRoom(int pairs, int available) const;

    PairedRowModel m_model;
    UndoHistory m_undo;
    bool m_editable = true;
    bool m_dragEnabled = true;
    bool m_costHidden = false;
};

// The message when a table has no empty pair left for an insertion.
QString tableFullMessage();
// The message shown when a number cell is given something that is no number.
QString notNumberMessage(const QString &value, const QString &columnName);
