#pragma once
// The lower layers of both paired-row tables (document line items and the
// item catalogue), on the report-view list:
//
//   CListCtrl > CListCtrlBaseT > CListCtrlDrawBaseTTS > CListCtrlUndoBaseT
//
// CListCtrlBaseT shows a PairedRowModel: every record a pair of list rows,
// a row count fixed at set-up, the selection kept by the model and a left
// click that selects whole pairs. CListCtrlDrawBaseTTS draws every row
// itself (pair colours, own-row and pair columns, subtotal, negative and
// cost colours, grid lines, pair labels). CListCtrlUndoBaseT hooks the
// table's UndoHistory to the dialog (UM_UNDO_SAVED, UM_REDO_CLEARED).
//
// The widget owns its table (the model, the undo history and the shared
// commands). A twin layer hands in its own kind of table:
//
//   CCellTwinSNM(const CellPickers &pickers) : CTableTwinT(std::make_unique<LineItemTable>(), pickers) {}
//   LineItemTable &lineItems() { return static_cast<LineItemTable &>(table()); }

#include "model/pairedrowmodel.h"
#include "model/pairedrowtable.h"
#include "model/undohistory.h"
#include "platform/win/listctrl.h"

#include <QColor>
#include <memory>

class CListCtrlBaseT : public CListCtrl, public PairedRowView
{
    Q_OBJECT
public:
    explicit CListCtrlBaseT(std::unique_ptr<PairedRowTable> table = nullptr, QWidget *parent = nullptr);
    ~CListCtrlBaseT() override;

    PairedRowTable &table() { return *m_table; }
    const PairedRowTable &table() const { return *m_table; }
    PairedRowModel &model() { return m_table->model(); }
    const PairedRowModel &model() const { return m_table->model(); }

    // Records the number flag of the column and inserts its header item.
    void AddColumn(int column, const QString &heading, int format, int width, bool isNumber);
    // Sets up `pairs` pairs of empty rows (the list's item count is twice
    // that) and the printed page layout used by the pair labels: h pairs on
    // the first page and h + l on every later one (h <= 0: plain numbers).
    // Without header columns it shows the system's message and creates no
    // rows. The ground colour becomes the button face unless it was changed.
    void SetMaxRows(int pairs, int firstPageRows, int laterPageExtraRows);

    QString GetCellText(int row, int column) const { return model().GetCellText(row, column); }
    void SetCellText(int row, int column, const QString &text) { model().SetCellText(row, column, text); }
    bool IsCellData(int row) const { return model().IsCellData(row); }
    void InsertRow(int row) { model().InsertRow(row); }
    void ClearRow(int row) { model().ClearRow(row); }
    void LoadNumber() { model().LoadNumber(); }
    // Clears the selected and focused state of every row.
    void DeselectAll();
    // Clears the selection, then repaints the row, or every visible row
    // when row or column is -1.
    void RedrawRow(int row, int column);

    // Invalidates the top and the bottom 10 pixels of the client area: the
    // strips a scroll leaves half drawn.
    void InvalidateEdgeStrips();

    // The item state is the model's selection.
    unsigned GetItemState(int item, unsigned mask) const override;
    bool SetItemState(int item, unsigned state, unsigned mask) override;

    // PairedRowView: what the model and its commands ask of the window.
    int topRow() const override { return GetTopIndex(); }
    int rowsPerPage() const override { return GetCountPerPage(); }
    void redrawRow(int row) override { RedrawItemsNow(row, row); }
    void redrawVisible() override { Invalidate(); }
    void ensureVisible(int row) override { EnsureVisible(row, false); }
    void scrollRows(int rows) override { Scroll(0, rows * rowHeight()); }

protected:
    // The cell text the list asks for.
    QString OnGetItemText(int item, int subItem) const override;
    // A click selects the clicked pair; with Shift or Ctrl the pairs from
    // the anchor pair to the clicked one.
    void OnLButtonDown(unsigned flags, const QPoint &point) override;

private:
    std::unique_ptr<PairedRowTable> m_table;
};

class CListCtrlDrawBaseTTS : public CListCtrlBaseT
{
    Q_OBJECT
public:
    explicit CListCtrlDrawBaseTTS(std::unique_ptr<PairedRowTable> table = nullptr, QWidget *parent = nullptr);

    // Colours; a derived table changes them after construction.
    QColor m_crEvenPair = QColor(255, 255, 250);
    QColor m_crOddPair = QColor(250, 250, 255);
    QColor m_crText;                 // system window text
    QColor m_crRowNumberText;        // system window text
    QColor m_crSelectedBack;         // system highlight
    QColor m_crSelectedText;         // system window text
    QColor m_crGrid = QColor(140, 140, 160);
    QColor m_crNegative = QColor(250, 0, 0);
    QColor m_crNegativeCost = QColor(250, 100, 100);
    QColor m_crCost = QColor(50, 100, 250);
    // Pixels added to the font height for a row.
    int m_nRowMargin = 0;

    // The ground behind column 0 and below the last row.
    QColor backgroundColour() const { return GetBkColor(); }
    void setBackgroundColour(const QColor &colour) { SetBkColor(colour); }

    // Whether the cost columns are shown ([Personal] Genka 0).
    static bool isCostShown();

    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override;
    // The row height: the font's height value as a positive number, with
    // the row margin.
    void MeasureItem(int &height) override;

protected:
    // The table answers its own selection changes; nothing reaches the dialog.
    void OnItemChanged() override {}
};

class CListCtrlUndoBaseT : public CListCtrlDrawBaseTTS
{
    Q_OBJECT
public:
    explicit CListCtrlUndoBaseT(std::unique_ptr<PairedRowTable> table = nullptr, QWidget *parent = nullptr);

    UndoHistory &undo() { return table().undo(); }
    const UndoHistory &undo() const { return table().undo(); }

    void SaveUndoTable(bool notify) { undo().SaveUndoTable(notify); }
    void RefreshSaveUndo(bool notify) { undo().RefreshSaveUndo(notify); }
    void SaveUndoBase() { undo().SaveUndoBase(); }
    bool Undo() { return undo().Undo(); }
    bool Redo() { return undo().Redo(); }
    void ClearRedo() { undo().ClearRedo(); }
    void ClearUndo() { undo().ClearUndo(); }
    bool isModified() const { return undo().isModified(); }
    void setModified(bool modified) { undo().setModified(modified); }
    bool isUndoEnabled() const { return undo().isUndoEnabled(); }
    void setUndoEnabled(bool enabled) { undo().setUndoEnabled(enabled); }
};
