#include "controls/tabletwinsnm.h"

#include "controls/blockbusy.h"
#include "controls/cellpickers.h"
#include "controls/tableclipboard.h"
#include "model/tablemessages.h"
#include "platform/core/messagebox.h"
#include "platform/win/dialogbase.h"
#include "platform/draw/fonts.h"
#include "store/lan.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>

namespace {

int listFormat(TableColumn::Align align)
{
    switch (align) {
    case TableColumn::Right: return LVCFMT_RIGHT;
    case TableColumn::Centre: return LVCFMT_CENTER;
    case TableColumn::Left: break;
    }
    return LVCFMT_LEFT;
}

} // namespace

// ===========================================================================
// CLButtonTwinSNM

CLButtonTwinSNM::CLButtonTwinSNM(QWidget *parent) : CCellTwinSNM(parent) {}

void CLButtonTwinSNM::OnLButtonDown(unsigned flags, const QPoint &point)
{
    CheckEditable();
    SetTableFocus();
    m_dragArmed = false;
    const HitTestInfo hit = SubItemHitTest(point);
    const int column = hit.subItem;
    const bool costHidden = lineItems().isCostHidden();
    if (hit.item < 0 || column < 0) {
        EndCellEdit();
        DeselectAll();
        return;
    }
    const int upper = hit.item - hit.item % 2;
    if (column == 2 || column == 3 || (costHidden && (column == 4 || column == 5))) {
        BeginCellEdit(upper, column, true);
        return;
    }
    if (column != 0) {
        if (isEditable()) {
            BeginCellEdit(hit.item, column, true);
        } else {
            EndCellEdit();
            DeselectAll();
        }
        return;
    }
    // The row-number column selects pairs and starts a drag of them.
    if (isEditing() && !EndCellEdit())
        return;
    model().ClickPair(hit.item, flags & MK_SHIFT, flags & MK_CONTROL);
    Invalidate();
    if (lineItems().isDragEnabled()) {
        m_dragArmed = true;
        m_dragStart = point;
    }
}

void CLButtonTwinSNM::OnLButtonUp(unsigned flags, const QPoint &point)
{
    m_dragArmed = false;
    CCellTwinSNM::OnLButtonUp(flags, point);
}

void CLButtonTwinSNM::OnMouseMove(unsigned flags, const QPoint &point)
{
    // The drag begins once the pointer has really moved with the button held.
    if (m_dragArmed && (flags & MK_LBUTTON)
        && (point - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragArmed = false;
        BeginDrag();
        return;
    }
    CCellTwinSNM::OnMouseMove(flags, point);
}

void CLButtonTwinSNM::BeginDrag()
{
    if (!lineItems().isDragEnabled() || m_dragging)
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
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    }
    m_dragging = false;
    viewport()->setAcceptDrops(false);
    setAcceptDrops(false);
}

void CLButtonTwinSNM::dragEnterEvent(QDragEnterEvent *e)
{
    if (m_dragging && hasTableMimeText(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void CLButtonTwinSNM::dragMoveEvent(QDragMoveEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (!m_dragging || p.x() > GetColumnWidth(0) || !hasTableMimeText(e->mimeData())) {
        e->ignore();
        return;
    }
    // Near the top or the bottom edge the table scrolls by a pair.
    const int h = rowHeight();
    const int top = GetTopIndex();
    const int per = GetCountPerPage();
    const int headerHeight = viewport()->y();
    const int clientY = p.y() + headerHeight;
    if (p.y() < h && top > 0)
        Scroll(0, -2 * h);
    else if (clientY > (per + 1) * h - 2 && top + per + 1 < model().fixedRowCount())
        Scroll(0, 2 * h);
    e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

void CLButtonTwinSNM::dropEvent(QDropEvent *e)
{
    const QPoint p = e->position().toPoint();
    const HitTestInfo hit = SubItemHitTest(p);
    // Not onto the dragged lines themselves.
    if (!m_dragging || !hasTableMimeText(e->mimeData()) || p.x() > GetColumnWidth(0) || hit.item < 0
        || model().isSelected(hit.item)) {
        e->ignore();
        return;
    }
    const bool copy = e->modifiers() & Qt::ControlModifier;
    dropExec(hit.item - hit.item % 2, tableMimeText(e->mimeData()), copy ? DropEffect::Copy : DropEffect::Move);
    e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

bool CLButtonTwinSNM::dropExec(int targetRow, const QString &text, DropEffect effect)
{
    const bool done = lineItems().dropExec(targetRow, text, effect);
    Invalidate();
    return done;
}

void CLButtonTwinSNM::OnVScroll(int code, int position)
{
    SetTableFocus();
    if (isEditing() && !EndCellEdit())
        return;   // the refused cell keeps its edit in place
    setFocus();
    const int pair = 2 * rowHeight();
    if (code == SB_LINEDOWN) {
        Scroll(0, pair);
    } else if (code == SB_LINEUP) {
        Scroll(0, -pair);
    } else {
        InvalidateEdgeStrips();
        CCellTwinSNM::OnVScroll(code, position);
    }
}

void CLButtonTwinSNM::OnHScroll(int code, int position)
{
    if (isEditing() && !EndCellEdit())
        return;
    InvalidateEdgeStrips();
    CCellTwinSNM::OnHScroll(code, position);
}

bool CLButtonTwinSNM::OnMouseWheel(unsigned flags, int delta, const QPoint &point)
{
    if (isEditing() && !EndCellEdit())
        return true;
    InvalidateEdgeStrips();
    return CCellTwinSNM::OnMouseWheel(flags, delta, point);
}

// ===========================================================================
// CTableTwinSNM

CTableTwinSNM::CTableTwinSNM(QWidget *parent) : CRButtonTwinSNM(parent)
{
    // Window set-up: owner data, every row drawn by the table.
    SetOwnerData(true);
    SetOwnerDrawFixed(true);

    m_crSelectedBack = QColor(220, 250, 220);
    setBackgroundColour(QColor(210, 220, 210));
    m_crRowNumberText = QColor(50, 50, 70);
    m_header.m_crFace = QColor(220, 220, 220);
    m_header.m_crText = QColor(50, 50, 70);
    m_header.m_onPress = [this] {
        DeselectAll();
        EndCellEdit();
        SetTableFocus();
    };

    const bool costHidden = !isCostShown();
    lineItems().setCostHidden(costHidden);
    const QList<TableColumn> columns = lineItemColumns(costHidden);
    for (int c = 0; c < columns.size(); ++c) {
        const TableColumn &col = columns.at(c);
        AddColumn(c, col.heading, listFormat(col.align), col.width, col.isNumber);
    }
    SetTableFont();
    m_header.m_bClicksAllowed = 0;
    setUndoEnabled(true);
}

void CTableTwinSNM::SetTableFont()
{
    m_nRowMargin = 4;
    m_header.m_nHeightMargin = 8;
    DcFont font;
    font.face = QStringLiteral("ＭＳ ゴシック");
    font.height = platform::mulDiv(11, platform::screenDpiY(), 72);   // cell height
    font.weight = 400;
    SetFont(font);
    m_header.SetFont(font);
    m_edit->setFont(platform::pixelFont(font.face, font.height, font.weight));
    if (m_header.GetItemCount() == 0) {
        AfxMessageBox(QStringLiteral(
            "フォントサイズ設定は、ヘッダー項目設定関数 CCellTwinSNM::SetTableHeaderの後にして下さい。"));
        return;
    }
    m_header.SetItemsOwnerDraw();
    m_header.update();
    Invalidate();
}

void CTableTwinSNM::SetAmountHeader(const QString &caption)
{
    CHeaderCtrl::Item item;
    if (!m_header.GetItem(5, &item))
        return;
    item.text = caption;
    m_header.SetItem(5, item);
    m_header.update();
}

bool CTableTwinSNM::event(QEvent *e)
{
    // Tab belongs to the table's keys, not to the dialog's focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return CRButtonTwinSNM::event(e);
}

void CTableTwinSNM::refreshSelection()
{
    m_nSelCount = model().selectedCount();
    if (m_nSelCount > 0)
        m_nFirstSelected = model().firstSelectedRow();
}

bool CTableTwinSNM::endEditForCommand()
{
    return !isEditing() || EndCellEdit();
}

void CTableTwinSNM::afterChange()
{
    Invalidate();
}

void CTableTwinSNM::OnKeyDown(QKeyEvent *e)
{
    CheckEditable();
    e->accept();
    if (isEditing()) {
        CRButtonTwinSNM::OnKeyDown(e);
        return;
    }
    if (!isEditable())
        return;   // read-only: every key does nothing
    refreshSelection();
    if (m_nSelCount % 2 != 0)
        return;   // half a pair selected: no key acts

    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    if (mods == Qt::ShiftModifier && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        if (key == Qt::Key_Down)
            model().ExtendSelectionDown();
        else
            model().ExtendSelectionUp();
        const int edge = key == Qt::Key_Down ? model().lastSelectedRow() : model().firstSelectedRow();
        if (edge >= 0)
            EnsureVisible(edge, false);
        Invalidate();
        return;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: OnCopy(); break;
        case Qt::Key_F: OnInsertItem(); break;
        case Qt::Key_I: OnInsertBlank(); break;
        case Qt::Key_M: OnRegisterItem(); break;
        case Qt::Key_S: OnRangeCalc(); break;
        case Qt::Key_V: OnPaste(); break;
        case Qt::Key_X:
            if (m_nSelCount > 0)
                OnCut();
            break;
        case Qt::Key_D: OnDeleteRows(); break;
        case Qt::Key_Z: CDialogBase::postToOwner(this, UM_KEY_UNDO); break;
        case Qt::Key_Y: CDialogBase::postToOwner(this, UM_KEY_REDO); break;
        default: break;
        }
        return;
    }
    if (mods != Qt::NoModifier)
        return;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        BeginCellEdit(m_nFirstSelected, 1, true);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int upper = model().MovePairSelection(key == Qt::Key_Down ? 1 : -1);
        if (upper >= 0) {
            EnsureVisible(key == Qt::Key_Down ? upper + 1 : upper, false);
            EnsureVisible(upper, false);
        }
        Invalidate();
        break;
    }
    case Qt::Key_Delete:
        if (lineItems().DeleteSelectedPairs())
            afterChange();
        break;
    default:
        break;
    }
}

void CTableTwinSNM::OnLButtonDblClk(unsigned, const QPoint &)
{
    CheckEditable();
    if (isEditable() && model().firstSelectedRow() >= 0)
        OpenCellPicker(model().firstSelectedRow(), 1);
}

void CTableTwinSNM::OnRButtonDown(unsigned, const QPoint &point)
{
    CheckEditable();
    refreshSelection();
    const HitTestInfo hit = SubItemHitTest(point);
    if (hit.item < 0 || !model().isSelected(hit.item))
        return;
    const QList<PopupMenuItem> items = menuItems();
    const int id = TrackPopupMenu(items, viewport()->mapToGlobal(point), this);
    for (const PopupMenuItem &item : items) {
        if (item.id == id && id != 0 && item.enabled) {
            OnCommand(id);
            return;
        }
    }
}

void CTableTwinSNM::OnRButtonUp(unsigned, const QPoint &) {}

void CTableTwinSNM::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();   // the menu opened when the button went down
}

QList<PopupMenuItem> CTableTwinSNM::menuItems() const
{
    const CellPickers &pickers = cellPickers();
    const bool registrable = pickers.registerItems && lineItems().canRegisterItem();
    const PopupMenuItem registerItem{ID_REGISTER_ITEM, QStringLiteral("選択項目の登録(M)"), registrable};
    if (!lineItems().isEditable()) {
        return {registerItem, PopupMenuItem::separator(), {ID_COPY, QStringLiteral("コピー(C)"), true},
                {ID_RANGE_CALC, QStringLiteral("範囲計算(S)"), true}};
    }
    return {
        {ID_INSERT_ITEM, QStringLiteral("項目の挿入(F)"), bool(pickers.catalogue)},
        PopupMenuItem::separator(),
        {ID_INSERT_BLANK, QStringLiteral("空白の挿入(I)"), true},
        {ID_CUT, QStringLiteral("切り取り(X)"), true},
        {ID_COPY, QStringLiteral("コピー(C)"), true},
        {ID_PASTE, QStringLiteral("貼り付け(V)"), !GetClipboardText().isEmpty()},
        {ID_DELETE, QStringLiteral("削除(D)"), true},
        PopupMenuItem::separator(),
        registerItem,
        PopupMenuItem::separator(),
        {ID_RANGE_CALC, QStringLiteral("範囲計算(S)"), true},
        {ID_INSERT_SUBTOTAL, QStringLiteral("小計の挿入(W)"), true},
    };
}

void CTableTwinSNM::OnCommand(int id)
{
    switch (id) {
    case ID_CUT: OnCut(); break;
    case ID_COPY: OnCopy(); break;
    case ID_PASTE: OnPaste(); break;
    case ID_INSERT_BLANK: OnInsertBlank(); break;
    case ID_DELETE: OnDeleteRows(); break;
    case ID_RANGE_CALC: OnRangeCalc(); break;
    case ID_INSERT_ITEM: OnInsertItem(); break;
    case ID_REGISTER_ITEM: OnRegisterItem(); break;
    case ID_INSERT_SUBTOTAL: OnInsertSubtotal(); break;
    default: break;
    }
}

void CTableTwinSNM::OnCopy()
{
    SetClipboardText(table().OnCopy());
}

void CTableTwinSNM::OnCut()
{
    if (!endEditForCommand() || model().firstSelectedRow() < 0)
        return;
    OnCopy();
    OnDeleteRows();
}

void CTableTwinSNM::OnPaste()
{
    if (!endEditForCommand())
        return;
    lineItems().SelectPaste(GetClipboardText(), model().firstSelectedRow());
    afterChange();
}

void CTableTwinSNM::OnInsertBlank()
{
    if (!endEditForCommand())
        return;
    lineItems().OnInsertBlank();
    afterChange();
}

void CTableTwinSNM::OnDeleteRows()
{
    if (!endEditForCommand())
        return;
    lineItems().OnDeleteRows();
    afterChange();
}

void CTableTwinSNM::OnRangeCalc()
{
    lineItems().OnRangeCalc();
}

void CTableTwinSNM::OnInsertItem()
{
    const int first = model().firstSelectedRow();
    if (first >= 0 && isEditable() && canInsertCatalogueItems())
        OpenCellPicker(first, 1);
}

void CTableTwinSNM::OnRegisterItem()
{
    const CellPickers &pickers = cellPickers();
    if (!pickers.registerItems || !lineItems().canRegisterItem())
        return;
    QString holder;
    const QString block = QStringLiteral("_CLASS_");
    if (!LAN_BlockIn(block, &holder)) {
        showBlockBusyBox(this, QStringLiteral("分類・項目の設定中"), blockBusyText(), holder);
        return;
    }
    // The catalogue editor gives the block back when it goes.
    OnCopy();
    pickers.registerItems(this, GetClipboardText());
    SetClipboardText(QString());
}

void CTableTwinSNM::OnInsertSubtotal()
{
    if (!endEditForCommand())
        return;
    lineItems().OnInsertSubtotal();
    afterChange();
    SetTableFocus();
}
