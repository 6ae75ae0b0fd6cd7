/*
 * Mirrors the catalogue's folders in a tree widget and turns an entry into a path and back. fill()
 * clears the widget, turns the given paths into m_branches and descends through fillSub(), which
 * opens the matching branches on the way. m_mark passes a match from one level to the call that
 * fills the matched category. Paths are lists with the leaf first, which getTreePath() produces
 * and findEntry() expects.
 */
#include "master/catalogtree.h"

#include "platform/core/fileops.h"
#include "resources/bitmaps.h"
#include "store/catalogstore.h"
#include "store/workfolders.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

constexpr int kKindRole = Qt::UserRole;

// The four images of bitmap 235, white around them.
QIcon treeIcon(int normal, int selected)
{
    static QImage strip;
    // Loaded and keyed once, then kept, because each entry of a rebuild asks for an icon.
    if (strip.isNull()) {
        const QImage drawn = resources::bitmapImage(235);
        strip = resources::replaceKeyColour(drawn, QColor(Qt::white), QColor(Qt::transparent));
    }
    QIcon icon;
    // Image n starts at x = 16n, so image 3 covers 48 to 63.
    icon.addPixmap(QPixmap::fromImage(strip.copy(16 * normal, 0, 16, 16)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(strip.copy(16 * selected, 0, 16, 16)), QIcon::Selected);
    return icon;
}

} // namespace

CatalogTree::CatalogTree(QTreeWidget *tree, Options options) : m_tree(tree), m_options(options) {}

void CatalogTree::setUp(const QColor &background)
{
    if (!m_tree)
        return;
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(16, 16));
    QPalette pal = m_tree->palette();
    // Both groups are set so that the selected entry keeps its colours when the window loses the
    // focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, QColor(0, 100, 0));
        pal.setColor(g, QPalette::HighlightedText, QColor(255, 255, 255));
        if (background.isValid())
            pal.setColor(g, QPalette::Base, background);
    }
    m_tree->setPalette(pal);
}

QTreeWidgetItem *CatalogTree::addEntry(QTreeWidgetItem *parent, const QString &name, EntryKind kind)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, name);
    // The kind is stored because the caption cannot tell a category from an item file, whose
    // extension is cut off.
    item->setData(0, kKindRole, int(kind));
    item->setIcon(0, kind == ItemFileEntry ? treeIcon(2, 3) : treeIcon(0, 1));
    return item;
}

// A null item counts as a category, never as the root entry.
CatalogTree::EntryKind CatalogTree::kindOf(const QTreeWidgetItem *item)
{
    return item ? EntryKind(item->data(0, kKindRole).toInt()) : CategoryEntry;
}

void CatalogTree::fill(int expandMode, const QStringList &remembered, const QStringList &second, bool skipTopLevel)
{
    if (!m_tree)
        return;
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    m_mode = expandMode;
    m_mark = false;
    m_branches.clear();
    // Every leading part of a remembered path is a step of its branch.
    for (const QStringList *path : {&remembered, &second}) {
        // A path of one name is a top-level category, which the loop over the root opens itself;
        // fillSub() compares deeper entries only.
        if (path->size() < 2)
            continue;
        // For [leaf, mid, top] the tails are [top], [mid, top] and the whole path.
        for (qsizetype k = 1; k <= path->size(); ++k)
            m_branches << catalogRelativePath(path->mid(path->size() - k));
    }

    if (m_options.rootEntry)
        addEntry(nullptr, kCatalogRootCaption, RootEntry);
    const QString root = catalogRoot();
    for (const platform::DirEntry &e : platform::listFolder(root)) {
        if (!e.isDir)
            continue;   // files directly in the root are no part of the catalogue
        QTreeWidgetItem *item = addEntry(nullptr, e.name, CategoryEntry);
        fillSub(platform::joinPath(root, e.name), u'/' + e.name, item);
        bool open = m_mode == 1 || m_mode == 2;
        if (!open && !skipTopLevel && !remembered.isEmpty())
            open = e.name == remembered.last() || (!second.isEmpty() && e.name == second.last());
        if (open)
            item->setExpanded(true);
    }
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
}

bool CatalogTree::onBranch(const QString &relative, bool itemFile) const
{
    for (const QString &step : m_branches) {
        // A step has no extension, as captions have none, so it is added before the comparison
        // with a file name from disk.
        if (itemFile ? relative == step + kItemFileExt : relative == step)
            return true;
    }
    return false;
}

void CatalogTree::fillSub(const QString &folder, const QString &relative, QTreeWidgetItem *parent)
{
    bool expandParent = false;
    for (const platform::DirEntry &e : platform::listFolder(folder)) {
        const bool itemFile = !e.isDir && isItemFileName(e.name);
        const QString path = relative + u'/' + e.name;
        // With compareItemFiles set, files that are no item files stay out of the comparison.
        const bool compared = m_options.compareItemFiles ? (e.isDir || itemFile) : !itemFile;
        if (compared && onBranch(path, itemFile))
            m_mark = true;   // stays set while the matched category is filled
        // Noted per level because the recursion below clears m_mark: with top/mid remembered,
        // filling top meets mid and notes it here, then the call for mid takes the mark off.
        if (m_mode == 2 || m_mark)
            expandParent = true;
        if (e.isDir) {
            QTreeWidgetItem *child = addEntry(parent, e.name, CategoryEntry);
            fillSub(platform::joinPath(folder, e.name), path, child);
        } else if (itemFile) {
            addEntry(parent, e.name.chopped(kItemFileExt.size()), ItemFileEntry);
        }
    }
    if (expandParent)
        parent->setExpanded(true);
    if (m_mode == 2 || m_mark) {
        if (m_options.scrollIntoView) {
            // The callers open their entries only after their own loops, so the ancestors are
            // opened here before scrolling.
            for (QTreeWidgetItem *p = parent->parent(); p; p = p->parent())
                p->setExpanded(true);
            m_tree->scrollToItem(parent);
        }
        // Cleared so that later siblings in the calling loop are not taken for part of the branch.
        m_mark = false;
    }
}

QTreeWidgetItem *CatalogTree::selectedEntry() const
{
    return m_tree ? m_tree->selectedItems().value(0) : nullptr;
}

bool CatalogTree::getTreePath(QStringList &pathArray, QString *relative, QString *leaf, QString *parentPath,
                              QString *parentName) const
{
    QTreeWidgetItem *item = selectedEntry();
    if (!item)
        return false;
    // Reached only with a selection, so a failed call leaves the caller's variables untouched.
    pathArray.clear();
    for (QTreeWidgetItem *p = item; p; p = p->parent())
        pathArray << p->text(0);
    const bool root = kindOf(item) == RootEntry;
    if (relative)
        *relative = root ? QString() : catalogRelativePath(pathArray);
    if (leaf)
        *leaf = pathArray.first();
    if (parentPath)
        *parentPath = root ? QString() : catalogParentPath(pathArray);
    if (parentName)
        *parentName = pathArray.value(1);
    return true;
}

QTreeWidgetItem *CatalogTree::findEntry(const QStringList &pathArray) const
{
    if (!m_tree || pathArray.isEmpty())
        return nullptr;
    QTreeWidgetItem *found = nullptr;
    // Goes from the last name, the top level, down to the leaf. While found is null the top-level
    // items are searched. Of entries with equal captions the first one wins.
    for (qsizetype i = pathArray.size() - 1; i >= 0; --i) {
        const QString &name = pathArray.at(i);
        QTreeWidgetItem *next = nullptr;
        const int count = found ? found->childCount() : m_tree->topLevelItemCount();
        for (int c = 0; c < count && !next; ++c) {
            QTreeWidgetItem *child = found ? found->child(c) : m_tree->topLevelItem(c);
            if (child->text(0) == name)
                next = child;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}
