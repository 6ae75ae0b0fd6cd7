#pragma once
// Menu resources: a menu bar or pop-up as data, one text file per menu in
// src/resources/menus (named "<id>.menu"), read when the program is built.
//
// Format (UTF-8; blank lines and '#' comment lines are ignored):
//
//   menu 128
//   popup "見積書(&M)"
//       item 32788 "見積書 新規作成(&N)" "見積書を新規に作成します"
//       separator
//       item 32784 "見積書 リスト(&L)" "作成した見積書リストを表示します"
//   end
//
// An item is: item <command id> "<text>" ["<status-bar prompt>"] [grayed].
// "&" marks the accelerator letter, "&&" is a plain ampersand. Pop-ups nest.

#include <QList>
#include <QString>

namespace resources {

struct MenuEntry {
    enum Type { Item, Separator, Popup };
    Type type = Item;
    int id = 0;              // command id (items only)
    QString text;
    QString prompt;          // items only; may be empty
    bool grayed = false;     // items only: starts disabled
    QList<MenuEntry> children;   // pop-ups only
    int line = 0;
};

struct MenuResource {
    int id = 0;
    QList<MenuEntry> entries;

    // The item with this command id anywhere in the tree, or null.
    const MenuEntry *find(int commandId) const;

    // Reads a menu from its text. On failure returns false and sets *error
    // to "line N: reason".
    static bool parse(const QString &text, MenuResource *out, QString *error);
};

// Loads the built-in menu "<id>.menu"; false with the reason in *error.
bool loadMenuResource(int id, MenuResource *out, QString *error);

} // namespace resources
