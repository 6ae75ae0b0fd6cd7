#pragma once
// The system colours the program's controls start from. They are the
// standard colours of the Windows desktop the system was drawn for, fixed
// here so that every computer shows the same tables and every test sees the
// same values (the desktop theme of a Linux session must not recolour a
// document table).

#include <QColor>

enum SysColorIndex {
    COLOR_WINDOW,          // list and edit ground
    COLOR_WINDOWTEXT,
    COLOR_HIGHLIGHT,       // selected rows
    COLOR_HIGHLIGHTTEXT,
    COLOR_BTNFACE,         // buttons, headers, dialog ground
    COLOR_BTNTEXT,
    COLOR_BTNSHADOW,
    COLOR_BTNHIGHLIGHT,
    COLOR_3DDKSHADOW,
    COLOR_GRAYTEXT,
};

QColor GetSysColor(int index);
