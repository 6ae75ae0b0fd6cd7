#pragma once
// The right-button menus of the tables and their in-cell edits. The menu is
// given as a list of items and shown where the user clicked; the chosen
// command comes back as its id. Tests answer the menus with a script, as
// they answer dialogs.

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

struct PopupMenuItem {
    int id = 0;            // 0: a separator
    QString text;
    bool enabled = true;

    bool isSeparator() const { return id == 0; }
    static PopupMenuItem separator() { return {}; }
};

// Shows the menu at the screen point and returns the chosen id, 0 when the
// user chose nothing.
int TrackPopupMenu(const QList<PopupMenuItem> &items, const QPoint &screenPos, QWidget *owner);

// The test seam: receives each menu instead of showing it.
using PopupMenuHandler = std::function<int(const QList<PopupMenuItem> &items, const QPoint &screenPos)>;
PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler);
