#pragma once
// Template 193: CDlgBase, the shared basic settings under one tab control.

inline constexpr int IDD_BASE = 193;

inline constexpr int IDC_BASE_TAB = 1215;         // the five pages' tabs
inline constexpr int IDC_BASE_SAVE = 1063;        // "保存（閉）"
inline constexpr int IDC_BASE_APPLY = 1064;       // "適 応"
