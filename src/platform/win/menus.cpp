/*
 * Builds Qt menus from a menu resource and ties them to handlers that work by command id. Building
 * walks the entry tree, makes an action for each item, records it under its id, and hooks each
 * pop-up's opening and closing. From then on Qt's signals drive everything: opening a pop-up
 * refreshes its items, highlighting one reports its prompt, choosing one runs the command.
 * Handlers are looked up when a signal arrives, so they may be set before or after building.
 */
#include "menus.h"

#include "sharedstyle.h"
#include "stringtable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QtDebug>

namespace {

// Greyed items highlight as the others do, so that their prompt shows while
// the pointer or the arrow keys are on them; choosing them does nothing.
class GreyedItemsHighlight : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Without this hint Qt would not make a disabled item the active one, and its hovered
        // signal, which carries the prompt, would not come.
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The highlighted greyed item shows its bar too, in a paler tone.
        if (element == CE_MenuItem && (option->state & State_Selected) && !(option->state & State_Enabled)) {
            // Painted before the base class draws, so that the item's text lands on top of the
            // bar. Alpha 70 of 255 lets roughly a quarter of the highlight colour through.
            QColor bar = option->palette.color(QPalette::Active, QPalette::Highlight);
            bar.setAlpha(70);
            painter->fillRect(option->rect, bar);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

CCommandMenu::CCommandMenu(int menuId, QObject *parent) : QObject(parent)
{
    // A failed load leaves m_menu untouched, thus empty, and building then adds nothing.
    m_loaded = resources::loadMenuResource(menuId, &m_menu, &m_error);
    if (!m_loaded)
        qCritical("CCommandMenu: %s", qPrintable(m_error));
    m_idle = resources::loadString(57345);
}

CCommandMenu::CCommandMenu(const resources::MenuResource &menu, QObject *parent)
    : QObject(parent), m_menu(menu), m_loaded(true)
{
    m_idle = resources::loadString(57345);
}

void CCommandMenu::buildMenuBar(QMenuBar *bar)
{
    // as_const keeps the loop from detaching the shared list, which would copy it.
    for (const resources::MenuEntry &e : std::as_const(m_menu.entries)) {
        if (e.type == resources::MenuEntry::Popup) {
            QMenu *popup = bar->addMenu(e.text);
            fill(popup, e.children);
            watch(popup);
        } else if (e.type == resources::MenuEntry::Separator) {
            bar->addSeparator();
        } else {
            // A plain item at the top level goes through a temporary menu, so that fill() wires
            // and records it like the others. The action belongs to that menu and would be deleted
            // with it, hence the new parent before the block ends.
            QMenu tmp;
            fill(&tmp, {e});
            const QList<QAction *> acts = tmp.actions();
            for (QAction *a : acts) {
                tmp.removeAction(a);
                a->setParent(bar);
                bar->addAction(a);
            }
        }
    }
}

void CCommandMenu::buildMenu(QMenu *menu)
{
    fill(menu, m_menu.entries);
    watch(menu);
}

// Calls itself for nested pop-ups. Ids are map keys, so filling in an id again makes action()
// return the newer action.
void CCommandMenu::fill(QMenu *menu, const QList<resources::MenuEntry> &entries)
{
    for (const resources::MenuEntry &e : entries) {
        switch (e.type) {
        case resources::MenuEntry::Separator:
            menu->addSeparator();
            break;
        case resources::MenuEntry::Popup: {
            QMenu *sub = menu->addMenu(e.text);
            fill(sub, e.children);
            watch(sub);
            break;
        }
        case resources::MenuEntry::Item: {
            QAction *a = menu->addAction(e.text);
            // Only the starting state: with an onUpdate handler, the next opening of the pop-up
            // overrides it.
            a->setEnabled(!e.grayed);
            const int id = e.id;
            m_actions.insert(id, a);
            // Keeps the text before the first line break: "Open a file\nOpen" is stored as "Open a
            // file".
            m_prompts.insert(id, e.prompt.section(QLatin1Char('\n'), 0, 0));
            connect(a, &QAction::triggered, this, [this, id] {
                if (m_command)
                    m_command(id);
            });
            connect(a, &QAction::hovered, this, [this, id] {
                if (m_prompt)
                    m_prompt(prompt(id));
            });
            break;
        }
        }
    }
}

void CCommandMenu::watch(QMenu *menu)
{
    menu->setStyle(platform::sharedStyle<GreyedItemsHighlight>());
    // Counts open pop-ups, nested ones included. Opening a menu and then its submenu gives 2;
    // closing the submenu gives 1 and leaves the pane alone; closing the menu gives 0 and brings
    // the idle text.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        ++m_openMenus;
        updatePopup(menu);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (m_openMenus > 0)
            --m_openMenus;
        // When the last open pop-up closes, the pane shows the idle text.
        if (m_openMenus == 0 && m_prompt)
            m_prompt(m_idle);
    });
    // A pop-up title highlighted inside another pop-up has no prompt.
    if (QAction *own = menu->menuAction())
        connect(own, &QAction::hovered, this, [this] {
            if (m_prompt)
                m_prompt(QString());
        });
}

void CCommandMenu::updatePopup(QMenu *popup)
{
    // Without a handler the items keep the state they have.
    if (!m_update)
        return;
    for (QAction *a : popup->actions()) {
        if (a->isSeparator() || a->menu())
            continue;
        // Looks up the id by action, a search through the whole map; 0 means the action was not
        // recorded here.
        const int id = m_actions.key(a, 0);
        if (id)
            a->setEnabled(m_update(id));
    }
}

// With an onUpdate handler this lasts only until the item's pop-up opens again. An unknown id is
// ignored.
void CCommandMenu::setEnabled(int id, bool enabled)
{
    if (QAction *a = action(id))
        a->setEnabled(enabled);
}

bool CCommandMenu::isEnabled(int id) const
{
    QAction *a = action(id);
    return a && a->isEnabled();
}

QString CCommandMenu::prompt(int id) const
{
    return m_prompts.value(id);
}

// Goes by the action's present state and does not ask onUpdate; call updatePopup() first if that
// state may be stale. True means the action fired, even when no command handler is set.
bool CCommandMenu::trigger(int id)
{
    QAction *a = action(id);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}
