#pragma once
// Template 305: the toolbar of the receipt preview and of the sample view. The names it shares with
// the document preview's toolbar are in printviewbar.h.

#include "resources/ids/printviewbar.h"

inline constexpr int IDD_PRINTVIEW_BAR_RE = 305;

inline constexpr int IDC_PREVIEW_BAR_BLANK = 1198;    // an empty static, hidden
inline constexpr int IDC_PREVIEW_SEAL_NONE = 1237;    // radio "印×", first of the seal group
inline constexpr int IDC_PREVIEW_SEAL_A = 1279;       // radio "印A"
inline constexpr int IDC_PREVIEW_SEAL_B = 1280;       // radio "印B"
inline constexpr int IDC_PREVIEW_FRAMES = 1043;       // check "枠": the stamp frames of the sample
