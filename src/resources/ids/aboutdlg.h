#pragma once
// Template 100: CAboutDlg, the version box.

inline constexpr int IDD_ABOUTBOX = 100;

inline constexpr int IDC_ABOUT_ICON = 1297;       // the application icon
inline constexpr int IDC_ABOUT_TITLE = 1294;      // title and edition
inline constexpr int IDC_ABOUT_VERSION = 1295;    // version and rights
