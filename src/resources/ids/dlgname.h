#pragma once
// Template 319: CDlgName, the name of an item file or a new name.

inline constexpr int IDD_NAME = 319;

inline constexpr int IDC_NAME_TEXT = 1133;             // the name
