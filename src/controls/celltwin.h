#pragma once
// The paired-row tables on the screen: the document line items (SNM) and the
// item catalogue (ITM) are one set of window layers over their window-free
// tables, told apart by the table they own (its columns, limits, moves and
// pickers) and by a few flags:
//
//   CListCtrlUndoBaseT > CCellTwinT (header, cell editing, cell pickers)
//     > CLButtonTwinT (left button, scrolling, wheel, dragging pairs)
//     > CTableTwinT (keys, right-button menu, clipboard commands)
//       > CCellTwinSNM > CTableTwinSNM   the line items (tabletwinsnm.h)
//       > CTableTwinITM                  the catalogue (tabletwinitm.h)

#include "controls/cellpickers.h"
#include "controls/editctrlsnm.h"
#include "controls/listctrlbase.h"
#include "controls/mylistctrls.h"
#include "model/pairedrowtable.h"

#include <QColor>
#include <QStringList>

class CCellTwinT : public CListCtrlUndoBaseT, public CellEditHost
{
    Q_OBJECT
public:
    // The pickers its cells open are the row of whoever makes the table; the
    // row outlives it.
    CCellTwinT(std::unique_ptr<PairedRowTable> table, const CellPickers &pickers, QWidget *parent = nullptr);
    ~CCellTwinT() override;

    CMyHeaderSingle &header() { return m_header; }

    // --- Set-up by the owner ---------------------------------------------------
    // The columns, in order.
    void SetTableHeader(const QList<TableColumn> &columns);
    // The font "ＭＳ ゴシック" of that many points for the table, its edit and
    // its header, with the row and header margins. Shows the message when
    // the header has no items yet (the font is set all the same).
    void applyTableFont(int points, const QString &missingHeaderMessage);

    // --- Editability, clearing, history ------------------------------------------
    // Asks whoever decides whether the table may change now (the line items
    // ask their editor); the catalogue's flags are set once.
    virtual void CheckEditable() {}
    bool isEditable() const { return table().isEditable(); }
    // Ends a running cell edit, empties the history and every row.
    void ClearTable();
    void SetTableFocus();
    // Undo and redo with the table scrolled to the changed rows.
    bool Undo();
    bool Redo();

    // --- Cell editing --------------------------------------------------------------
    void BeginCellEdit(int row, int column, bool clearSelection);
    // FALSE when the value was refused and the edit stays on its cell.
    bool EndCellEdit();
    void OpenCellPicker(int row, int column);
    int editRow() const override { return m_nEditRow; }
    int editColumn() const override { return m_nEditCol; }
    bool isEditing() const { return m_nEditCol >= 0; }
    CEditCtrlSNM *editCtrl() const { return m_edit; }

    // Edit background colours: every cell, and the lower-row number cells.
    QColor m_crEditBack = QColor(255, 255, 240);
    QColor m_crEditBackLowerNumber = QColor(255, 250, 255);

    // CellEditHost
    bool isNumberEditCell() const override;
    bool endCellEditFromEdit() override { return EndCellEdit(); }
    void moveEditCell(CellMove move) override;
    void openPickerFromEdit() override;
    bool offersCatalogueInsert() const override;
    bool canInsertCatalogueItems() const override;
    void editTextTyped() override;
    void numberTypingRefused(const QString &typed) override;

protected:
    // The catalogue branch the table keeps between two uses of the catalogue
    // picker; null for a table without that picker.
    virtual QStringList *cataloguePath() { return nullptr; }

    // The edit's rectangle for a cell (widened to `textWidth` in column 1).
    QRect editRect(int row, int column, int textWidth) const;
    void hideEdit();
    // Places the edit over a cell without showing it (for a picker's anchor).
    void placeEditOver(int row, int column);
    void pasteAt(const QString &text, int row);
    bool historyStep(bool redo);

    const CellPickers &m_pickers;
    CMyHeaderSingle m_header;
    CEditCtrlSNM *m_edit = nullptr;
    QString m_strEditBefore;
    int m_nEditRow = -1;
    int m_nEditCol = -1;
};
