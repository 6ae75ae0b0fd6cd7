/*
 * Shows a list of commands as a popup menu and returns the chosen id, or hands the whole request
 * to an installed handler, in which case no menu appears.
 */
#include "controls/popupmenu.h"

#include <QAction>
#include <QMenu>

namespace {

PopupMenuHandler &installed()
{
    static PopupMenuHandler handler;
    return handler;
}

} // namespace

// Returns the former handler so the caller can put it back; an empty one restores the real menu.
PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

int TrackPopupMenu(const QList<PopupMenuItem> &items, const QPoint &screenPos, QWidget *owner)
{
    if (const PopupMenuHandler &handler = installed())
        return handler(items, screenPos);
    QMenu menu(owner);
    for (const PopupMenuItem &item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // "(&X)" underlines the access key as the system shows "(X)".
        QString text = item.text;
        // "コピー(C)" becomes "コピー(&C)". Text that already has the mark is unchanged, as the
        // character two places after the bracket is then "C", not ")".
        const int open = int(text.lastIndexOf(u'('));
        if (open >= 0 && open + 2 < text.size() && text.at(open + 2) == u')')
            text.insert(open + 1, u'&');
        QAction *action = menu.addAction(text);
        action->setData(item.id);
        action->setEnabled(item.enabled);
    }
    const QAction *chosen = menu.exec(screenPos);
    return chosen ? chosen->data().toInt() : 0;
}
