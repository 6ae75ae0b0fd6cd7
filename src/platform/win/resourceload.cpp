// The dialog templates, menus and strings as the program reads them: from
// the tables that resourcebake made of the resource texts when the program
// was built. Texts point into the tables' pool (no copy); controls with the
// same style words share one list.
#include "dialogtemplate.h"
#include "menuresource.h"
#include "resourcetables.h"
#include "stringtable.h"

#include <algorithm>
#include <vector>

namespace resources {

namespace {

using namespace tables;

// The string refers to the pool's memory, which must outlive it. Size 0 gives a null string
// without touching the pool.
QString text(Text t)
{
    if (t.size == 0)
        return QString();
    return QString::fromRawData(reinterpret_cast<const QChar *>(kTextPool + t.offset), qsizetype(t.size));
}

// The lists are built once, on the first call, and live until the program ends, so the reference
// stays valid. The index is not checked and must lie below kStyleSetCount.
const QStringList &styleSet(int index)
{
    static const std::vector<QStringList> sets = [] {
        std::vector<QStringList> v(static_cast<size_t>(kStyleSetCount));
        for (int i = 0; i < kStyleSetCount; ++i) {
            // A set is a run of s.count entries in kStyleTexts starting at s.first.
            const StyleSet &s = kStyleSets[i];
            v[size_t(i)].reserve(s.count);
            for (int k = 0; k < s.count; ++k)
                v[size_t(i)].append(text(kStyleTexts[s.first + k]));
        }
        return v;
    }();
    return sets[size_t(index)];
}

// The row with this id in a table sorted by id, or null.
template <class Row>
const Row *findRow(const Row *rows, int count, int id)
{
    const Row *end = rows + count;
    // Finds the first row whose id is not below the key, so equality still has to be tested: among
    // 10, 20, 30 a search for 25 stops at 30 and gives null. The table must be in ascending order.
    const Row *r = std::lower_bound(rows, end, id, [](const Row &row, int key) { return row.id < key; });
    return r != end && r->id == id ? r : nullptr;
}

// Rebuilds the tree from rows stored parent first, each followed directly by its descendants. next
// is shared by all levels of the recursion: for a pop-up with two items and then a separator,
// count is 2, the inner call uses rows 1 and 2, and the outer loop goes on at row 3.
void appendEntries(const tables::MenuEntry *&next, int count, QList<resources::MenuEntry> *out)
{
    out->reserve(count);
    for (int i = 0; i < count; ++i) {
        const tables::MenuEntry &row = *next++;
        resources::MenuEntry e;
        // The numbers in the table must match the order of the Type enumerators.
        e.type = resources::MenuEntry::Type(row.type);
        e.id = row.id;
        e.text = text(row.text);
        e.prompt = text(row.prompt);
        e.grayed = row.grayed;
        e.line = row.line;
        appendEntries(next, row.childCount, &e.children);
        out->append(std::move(e));
    }
}

} // namespace

bool loadDialogTemplate(int id, DialogTemplate *out, QString *error)
{
    // On an unknown id only *error is written; *out is assigned once the template is complete.
    const Dialog *d = findRow(kDialogs, kDialogCount, id);
    if (!d) {
        *error = QStringLiteral("dialog template %1 is not embedded").arg(id);
        return false;
    }
    DialogTemplate t;
    t.id = d->id;
    t.caption = text(d->caption);
    t.size = QSize(d->width, d->height);
    t.hasPosition = d->hasPosition;
    t.position = QPoint(d->x, d->y);
    t.fontFace = text(d->fontFace);
    t.fontPoints = d->fontPoints;
    t.styles = styleSet(d->styleSet);
    t.controls.reserve(d->controlCount);
    for (const Control *c = kControls + d->firstControl, *end = c + d->controlCount; c != end; ++c) {
        // Filled in place through a reference, which holds only until the next control is added.
        DialogControl &made = t.controls.emplace_back();
        made.id = c->id;
        made.kind = ControlKind(c->kind);
        made.caption = text(c->caption);
        made.rect = QRect(c->x, c->y, c->width, c->height);
        made.styles = styleSet(c->styleSet);
        made.line = c->line;
    }
    *out = std::move(t);
    return true;
}

// Ids come in table order, which is ascending because findRow() needs it so.
QList<int> dialogTemplateIds()
{
    QList<int> ids;
    ids.reserve(kDialogCount);
    for (int i = 0; i < kDialogCount; ++i)
        ids << kDialogs[i].id;
    return ids;
}

bool loadMenuResource(int id, MenuResource *out, QString *error)
{
    const Menu *m = findRow(kMenus, kMenuCount, id);
    if (!m) {
        *error = QStringLiteral("menu %1 is not embedded").arg(id);
        return false;
    }
    MenuResource menu;
    menu.id = m->id;
    const tables::MenuEntry *next = kMenuEntries + m->firstEntry;
    // topCount covers the top-level entries only; nested ones are reached through their parents'
    // childCount.
    appendEntries(next, m->topCount, &menu.entries);
    *out = std::move(menu);
    return true;
}

// A missing id and an empty text both give an empty string; hasString() tells them apart.
QString loadString(int id)
{
    const String *s = findRow(kStrings, kStringCount, id);
    return s ? text(s->text) : QString();
}

bool hasString(int id)
{
    return findRow(kStrings, kStringCount, id) != nullptr;
}

} // namespace resources
