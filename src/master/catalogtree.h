#pragma once
// The catalogue tree of the item catalogue editor and of its picker: one
// implementation, the differences as options. It is rebuilt from the folders
// under ITM (in the order the listing gives them, unsorted) and opens again
// the branches of the paths it is given.
//
//   editor: a first entry "ルート" for the root folder; only categories lead
//           to a remembered branch; the branch opened is scrolled into view.
//   picker: no root entry; item files lead to the remembered branch too.

#include <QColor>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

class CatalogTree
{
public:
    enum EntryKind { RootEntry, CategoryEntry, ItemFileEntry };

    struct Options {
        bool rootEntry = false;          // "ルート" first (the editor)
        bool compareItemFiles = false;   // item files open their branch too (the picker)
        bool scrollIntoView = false;     // the branch opened is scrolled to (the editor)
    };

    CatalogTree(QTreeWidget *tree, Options options);

    // The image list of bitmap 235, the colours of the selected entry (the
    // text on RGB(0, 100, 0)) and the ground.
    void setUp(const QColor &background);

    // Rebuilds the tree. Expand mode 0 opens only the branches of
    // `remembered` and `second` (TreePaths, leaf first), 1 every top-level
    // category, 2 everything. `skipTopLevel` keeps the top-level categories
    // of those paths closed for this rebuild (their deeper branches open).
    // Nothing is selected afterwards; no selection change is reported.
    void fill(int expandMode, const QStringList &remembered, const QStringList &second, bool skipTopLevel);

    // The TreePath of the selected entry (leaf first) and its paths: the
    // relative path ("" for the root entry), the leaf, the parent path and
    // the parent's name ("" at the top level). FALSE when nothing is
    // selected.
    bool getTreePath(QStringList &pathArray, QString *relative = nullptr, QString *leaf = nullptr,
                     QString *parentPath = nullptr, QString *parentName = nullptr) const;
    QTreeWidgetItem *selectedEntry() const;
    static EntryKind kindOf(const QTreeWidgetItem *item);

    // The entry of a TreePath, null when the tree has none (tests, and the
    // selection after an operation).
    QTreeWidgetItem *findEntry(const QStringList &pathArray) const;

    QTreeWidget *widget() const { return m_tree; }

private:
    QTreeWidgetItem *addEntry(QTreeWidgetItem *parent, const QString &name, EntryKind kind);
    void fillSub(const QString &folder, const QString &relative, QTreeWidgetItem *parent);
    bool onBranch(const QString &relative, bool itemFile) const;

    QTreeWidget *m_tree = nullptr;
    Options m_options;
    int m_mode = 0;
    QStringList m_branches;   // relative paths leading to the remembered entries
    bool m_mark = false;      // the entry being filled lies on a remembered branch
};
