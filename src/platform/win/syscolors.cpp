/*
 * Maps a colour index to a fixed RGB value through one switch, with no state and no query of the
 * desktop.
 */
#include "syscolors.h"

QColor GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return QColor(255, 255, 255);
    case COLOR_WINDOWTEXT: return QColor(0, 0, 0);
    case COLOR_HIGHLIGHT: return QColor(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return QColor(255, 255, 255);
    case COLOR_BTNFACE: return QColor(240, 240, 240);
    case COLOR_BTNTEXT: return QColor(0, 0, 0);
    case COLOR_BTNSHADOW: return QColor(160, 160, 160);
    case COLOR_BTNHIGHLIGHT: return QColor(255, 255, 255);
    case COLOR_3DDKSHADOW: return QColor(105, 105, 105);
    case COLOR_GRAYTEXT: return QColor(109, 109, 109);
    }
    // An index outside the enum gives black, which is a valid colour.
    return QColor(0, 0, 0);
}
