#pragma once
// Template 328: the cover preview's toolbar. Close, zoom and the cover's seal settings are shown; the
// print, PDF and copy-mark controls are there but hidden. The names it shares with the document
// preview's toolbar are in printviewbar.h.

#include "resources/ids/printviewbar.h"

inline constexpr int IDD_PRINTVIEW_BAR_TITLE = 328;

inline constexpr int IDC_PREVIEW_COVER_SEALS = 1010;  // "表紙用印設定": the cover's seal and stamp frames
inline constexpr int IDC_PREVIEW_COVER_BLANK = 1198;  // an empty static, hidden
