#pragma once
// The document line-item table, lower twin layers:
//
//   CListCtrlUndoBaseT > CListCtrlTwinSNM (header) > CCellTwinSNM (cell
//   editing, totals, editability) > CLButtonTwinSNM > CRButtonTwinSNM >
//   CTableTwinSNM (tabletwinsnm.h)
//
// The rows, the totals, the cell rules and the commands live in the
// window-free LineItemTable; these layers put them on the screen and
// connect them to the editor page that owns the table.

#include "controls/editctrlsnm.h"
#include "controls/headertwinsnm.h"
#include "controls/listctrlbase.h"
#include "model/lineitemtable.h"

#include <QColor>
#include <QStringList>

// What an editor page tells its line-item table. The table asks it, by its
// class letter, before it lets the user change anything.
class CTableTwinOwner
{
public:
    virtual ~CTableTwinOwner() = default;
    // Whether the editor's document of that kind is submitted (D, M, N, O, S).
    virtual bool isSubmitted(char howClass) = 0;
    // Whether another computer holds the open document.
    virtual bool isHeldElsewhere() = 0;
};

// The eleven members of the editor that the totals read and write (a
// statement binds five: line rounding, tax mode, cost total, margin and
// subtotal). A null pointer is not touched.
struct TotalsPointers {
    int *lineRounding = nullptr;       // read
    int *taxRounding = nullptr;        // read
    QString *taxRate = nullptr;        // read, percent as typed
    int *taxMode = nullptr;            // read
    QString *afterDiscount = nullptr;  // written
    QString *costTotal = nullptr;      // written
    QString *margin = nullptr;         // written
    QString *subtotal = nullptr;       // written
    QString *tax = nullptr;            // written
    QString *totalWithTax = nullptr;   // written
    QString *discount = nullptr;       // read, the rounding discount as typed
};

class CListCtrlTwinSNM : public CListCtrlUndoBaseT
{
    Q_OBJECT
public:
    explicit CListCtrlTwinSNM(QWidget *parent = nullptr);

    LineItemTable &lineItems() { return static_cast<LineItemTable &>(table()); }
    const LineItemTable &lineItems() const { return static_cast<const LineItemTable &>(table()); }
    CHeaderTwinSNM &header() { return m_header; }

protected:
    CHeaderTwinSNM m_header;
};

class CCellTwinSNM : public CListCtrlTwinSNM, public CellEditHost
{
    Q_OBJECT
public:
    explicit CCellTwinSNM(QWidget *parent = nullptr);
    ~CCellTwinSNM() override;

    // --- Set-up by the owner ---------------------------------------------------
    // The document kind: D, M, N, O or S.
    void setHowClass(char howClass);
    char howClass() const { return lineItems().howClass(); }
    // SetMaxRows by the kind and its PrintDirection.
    void setUpRows(int printDirection);
    void setTotalsBinding(const TotalsPointers &pointers);
    // Without an owner the table asks the dialog it sits in, when that
    // dialog is a CTableTwinOwner.
    void setOwner(CTableTwinOwner *owner) { m_owner = owner; }

    // --- Editability, totals, clearing ------------------------------------------
    // Asks the owner and sets the editable, undo and drag flags.
    void CheckEditable();
    bool isEditable() const { return lineItems().isEditable(); }
    // Recomputes the amounts, subtotals and the editor's totals.
    bool CalcTotals();
    void ClearTable();
    void SetTableFocus();
    // Undo and redo with the table scrolled to the changed rows.
    bool Undo();
    bool Redo();

    // --- Cell editing --------------------------------------------------------------
    void BeginCellEdit(int row, int column, bool clearSelection);
    // FALSE when the value was refused and the edit stays on its cell.
    bool EndCellEdit();
    bool CheckCellValue(int row, int column, QString &value);
    void OpenCellPicker(int row, int column);
    int editRow() const override { return m_nEditRow; }
    int editColumn() const override { return m_nEditCol; }
    bool isEditing() const { return m_nEditCol >= 0; }
    CEditCtrlSNM *editCtrl() const { return m_edit; }
    // The catalogue branch chosen last in the catalogue picker.
    const QStringList &lastCataloguePath() const { return m_lastCataloguePath; }

    // Edit background colours: every cell, and the lower-row number cells.
    QColor m_crEditBack = QColor(255, 255, 240);
    QColor m_crEditBackLowerNumber = QColor(255, 250, 255);

    // CellEditHost
    bool isNumberEditCell() const override;
    bool endCellEditFromEdit() override { return EndCellEdit(); }
    void moveEditCell(CellMove move) override;
    void openPickerFromEdit() override;
    bool canInsertCatalogueItems() const override;
    void editTextTyped() override;
    void numberTypingRefused(const QString &typed) override;

protected:
    CTableTwinOwner *owner() const;
    // The edit's rectangle for a cell (widened to `textWidth` in column 1).
    QRect editRect(int row, int column, int textWidth) const;
    bool isPairColumn(int column) const;
    void hideEdit();
    // Places the edit over a cell without showing it (for a picker's anchor).
    void placeEditOver(int row, int column);
    void pasteAt(const QString &text, int row);
    bool historyStep(bool redo);

    CEditCtrlSNM *m_edit = nullptr;
    QString m_strEditBefore;
    int m_nEditRow = -1;
    int m_nEditCol = -1;
    QStringList m_lastCataloguePath;
    TotalsPointers m_totals;
    CTableTwinOwner *m_owner = nullptr;
};
