/*
 * Sets the shared paired-row table up as the item catalogue and gives it two behaviours, chosen by
 * whether it is editable. Editable, its keys and commands go to the shared layer; read-only, they
 * only post requests to the owner. setUpCatalogue ends by clearing the table, so loadItemFile has
 * to come after it.
 */
#include "controls/tabletwinitm.h"

#include "controls/tableclipboard.h"
#include "model/tablemessages.h"
#include "platform/win/dialogbase.h"

#include <QKeyEvent>

CTableTwinITM::CTableTwinITM(const CellPickers &pickers, QWidget *parent)
    : CTableTwinT(std::make_unique<CatalogItemTable>(), pickers, parent)
{
    m_bReadOnlyClickSelects = true;
    m_bReadOnlyKeys = true;
    m_bEscapeToDialog = true;
    m_crEditBack = QColor(255, 255, 255);
    m_edit->m_crFrame = QColor(0, 100, 0);
    m_edit->m_crFrameLower = QColor(200, 0, 200);
}

void CTableTwinITM::setUpCatalogue(bool editor)
{
    // Asked once, so that the table data and the column headings agree on whether costs are
    // hidden.
    const bool costHidden = !isCostShown();
    catalogue().setCostHidden(costHidden);
    SetTableHeader(catalogItemColumns(costHidden));
    // The font has to follow the header columns, as the message in SetTableFont says.
    SetTableFont();
    SetMaxRows(CatalogItemTable::kRecords, 0, 0);
    m_header.m_bClicksAllowed = 0;
    catalogue().setEditorMode(editor);
    ClearTable();
}

void CTableTwinITM::SetTableFont()
{
    applyTableFont(10, QStringLiteral("フォントサイズ設定は、ヘッダー項目設定関数#SetTableHeaderの後にして下さい。"));
}

int CTableTwinITM::loadItemFile(const QStringList &lines)
{
    ClearTable();
    EnsureVisible(0, false);
    const int last = catalogue().loadItemFile(lines);
    Invalidate();
    // Saved only after the lines are in, so that undo does not lead back to the cleared table.
    undo().SaveUndoTable(false);
    return last;
}

bool CTableTwinITM::OnCtrlKey(int key)
{
    // Ctrl+V pastes in an editable table but asks for the insertion of the selected items in a
    // read-only one.
    if (isEditable())
        return CTableTwinT::OnCtrlKey(key);
    switch (key) {
    case Qt::Key_A: CDialogBase::postToOwner(this, UM_ITEM_SELECTALL); return true;
    case Qt::Key_V: CDialogBase::postToOwner(this, UM_ITEM_INSERT); return true;
    default: return false;
    }
}

void CTableTwinITM::OnLButtonDblClk(unsigned, const QPoint &)
{
    CDialogBase::postToOwner(this, UM_ITEM_INSERT);
}

QList<PopupMenuItem> CTableTwinITM::menuItems() const
{
    if (!isEditable()) {
        return {{ID_ITEM_INSERT, QStringLiteral("挿入(V)"), true},
                PopupMenuItem::separator(),
                {ID_ITEM_SELECT_ALL, QStringLiteral("全選択(A)"), true}};
    }
    return {
        {ID_CUT, QStringLiteral("切り取り(X)"), true},
        {ID_COPY, QStringLiteral("コピー(C)"), true},
        {ID_PASTE, QStringLiteral("貼り付け(V)"), !GetClipboardText().isEmpty()},
        PopupMenuItem::separator(),
        {ID_INSERT_BLANK, QStringLiteral("空白の挿入(I)"), true},
        PopupMenuItem::separator(),
        {ID_DELETE, QStringLiteral("削除(D)"), true},
    };
}

void CTableTwinITM::OnCommand(int id)
{
    switch (id) {
    case ID_ITEM_INSERT: CDialogBase::postToOwner(this, UM_ITEM_INSERT); break;
    case ID_ITEM_SELECT_ALL: CDialogBase::postToOwner(this, UM_ITEM_SELECTALL); break;
    // In a read-only table the shared ids are dropped, so no cut, paste or delete reaches the
    // rows.
    default:
        if (isEditable())
            CTableTwinT::OnCommand(id);
        break;
    }
}
