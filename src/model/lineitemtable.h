#pragma once
// The document line-item table without its window: the LineItemPair columns,
// the set-up by document kind, the editability rule, the totals and tax, the
// validation of committed cells, the moves between cells and the commands of
// the line items (subtotal, range sum) beside the shared ones.
//
// LineItemPair, two rows of six cells (upper / lower):
//   1 item / detail, 2 quantity / -, 3 unit / -, 4 unit price / cost unit
//   price, 5 amount / cost amount (computed).

#include "model/numbertext.h"
#include "model/pairedrowtable.h"
#include "store/dockind.h"
#include "store/workfolders.h"

#include <QList>
#include <QString>
#include <functional>

// The caption that marks a subtotal pair (the store's kSubtotalMarker), and
// the text the subtotal command writes into column 1 of its upper row
// (kSubtotalItemText): one definition for the store and the tables.
inline const QString &kSubtotalCaption = kSubtotalMarker;

// The figures of a document that the totals read and write: the editor fills
// the inputs from its fields before and shows the outputs after (a statement
// has only the line rounding, the tax mode, the cost total, the margin and the
// subtotal; the other members are left alone for it).
struct TotalsBinding {
    // read
    int lineRounding = RoundingTruncate;   // RoundingMode of line amounts
    int taxRounding = RoundingTruncate;    // RoundingMode of the tax
    QString taxRate;                       // percent as typed, e.g. "10"
    int taxMode = TaxAdded;                // TaxMode
    QString discount;                      // rounding discount (端数値引), as typed
    // written
    QString afterDiscount;                 // amount after the rounding discount
    QString costTotal;                     // 原価合計
    QString margin;                        // profit ratio in percent
    QString subtotal;                      // sum of the line amounts before tax
    QString tax;
    QString totalWithTax;
};

// The document kind of a table's class letter (D, M, N, O, S); null for a
// letter that is not a kind with line items.
const DocKind *lineItemKind(char howClass);

// Computes every line amount (written into column 5 of both rows), the
// subtotal pairs' running sums and the document's totals, tax and margin.
// `howClass` is the document kind: D statement (no tax), M, N, O, S. Any other
// letter shows the system's message and changes nothing; FALSE then.
bool CalcTotals(PairedRowModel &rows, char howClass, TotalsBinding &binding);

QList<TableColumn> lineItemColumns(bool costHidden);

// Pairs and printed page layout by document kind (its row's itemLayouts)
// and PrintDirection; a table without a kind of line items lays out as a
// document's, any other direction as Tate.
LineItemLayout lineItemLayout(char howClass, int printDirection);

CellTarget NextCellPosition(int row, int column, CellMove move, const CellMoveSettings &settings,
                            int pairCount);

// The edit's own paste: every CR LF and TAB becomes two blanks, cut to 60 bytes.
QString EditPasteText(const QString &clipboardText);

// Shows the message for a number column of the line items (2, 4 or 5).
void showNotNumber(const QString &value, int column);

class LineItemTable : public PairedRowTable
{
public:
    LineItemTable();

    // Sets the document kind (D, M, N, O, S) and its rows by PrintDirection.
    void setHowClass(char howClass);
    char howClass() const { return m_howClass; }
    bool setUpRows(int printDirection);

    // The owner's answers (submitted, held by another computer) make the
    // table read-only: no edit, no undo step, no drag. A table without a
    // valid kind letter is read-only too.
    void CheckEditable(bool submitted, bool heldElsewhere);

    // The editor's figures. `exchange(binding, true)` takes the editor's
    // fields into the binding before the totals run, `exchange(binding,
    // false)` shows the results after.
    TotalsBinding &binding() { return m_binding; }
    void setTotalsExchange(std::function<void(TotalsBinding &, bool toBinding)> exchange)
    {
        m_exchange = std::move(exchange);
    }
    // The totals with the exchange around them.
    bool CalcTotals();

    // Validates a committed value of a cell (messages as the system words
    // them); the value is changed in place (cut, normalised, or emptied when
    // refused).
    bool CheckCellValue(int row, int column, QString &value);

    // Commits the text typed into a cell that held `before`: the subtotal
    // rules, the validation, then either a totals change (undo base, cell,
    // totals, snapshot) or a plain cell step. A control character `before`
    // held (another program stored it) is taken out, with one box naming
    // the line ("明細 n行目"); one the edit brought in refuses the edit.
    CellCommit commitCell(int row, int column, const QString &before, const QString &typed) override;

    // Unit and quantity, and the prices and amounts with costs hidden.
    bool spansPair(int column) const override;
    CellTarget cellTarget(int row, int column, CellMove move, const CellMoveSettings &settings) const override;
    CellPicker cellPicker(int column) const override;
    void showNotNumber(const QString &value, int column) const override { ::showNotNumber(value, column); }

    // Inserts a subtotal pair at the first selected pair.
    bool OnInsertSubtotal();
    // The range sum of the selected rows in its box. FALSE when fewer than
    // two rows count (nothing shown).
    bool OnRangeCalc();
    // Whether the first selected pair has an item or a detail to register.
    bool canRegisterItem() const;

protected:
    QString pasteCellValue(int row, int column, const QString &value) override;
    void recalculate() override { CalcTotals(); }

private:
    bool isSubtotalPair(int row) const;
    bool needsTotals(int row, int column, const QString &before, const QString &value) const;

    char m_howClass = 0;
    TotalsBinding m_binding;
    std::function<void(TotalsBinding &, bool)> m_exchange;
};

