#pragma once
// The item catalogue picker "項目の挿入" that a line-item table opens at its
// item cell: the user opens a category, selects an item file, selects its
// records in the read-only catalogue table and presses "挿 入"; the records
// come back as TableClipText (item, an empty quantity, unit, price) for the
// table to paste. The table keeps the TreePath of the item file opened last
// (m_pPathArray), so the next picker opens that branch again; the picker
// hands its own path back however it closes.
//
//   CDlgTreeItemB dlg(table);
//   dlg.m_nPosX = cellLeft + 30;
//   dlg.m_pPathArray = &m_lastCataloguePath;
//   QString result;
//   dlg.m_pResult = &result;
//   if (dlg.DoModal() == IDOK && !result.isEmpty()) ...

#include "master/catalogtree.h"
#include "platform/win/dialogbase.h"

#include <QStringList>

class CTableTwinITM;
class QTreeWidget;

class CDlgTreeItem : public CDialogBase
{
public:
    explicit CDlgTreeItem(QWidget *parent = nullptr);
    // Copies the picker's own path into the caller's array.
    ~CDlgTreeItem() override;

    int m_nPosX = -1;                      // the cell's left screen edge + 30
    int m_nPosY = -1;                      // set by the caller; not used
    int m_nPosDy = 0;                      // set by the caller; not used
    QStringList *m_pPathArray = nullptr;   // the caller's remembered TreePath
    QString *m_pResult = nullptr;          // out: the inserted rows
    int m_nTreeOpen = 0;                   // expand mode 0, 1, 2

    CTableTwinITM *table() const { return m_table; }
    QTreeWidget *tree() const;
    CatalogTree &catalogTree() { return m_tree; }
    const QStringList &ownPath() const { return m_pathArray; }
    int lastRow() const { return m_nLastRow; }

    void fillTree();
    bool readItemFile();
    // "全選択": every record up to the file's last row.
    void OnSelectAll();

protected:
    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void OnTreeSelChanged();

    CTableTwinITM *m_table = nullptr;
    CatalogTree m_tree;
    QStringList m_pathArray;   // TreePath of the entry selected last
    QString m_strItemPath;
    int m_nLastRow = -1;
};

class CDlgTreeItemB : public CDlgTreeItem
{
public:
    explicit CDlgTreeItemB(QWidget *parent = nullptr);

    // "挿 入": the selected rows into *m_pResult, and the picker closes.
    void OnInsert();
    // Opens the catalogue editor under the named block "_CLASS_".
    void OnRegist();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
