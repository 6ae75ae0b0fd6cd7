#pragma once
// The item catalogue editor "項目の登録編集（共有）": the categories and item
// files of the catalogue in a tree on the left, the records of the item file
// shown in the catalogue table on the right, the tree operations from the
// tree's right-button menu, save, undo and redo. It also takes line-item rows
// handed over from a document (m_strRegister) and inserts them into the item
// file the user opens.
//
// Its opener holds the named block "_CLASS_" before it constructs the
// editor; the editor gives it back when it goes. Its naming dialogs are
// CDlgBunriName (a new category and its place) and CDlgName.

#include "platform/win/menus.h"
#include "master/catalogtree.h"
#include "platform/win/dialogbase.h"

#include <QStringList>

class CTableTwinITM;
class QTreeWidget;
class QTreeWidgetItem;

// The name of a new category, and where it goes: the root, or the place
// selected in the tree.
class CDlgBunriName : public CDialogBase
{
public:
    explicit CDlgBunriName(QWidget *parent = nullptr);

    QString m_strName;      // in: the initial text; out: the name typed
    QString m_strTitle;     // the window caption
    int m_nPosX = -1;       // anchor (screen), -1: none
    int m_nPosY = -1;
    int m_nPosDy = 0;       // added to both coordinates
    int m_bAtSelection = 0; // out: 1 "選択されているところに作成", 0 "ルートに作成"

protected:
    bool OnInitDialog() override;

private:
    void OnSave();
};

// A name: of a new item file, or the new name of a tree entry.
class CDlgName : public CDialogBase
{
public:
    explicit CDlgName(QWidget *parent = nullptr);

    QString m_strName;
    QString m_strTitle;
    int m_nPosX = -1;
    int m_nPosY = -1;
    int m_nPosDy = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDlgEditTreeItem : public CDialogBase
{
public:
    // The commands of the tree's right-button menu.
    enum TreeCommand {
        ID_TREE_NEW_CATEGORY = 32904,
        ID_TREE_NEW_ITEM = 32905,
        ID_TREE_RENAME = 32906,
        ID_TREE_DELETE = 32907,
        ID_TREE_COPY = 32908,
        ID_TREE_PASTE = 32909,
        ID_TREE_CUT = 32910,
    };

    explicit CDlgEditTreeItem(QWidget *parent = nullptr);
    ~CDlgEditTreeItem() override;

    CTableTwinITM *table() const { return m_table; }
    QTreeWidget *tree() const;
    CatalogTree &catalogTree() { return m_tree; }

    // --- Tree and item files ---------------------------------------------------------
    // Rebuilds the tree; the branches of the entry selected last and of the
    // entry cut or copied since the last rebuild open again.
    void fillTree();
    bool getTreePath(QString &relative, QString &leaf, QString *parentPath = nullptr, QString *parentName = nullptr);
    // Loads m_strItemPath into the table and offers the handed-over rows.
    // FALSE when the file cannot be read (the table stays hidden).
    bool readItemFile();
    // Writes the table into m_strItemPath: the number of lines written, -1
    // when the file could not be written (the user has been told).
    int subWriteItemFile();
    // The save question when the table is modified: TRUE when the caller may
    // go on (Yes saved, or No), FALSE for Cancel, a refused cell or a failed
    // write (the rows and the modified flag stay).
    bool querySave();

    // --- Tree operations --------------------------------------------------------------
    // nOffsetY moves the naming dialog up from the mouse cursor (-200 from
    // the buttons at the bottom).
    void createBunriFolder(int nOffsetY);
    void createItemFile(int nOffsetY);
    void cutTreeItem();
    void copyTreeItem();
    void pasteTreeItem();
    void renameTreeItem();
    void deleteTreeItem();
    // The tree's right-button menu for the selected entry, as it would open.
    QList<PopupMenuItem> treeMenuItems() const;
    void OnTreeCommand(int id);

    // --- State ------------------------------------------------------------------------
    QString m_strRegister;      // TableClipText of line-item rows to register
    int m_nTreeOpen = 0;        // expand mode 0, 1, 2
    QString m_strItemPath;      // the item file shown (with ".itm")

    // The editor's own clipboard of the tree operations.
    int m_nClipMode = 0;        // 0 empty, 1 copy, 2 move
    char m_cClipKind = 'X';     // 'X' nothing, 'D' category, 'F' item file
    QString m_strClipSource;    // full path of the source
    QString m_strClipName;      // its file-system name
    QStringList m_clipPath;     // its TreePath

    QStringList m_selectionPath;   // TreePath of the last getTreePath
    QStringList m_restorePath;     // used during one rebuild
    bool m_bSkipTopLevel = false;  // one rebuild after expand mode 2 keeps the top closed

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

    // Asks where the naming dialogs open (the mouse cursor moved by the offset).
    QPoint nameAnchor(int nOffsetY) const;
    void setCaptions(const QString &category, const QString &item);
    // Hides the table (no item file shown).
    void hideTable();
    void clearClipboard() { m_nClipMode = 0; }

    CTableTwinITM *m_table = nullptr;
    CatalogTree m_tree;
    QTreeWidgetItem *m_shownEntry = nullptr;   // the entry whose contents are shown
    QString m_strRegisteredPath;   // the item file the handed-over rows went into
};

class CDlgEditTreeItemB : public CDlgEditTreeItem
{
public:
    explicit CDlgEditTreeItemB(QWidget *parent = nullptr);

    // The entry to select again when the save question is cancelled.
    QTreeWidgetItem *m_hReturnItem = nullptr;

protected:
    void OnOK() override;
    void OnCancel() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void OnTreeSelChanged();
    void OnTreeContextMenu(const QPoint &viewportPos);
    void OnSave();
    void OnUndo();
    void OnRedo();
    void OnCellDirect();
    void OnTreeOpen();
    void closeEditor();
};
