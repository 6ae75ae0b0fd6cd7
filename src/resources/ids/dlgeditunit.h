#pragma once
// Template 217: CDlgEditUnit, the unit list as plain text.

inline constexpr int IDD_EDITUNIT = 217;

inline constexpr int IDC_EDITUNIT_TEXT = 1133;    // one unit a line
inline constexpr int IDC_EDITUNIT_SAVE = 1063;    // "保存"
