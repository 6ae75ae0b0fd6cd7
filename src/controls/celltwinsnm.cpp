#include "controls/celltwinsnm.h"

#include "controls/cellpickers.h"
#include "controls/displaysettings.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/dialogbase.h"
#include "platform/win/ime.h"

#include <QPalette>

namespace {

bool isNumberColumn(int column)
{
    return column == 2 || column == 4 || column == 5;
}

} // namespace

// ===========================================================================
// CListCtrlTwinSNM

CListCtrlTwinSNM::CListCtrlTwinSNM(QWidget *parent)
    : CListCtrlUndoBaseT(std::make_unique<LineItemTable>(), parent)
{
    SubclassHeader(&m_header);
}

// ===========================================================================
// CCellTwinSNM

CCellTwinSNM::CCellTwinSNM(QWidget *parent) : CListCtrlTwinSNM(parent)
{
    m_edit = new CEditCtrlSNM(viewport());
    m_edit->setHost(this);
    m_edit->hide();
}

CCellTwinSNM::~CCellTwinSNM()
{
    m_edit->setHost(nullptr);
}

void CCellTwinSNM::setHowClass(char howClass)
{
    lineItems().setHowClass(howClass);
}

void CCellTwinSNM::setUpRows(int printDirection)
{
    const LineItemLayout layout = lineItemLayout(howClass(), printDirection);
    SetMaxRows(layout.pairs, layout.firstPageRows, layout.laterPageExtraRows);
}

void CCellTwinSNM::setTotalsBinding(const TotalsPointers &pointers)
{
    m_totals = pointers;
    lineItems().setTotalsExchange([this](TotalsBinding &b, bool toBinding) {
        CDialogBase *dialog = CDialogBase::ownerOf(this);
        const TotalsPointers &p = m_totals;
        if (toBinding) {
            // The editor's controls into its members, then into the totals.
            if (dialog)
                dialog->updateData(true);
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
        if (const DocKind *kind = lineItemKind(howClass()); kind && kind->hasTax) {
            put(p.tax, b.tax);
            put(p.totalWithTax, b.totalWithTax);
            put(p.afterDiscount, b.afterDiscount);
        }
        if (dialog)
            dialog->updateData(false);
    });
}

CTableTwinOwner *CCellTwinSNM::owner() const
{
    if (m_owner)
        return m_owner;
    return dynamic_cast<CTableTwinOwner *>(CDialogBase::ownerOf(const_cast<CCellTwinSNM *>(this)));
}

void CCellTwinSNM::CheckEditable()
{
    bool submitted = false;
    bool held = false;
    const char c = howClass();
    if (lineItemKind(c)) {
        if (CTableTwinOwner *o = owner()) {
            submitted = o->isSubmitted(c);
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

void CCellTwinSNM::ClearTable()
{
    // The lines go: a value the edit still holds goes with them.
    if (!EndCellEdit())
        hideEdit();
    lineItems().ClearTable();
    Invalidate();
}

void CCellTwinSNM::SetTableFocus()
{
    if (isEditing())
        m_edit->setFocus();
    else
        setFocus();
}

bool CCellTwinSNM::Undo()
{
    return historyStep(false);
}

bool CCellTwinSNM::Redo()
{
    return historyStep(true);
}

bool CCellTwinSNM::historyStep(bool redo)
{
    int scrollTo = -1;
    const bool more = redo ? undo().Redo(&scrollTo) : undo().Undo(&scrollTo);
    if (scrollTo >= 0)
        EnsureVisible(scrollTo, false);
    Invalidate();
    return more;
}

bool CCellTwinSNM::isPairColumn(int column) const
{
    return column == 2 || column == 3 || ((column == 4 || column == 5) && lineItems().isCostHidden());
}

QRect CCellTwinSNM::editRect(int row, int column, int textWidth) const
{
    QRect r;
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, &r))
        return QRect();
    if (column == 1 && textWidth + 10 >= r.width())
        r.setWidth(textWidth + 10);
    if (isPairColumn(column))
        r.setHeight(2 * r.height());
    r.adjust(-1, row % 2 != 0 ? -1 : 0, 0, 1);
    return r;
}

void CCellTwinSNM::BeginCellEdit(int row, int column, bool clearSelection)
{
    if (!isEditable())
        return;
    if (clearSelection)
        DeselectAll();
    if (row < 0 || column <= 0 || row >= model().fixedRowCount() || column >= model().columnCount())
        return;
    if (isEditing() && !(row == m_nEditRow && column == m_nEditCol) && !EndCellEdit())
        return;   // the refused cell stays in edit

    const int format = GetColumnFormat(column);
    const Qt::Alignment h = format == LVCFMT_RIGHT    ? Qt::AlignRight
                            : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    m_edit->setAlignment(h | Qt::AlignTop);

    m_strEditBefore = model().GetCellText(row, column);
    m_nEditRow = row;
    m_nEditCol = column;
    // A byte carried from a stored file shows as the replacement mark.
    m_edit->setText(sjis::displayText(m_strEditBefore));

    EnsureVisible(isPairColumn(column) ? row + 1 : row, false);
    EnsureVisible(row, false);
    m_edit->setGeometry(editRect(row, column, GetStringWidth(m_strEditBefore)));
    const bool pairCell = isPairColumn(column);
    const int top = pairCell ? 10 : (row % 2 == 0 ? 3 : 0);
    m_edit->setTextMargins(h == Qt::AlignLeft ? 3 : 0, top, h == Qt::AlignRight ? 2 : 0, 0);

    // A lower-row number cell is a cost: its own ground and the cost colour.
    const bool cost = row % 2 != 0 && isNumberColumn(column);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, cost ? m_crEditBackLowerNumber : m_crEditBack);
    pal.setColor(QPalette::Text, cost ? m_crCost : m_crText);
    m_edit->setPalette(pal);

    if (column == 1)
        m_edit->setCursorPosition(int(m_strEditBefore.size()));
    else
        m_edit->selectAll();

    m_edit->show();
    m_edit->raise();
    m_edit->setFocus();
    m_edit->update();
    platform::setImeMode(m_edit, (column == 1 || column == 3) ? platform::ImeMode::On : platform::ImeMode::Off);
}

void CCellTwinSNM::hideEdit()
{
    const bool hadFocus = m_edit->hasFocus();
    const int row = m_nEditRow;
    m_nEditRow = m_nEditCol = -1;
    m_edit->hide();
    if (hadFocus)
        setFocus();
    if (row >= 0)
        RedrawItems(row - row % 2, row - row % 2 + 1);
}

bool CCellTwinSNM::EndCellEdit()
{
    if (!isEditing())
        return false;
    if (!isEditable()) {
        // The document became read-only meanwhile: what was typed goes.
        hideEdit();
        return true;
    }
    const CellCommit commit = lineItems().commitCell(m_nEditRow, m_nEditCol, m_strEditBefore,
                                                     sjis::storedText(m_edit->text(), m_strEditBefore));
    if (!commit.accepted) {
        m_edit->setText(sjis::displayText(commit.editText));
        if (m_nEditCol == 1)
            m_edit->setCursorPosition(int(commit.editText.size()));
        else
            m_edit->selectAll();
        return false;
    }
    hideEdit();
    return true;
}

bool CCellTwinSNM::CheckCellValue(int row, int column, QString &value)
{
    return lineItems().CheckCellValue(row, column, value);
}

void CCellTwinSNM::placeEditOver(int row, int column)
{
    m_edit->setGeometry(editRect(row, column, GetStringWidth(model().GetCellText(row, column))));
}

bool CCellTwinSNM::canInsertCatalogueItems() const
{
    return bool(cellPickers().catalogue);
}

void CCellTwinSNM::OpenCellPicker(int row, int column)
{
    if (row < 0 || column <= 0)
        return;
    if (!(isEditing() && row == m_nEditRow && column == m_nEditCol))
        placeEditOver(row, column);
    const QPoint at = m_edit->mapToGlobal(QPoint(0, 0));
    const CellPickers &pickers = cellPickers();
    CellPickerRequest request;
    request.parent = this;
    request.anchor = at;
    request.current = m_edit->text();

    if (column == 1) {
        if (!pickers.catalogue)
            return;
        request.anchor = at + QPoint(30, 0);
        request.dy = -4;
        const CellPickerAnswer a = pickers.catalogue(request, m_lastCataloguePath);
        if (a.result == IDOK && !a.text.isEmpty()) {
            if (isEditing() && !EndCellEdit())
                return;
            pasteAt(a.text, row);
        } else if (isEditing()) {
            m_edit->setFocus();
        }
        return;
    }
    if (!isEditing())
        return;   // the keypad and the units give their value to the edit

    if (column == 3) {
        if (!pickers.unit)
            return;
        request.dy = -1;
        const CellPickerAnswer a = pickers.unit(request);
        if (a.result == IDOK && sjis::displayText(a.text) != m_edit->text())
            m_edit->setText(sjis::displayText(a.text));
        else if (a.result == ID_PICKER_CLEARED)
            m_edit->clear();
    } else {
        if (!pickers.keypad)
            return;
        const CellPickerAnswer a = pickers.keypad(request);
        if (a.result == IDOK || a.result == ID_PICKER_CLEARED) {
            if (!a.isNumber) {
                // Not cleared in silence: the cell keeps its text.
                showNotNumber(a.keyed, column);
            } else if (a.text != m_edit->text()) {
                m_edit->setText(a.text);
            }
        }
    }
    m_edit->selectAll();
    m_edit->setFocus();
}

void CCellTwinSNM::pasteAt(const QString &text, int row)
{
    lineItems().SelectPaste(text, row);
    Invalidate();
}

bool CCellTwinSNM::isNumberEditCell() const
{
    return isNumberColumn(m_nEditCol);
}

void CCellTwinSNM::openPickerFromEdit()
{
    if (isEditing())
        OpenCellPicker(m_nEditRow, m_nEditCol);
}

void CCellTwinSNM::numberTypingRefused(const QString &typed)
{
    if (isEditing())
        showNotNumber(typed, m_nEditCol);
}

void CCellTwinSNM::editTextTyped()
{
    if (m_nEditCol != 1)
        return;
    const int width = GetStringWidth(m_edit->text());
    QRect r;
    if (GetSubItemRect(m_nEditRow, 1, LVIR_BOUNDS, &r) && width + 10 > r.width()) {
        m_edit->setGeometry(editRect(m_nEditRow, 1, width));
        m_edit->setTextMargins(3, m_nEditRow % 2 == 0 ? 3 : 0, 3, 0);
        m_edit->update();
    }
}

void CCellTwinSNM::moveEditCell(CellMove move)
{
    if (!isEditing())
        return;
    CellMoveSettings settings;
    settings.direct = displaySettings().direct;
    settings.cellDirect = displaySettings().cellDirect;
    settings.costHidden = lineItems().isCostHidden();
    const CellTarget t = NextCellPosition(m_nEditRow, m_nEditCol, move, settings, model().pairCount());
    if (!t.moves)
        return;
    if (t.reload) {
        // The cell's edit begins anew with its stored text.
        m_edit->setText(sjis::displayText(m_strEditBefore));
        if (m_nEditCol == 1)
            m_edit->setCursorPosition(int(m_strEditBefore.size()));
        else
            m_edit->selectAll();
        return;
    }
    const int top = GetTopIndex();
    const int per = GetCountPerPage();
    const bool down = move == CellMove::Next || move == CellMove::Below;
    const bool outside = per > 0 && (down ? t.row >= top + per : t.row < top);
    if (outside) {
        const int column = m_nEditCol;
        const int editRows = isPairColumn(column) ? 2 : 1;
        if (!EndCellEdit())
            return;
        int rows = editRows;
        if (move == CellMove::Below || move == CellMove::Above) {
            const int parityRow = move == CellMove::Below ? top + per : top;
            if (!(column == 2 || column == 3 || parityRow % 2 != 0))
                rows = 2 * editRows;
        }
        Scroll(0, (down ? rows : -rows) * rowHeight());
    }
    BeginCellEdit(t.row, t.column, false);
}
