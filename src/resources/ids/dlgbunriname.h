#pragma once
// Template 322: CDlgBunriName, the name and place of a new category.

inline constexpr int IDD_BUNRINAME = 322;

inline constexpr int IDC_BUNRINAME_NAME = 1133;        // the category's name
inline constexpr int IDC_BUNRINAME_AT_ROOT = 1179;     // "ルートに作成"
inline constexpr int IDC_BUNRINAME_AT_SELECTION = 1180;   // "選択されているところに作成"
inline constexpr int IDC_BUNRINAME_SAVE = 1063;        // "保存"
