/*
 * Turns mouse, wheel, scroll and key input on a paired-row table into selection, cell edits, drags
 * and clipboard commands. A pair is an even upper row and the odd row below it, so a hit row is
 * rounded down before its pair takes a drop. The scroll handlers and the commands that change rows
 * first end an open cell edit and give up when it refuses. A drag passes through three handlers:
 * the press arms it, a long enough move starts it, and the drop handlers accept only while it
 * runs.
 */
#include "controls/tabletwin.h"

#include "controls/tableclipboard.h"
#include "model/tablemessages.h"
#include "platform/win/dialogbase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>

// ===========================================================================
// CLButtonTwinT

CLButtonTwinT::CLButtonTwinT(std::unique_ptr<PairedRowTable> table, const CellPickers &pickers, QWidget *parent)
    : CCellTwinT(std::move(table), pickers, parent)
{
}

void CLButtonTwinT::OnLButtonDown(unsigned flags, const QPoint &point)
{
    CheckEditable();
    SetTableFocus();
    // Disarmed before the early returns below, so that a press which only edits or deselects
    // cannot start a drag from an older start point.
    m_dragArmed = false;
    const HitTestInfo hit = SubItemHitTest(point);
    const int column = hit.subItem;
    if (hit.item < 0 || column < 0) {
        EndCellEdit();
        DeselectAll();
        return;
    }
    // Row 7 gives 7 - 7 % 2 = 6 with lower true; row 6 stays 6 with lower false.
    const int upper = hit.item - hit.item % 2;
    const bool lower = hit.item != upper;
    // A cell over both rows of its pair is edited from either half; in the
    // read-only catalogue only its upper half selects the pair.
    if (table().spansPair(column) && (lower || isEditable() || !m_bReadOnlyClickSelects)) {
        BeginCellEdit(upper, column, true);
        return;
    }
    // A cell that belongs to one row is edited in the row that was hit, not in the upper one.
    // Column 0 falls through to the selection below.
    if (column != 0 && isEditable()) {
        BeginCellEdit(hit.item, column, true);
        return;
    }
    if (column != 0 && !m_bReadOnlyClickSelects) {
        EndCellEdit();
        DeselectAll();
        return;
    }
    // The row-number column (and any cell of a read-only catalogue) selects
    // pairs and starts a drag of them.
    if (isEditing() && !EndCellEdit())
        return;
    model().ClickPair(hit.item, flags & MK_SHIFT, flags & MK_CONTROL);
    Invalidate();
    // The press only arms the drag and keeps its start point, so that a click without movement
    // stays a plain selection.
    if (table().isDragEnabled()) {
        m_dragArmed = true;
        m_dragStart = point;
    }
}

void CLButtonTwinT::OnLButtonUp(unsigned flags, const QPoint &point)
{
    m_dragArmed = false;
    CCellTwinT::OnLButtonUp(flags, point);
}

// The distance is the sum of the horizontal and vertical moves: with a start distance of 10, a
// move of 6 right and 4 down is enough.
void CLButtonTwinT::OnMouseMove(unsigned flags, const QPoint &point)
{
    // The drag begins once the pointer has really moved with the button held.
    if (m_dragArmed && (flags & MK_LBUTTON)
        && (point - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the drag runs, so that one press starts at most one drag.
        m_dragArmed = false;
        BeginDrag();
        return;
    }
    CCellTwinT::OnMouseMove(flags, point);
}

// Returns only when the drag is over. The dragged text is taken before it begins, and m_dragging
// is set for exactly that time, which is how the drop handlers tell this table's own drag from a
// foreign one.
void CLButtonTwinT::BeginDrag()
{
    if (!table().isDragEnabled() || m_dragging)
        return;
    // Only this table takes the drop, and only while its own drag runs.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_dragging = true;
    auto data = std::unique_ptr<QMimeData>(makeTableMimeData(table().dragText()));
    if (const TableDragRunner &runner = TableDragSeam::current()) {
        runner(*this, std::move(data));
    } else {
        auto *drag = new QDrag(this);
        // QDrag becomes the owner of the data, so the unique_ptr must let go of it or it would be
        // deleted twice.
        drag->setMimeData(data.release());
        // The resulting action is not needed here: dropEvent of this same table has already copied
        // or moved the pairs.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    }
    m_dragging = false;
    viewport()->setAcceptDrops(false);
    setAcceptDrops(false);
}

// With the flag set only x is tested; whether a row lies under the point is left to the hit test
// in dropEvent.
bool CLButtonTwinT::isDropPoint(const QPoint &p) const
{
    if (m_bDropOnRowNumbersOnly)
        return p.x() <= GetColumnWidth(0);
    return viewport()->rect().contains(p);
}

void CLButtonTwinT::dragEnterEvent(QDragEnterEvent *e)
{
    if (m_dragging && hasTableMimeText(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void CLButtonTwinT::dragMoveEvent(QDragMoveEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (!m_dragging || !isDropPoint(p) || !hasTableMimeText(e->mimeData())) {
        e->ignore();
        return;
    }
    // Near the top or the bottom edge the table scrolls by a pair.
    const int h = rowHeight();
    const int top = GetTopIndex();
    const int per = GetCountPerPage();
    const int headerHeight = viewport()->y();
    // The bottom test counts from the top of the widget, header included. With rows of 20, 10 rows
    // a page and a header of 24, it scrolls when clientY exceeds 11 * 20 - 2 = 218, so from p.y =
    // 195 on, as long as rows remain below.
    const int clientY = p.y() + headerHeight;
    if (p.y() < h && top > 0)
        Scroll(0, -2 * h);
    else if (clientY > (per + 1) * h - 2 && top + per + 1 < model().fixedRowCount())
        Scroll(0, 2 * h);
    e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

void CLButtonTwinT::dropEvent(QDropEvent *e)
{
    const QPoint p = e->position().toPoint();
    const HitTestInfo hit = SubItemHitTest(p);
    // Not onto the dragged lines themselves.
    if (!m_dragging || !hasTableMimeText(e->mimeData()) || !isDropPoint(p) || hit.item < 0
        || model().isSelected(hit.item)) {
        e->ignore();
        return;
    }
    // Ctrl is read again at the drop, so the key held at that moment decides between copy and
    // move, not the one held when the drag began.
    const bool copy = e->modifiers() & Qt::ControlModifier;
    // The target is the upper row of the pair: a drop on row 9 goes to row 8.
    dropExec(hit.item - hit.item % 2, tableMimeText(e->mimeData()), copy ? DropEffect::Copy : DropEffect::Move);
    e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

bool CLButtonTwinT::dropExec(int targetRow, const QString &text, DropEffect effect)
{
    const bool done = table().dropExec(targetRow, text, effect);
    Invalidate();
    return done;
}

void CLButtonTwinT::OnVScroll(int code, int position)
{
    SetTableFocus();
    if (isEditing() && !EndCellEdit())
        return;   // the refused cell keeps its edit in place
    setFocus();
    // The arrows move by two rows, 40 pixels with rows of 20, so that the same half of a pair
    // stays at the top edge.
    const int pair = 2 * rowHeight();
    if (code == SB_LINEDOWN) {
        Scroll(0, pair);
    } else if (code == SB_LINEUP) {
        Scroll(0, -pair);
    } else {
        InvalidateEdgeStrips();
        CCellTwinT::OnVScroll(code, position);
    }
}

void CLButtonTwinT::OnHScroll(int code, int position)
{
    if (isEditing() && !EndCellEdit())
        return;
    InvalidateEdgeStrips();
    CCellTwinT::OnHScroll(code, position);
}

bool CLButtonTwinT::OnMouseWheel(unsigned flags, int delta, const QPoint &point)
{
    // A refused edit must stay in view, so the wheel is used up without scrolling.
    if (isEditing() && !EndCellEdit())
        return true;
    InvalidateEdgeStrips();
    return CCellTwinT::OnMouseWheel(flags, delta, point);
}

// ===========================================================================
// CTableTwinT

CTableTwinT::CTableTwinT(std::unique_ptr<PairedRowTable> table, const CellPickers &pickers, QWidget *parent)
    : CLButtonTwinT(std::move(table), pickers, parent)
{
    // Window set-up: owner data, every row drawn by the table.
    SetOwnerData(true);
    SetOwnerDrawFixed(true);
}

// QWidget handles Tab as a focus change inside event(), before keyPressEvent is reached, so the
// two keys have to be caught here.
bool CTableTwinT::event(QEvent *e)
{
    // Tab belongs to the table's keys, not to the dialog's focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return CLButtonTwinT::event(e);
}

// With nothing selected m_nFirstSelected keeps its earlier value, 0 at the start, and Tab or Enter
// then opens the edit at that row.
void CTableTwinT::refreshSelection()
{
    m_nSelCount = model().selectedCount();
    if (m_nSelCount > 0)
        m_nFirstSelected = model().firstSelectedRow();
}

// FALSE means that the open cell refused its text; the caller must then leave the rows alone.
bool CTableTwinT::endEditForCommand()
{
    return !isEditing() || EndCellEdit();
}

void CTableTwinT::afterChange()
{
    Invalidate();
}

void CTableTwinT::OnKeyDown(QKeyEvent *e)
{
    CheckEditable();
    // Accepted up front, so that keys which do nothing here do not travel on to the dialog; Escape
    // below takes this back when the dialog wants it.
    e->accept();
    if (isEditing()) {
        CLButtonTwinT::OnKeyDown(e);
        return;
    }
    const bool editable = isEditable();
    if (!editable && !m_bReadOnlyKeys)
        return;   // read-only: every key does nothing
    refreshSelection();
    if (m_nSelCount % 2 != 0)
        return;   // half a pair selected: no key acts

    // The keypad bit is dropped because the keypad's Enter and arrows carry it and would otherwise
    // fail the test for no modifiers.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    if (key == Qt::Key_Escape && m_bEscapeToDialog) {
        e->ignore();
        return;
    }
    if (mods == Qt::ShiftModifier && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        if (key == Qt::Key_Down)
            model().ExtendSelectionDown();
        else
            model().ExtendSelectionUp();
        // The row to bring into view is at the end that was just extended; it is negative when
        // nothing is selected.
        const int edge = key == Qt::Key_Down ? model().lastSelectedRow() : model().firstSelectedRow();
        if (edge >= 0)
            EnsureVisible(edge, false);
        Invalidate();
        return;
    }
    if (mods == Qt::ControlModifier) {
        OnCtrlKey(key);
        return;
    }
    if (mods != Qt::NoModifier)
        return;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int upper = model().MovePairSelection(key == Qt::Key_Down ? 1 : -1);
        if (upper >= 0) {
            // Moving down to upper row 6 shows row 7 first and then row 6, so both halves come
            // into view and the upper one has the last word.
            EnsureVisible(key == Qt::Key_Down ? upper + 1 : upper, false);
            EnsureVisible(upper, false);
        }
        Invalidate();
        return;
    }
    if (!editable)
        return;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        BeginCellEdit(m_nFirstSelected, 1, true);
        break;
    case Qt::Key_Delete:
        if (table().DeleteSelectedPairs())
            afterChange();
        break;
    default:
        break;
    }
}

// Relies on m_nSelCount, which OnKeyDown refreshes just before the call.
bool CTableTwinT::OnCtrlKey(int key)
{
    if (!isEditable())
        return false;
    switch (key) {
    case Qt::Key_C: OnCopy(); return true;
    case Qt::Key_I: OnInsertBlank(); return true;
    case Qt::Key_V: OnPaste(); return true;
    case Qt::Key_X:
        if (m_nSelCount > 0)
            OnCut();
        return true;
    case Qt::Key_D: OnDeleteRows(); return true;
    case Qt::Key_Z: CDialogBase::postToOwner(this, UM_KEY_UNDO); return true;
    case Qt::Key_Y: CDialogBase::postToOwner(this, UM_KEY_REDO); return true;
    default: return false;
    }
}

// The menu opens only over a selected row; a press elsewhere leaves the selection as it is.
void CTableTwinT::OnRButtonDown(unsigned, const QPoint &point)
{
    CheckEditable();
    refreshSelection();
    const HitTestInfo hit = SubItemHitTest(point);
    if (hit.item < 0 || !model().isSelected(hit.item))
        return;
    const QList<PopupMenuItem> items = menuItems();
    const int id = TrackPopupMenu(items, viewport()->mapToGlobal(point), this);
    // The chosen id is looked up in the list the menu was built from, so that 0 or a disabled item
    // runs nothing.
    for (const PopupMenuItem &item : items) {
        if (item.id == id && id != 0 && item.enabled) {
            OnCommand(id);
            return;
        }
    }
}

void CTableTwinT::OnRButtonUp(unsigned, const QPoint &) {}

void CTableTwinT::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();   // the menu opened when the button went down
}

void CTableTwinT::OnCommand(int id)
{
    switch (id) {
    case ID_CUT: OnCut(); break;
    case ID_COPY: OnCopy(); break;
    case ID_PASTE: OnPaste(); break;
    case ID_INSERT_BLANK: OnInsertBlank(); break;
    case ID_DELETE: OnDeleteRows(); break;
    default: break;
    }
}

void CTableTwinT::OnCopy()
{
    SetClipboardText(table().OnCopy());
}

// The edit ends first so that its text is part of what is copied, and the copy comes before the
// delete because the rows are gone afterwards. Without a selection it returns before the clipboard
// is touched.
void CTableTwinT::OnCut()
{
    if (!endEditForCommand() || model().firstSelectedRow() < 0)
        return;
    OnCopy();
    OnDeleteRows();
}

void CTableTwinT::OnPaste()
{
    if (!endEditForCommand())
        return;
    // With nothing selected the row passed on is negative.
    table().SelectPaste(GetClipboardText(), model().firstSelectedRow());
    afterChange();
}

void CTableTwinT::OnInsertBlank()
{
    if (!endEditForCommand())
        return;
    table().OnInsertBlank();
    afterChange();
}

void CTableTwinT::OnDeleteRows()
{
    if (!endEditForCommand())
        return;
    table().OnDeleteRows();
    afterChange();
}
