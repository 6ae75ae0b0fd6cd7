/*
 * Shows the catalogue tree with a table of the item file selected in it, and hands the picked
 * items back to the caller as text. A change of selection in the tree drives the rest: it builds
 * the path, sets the captions and either loads the table or leaves it hidden. CDlgTreeItem holds
 * this browsing part, and CDlgTreeItemB adds inserting, reloading and opening the editor. The
 * caller's pointers and position have to be set before the dialog runs: the text goes out on
 * insert, the tree path on destruction.
 */
#include "master/dlgtreeitem.h"

#include "controls/tabletwinitm.h"
#include "master/dlgedittreeitem.h"
#include "master/pickerbuttons.h"
#include "master/tablepickers.h"
#include "model/tablemessages.h"
#include "platform/core/messagebox.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgtreeitem.h"
#include "store/catalogstore.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

// ===========================================================================
// CDlgTreeItem

CDlgTreeItem::CDlgTreeItem(QWidget *parent)
    : CDialogBase(IDD_TREEITEM, parent),
      m_tree(itemAs<QTreeWidget>(IDC_CATALOG_TREE), CatalogTree::Options{false, true, false})
{
    m_table = replaceItem<CTableTwinITM>(IDC_CATALOG_TABLE, tablePickers());
    makePickerButton(*this, IDCANCEL, 270);
    makePickerButton(*this, IDC_TREEITEM_INSERT, 268);
    makePickerButton(*this, IDC_TREEITEM_RELOAD, 291);
    makePickerButton(*this, IDC_TREEITEM_EDIT, 251);
    // Selecting all is wired here; the insert, reload and edit buttons get their handlers in
    // CDlgTreeItemB.
    onCommand(IDC_TREEITEM_SELECT_ALL, [this] { OnSelectAll(); });
    // Both open buttons step m_nTreeOpen through 0, 1, 2 and back to 0, and each step fills the
    // tree again.
    const auto cycle = [this] {
        m_nTreeOpen = (m_nTreeOpen + 1) % 3;
        fillTree();
    };
    onCommand(IDC_CATALOG_TREE_OPEN, cycle);
    onCommand(IDC_CATALOG_TREE_OPEN_LOW, cycle);
    // Connected before the first fill, so a selection made during filling also goes through
    // OnTreeSelChanged.
    if (QTreeWidget *t = tree())
        QObject::connect(t, &QTreeWidget::itemSelectionChanged, this, [this] { OnTreeSelChanged(); });
}

// The list behind m_pPathArray must outlive the dialog, because it is written only here.
CDlgTreeItem::~CDlgTreeItem()
{
    // Whatever the result: a picker closed without a selection leaves the
    // caller's path empty, and the next one opens collapsed.
    if (m_pPathArray)
        *m_pPathArray = m_pathArray;
}

QTreeWidget *CDlgTreeItem::tree() const
{
    return m_tree.widget();
}

bool CDlgTreeItem::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 180));
    setStaticTextColor(QColor(0, 30, 0));
    if (m_table) {
        m_table->setBackgroundColour(QColor(230, 230, 230));
        m_table->m_crEvenPair = QColor(255, 255, 240);
        m_table->m_crOddPair = QColor(255, 255, 240);
        m_table->m_crSelectedBack = QColor(200, 255, 200);
        m_table->m_crRowNumberText = QColor(50, 100, 50);
        m_table->header().m_crText = QColor(50, 100, 50);
        m_table->header().m_crFace = QColor(210, 220, 210);
        m_table->setUpCatalogue(false);
        // The table stays hidden until readItemFile has loaded something into it.
        m_table->hide();
    }
    setToolTip(IDC_TREEITEM_RELOAD, QStringLiteral("データの再読み込み、同期を兼ねます"));
    setToolTip(IDC_CATALOG_TREE_OPEN, QStringLiteral("ツリーの展開"));
    setToolTip(IDC_CATALOG_TREE_OPEN_LOW, QStringLiteral("ツリーの展開"));
    setToolTip(IDC_TREEITEM_INSERT, QStringLiteral("選択項目をテーブルに挿入します"));
    setToolTip(IDC_TREEITEM_SELECT_ALL, QStringLiteral("表示項目を全て選択します"));
    setToolTip(IDC_TREEITEM_EDIT, QStringLiteral("分類項目の編集が出来ます"));

    m_tree.setUp(QColor(255, 255, 250));
    fillTree();

    // Topmost, at the cell's column, centred on the desktop from top to bottom.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A position below 30 is moved 56 to the right: 10 becomes 66, while 30 stays 30.
    const int x = m_nPosX >= 30 ? m_nPosX : m_nPosX + 56;
    const QPoint at = platform::placePicker(platform::desktopRect(), size(), x, m_nPosY, 0,
                                            platform::PickerPlacement::centredVertically());
    MoveWindow(QRect(at, size()));
    return true;
}

// The table and captions belong to the old selection, so they are cleared before the tree is
// filled anew.
void CDlgTreeItem::fillTree()
{
    if (m_table)
        m_table->hide();
    setItemText(IDC_CATALOG_CATEGORY_CAPTION, QString());
    setItemText(IDC_CATALOG_ITEM_CAPTION, QString());
    m_nLastRow = -1;
    // This is the caller's path, which the dialog does not update while it is open. A refill
    // therefore starts from the path the dialog was opened with, not from the latest selection.
    const QStringList remembered = m_pPathArray ? *m_pPathArray : QStringList();
    m_tree.fill(m_nTreeOpen, remembered, QStringList(), false);
}

// Hides and clears first, so that each early return leaves nothing of the previous entry on
// screen.
void CDlgTreeItem::OnTreeSelChanged()
{
    if (m_table)
        m_table->hide();
    setItemText(IDC_CATALOG_CATEGORY_CAPTION, QString());
    setItemText(IDC_CATALOG_ITEM_CAPTION, QString());
    QString relative, leaf, parentName;
    // Also stores the path in m_pathArray, which the destructor passes to the caller.
    if (!m_tree.getTreePath(m_pathArray, &relative, &leaf, nullptr, &parentName))
        return;
    m_strItemPath = catalogRoot() + relative;
    // An entry that is not an item file has no table to show; its own name becomes the category
    // caption.
    if (CatalogTree::kindOf(m_tree.selectedEntry()) != CatalogTree::ItemFileEntry) {
        setItemText(IDC_CATALOG_CATEGORY_CAPTION, QStringLiteral("[ %1 ]").arg(leaf));
        return;
    }
    // The tree's path carries no file extension, so it is added for item files only.
    m_strItemPath += kItemFileExt;
    setItemText(IDC_CATALOG_CATEGORY_CAPTION, QStringLiteral("[ %1 ]").arg(parentName));
    setItemText(IDC_CATALOG_ITEM_CAPTION, leaf);
    readItemFile();
}

bool CDlgTreeItem::readItemFile()
{
    // Reset before anything can fail, so OnSelectAll never works with the last row of an earlier
    // file.
    m_nLastRow = -1;
    if (!m_table)
        return false;
    m_table->ClearTable();
    QStringList lines;
    // The leading :: picks the store's function; without it the name would mean this method, which
    // takes no arguments.
    if (!::readItemFile(m_strItemPath, lines))
        return false;   // the table stays hidden
    m_nLastRow = m_table->loadItemFile(lines);
    m_table->show();
    return true;
}

void CDlgTreeItem::OnSelectAll()
{
    // m_nLastRow limits the selection to the records loaded. When nothing was selected there is no
    // repaint and the focus stays.
    if (!m_table || !m_table->catalogue().selectAllRecords(m_nLastRow))
        return;
    m_table->Invalidate();
    m_table->setFocus();
}

bool CDlgTreeItem::PreTranslateKey(QKeyEvent *event)
{
    // Backspace and Delete mean the user goes back to typing: nothing is inserted.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}

// A click on the dialog's own surface drops the table's selection and gives the table the
// keyboard.
void CDlgTreeItem::mousePressEvent(QMouseEvent *event)
{
    if (m_table) {
        m_table->DeselectAll();
        m_table->setFocus();
    }
    CDialogBase::mousePressEvent(event);
}

// ===========================================================================
// CDlgTreeItemB

CDlgTreeItemB::CDlgTreeItemB(QWidget *parent) : CDlgTreeItem(parent)
{
    onCommand(IDC_TREEITEM_INSERT, [this] { OnInsert(); });
    onCommand(IDC_TREEITEM_RELOAD, [this] { fillTree(); });
    onCommand(IDC_TREEITEM_EDIT, [this] { OnRegist(); });
    // These messages run the same handlers as the insert and select-all buttons.
    onMessage(UM_ITEM_INSERT, [this](quintptr, qintptr) { OnInsert(); });
    onMessage(UM_ITEM_SELECTALL, [this](quintptr, qintptr) { OnSelectAll(); });
    if (QTreeWidget *t = tree()) {
        // Qt delivers the mouse events of a tree widget to its viewport, so the filter has to sit
        // there and not on the tree.
        t->viewport()->installEventFilter(this);
        t->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

bool CDlgTreeItemB::eventFilter(QObject *watched, QEvent *event)
{
    // The right button selects (and so loads) the entry under it; no menu.
    QTreeWidget *t = tree();
    if (t && watched == t->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            // Making the entry current changes the selection, and OnTreeSelChanged then loads its
            // file.
            if (QTreeWidgetItem *entry = t->itemAt(m->position().toPoint()))
                t->setCurrentItem(entry);
            // The press is consumed even over empty space, so the tree's own handling of the right
            // button does not run.
            return true;
        }
    }
    return CDlgTreeItem::eventFilter(watched, event);
}

void CDlgTreeItemB::OnInsert()
{
    if (!m_pResult || !m_table)
        return;
    *m_pResult = m_table->catalogue().pickText();
    // Empty text means nothing was picked: the dialog stays open for another try.
    if (!m_pResult->isEmpty())
        EndDialog(IDOK);
}

void CDlgTreeItemB::OnRegist()
{
    QString holder;
    bool failed = false;
    // The named block lets one computer at a time edit the classification. When another one holds
    // it, the box names that computer; when the block could not be taken at all, no box is shown
    // here.
    if (!LAN_BlockIn(QStringLiteral("_CLASS_"), &holder, &failed)) {
        if (!failed)
            MessageBoxEx(QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・\n作業中コンピュータ\n[ %1 ]").arg(holder),
                         QStringLiteral("設定中"), MB_OK);
        return;
    }
    // The editor gives the block back when it goes; the tree here shows its
    // changes after a reload.
    CDlgEditTreeItemB editor(this);
    editor.m_hReturnItem = nullptr;
    editor.DoModal();
}
