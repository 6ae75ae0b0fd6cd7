#pragma once
// Menus from menu resources (src/resources/menus/<id>.menu): builds the
// menu bar or a pop-up, routes each command by its numeric id, greys items
// when their pop-up opens, and reports the status-bar prompt of the
// highlighted item (the frame shows it in pane 0).
//
//   CCommandMenu menu(128);
//   menu.buildMenuBar(frame->menuBar());
//   menu.onCommand([frame](int id) { frame->routeCommand(id); });
//   menu.onUpdate([frame](int id) { return id != frame->greyedListCommand(); });
//   menu.onPrompt([frame](const QString &t) { frame->setPane0(t); });

#include "menuresource.h"
#include "platform/win/dialogseam.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The class library's exit command: a frame routes it as closing the
// window, though no menu item carries it.
inline constexpr int ID_APP_EXIT = 57665;

// The right-button menus: the items shown where the user clicked, through
// the modal seam (tests answer them with ScriptedDialogs::menuAnswers).
// Returns the chosen id, 0 when the user chose nothing.
inline int TrackPopupMenu(const QList<PopupMenuItem> &items, const QPoint &screenPos, QWidget *owner)
{
    return platform::trackPopupMenu({items, screenPos, owner});
}

class CCommandMenu : public QObject
{
    Q_OBJECT
public:
    // Loads menu resource id; a missing or broken one leaves the menu empty
    // and isLoaded() false (loadError() says why).
    explicit CCommandMenu(int menuId, QObject *parent = nullptr);
    explicit CCommandMenu(const resources::MenuResource &menu, QObject *parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_error; }

    // Fills a menu bar (its top-level entries become the bar's pop-ups).
    void buildMenuBar(QMenuBar *bar);
    // Fills a pop-up menu with the resource's entries (a context menu).
    void buildMenu(QMenu *menu);

    // The command handler: every chosen item's id.
    void onCommand(std::function<void(int id)> handler) { m_command = std::move(handler); }
    // Asked for each item when its pop-up opens: false greys it.
    void onUpdate(std::function<bool(int id)> handler) { m_update = std::move(handler); }
    // The prompt of the highlighted item; when the menu closes, the idle
    // text (string 57345 unless set otherwise).
    void onPrompt(std::function<void(const QString &)> handler) { m_prompt = std::move(handler); }
    void setIdlePrompt(const QString &text) { m_idle = text; }

    QAction *action(int id) const { return m_actions.value(id, nullptr); }
    void setEnabled(int id, bool enabled);
    bool isEnabled(int id) const;
    // The prompt of a command (up to its first line break).
    QString prompt(int id) const;

    // What opening a pop-up does: greys its items by onUpdate. Called by
    // the pop-ups themselves; public for tests.
    void updatePopup(QMenu *popup);
    // Runs a command as choosing its item would: only when it is enabled.
    bool trigger(int id);

private:
    void fill(QMenu *menu, const QList<resources::MenuEntry> &entries);
    void watch(QMenu *menu);

    resources::MenuResource m_menu;
    bool m_loaded = false;
    QString m_error;
    QString m_idle;
    QHash<int, QAction *> m_actions;
    QHash<int, QString> m_prompts;
    std::function<void(int)> m_command;
    std::function<bool(int)> m_update;
    std::function<void(const QString &)> m_prompt;
    int m_openMenus = 0;
};
