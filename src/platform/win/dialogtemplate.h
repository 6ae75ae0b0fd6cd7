#pragma once
// Dialog templates: the layout of every dialog of the program as data, one
// text file per template in src/resources/dialogs (named "<id>.dlg"), read
// when the program is built (see resourcetables.h). Positions and sizes are
// in dialog units; the window layer turns them into pixels with the
// template's font.
//
// Format (UTF-8; blank lines and lines starting with '#' are ignored):
//
//   dialog 292 "作業中"                 id and caption (the caption may be "")
//   size 175 62                         client size in dialog units
//   font "MS UI Gothic" 9               face and point size
//   style popup caption sysmenu         window style words (see below)
//   position 10 20                      optional: template position
//   1 defpushbutton "OK" 62 42 50 14 tabstop
//   1078 static "" 8 8 159 16 center
//   -1 static "ログイン" 8 30 40 8      id -1: a control nobody looks up
//
// A control line is: id, kind, caption, x, y, width, height, style words.
// The kinds and the style words each accepts are listed in kindStyles() in
// dialogtemplate.cpp; an unknown kind or word is an error naming the line.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace resources {

enum class ControlKind {
    PushButton,     // "button"
    DefPushButton,  // "defpushbutton": the default button (Enter)
    CheckBox,       // "checkbox"
    Radio,          // "radio"; style "group" starts a new group
    Static,         // "static": a text label
    GroupBox,       // "groupbox"
    Edit,           // "edit"
    ListBox,        // "listbox"
    ComboBox,       // "combobox" with "dropdown" (editable) or "dropdownlist"
    Bitmap,         // "bitmap": a picture; the caption is the bitmap id
    ListView,       // "listview": placeholder that a custom list control replaces
    Custom,         // "custom": placeholder for any custom control
    TreeView,       // "treeview"
    Spin,           // "spin": up-down arrows
    MonthCalendar,  // "monthcal"
    Tab,            // "tab": the tab strip of a paged dialog
};

QString controlKindName(ControlKind kind);

struct DialogControl {
    int id = -1;
    ControlKind kind = ControlKind::Static;
    QString caption;
    QRect rect;          // dialog units
    QStringList styles;
    int line = 0;        // line in the template file, for messages

    bool has(const QString &style) const { return styles.contains(style); }
};

struct DialogTemplate {
    int id = 0;
    QString caption;
    QSize size;                 // client area, dialog units
    bool hasPosition = false;
    QPoint position;            // dialog units
    QString fontFace = QStringLiteral("MS UI Gothic");
    int fontPoints = 9;
    QStringList styles;
    QList<DialogControl> controls;   // in template order (tab and z order)

    bool has(const QString &style) const { return styles.contains(style); }
    // The control with this id, or null (id -1 is never found).
    const DialogControl *control(int id) const;

    // Reads a template from its text. On failure returns false and sets
    // *error to "line N: reason".
    static bool parse(const QString &text, DialogTemplate *out, QString *error);
};

// Loads the built-in template "<id>.dlg". False with the reason in *error
// when the program has no such template.
bool loadDialogTemplate(int id, DialogTemplate *out, QString *error);

// The ids of all embedded templates, ascending.
QList<int> dialogTemplateIds();

} // namespace resources
