/*
 * Adds the line items' own commands to the shared table: catalogue items, registration, range
 * calculation and subtotals. Keys and menu items end in the same methods, and whatever is not
 * handled here goes on to the base class. A key does not pass through the menu's enabled flags, so
 * inserting and registering check their conditions again themselves.
 */
#include "controls/tabletwinsnm.h"

#include "controls/blockbusy.h"
#include "controls/cellpickers.h"
#include "controls/tableclipboard.h"
#include "model/catalogitemtable.h"
#include "platform/core/messagebox.h"
#include "store/lan.h"

#include <QKeyEvent>

CTableTwinSNM::CTableTwinSNM(const CellPickers &pickers, QWidget *parent) : CCellTwinSNM(pickers, parent)
{
    m_crSelectedBack = QColor(220, 250, 220);
    setBackgroundColour(QColor(210, 220, 210));
    m_crRowNumberText = QColor(50, 50, 70);
    m_header.m_crFace = QColor(220, 220, 220);
    m_header.m_crText = QColor(50, 50, 70);

    // One answer serves both the table data and the columns, which must hide costs together.
    const bool costHidden = !isCostShown();
    lineItems().setCostHidden(costHidden);
    SetTableHeader(lineItemColumns(costHidden));
    SetTableFont();
    m_header.m_bClicksAllowed = 0;
    setUndoEnabled(true);
}

void CTableTwinSNM::SetTableFont()
{
    applyTableFont(11, QStringLiteral(
        "フォントサイズ設定は、ヘッダー項目設定関数 CCellTwinSNM::SetTableHeaderの後にして下さい。"));
}

void CTableTwinSNM::SetAmountHeader(const QString &caption)
{
    CHeaderCtrl::Item item;
    // The item is read first so that only its text changes; without a column 5 the heading is left
    // alone.
    if (!m_header.GetItem(5, &item))
        return;
    item.text = caption;
    m_header.SetItem(5, item);
    m_header.update();
}

bool CTableTwinSNM::OnCtrlKey(int key)
{
    switch (key) {
    case Qt::Key_F: OnInsertItem(); return true;
    case Qt::Key_M: OnRegisterItem(); return true;
    case Qt::Key_S: OnRangeCalc(); return true;
    default: return CCellTwinSNM::OnCtrlKey(key);
    }
}

// Opens the picker for the first selected row at column 1, wherever in the table the double click
// fell.
void CTableTwinSNM::OnLButtonDblClk(unsigned, const QPoint &)
{
    CheckEditable();
    if (isEditable() && model().firstSelectedRow() >= 0)
        OpenCellPicker(model().firstSelectedRow(), 1);
}

QList<PopupMenuItem> CTableTwinSNM::menuItems() const
{
    // registerItems is an optional callback: when it is not set, the menu item is shown disabled.
    const bool registrable = m_pickers.registerItems && lineItems().canRegisterItem();
    const PopupMenuItem registerItem{ID_REGISTER_ITEM, QStringLiteral("選択項目の登録(M)"), registrable};
    if (!lineItems().isEditable()) {
        return {registerItem, PopupMenuItem::separator(), {ID_COPY, QStringLiteral("コピー(C)"), true},
                {ID_RANGE_CALC, QStringLiteral("範囲計算(S)"), true}};
    }
    return {
        {ID_INSERT_ITEM, QStringLiteral("項目の挿入(F)"), bool(m_pickers.catalogue)},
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
    case ID_RANGE_CALC: OnRangeCalc(); break;
    case ID_INSERT_ITEM: OnInsertItem(); break;
    case ID_REGISTER_ITEM: OnRegisterItem(); break;
    case ID_INSERT_SUBTOTAL: OnInsertSubtotal(); break;
    default: CCellTwinSNM::OnCommand(id); break;
    }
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
    // The same condition as in menuItems, needed here because Ctrl+M arrives without the menu.
    if (!m_pickers.registerItems || !lineItems().canRegisterItem())
        return;
    QString holder;
    bool failed = false;
    const QString block = QStringLiteral("_CLASS_");
    // The block is taken before any line is gathered, so a refusal leaves nothing to undo. A
    // refusal with failed still false means that someone holds the block, and the box names the
    // holder; with failed set no box is shown here.
    if (!LAN_BlockIn(block, &holder, &failed)) {
        if (!failed)
            showBlockBusyBox(this, QStringLiteral("分類・項目の設定中"), blockBusyText(), holder);
        return;
    }
    // The lines go to the catalogue editor directly: the user's clipboard
    // keeps what it held. The editor gives the block back when it goes.
    // A control character another computer stored in a line never goes
    // into the catalogue: it is taken out here, and said once.
    sjis::ControlsTakenOut taken;
    // This call also fills taken, so the test for removed characters has to come after it.
    const QString lines = CatalogItemTable::registrationText(model(), taken);
    if (!taken.isEmpty())
        MessageBoxEx(taken.message(), QStringLiteral("選択項目の登録"), MB_OK | MB_ICONWARNING);
    // Comes last, once the warning has been closed. The block is still held at this point and
    // passes to the editor with the lines.
    m_pickers.registerItems(this, lines);
}

void CTableTwinSNM::OnInsertSubtotal()
{
    // An open edit is ended first so that the typed value is in the table before the subtotal is
    // inserted; if it is refused, nothing is inserted.
    if (!endEditForCommand())
        return;
    lineItems().OnInsertSubtotal();
    afterChange();
    SetTableFocus();
}
