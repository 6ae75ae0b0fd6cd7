/*
 * Turns the text form of a menu into a tree of entries and finds items in that tree by command id.
 * Parsing is a single pass over token lines: pop-ups still open wait on a stack, and each finished
 * entry joins the innermost open one, or the top level when none is open. The tree grows in a
 * local object, so the caller's menu changes only when the whole text is accepted.
 */
#include "menuresource.h"

#include "resourcetext.h"

#include <QSet>

namespace resources {

namespace {
// Searches depth first, in menu order. A pop-up itself never matches, only items do. The pointer
// leads into the given list, so it holds only while that tree lives unchanged.
const MenuEntry *findIn(const QList<MenuEntry> &list, int id)
{
    for (const MenuEntry &e : list) {
        if (e.type == MenuEntry::Item && e.id == id)
            return &e;
        if (e.type == MenuEntry::Popup)
            if (const MenuEntry *f = findIn(e.children, id))
                return f;
    }
    return nullptr;
}
} // namespace

const MenuEntry *MenuResource::find(int commandId) const
{
    return findIn(entries, commandId);
}

bool MenuResource::parse(const QString &text, MenuResource *out, QString *error)
{
    MenuResource m;
    bool haveMenu = false;
    QList<MenuEntry> stack;          // open pop-ups
    QSet<int> ids;
    // Writes through error unchecked, so callers must pass a valid pointer.
    auto fail = [error](int line, const QString &why) {
        *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    };
    auto append = [&](const MenuEntry &e) {
        if (stack.isEmpty())
            m.entries.append(e);
        else
            stack.last().children.append(e);
    };

    QList<ResourceLine> lines;
    if (!tokenizeResource(text, &lines, error))
        return false;
    for (const ResourceLine &rl : lines) {
        const int lineNo = rl.number;
        const QList<Token> &tok = rl.tokens;
        // A quoted first word gives an empty head, so quoted text is never taken for a keyword.
        const QString head = tok.first().quoted ? QString() : tok.first().text;
        if (head == QLatin1String("menu")) {
            if (haveMenu || tok.size() != 2 || !tokenToInt(tok.at(1), &m.id) || m.id <= 0)
                return fail(lineNo, QStringLiteral("expected one line: menu <id>"));
            haveMenu = true;
            continue;
        }
        if (!haveMenu)
            return fail(lineNo, QStringLiteral("the menu must start with a \"menu\" line"));
        if (head == QLatin1String("popup")) {
            if (tok.size() != 2 || !tok.at(1).quoted)
                return fail(lineNo, QStringLiteral("expected: popup \"<text>\""));
            MenuEntry e;
            e.type = MenuEntry::Popup;
            e.text = tok.at(1).text;
            e.line = lineNo;
            stack.append(e);
        } else if (head == QLatin1String("end")) {
            if (tok.size() != 1 || stack.isEmpty())
                return fail(lineNo, QStringLiteral("\"end\" without an open popup"));
            // The stack holds copies, so a pop-up joins its parent only here, once its children
            // are complete. With A open and B open inside it, the first "end" puts B into A, the
            // second puts A into the menu.
            const MenuEntry done = stack.takeLast();
            append(done);
        } else if (head == QLatin1String("separator")) {
            if (tok.size() != 1)
                return fail(lineNo, QStringLiteral("\"separator\" takes nothing"));
            MenuEntry e;
            e.type = MenuEntry::Separator;
            e.line = lineNo;
            append(e);
        } else if (head == QLatin1String("item")) {
            MenuEntry e;
            e.line = lineNo;
            // The size test comes first because the later tests read tokens 1 and 2. Ids must be
            // positive: CCommandMenu::updatePopup takes 0 as "no command".
            if (tok.size() < 3 || !tokenToInt(tok.at(1), &e.id) || e.id <= 0 || !tok.at(2).quoted)
                return fail(lineNo, QStringLiteral("expected: item <id> \"<text>\" [\"<prompt>\"] [grayed]"));
            e.text = tok.at(2).text;
            int i = 3;
            // Only a quoted word right after the text is the prompt; a second one fails in the
            // loop below.
            if (i < tok.size() && tok.at(i).quoted)
                e.prompt = tok.at(i++).text;
            for (; i < tok.size(); ++i) {
                if (tok.at(i).quoted || tok.at(i).text != QLatin1String("grayed"))
                    return fail(lineNo, QStringLiteral("unknown item word \"%1\"").arg(tok.at(i).text));
                e.grayed = true;
            }
            // Ids are unique across all pop-ups, as find() returns the first match.
            if (ids.contains(e.id))
                return fail(lineNo, QStringLiteral("command %1 appears twice").arg(e.id));
            ids.insert(e.id);
            append(e);
        } else {
            return fail(lineNo, QStringLiteral("unknown line \"%1\"").arg(tok.first().text));
        }
    }
    if (!haveMenu) {
        *error = QStringLiteral("no \"menu\" line");
        return false;
    }
    // Names the innermost open pop-up and the line where it began.
    if (!stack.isEmpty()) {
        *error = QStringLiteral("line %1: popup \"%2\" has no \"end\"").arg(stack.last().line).arg(stack.last().text);
        return false;
    }
    *out = m;
    return true;
}

} // namespace resources
