#pragma once
// The rows behind both paired-row tables (the document line items and the
// item catalogue): rows of text cells, every record a pair of rows (upper row
// 2k, lower row 2k+1), a row count fixed at set-up, and the selection by row.
// The widget owns one and draws from it; everything here works without a
// window, so the table commands can be tested on their own.
//
// Cell 0 of every row belongs to the row-number column, which shows the pair
// label; it is never copied, tested or cleared.

#include <QList>
#include <QString>
#include <QStringList>

// What the model asks of the widget that shows it. Every function has a
// harmless default, so the model runs without a window (tests, benches).
class PairedRowView
{
public:
    virtual ~PairedRowView() = default;
    // The first row shown, and the number of fully visible rows.
    virtual int topRow() const { return 0; }
    virtual int rowsPerPage() const { return 0; }
    // Repaints one row now (the commands pace their rows so that they arrive
    // one by one on the screen).
    virtual void redrawRow(int /*row*/) {}
    // Repaints every visible row.
    virtual void redrawVisible() {}
    // Scrolls as little as needed to show the row.
    virtual void ensureVisible(int /*row*/) {}
    // Scrolls by a number of rows (negative: up).
    virtual void scrollRows(int /*rows*/) {}
};

// The page and line of a pair in the printed document, both from 1.
struct PairPageLine {
    int page = 1;
    int line = 1;
};

class PairedRowModel
{
public:
    PairedRowModel() = default;

    // Records whether a column holds numbers (the flag array grows to hold
    // it). The column count is the number of columns recorded when
    // SetMaxRows runs.
    void AddColumn(int column, bool isNumber);
    bool isNumberColumn(int column) const;

    // Sets up `pairs` pairs of empty rows and the printed page layout: h pairs
    // on the first page and h + l on every later one (h <= 0: plain
    // numbering). FALSE, with the system's message, when no column exists.
    bool SetMaxRows(int pairs, int firstPageRows, int laterPageExtraRows);

    int fixedRowCount() const { return m_fixedRows; }
    int pairCount() const { return m_fixedRows / 2; }
    int columnCount() const { return m_columns; }
    // The rows held now; equal to the fixed row count except inside a command.
    int rowCount() const { return int(m_rows.size()); }
    int firstPageRows() const { return m_firstPageRows; }
    int laterPageExtraRows() const { return m_laterPageExtraRows; }

    // "" when the row or the column is out of range (outside the table's
    // rows: the fixed count, and inside a command the rows it inserted).
    QString GetCellText(int row, int column) const;
    // Nothing when the row or the column is out of range.
    void SetCellText(int row, int column, const QString &text);
    // TRUE when any cell of columns 1 and after holds text. A negative row
    // shows the system's message; a row outside the table is FALSE.
    bool IsCellData(int row) const;
    // Whether either row of the pair that holds `row` has data.
    bool isPairData(int row) const;
    // Inserts one empty, unselected row before the row (appends past the
    // end); a negative row does nothing. Callers insert two rows for a pair
    // and then LoadNumber. The selection moves with the rows, here and in
    // RemoveRow and LoadNumber.
    void InsertRow(int row);
    // Removes one row (nothing when out of range).
    void RemoveRow(int row);
    // Empties columns 1 and after of the row.
    void ClearRow(int row);

    // Brings the rows back to the fixed row count in pairs: extra pairs are
    // dropped from the end, empty pairs first (pairs that overlap the rows
    // keepFrom..keepTo are left alone in that first pass), then the last
    // pairs whatever they hold; missing rows are appended empty.
    void LoadNumber(int keepFrom = -1, int keepTo = -1);

    // The number of pairs that hold no data.
    int emptyPairCount() const;

    // Pair label shown in column 0: "%d" or "%d-%d" (page-line).
    QString PairLabel(int pair) const;
    PairPageLine pairPageLine(int pair) const;

    // All rows, for the undo snapshots.
    const QList<QStringList> &rows() const { return m_rows; }
    void setRows(const QList<QStringList> &rows)
    {
        m_rows = rows;
        m_selected.resize(m_rows.size(), false);
    }

    // --- Selection, by row index (as the list control keeps it) ---
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    void selectRange(int from, int to);
    void DeselectAll();
    int selectedCount() const;
    int firstSelectedRow() const;   // -1 when none
    int lastSelectedRow() const;    // -1 when none
    QList<int> selectedRows() const;
    int focusedRow() const { return m_focused; }
    void setFocusedRow(int row) { m_focused = row; }
    int anchorRow() const { return m_anchor; }

    // A click on the row-number column: with Shift the rows from the anchor
    // pair to the clicked pair are added; without Shift and Ctrl the
    // selection is cleared and the clicked pair becomes the anchor; the
    // clicked pair is selected and focused.
    void ClickPair(int row, bool shift, bool ctrl);

    // Up and Down on the table: the selection moves by one pair from the
    // first selected row, not past the first or the last pair; the moved pair
    // becomes the only selection. Returns its upper row (-1: nothing selected).
    int MovePairSelection(int direction);

    // Shift+Down and Shift+Up: grow the selection by one pair at the end that
    // was extended last, or shrink it from the other end.
    void ExtendSelectionDown();
    void ExtendSelectionUp();

    void setView(PairedRowView *view) { m_view = view; }
    PairedRowView *view() const { return m_view ? m_view : &s_noView; }

private:
    QStringList emptyRow() const;

    QList<QStringList> m_rows;
    QList<bool> m_numberColumns;
    QList<bool> m_selected;
    int m_fixedRows = 0;
    int m_columns = 0;
    int m_firstPageRows = 0;
    int m_laterPageExtraRows = 0;
    int m_anchor = 0;
    int m_focused = -1;
    bool m_extendedDown = false;
    bool m_extendedUp = false;
    PairedRowView *m_view = nullptr;
    static PairedRowView s_noView;
};
