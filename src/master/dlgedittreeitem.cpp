/*
 * Edits a catalogue of item files sorted into category folders: a tree selects the file and a
 * table shows its rows. The base class does the work on files, folders and the clipboard; the
 * derived dialog connects buttons, messages and the mouse to it. Selecting an item file sets
 * m_strItemPath and loads the rows, and saving writes them back to that path. Steps that would
 * replace the rows run querySave first and stop when it returns false. A successful change to the
 * folders ends in fillTree, which hides the table and rebuilds the tree.
 */
#include "master/dlgedittreeitem.h"

#include "controls/displaysettings.h"
#include "controls/tabletwinitm.h"
#include "master/pickerbuttons.h"
#include "master/tablepickers.h"
#include "model/tablemessages.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/win/ime.h"
#include "platform/win/menus.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgbunriname.h"
#include "resources/ids/dlgedittreeitem.h"
#include "resources/ids/dlgname.h"
#include "store/catalogstore.h"
#include "store/lan.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString kCatalogBlock = QStringLiteral("_CLASS_");

void errorBox(const QString &text, const QString &caption)
{
    MessageBoxEx(text, caption, MB_OK | MB_ICONERROR);
}

// A name typed for a tree entry (a category, or with ".itm" an item file):
// FALSE and a message when it cannot be used.
bool usableName(const QString &name, const QString &caption, const QString &extension = QString())
{
    // The text is empty when the name can be used; otherwise it is the message to show.
    const QString problem = catalogNameProblem(name, extension);
    if (problem.isEmpty())
        return true;
    MessageBoxEx(problem, caption, MB_OK | MB_ICONWARNING);
    return false;
}

// The naming dialogs open 50 pixels left of and above their anchor.
template <class NameDialog>
void placeNameDialog(NameDialog &dlg, const QPoint &anchor)
{
    dlg.m_nPosX = anchor.x();
    dlg.m_nPosY = anchor.y();
    // The dialogs add m_nPosDy to both coordinates: an anchor at (400, 300) puts the corner at
    // (350, 250).
    dlg.m_nPosDy = -50;
}

// The naming dialogs alike: the input method on whenever the name edit
// gets the focus; the ground, the caption and the name as given.
void imeOnAtFocus(CDialogBase &d, int editId)
{
    d.onNotify(editId, Notify::SetFocus, [&d, editId] { platform::setImeMode(d.item(editId), platform::ImeMode::On); });
}

void showName(CDialogBase &d, int editId, const QString &title, const QString &name)
{
    d.setBackgroundColor(QColor(250, 250, 200));
    d.setCaption(title);
    d.setItemText(editId, name);
}

// The name edit takes the focus with its whole text selected.
void focusName(CDialogBase &d, int editId)
{
    // With the text selected, typing replaces the old name at once, which matters for a rename,
    // where the edit opens with the present name.
    if (auto *edit = d.itemAs<QLineEdit>(editId)) {
        edit->setFocus();
        edit->selectAll();
    }
}

} // namespace

// ===========================================================================
// CDlgBunriName

CDlgBunriName::CDlgBunriName(QWidget *parent) : CDialogBase(IDD_BUNRINAME, parent)
{
    onCommand(IDC_BUNRINAME_SAVE, [this] { OnSave(); });
    imeOnAtFocus(*this, IDC_BUNRINAME_NAME);
}

bool CDlgBunriName::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    showName(*this, IDC_BUNRINAME_NAME, m_strTitle, m_strName);
    checkRadio(IDC_BUNRINAME_AT_ROOT, 0);
    // Keeps the dialog inside the right and bottom edges of the desktop; a negative anchor leaves
    // it where it opened. QRect::right() is the last pixel inside, hence the + 1: on a desktop
    // 1920 wide, a dialog 300 wide at x = 1800 would end at 2100 and is moved to 1620.
    if (m_nPosX >= 0 && m_nPosY >= 0) {
        const QRect desk = platform::desktopRect();
        int x = qMax(0, m_nPosX + m_nPosDy);
        int y = m_nPosY + m_nPosDy;
        if (x + width() > desk.right() + 1)
            x = desk.right() + 1 - width();
        if (y + height() > desk.bottom() + 1)
            y = desk.bottom() + 1 - height();
        MoveWindow(QRect(QPoint(x, y), size()));
    }
    focusName(*this, IDC_BUNRINAME_NAME);
    // False follows the MFC convention for a dialog that has set the focus itself.
    return false;
}

void CDlgBunriName::OnSave()
{
    m_strName = itemText(IDC_BUNRINAME_NAME);
    // 0 puts the new category at the top level, 1 makes createBunriFolder go by the tree's
    // selection. It is read from the radio button before the dialog ends, as the name is.
    m_bAtSelection = isChecked(IDC_BUNRINAME_AT_ROOT) ? 0 : 1;
    EndDialog(IDOK);
}

// ===========================================================================
// CDlgName

CDlgName::CDlgName(QWidget *parent) : CDialogBase(IDD_NAME, parent)
{
    imeOnAtFocus(*this, IDC_NAME_TEXT);
}

bool CDlgName::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    showName(*this, IDC_NAME_TEXT, m_strTitle, m_strName);
    if (m_nPosX >= 0 && m_nPosY >= 0)
        MoveWindow(QRect(QPoint(m_nPosX + m_nPosDy, m_nPosY + m_nPosDy), size()));
    focusName(*this, IDC_NAME_TEXT);
    return false;
}

void CDlgName::OnOK()
{
    // The name goes back as typed; the callers test it with usableName after DoModal.
    m_strName = itemText(IDC_NAME_TEXT);
    EndDialog(IDOK);
}

// ===========================================================================
// CDlgEditTreeItem

CDlgEditTreeItem::CDlgEditTreeItem(QWidget *parent)
    : CDialogBase(IDD_EDITTREEITEM, parent),
      m_tree(itemAs<QTreeWidget>(IDC_CATALOG_TREE), CatalogTree::Options{true, false, true})
{
    // The methods of both classes test m_table for null before they use it, so the tree still
    // works without a table.
    m_table = replaceItem<CTableTwinITM>(IDC_CATALOG_TABLE, tablePickers());
    makePickerButton(*this, IDC_EDITTREEITEM_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 255);
}

CDlgEditTreeItem::~CDlgEditTreeItem() = default;

QTreeWidget *CDlgEditTreeItem::tree() const
{
    return m_tree.widget();
}

bool CDlgEditTreeItem::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(200, 230, 200));
    setStaticTextColor(QColor(0, 0, 50));

    if (m_table) {
        m_table->setBackgroundColour(QColor(210, 220, 210));
        m_table->m_crEvenPair = QColor(255, 255, 255);
        m_table->m_crSelectedBack = QColor(200, 255, 200);
        m_table->m_crRowNumberText = QColor(50, 50, 70);
        m_table->m_crEditBack = QColor(250, 255, 250);
        m_table->header().m_crText = QColor(50, 50, 70);
        m_table->header().m_crFace = QColor(220, 220, 220);
        m_table->setUpCatalogue(true);
        // No file is loaded yet; readItemFile shows the table once it has rows to show.
        m_table->hide();
    }

    m_nTreeOpen = 0;
    // The direction lives in the shared display settings and is loaded from the profile here;
    // OnCellDirect writes it back under the same key. 0 shows the arrow to the right, other values
    // the arrow down.
    displaySettings().cellDirect = GetProfileInt(kSecSet, QStringLiteral("CellDirect"), 0);
    setItemText(IDC_EDITTREEITEM_CELL_DIRECT,
                displaySettings().cellDirect == 0 ? QStringLiteral("→") : QStringLiteral("↓"));
    // There is no history yet. UM_UNDO_SAVED from the table enables undo, and a first undo enables
    // redo.
    enableItem(IDC_EDITTREEITEM_UNDO, false);
    enableItem(IDC_EDITTREEITEM_REDO, false);

    setToolTip(IDC_EDITTREEITEM_REDO, QStringLiteral("履歴　進"));
    setToolTip(IDC_EDITTREEITEM_UNDO, QStringLiteral("履歴　戻る"));
    setToolTip(IDC_EDITTREEITEM_CELL_DIRECT, QStringLiteral("編集セルの移動方向"));
    setToolTip(IDC_CATALOG_TREE_OPEN, QStringLiteral("ツリーの展開"));
    setToolTip(IDC_CATALOG_TREE_OPEN_LOW, QStringLiteral("ツリーの展開"));
    setToolTip(IDC_EDITTREEITEM_NEW_CATEGORY, QStringLiteral("分類を作成します"));
    setToolTip(IDC_EDITTREEITEM_NEW_ITEM, QStringLiteral("項目ファイルを作成します"));

    m_tree.setUp(QColor());
    fillTree();
    return true;
}

void CDlgEditTreeItem::OnDestroy()
{
    m_selectionPath.clear();
    m_restorePath.clear();
    m_clipPath.clear();
    LAN_BlockOut(kCatalogBlock, true);
    CDialogBase::OnDestroy();
}

void CDlgEditTreeItem::setCaptions(const QString &category, const QString &item)
{
    setItemText(IDC_CATALOG_CATEGORY_CAPTION, category);
    setItemText(IDC_CATALOG_ITEM_CAPTION, item);
}

void CDlgEditTreeItem::hideTable()
{
    if (!m_table)
        return;
    // The answer of EndCellEdit is not looked at, so unlike querySave this does not stop for a
    // refused value.
    if (m_table->isEditing())
        m_table->EndCellEdit();
    m_table->hide();
}

QPoint CDlgEditTreeItem::nameAnchor(int nOffsetY) const
{
    // The toolbar buttons pass -200 and the context menu 0. With the cursor at (600, 500) a button
    // gives (600, 300), and the naming dialog then opens at (550, 250).
    return QCursor::pos() + QPoint(0, nOffsetY);
}

// True means the caller may replace or hide the rows: nothing was changed, the changes were saved,
// or the user declined to save. False means the caller must stop, because a cell value was
// refused, the user cancelled or the write failed.
bool CDlgEditTreeItem::querySave()
{
    if (!m_table)
        return true;
    // A refused value stays in its cell: nothing moves on until it is fixed.
    if (m_table->isEditing() && !m_table->EndCellEdit())
        return false;
    m_table->DeselectAll();
    if (!m_table->isModified())
        return true;
    const int answer = MessageBoxEx(QStringLiteral("項目は更新されてます、保存しますか？"), QStringLiteral("項目の保存"),
                                    MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        // A failed write keeps the rows and the flag: the user is asked again.
        if (subWriteItemFile() < 0)
            return false;
        AfxMessageBox(QStringLiteral("保存しました。"), MB_OK);
    }
    m_table->DeselectAll();
    // Reached after both Yes and No. Declining clears the flag too, so the same changes are not
    // asked about a second time when the next step calls querySave.
    m_table->setModified(false);
    return true;
}

void CDlgEditTreeItem::fillTree()
{
    // The copy is taken before the rebuild because getTreePath, which the selection handler calls,
    // sets m_selectionPath anew.
    m_restorePath = m_selectionPath;
    hideTable();
    setCaptions(QString(), QString());
    // The rebuild replaces the tree's entries. An old pointer kept here would be compared with new
    // entries in OnTreeSelChanged and could be used to restore a selection that no longer exists.
    m_shownEntry = nullptr;
    m_tree.fill(m_nTreeOpen, m_restorePath, m_clipPath, m_bSkipTopLevel);
    // The two paths and the skip flag serve one rebuild. Left set, they would affect the next one
    // as well.
    m_restorePath.clear();
    m_clipPath.clear();
    m_bSkipTopLevel = false;
}

bool CDlgEditTreeItem::getTreePath(QString &relative, QString &leaf, QString *parentPath, QString *parentName)
{
    // Besides filling the results this refreshes m_selectionPath, from which a cut and the next
    // fillTree take their paths. The relative path of an item file comes without its extension, so
    // callers append kItemFileExt themselves.
    return m_tree.getTreePath(m_selectionPath, &relative, &leaf, parentPath, parentName);
}

bool CDlgEditTreeItem::readItemFile()
{
    enableItem(IDC_EDITTREEITEM_UNDO, false);
    enableItem(IDC_EDITTREEITEM_REDO, false);
    if (!m_table)
        return false;
    // Emptied before the read, so that a file that cannot be read leaves no rows of the previous
    // one behind.
    m_table->ClearTable();
    QStringList lines;
    if (!::readItemFile(m_strItemPath, lines))
        return false;   // the table stays hidden
    // The value returned marks the last record and decides below where handed-over rows begin.
    const int last = m_table->loadItemFile(lines);
    m_table->show();
    // A cell holding a control character another program stored is shown
    // without it, said, and written so by 保存 (the table counts as
    // changed), as the lists' editors do.
    if (const QString said = m_table->catalogue().controlsLeftOut(); !said.isEmpty()) {
        m_table->setModified(true);
        AfxMessageBox(said, MB_OK | MB_ICONWARNING);
    }
    if (m_strRegister.isEmpty())
        return true;

    // The handed-over rows go after the file's last record.
    const int start = CatalogItemTable::registrationStartRow(last);
    // From here on the file counts as read whatever happens to the handed-over rows: no room for
    // them or an answer of No still returns true. m_strRegister then stays filled, so the next
    // item file opened offers them again.
    const int rows = CatalogItemTable::registrationRowCount(m_strRegister);
    if (!CatalogItemTable::registrationFits(start, rows))
        return true;
    if (MessageBoxEx(QStringLiteral("%1 行目から、選択値を挿入します").arg(start / 2 + 1),
                     QStringLiteral("選択項目の登録"), MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return true;
    m_table->catalogue().applyRegistration(m_strRegister, start);
    m_table->Invalidate();
    // The rows are so far in the table alone. The path remembers which file they belong to, so
    // that subWriteItemFile drops them after writing that file and not after writing another.
    m_strRegisteredPath = m_strItemPath;
    return true;
}

// Returns the number of lines written, or -1 when there is no table, no path or the write failed.
// Callers test for less than 0, since an empty file gives 0 and is no failure.
int CDlgEditTreeItem::subWriteItemFile()
{
    if (!m_table || m_strItemPath.isEmpty())
        return -1;
    const QStringList lines = m_table->catalogue().itemFileLines();
    if (!writeItemFile(m_strItemPath, lines))
        return -1;
    // The handed-over rows are done once the file they went into holds them.
    if (!m_strRegister.isEmpty() && m_strRegisteredPath == m_strItemPath) {
        m_strRegister.clear();
        m_strRegisteredPath.clear();
    }
    return int(lines.size());
}

// --- Tree operations ----------------------------------------------------------------

void CDlgEditTreeItem::createBunriFolder(int nOffsetY)
{
    clearClipboard();
    const QString caption = QStringLiteral("分類の作成");
    CDlgBunriName dlg(this);
    dlg.m_strTitle = QStringLiteral("分類名");
    placeNameDialog(dlg, nameAnchor(nOffsetY));
    if (dlg.DoModal() != IDOK)
        return;
    const QString name = dlg.m_strName;
    if (!usableName(name, caption))
        return;
    // A category with this name would look like the tree's root entry.
    if (name == kCatalogRootCaption) {
        errorBox(QStringLiteral("%1 という名前は使えません！").arg(kCatalogRootCaption), caption);
        return;
    }
    // The new folder goes to the top level unless the selection is to be used. A selected category
    // then receives it inside, while a selected item file receives it beside itself, in the parent
    // category; a selected root leaves the top level.
    QString target = catalogRoot();
    QString relative, leaf, parentPath;
    if (dlg.m_bAtSelection && getTreePath(relative, leaf, &parentPath)) {
        const CatalogTree::EntryKind kind = CatalogTree::kindOf(m_tree.selectedEntry());
        if (kind == CatalogTree::CategoryEntry)
            target += relative;
        else if (kind == CatalogTree::ItemFileEntry)
            target += parentPath;
    }
    if (createCatalogFolder(platform::joinPath(target, name)))
        fillTree();
    else
        errorBox(QStringLiteral("同名があると、作成出来ません"), caption);
}

void CDlgEditTreeItem::createItemFile(int nOffsetY)
{
    clearClipboard();
    const QString caption = QStringLiteral("項目の作成");
    QString relative, leaf;
    const bool selected = getTreePath(relative, leaf);
    const QString category = catalogRoot() + relative;
    // The entry must be a category in the tree, and its path is checked as well, because the
    // shared folder may have changed since the tree was filled.
    if (!selected || CatalogTree::kindOf(m_tree.selectedEntry()) != CatalogTree::CategoryEntry
        || platform::checkFileExist(category) != 2) {
        MessageBoxEx(QStringLiteral("項目を作成する、分類を選択してください。"), caption, MB_OK | MB_ICONWARNING);
        return;
    }
    CDlgName dlg(this);
    dlg.m_strTitle = QStringLiteral("項目名");
    placeNameDialog(dlg, nameAnchor(nOffsetY));
    if (dlg.DoModal() != IDOK)
        return;
    const QString name = dlg.m_strName;
    if (!usableName(name, caption, kItemFileExt))
        return;
    // An item file of that name already there stays as it is.
    if (::createItemFile(platform::joinPath(category, name + kItemFileExt)))
        fillTree();
    else
        errorBox(QStringLiteral("同名があると、作成出来ません"), caption);
}

// Nothing is moved yet: the source path, its kind and the mode are noted for pasteTreeItem. Mode 0
// is an empty clipboard, 1 a copy and 2 a move; kind 'D' is a category and 'F' an item file, whose
// source path carries the extension.
void CDlgEditTreeItem::cutTreeItem()
{
    QString relative, leaf;
    if (!getTreePath(relative, leaf) || CatalogTree::kindOf(m_tree.selectedEntry()) == CatalogTree::RootEntry)
        return;
    QString source = catalogRoot() + relative;
    // The entry's kind is the tree's: a look the share left unanswered would
    // take a category for the item file of its name beside it.
    if (CatalogTree::kindOf(m_tree.selectedEntry()) == CatalogTree::CategoryEntry) {
        if (MessageBoxEx(QStringLiteral("分類を操作しようとしています、\n混沌とする恐れがあります、操作しますか？"),
                         QStringLiteral("警告"), MB_YESNO | MB_ICONWARNING)
            != IDYES) {
            // Declining the warning also drops an earlier cut or copy, so a later paste does not
            // act on something the user no longer has in mind.
            m_nClipMode = 0;
            m_cClipKind = 'X';
            return;
        }
        m_cClipKind = 'D';
        m_strClipName = leaf;
    } else {
        m_strClipName = leaf + kItemFileExt;
        source += kItemFileExt;
        m_cClipKind = 'F';
    }
    m_strClipSource = source;
    m_nClipMode = 2;
    m_clipPath = m_selectionPath;
}

void CDlgEditTreeItem::copyTreeItem()
{
    // Shares the checks of a cut, including the warning for categories, and then turns the move
    // into a copy. If the user declined the warning the mode is 0 and stays so.
    cutTreeItem();
    if (m_nClipMode == 2)
        m_nClipMode = 1;
}

void CDlgEditTreeItem::pasteTreeItem()
{
    if (m_nClipMode == 0)
        return;
    QString relative, leaf, parentPath;
    if (!getTreePath(relative, leaf, &parentPath)) {
        clearClipboard();
        return;
    }
    QString target = catalogRoot();
    const CatalogTree::EntryKind kind = CatalogTree::kindOf(m_tree.selectedEntry());
    if (kind == CatalogTree::CategoryEntry)
        target += relative;
    else if (kind == CatalogTree::ItemFileEntry)
        target += parentPath;
    // The last argument is true for a move and false for a copy. In the refused and failed cases
    // the clipboard is kept, so the user can choose another target and paste again.
    switch (pasteCatalogEntry(m_strClipSource, m_cClipKind == 'D', target, m_nClipMode == 2)) {
    case CatalogPaste::Done:
        fillTree();
        // Cleared after a copy too, so one cut or copy gives one successful paste.
        m_nClipMode = 0;
        break;
    case CatalogPaste::IntoItself:
        errorBox(QStringLiteral("失敗!\n分類を、それ自身やその中の分類へは貼り付けられません"), QStringLiteral("失敗"));
        break;
    case CatalogPaste::Refused:
    case CatalogPaste::Failed:
        errorBox(QStringLiteral("失敗!\n指定先に、同名が存在する可能性があります"), QStringLiteral("失敗"));
        break;
    case CatalogPaste::Unanswered:
        reportStoreMessage(unansweredReadMessage(
            QStringLiteral("貼り付けに共有フォルダが応答しませんでした [ %1 -> %2 ]\nCDlgEditTreeItem::pasteTreeItem")
                .arg(m_strClipSource, target)));
        break;
    }
}

void CDlgEditTreeItem::renameTreeItem()
{
    // A pending cut or copy would hold the old path, which may no longer exist after the rename.
    clearClipboard();
    const QString caption = QStringLiteral("名前の変更");
    QString relative, leaf, parentPath;
    if (!getTreePath(relative, leaf, &parentPath) || CatalogTree::kindOf(m_tree.selectedEntry()) == CatalogTree::RootEntry)
        return;
    CDlgName dlg(this);
    dlg.m_strTitle = caption;
    dlg.m_strName = leaf;
    placeNameDialog(dlg, nameAnchor(0));
    if (dlg.DoModal() != IDOK)
        return;
    const QString name = dlg.m_strName;
    const QString root = catalogRoot();
    // The tree's kind, as for a cut.
    const bool itemFile = CatalogTree::kindOf(m_tree.selectedEntry()) == CatalogTree::ItemFileEntry;
    // An unchanged name ends quietly, before renameCatalogEntry could report the entry as its own
    // duplicate.
    if (name == leaf || !usableName(name, caption, itemFile ? kItemFileExt : QString()))
        return;
    QString from = root + relative;
    QString to = root + parentPath + u'/' + name;
    // The tree shows item files without the extension, so both paths get it here: "bolt" renamed
    // to "nut" goes from bolt.itm to nut.itm. A typed "nut.itm" is taken as it is and does not
    // become nut.itm.itm.
    if (itemFile) {
        from += kItemFileExt;
        if (!name.endsWith(kItemFileExt))
            to += kItemFileExt;
        if (!isItemFileName(to.mid(to.lastIndexOf(u'/') + 1))) {
            usableName(QString(), caption);   // ".itm" alone names nothing
            return;
        }
    }
    switch (renameCatalogEntry(from, to)) {
    case CatalogPaste::Done:
        fillTree();
        break;
    case CatalogPaste::Unanswered:
        reportStoreMessage(unansweredReadMessage(
            QStringLiteral("名前の変更に共有フォルダが応答しませんでした [ %1 -> %2 ]\nCDlgEditTreeItem::renameTreeItem")
                .arg(from, to)));
        break;
    default:
        errorBox(QStringLiteral("同名が存在する可能性があり、変更できません"), caption);
        break;
    }
}

void CDlgEditTreeItem::deleteTreeItem()
{
    clearClipboard();
    QString relative, leaf;
    if (!getTreePath(relative, leaf) || CatalogTree::kindOf(m_tree.selectedEntry()) == CatalogTree::RootEntry)
        return;
    const QString path = catalogRoot() + relative;
    bool deleted = false;
    if (CatalogTree::kindOf(m_tree.selectedEntry()) == CatalogTree::ItemFileEntry) {
        if (MessageBoxEx(QStringLiteral("[ %1 ]\n項目ファイルを削除します、元には戻せません！\nよろしいですか？").arg(leaf),
                         QStringLiteral("項目ファイルの削除"), MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return;
        // The tree's path lacks the extension; without it the call would name the category of the
        // same name, if there is one, and not the file.
        deleted = deleteItemFile(path + kItemFileExt);
    } else {
        if (MessageBoxEx(QStringLiteral("[ %1 ]\n分類フォルダを削除するには、中身が無いことが必要です").arg(leaf),
                         QStringLiteral("分類フォルダの削除"), MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return;
        deleted = deleteCatalogFolder(path);
    }
    if (deleted)
        fillTree();
    else
        errorBox(QStringLiteral("削除できません。！\n削除対象の分類フォルダの中に、ファイルが有ります"), QStringLiteral("削除"));
}

QList<PopupMenuItem> CDlgEditTreeItem::treeMenuItems() const
{
    const CatalogTree::EntryKind kind = CatalogTree::kindOf(m_tree.selectedEntry());
    const bool root = kind == CatalogTree::RootEntry;
    const bool itemFile = kind == CatalogTree::ItemFileEntry;
    const bool filled = m_nClipMode != 0;
    // An item file takes no paste. The root takes a category but no item file, because item files
    // belong inside a category: after cutting a file, paste is grey on the root and available on a
    // category.
    const bool paste = itemFile ? false : root ? (filled && m_cClipKind == 'D') : filled;
    return {
        {ID_TREE_NEW_CATEGORY, QStringLiteral("分類フォルダの作成"), true},
        {ID_TREE_NEW_ITEM, QStringLiteral("項目ファイルの作成"), !itemFile && !root},
        PopupMenuItem::separator(),
        {ID_TREE_CUT, QStringLiteral("切り取り"), !root},
        {ID_TREE_COPY, QStringLiteral("コピー"), !root},
        {ID_TREE_PASTE, QStringLiteral("貼り付け"), paste},
        PopupMenuItem::separator(),
        {ID_TREE_RENAME, QStringLiteral("名前の変更"), !root},
        {ID_TREE_DELETE, QStringLiteral("削除"), !root},
    };
}

void CDlgEditTreeItem::OnTreeCommand(int id)
{
    // No querySave here: the right click that opened the menu has already gone through it in
    // eventFilter.
    switch (id) {
    case ID_TREE_NEW_CATEGORY: createBunriFolder(0); break;
    case ID_TREE_NEW_ITEM: createItemFile(0); break;
    case ID_TREE_CUT: cutTreeItem(); break;
    case ID_TREE_COPY: copyTreeItem(); break;
    case ID_TREE_PASTE: pasteTreeItem(); break;
    case ID_TREE_RENAME: renameTreeItem(); break;
    case ID_TREE_DELETE: deleteTreeItem(); break;
    default: break;
    }
}

// ===========================================================================
// CDlgEditTreeItemB

CDlgEditTreeItemB::CDlgEditTreeItemB(QWidget *parent) : CDlgEditTreeItem(parent)
{
    onCommand(IDC_EDITTREEITEM_SAVE, [this] { OnSave(); });
    onCommand(IDC_EDITTREEITEM_UNDO, [this] { OnUndo(); });
    onCommand(IDC_EDITTREEITEM_REDO, [this] { OnRedo(); });
    onCommand(IDC_EDITTREEITEM_CELL_DIRECT, [this] { OnCellDirect(); });
    onCommand(IDC_CATALOG_TREE_OPEN, [this] { OnTreeOpen(); });
    onCommand(IDC_CATALOG_TREE_OPEN_LOW, [this] { OnTreeOpen(); });
    // The rows shown are settled before the naming dialog opens, since a successful creation
    // rebuilds the tree and hides the table.
    onCommand(IDC_EDITTREEITEM_NEW_CATEGORY, [this] {
        if (querySave())
            createBunriFolder(-200);
    });
    onCommand(IDC_EDITTREEITEM_NEW_ITEM, [this] {
        if (querySave())
            createItemFile(-200);
    });

    onMessage(UM_UNDO_SAVED, [this](quintptr, qintptr) { enableItem(IDC_EDITTREEITEM_UNDO, true); });
    onMessage(UM_REDO_CLEARED, [this](quintptr, qintptr) { enableItem(IDC_EDITTREEITEM_REDO, false); });
    // The keys obey the state of the buttons, so a shortcut does nothing when there is no step to
    // undo or redo.
    onMessage(UM_KEY_UNDO, [this](quintptr, qintptr) {
        if (isItemEnabled(IDC_EDITTREEITEM_UNDO))
            OnUndo();
    });
    onMessage(UM_KEY_REDO, [this](quintptr, qintptr) {
        if (isItemEnabled(IDC_EDITTREEITEM_REDO))
            OnRedo();
    });

    if (QTreeWidget *t = tree()) {
        QObject::connect(t, &QTreeWidget::itemSelectionChanged, this, [this] { OnTreeSelChanged(); });
        // Qt delivers the mouse events of a scroll area to its viewport, so a filter on the tree
        // widget itself would miss the clicks.
        t->viewport()->installEventFilter(this);
        // The menu is opened from the right button press in eventFilter. This policy keeps Qt from
        // also sending a context menu event to the tree or its parent.
        t->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

bool CDlgEditTreeItemB::eventFilter(QObject *watched, QEvent *event)
{
    QTreeWidget *t = tree();
    if (t && watched == t->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Returning true swallows the press, so after a cancelled question the tree never sees the
        // click and the selection stays. A right click is swallowed too, once its menu has been
        // handled.
        auto *m = static_cast<QMouseEvent *>(event);
        // Every click in the tree first settles the rows shown.
        if (!querySave())
            return true;
        if (m->button() == Qt::RightButton) {
            OnTreeContextMenu(m->position().toPoint());
            return true;
        }
    }
    return CDlgEditTreeItem::eventFilter(watched, event);
}

void CDlgEditTreeItemB::OnTreeContextMenu(const QPoint &viewportPos)
{
    QTreeWidget *t = tree();
    QTreeWidgetItem *entry = t->itemAt(viewportPos);
    if (!entry)
        return;
    // Changing the current entry runs OnTreeSelChanged before this call returns, so the caption,
    // the table and the state read by treeMenuItems belong to the clicked entry when the menu
    // opens.
    t->setCurrentItem(entry);
    if (m_tree.selectedEntry() != entry)
        return;   // the entry could not be shown
    const QList<PopupMenuItem> items = treeMenuItems();
    const int id = TrackPopupMenu(items, t->viewport()->mapToGlobal(viewportPos), this);
    // The result is matched against the items offered: 0 means nothing was chosen, and a disabled
    // entry is not carried out.
    for (const PopupMenuItem &i : items) {
        if (i.id == id && id != 0 && i.enabled) {
            OnTreeCommand(id);
            return;
        }
    }
}

void CDlgEditTreeItemB::OnTreeSelChanged()
{
    QTreeWidgetItem *entry = m_tree.selectedEntry();
    // The selection signal can come without a new entry, and loading the same file again would
    // throw away the rows in the table.
    if (entry == m_shownEntry)
        return;
    // A move by keyboard reaches here unasked; Cancel puts the selection back.
    if (m_table && m_table->isModified()) {
        m_hReturnItem = m_shownEntry;
        if (!querySave()) {
            // The signals are blocked while the old entry is selected again. Otherwise
            // clearSelection would call this method in the middle of the repair and ask the same
            // question once more.
            const QSignalBlocker block(tree());
            tree()->clearSelection();
            if (m_hReturnItem) {
                tree()->setCurrentItem(m_hReturnItem);
                m_hReturnItem->setSelected(true);
            }
            m_hReturnItem = nullptr;
            return;
        }
        m_hReturnItem = nullptr;
    }

    hideTable();
    setCaptions(QString(), QString());
    // Set before the file is read, so that a further signal for this entry ends at the comparison
    // above. A category becomes the shown entry too, but gets a caption and no table.
    m_shownEntry = entry;
    QString relative, leaf, parentName;
    if (!getTreePath(relative, leaf, nullptr, &parentName))
        return;
    m_strItemPath = catalogRoot() + relative;
    if (CatalogTree::kindOf(entry) != CatalogTree::ItemFileEntry) {
        setCaptions(QStringLiteral("[ %1 ]").arg(leaf), QString());
        return;
    }
    // The full file path is now in place; readItemFile reads it and a later subWriteItemFile
    // writes to it.
    m_strItemPath += kItemFileExt;
    setCaptions(QStringLiteral("[ %1 ]").arg(parentName), leaf);
    readItemFile();
}

void CDlgEditTreeItemB::OnSave()
{
    // A refused value keeps its cell open and the save does not start.
    if (!m_table || (m_table->isEditing() && !m_table->EndCellEdit()))
        return;
    m_table->DeselectAll();
    // An unchanged table is not written, yet the flag and the redo history below are reset in both
    // cases.
    if (m_table->isModified() && subWriteItemFile() < 0)
        return;   // told; the rows stay unsaved and marked so
    m_table->setModified(false);
    m_table->ClearRedo();
}

void CDlgEditTreeItemB::OnUndo()
{
    if (!m_table || (m_table->isEditing() && !m_table->EndCellEdit()))
        return;
    // The return value says whether another step back remains and sets the undo button. Redo is
    // enabled without asking, because the step just undone can be repeated; OnRedo mirrors this.
    const bool more = m_table->Undo();
    enableItem(IDC_EDITTREEITEM_UNDO, more);
    enableItem(IDC_EDITTREEITEM_REDO, true);
}

void CDlgEditTreeItemB::OnRedo()
{
    if (!m_table || (m_table->isEditing() && !m_table->EndCellEdit()))
        return;
    const bool more = m_table->Redo();
    enableItem(IDC_EDITTREEITEM_REDO, more);
    enableItem(IDC_EDITTREEITEM_UNDO, true);
}

void CDlgEditTreeItemB::OnCellDirect()
{
    // A reference into the shared settings, so the new direction is in place there at once, before
    // it is stored in the profile for the next opening.
    int &direct = displaySettings().cellDirect;
    direct = direct == 0 ? 1 : 0;
    setItemText(IDC_EDITTREEITEM_CELL_DIRECT, direct == 0 ? QStringLiteral("→") : QStringLiteral("↓"));
    if (m_table)
        m_table->SetTableFocus();
    WriteProfileInt(kSecSet, QStringLiteral("CellDirect"), direct);
}

void CDlgEditTreeItemB::OnTreeOpen()
{
    // The rebuild hides the table: its unsaved rows are settled first.
    if (!querySave())
        return;
    // The stages run 0, 1, 2 and back to 0. The step from 2 to 0 sets the flag for the coming
    // rebuild, and fillTree clears it again.
    if (m_nTreeOpen == 2)
        m_bSkipTopLevel = true;
    m_nTreeOpen = (m_nTreeOpen + 1) % 3;
    fillTree();
}

void CDlgEditTreeItemB::closeEditor()
{
    if (!querySave())
        return;
    if (m_table)
        m_table->setModified(false);
    // OnOK and OnCancel both end here with IDCANCEL. What was to be kept is already written by
    // querySave, so the result code does not tell whether something was saved.
    EndDialog(IDCANCEL);
}

void CDlgEditTreeItemB::OnOK()
{
    closeEditor();
}

void CDlgEditTreeItemB::OnCancel()
{
    closeEditor();
}

void CDlgEditTreeItemB::mousePressEvent(QMouseEvent *event)
{
    // A click on the dialog's ground ends the cell edit and the selection.
    if (m_table) {
        m_table->DeselectAll();
        m_table->EndCellEdit();
        // The table takes the focus back, so that keys go to it after the click.
        m_table->SetTableFocus();
    }
    CDlgEditTreeItem::mousePressEvent(event);
}
