/*
 * Shows a table whose records each take two list rows, and draws those rows itself. Text,
 * selection and focus live in the table's model: the list reads them through OnGetItemText and
 * GetItemState and changes them through SetItemState or a click. Columns are added first, then
 * SetMaxRows fixes the row count. DrawItem paints one list row at a time, yet some texts span both
 * rows of a pair, so it depends on the row's parity. Undo notices go to the owning dialog.
 */
#include "controls/listctrlbase.h"

#include "controls/displaysettings.h"
#include "model/lineitemtable.h"
#include "platform/win/dialogbase.h"
#include "platform/win/syscolors.h"

#include <cstdlib>

// ===========================================================================
// CListCtrlBaseT

CListCtrlBaseT::CListCtrlBaseT(std::unique_ptr<PairedRowTable> table, QWidget *parent)
    : CListCtrl(parent), m_table(table ? std::move(table) : std::make_unique<PairedRowTable>())
{
    SetOwnerData(true);
    m_table->model().setView(this);
}

CListCtrlBaseT::~CListCtrlBaseT()
{
    // The table is a member and outlives this body, so the model must let go of the view before
    // the widget is taken apart.
    m_table->model().setView(nullptr);
}

void CListCtrlBaseT::AddColumn(int column, const QString &heading, int format, int width, bool isNumber)
{
    // Model and header must use the same column number, since DrawItem asks the model for number
    // flags and texts by header index.
    model().AddColumn(column, isNumber);
    InsertColumn(column, heading, format, width);
}

void CListCtrlBaseT::SetMaxRows(int pairs, int firstPageRows, int laterPageExtraRows)
{
    if (GetBkColor() == GetSysColor(COLOR_WINDOW) && GetColumnCount() > 0)
        SetBkColor(GetSysColor(COLOR_BTNFACE));
    model().SetMaxRows(pairs, firstPageRows, laterPageExtraRows);
    // The count is read back from the model, so the list shows no rows when the model has set up
    // none.
    SetItemCount(model().fixedRowCount());
}

void CListCtrlBaseT::DeselectAll()
{
    model().DeselectAll();
    Invalidate();
}

void CListCtrlBaseT::RedrawRow(int row, int column)
{
    DeselectAll();
    if (row == -1 || column == -1) {
        // From the top row to two rows past the last fully visible one.
        const int top = GetTopIndex();
        RedrawItems(top, top + GetCountPerPage() + 2);
        return;
    }
    RedrawItems(row, row);
}

void CListCtrlBaseT::InvalidateEdgeStrips()
{
    QWidget *v = viewport();
    v->update(QRect(0, 0, v->width(), 10));
    v->update(QRect(0, v->height() - 10, v->width(), 10));
}

unsigned CListCtrlBaseT::GetItemState(int item, unsigned mask) const
{
    unsigned state = 0;
    if (model().isSelected(item))
        state |= LVIS_SELECTED;
    // The model uses -1 for no focused row; without the range test, item -1 would then count as
    // focused.
    if (item >= 0 && model().focusedRow() == item)
        state |= LVIS_FOCUSED;
    return state & mask;
}

bool CListCtrlBaseT::SetItemState(int item, unsigned state, unsigned mask)
{
    PairedRowModel &m = model();
    auto apply = [&](int row) {
        if (mask & LVIS_SELECTED)
            m.setSelected(row, state & LVIS_SELECTED);
        if (mask & LVIS_FOCUSED) {
            // Focus is cleared only if this row holds it; clearing row 3 must not take the focus
            // from row 7.
            if (state & LVIS_FOCUSED)
                m.setFocusedRow(row);
            else if (m.focusedRow() == row)
                m.setFocusedRow(-1);
        }
    };
    // Item -1 stands for all rows, which are changed first and repainted once.
    if (item == -1) {
        for (int row = 0; row < m.fixedRowCount(); ++row)
            apply(row);
        Invalidate();
        return true;
    }
    if (item < 0 || item >= m.fixedRowCount())
        return false;
    apply(item);
    RedrawItems(item, item);
    return true;
}

QString CListCtrlBaseT::OnGetItemText(int item, int subItem) const
{
    return model().GetCellText(item, subItem);
}

void CListCtrlBaseT::OnLButtonDown(unsigned flags, const QPoint &point)
{
    setFocus(Qt::MouseFocusReason);
    const HitTestInfo hit = SubItemHitTest(point);
    if (hit.item < 0) {
        CListCtrl::OnLButtonDown(flags, point);
        return;
    }
    // Shift or Ctrl: from the anchor pair to the clicked one, the anchor
    // staying; a plain click makes the clicked pair the only selection.
    model().ClickPair(hit.item, (flags & (MK_SHIFT | MK_CONTROL)) != 0, false);
    // The old and the new selection may lie anywhere in the list, so all of it is repainted. The
    // base handler is not called for a hit row, as the model does the selecting.
    Invalidate();
}

// ===========================================================================
// CListCtrlDrawBaseTTS

CListCtrlDrawBaseTTS::CListCtrlDrawBaseTTS(std::unique_ptr<PairedRowTable> table, QWidget *parent)
    : CListCtrlBaseT(std::move(table), parent)
{
    m_crText = GetSysColor(COLOR_WINDOWTEXT);
    m_crRowNumberText = GetSysColor(COLOR_WINDOWTEXT);
    m_crSelectedBack = GetSysColor(COLOR_HIGHLIGHT);
    m_crSelectedText = GetSysColor(COLOR_WINDOWTEXT);
    SetOwnerDrawFixed(true);
}

bool CListCtrlDrawBaseTTS::isCostShown()
{
    return displaySettings().genka == 0;
}

void CListCtrlDrawBaseTTS::MeasureItem(int &height)
{
    // A font height can be negative, which in Windows means character height; -12 with a margin of
    // 3 gives 15.
    height = std::abs(GetFont().height) + m_nRowMargin;
}

void CListCtrlDrawBaseTTS::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    const PairedRowModel &m = model();
    const int row = info.item;
    const bool upper = row % 2 == 0;
    const int upperRow = row - row % 2;
    const int columns = GetColumnCount();
    const bool costShown = isCostShown();
    const bool wide = columns >= 6;
    // Read from the upper row for both rows, so that the whole pair takes the subtotal colours.
    const bool subtotal = wide && m.GetCellText(upperRow, 1).contains(kSubtotalCaption);
    const int rowHeight = info.rect.height();
    const int top = info.rect.top();
    const int bottom = top + rowHeight;

    const int level = dc.SaveDC();
    // Colours alternate by pair, not by row: rows 0 and 1 take the even colour, rows 2 and 3 the
    // odd one.
    const QColor back = info.selected ? m_crSelectedBack : ((row / 2) % 2 == 0 ? m_crEvenPair : m_crOddPair);
    const QColor text = info.selected ? m_crSelectedText : m_crText;
    dc.SelectPen(PS_SOLID, 1, m_crGrid);

    for (int c = 0; c < columns; ++c) {
        CHeaderCtrl::Item head;
        if (!GetHeaderCtrl() || !GetHeaderCtrl()->GetItem(c, &head))
            break;
        const QRect hr = GetHeaderCtrl()->GetItemRect(c);
        // Windows-style edges: right and bottom excluded; the last pixel
        // of the column is its grid line.
        const int left = info.rect.left() + hr.left();
        const int right = info.rect.left() + hr.left() + hr.width() - 1;
        dc.FillSolidRect(left, top, right, bottom, (c == 0 && !info.selected) ? backgroundColour() : back);
        dc.MoveTo(right, top);
        dc.LineTo(right, bottom);

        // Own-row columns show a separate text in each row of the pair. Column 1 is always one;
        // the cost columns, 4 and 5 or in a narrow table 3, are so only while costs are shown and
        // otherwise become pair columns.
        const bool ownRow = c == 1 || (costShown && (wide ? (c == 4 || c == 5) : c == 3));
        QString s;
        int textTop = top;
        int textBottom = bottom;
        if (ownRow) {
            s = m.GetCellText(row, c);
            if (upper)
                textTop += m_nRowMargin;
        } else if (upper) {
            continue;   // a pair column draws its text once, across the pair
        } else {
            // The lower row draws the pair's text, reaching up into the upper row. With a row
            // height of 20 and a lower row from 120 to 140, the text box runs from 111 to 130. The
            // upper row has to be painted first, or its fill would cover part of the text.
            s = c == 0 ? m.PairLabel(row / 2) : m.GetCellText(upperRow, c);
            textBottom -= rowHeight / 2;
            textTop -= rowHeight / 2 - 1;
        }

        unsigned align = DT_LEFT;
        int textLeft = left;
        int textRight = right;
        if (head.format == LVCFMT_RIGHT) {
            align = DT_RIGHT;
            textRight -= 2;
        } else if (head.format == LVCFMT_CENTER) {
            align = DT_CENTER;
        } else {
            textLeft += 3;
        }

        QColor colour = text;
        if (c == 0) {
            colour = m_crRowNumberText;
        } else if (subtotal) {
            colour = (costShown && !upper) ? QColor(150, 150, 0) : QColor(150, 0, 100);
        } else if (m.isNumberColumn(c)) {
            // Cost colours apply to number cells of a lower row, except column 2, and only while
            // costs are shown.
            const bool costCell = !upper && c != 2 && costShown;
            // The sign is read from the text, so a number counts as negative only with a leading
            // half-width minus.
            if (s.startsWith(QLatin1Char('-')))
                colour = costCell ? m_crNegativeCost : m_crNegative;
            else
                colour = costCell ? m_crCost : text;
        }
        dc.SetTextColor(colour);
        dc.DrawText(s, textLeft, textTop, textRight, textBottom, align);
    }

    const int rowLeft = info.rect.left();
    const int rowRight = info.rect.left() + info.rect.width();
    // The line goes above each pair except the first; none separates the two rows of a pair.
    if (upper && row != 0) {
        dc.MoveTo(rowLeft, top);
        dc.LineTo(rowRight, top);
    }
    // No pair follows the last row, so it draws its own closing line inside its bottom edge.
    if (row == m.fixedRowCount() - 1) {
        dc.MoveTo(rowLeft, bottom - 1);
        dc.LineTo(rowRight, bottom - 1);
    }
    dc.RestoreDC(level);
}

// ===========================================================================
// CListCtrlUndoBaseT

CListCtrlUndoBaseT::CListCtrlUndoBaseT(std::unique_ptr<PairedRowTable> table, QWidget *parent)
    : CListCtrlDrawBaseTTS(std::move(table), parent)
{
    // Capturing this is possible because the undo history belongs to the table this widget owns.
    undo().setNotifier([this](unsigned message) { CDialogBase::postToOwner(this, message); });
}
