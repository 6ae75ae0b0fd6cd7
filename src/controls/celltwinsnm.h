#pragma once
// The document line-item table's own layer over the shared table layers
// (celltwin.h): the document kind, the editability its editor decides, the
// totals bound to the editor's figures and the catalogue branch its item
// cells remember. Its commands and menus are CTableTwinSNM (tabletwinsnm.h).
//
// The rows, the totals, the cell rules and the commands live in the
// window-free LineItemTable; these layers put them on the screen and
// connect them to the editor page that owns the table.

#include "controls/headertwinsnm.h"
#include "controls/tabletwin.h"
#include "model/lineitemtable.h"

#include <QStringList>

// What an editor page tells its line-item table. The table asks it before
// it lets the user change anything.
class CTableTwinOwner
{
public:
    virtual ~CTableTwinOwner() = default;
    // Whether the open document is submitted.
    virtual bool isSubmitted() const = 0;
    // Whether another computer holds the open document.
    virtual bool isHeldElsewhere() const = 0;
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

class CCellTwinSNM : public CTableTwinT
{
    Q_OBJECT
public:
    explicit CCellTwinSNM(const CellPickers &pickers, QWidget *parent = nullptr);

    LineItemTable &lineItems() { return static_cast<LineItemTable &>(table()); }
    const LineItemTable &lineItems() const { return static_cast<const LineItemTable &>(table()); }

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

    // --- Editability, totals -----------------------------------------------------
    // Asks the owner and sets the editable, undo and drag flags.
    void CheckEditable() override;
    // Recomputes the amounts, subtotals and the editor's totals.
    bool CalcTotals();
    bool CheckCellValue(int row, int column, QString &value);
    // The catalogue branch chosen last in the catalogue picker.
    const QStringList &lastCataloguePath() const { return m_lastCataloguePath; }

protected:
    CTableTwinOwner *owner() const;
    QStringList *cataloguePath() override { return &m_lastCataloguePath; }

    QStringList m_lastCataloguePath;
    TotalsPointers m_totals;
    CTableTwinOwner *m_owner = nullptr;
};
