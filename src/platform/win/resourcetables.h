#pragma once
// The resource texts of src/resources (dialog templates, menus, the string
// table) as their parsers read them when the program was built
// (src/resourcebake.cpp writes these tables): the program does not parse
// them again at each start. resourceload.cpp turns them back into
// DialogTemplate, MenuResource and strings.

#include <QtGlobal>

namespace resources::tables {

// A text in kTextPool; size 0 stands for the null string the parsers give
// for "" (every empty text they read is null).
struct Text {
    quint32 offset;
    quint32 size;
};

// Style words of one control or dialog: kStyleTexts[first .. first+count).
struct StyleSet {
    quint16 first;
    quint16 count;
};

struct Control {
    qint32 id;
    Text caption;
    qint16 x, y, width, height;   // dialog units
    quint16 line;                 // line in the template file
    quint16 styleSet;
    quint8 kind;                  // ControlKind
};

struct Dialog {
    qint32 id;                    // ascending through kDialogs
    Text caption;
    Text fontFace;
    qint16 width, height;
    qint16 x, y;                  // the position, if hasPosition
    qint16 fontPoints;
    bool hasPosition;
    quint16 styleSet;
    quint16 firstControl;         // kControls[firstControl .. +controlCount)
    quint16 controlCount;
};

// A menu's entries in pre-order: a pop-up is followed by its children
// (childCount of them, each with its own children after it).
struct MenuEntry {
    qint32 id;
    Text text;
    Text prompt;
    quint16 line;
    quint16 childCount;
    quint8 type;                  // resources::MenuEntry::Type
    bool grayed;
};

struct Menu {
    qint32 id;                    // ascending through kMenus
    quint16 firstEntry;           // kMenuEntries[firstEntry ..]
    quint16 topCount;             // entries of the bar itself
};

struct String {
    qint32 id;                    // ascending through kStrings
    Text text;
};

extern const char16_t kTextPool[];
extern const Text kStyleTexts[];
extern const StyleSet kStyleSets[];
extern const int kStyleSetCount;
extern const Control kControls[];
extern const Dialog kDialogs[];
extern const int kDialogCount;
extern const MenuEntry kMenuEntries[];
extern const Menu kMenus[];
extern const int kMenuCount;
extern const String kStrings[];
extern const int kStringCount;

} // namespace resources::tables
