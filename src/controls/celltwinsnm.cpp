/*
 * Ties the line-item table to the editor page around it. Figures pass between the page's members
 * and the totals through the exchange function set in setTotalsBinding, whose flag gives the
 * direction. Whether the rows may change is decided from the owner's answers, the owner being the
 * one set explicitly or else the surrounding dialog.
 */
#include "controls/celltwinsnm.h"

#include "platform/win/dialogbase.h"

CCellTwinSNM::CCellTwinSNM(const CellPickers &pickers, QWidget *parent)
    : CTableTwinT(std::make_unique<LineItemTable>(), pickers, parent)
{
    m_bDropOnRowNumbersOnly = true;
}

void CCellTwinSNM::setHowClass(char howClass)
{
    lineItems().setHowClass(howClass);
}

void CCellTwinSNM::setUpRows(int printDirection)
{
    // The layout follows the kind held at this moment, so setHowClass has to come first.
    const LineItemLayout layout = lineItemLayout(howClass(), printDirection);
    SetMaxRows(layout.pairs, layout.firstPageRows, layout.laterPageExtraRows);
}

void CCellTwinSNM::setTotalsBinding(const TotalsPointers &pointers)
{
    // Only the pointers are copied: the editor's members must live as long as the table may
    // exchange totals.
    m_totals = pointers;
    lineItems().setTotalsExchange([this](TotalsBinding &b, bool toBinding) {
        CDialogBase *dialog = CDialogBase::ownerOf(this);
        const TotalsPointers &p = m_totals;
        if (toBinding) {
            // The editor's controls into its members, then into the totals.
            if (dialog && !dialog->updateData(true))
                return;   // a refused field: the totals wait for it
            if (p.lineRounding)
                b.lineRounding = *p.lineRounding;
            if (p.taxRounding)
                b.taxRounding = *p.taxRounding;
            if (p.taxRate)
                b.taxRate = *p.taxRate;
            if (p.taxMode)
                b.taxMode = *p.taxMode;
            if (p.discount)
                b.discount = *p.discount;
            // Without tax the figure keeps the text the page shows.
            if (p.tax)
                b.tax = *p.tax;
            return;
        }
        const auto put = [](QString *member, const QString &value) {
            if (member)
                *member = value;
        };
        put(p.subtotal, b.subtotal);
        put(p.costTotal, b.costTotal);
        put(p.margin, b.margin);
        // For a kind without tax these three members keep what they held.
        if (const DocKind *kind = lineItemKind(howClass()); kind && kind->hasTax) {
            put(p.tax, b.tax);
            put(p.totalWithTax, b.totalWithTax);
            put(p.afterDiscount, b.afterDiscount);
        }
        // Comes last, so that the controls show all the new figures at once.
        if (dialog)
            (void)dialog->updateData(false);
    });
}

CTableTwinOwner *CCellTwinSNM::owner() const
{
    if (m_owner)
        return m_owner;
    // Null when the table sits in no dialog or in one that is not a CTableTwinOwner; callers must
    // check.
    return dynamic_cast<CTableTwinOwner *>(CDialogBase::ownerOf(const_cast<CCellTwinSNM *>(this)));
}

void CCellTwinSNM::CheckEditable()
{
    // Both stay false for an unknown kind or without an owner, so the table then counts as neither
    // submitted nor held.
    bool submitted = false;
    bool held = false;
    const char c = howClass();
    if (lineItemKind(c)) {
        if (CTableTwinOwner *o = owner()) {
            submitted = o->isSubmitted();
            held = o->isHeldElsewhere();
        }
    }
    lineItems().CheckEditable(submitted, held);
}

bool CCellTwinSNM::CalcTotals()
{
    const bool ok = lineItems().CalcTotals();
    Invalidate();
    return ok;
}

bool CCellTwinSNM::CheckCellValue(int row, int column, QString &value)
{
    return lineItems().CheckCellValue(row, column, value);
}
