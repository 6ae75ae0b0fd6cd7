#pragma once
// Template 327: CDlgTreeItemB, the item catalogue picker.

#include "resources/ids/catalogtree.h"

inline constexpr int IDD_TREEITEM = 327;

inline constexpr int IDC_TREEITEM_INSERT = 1063;       // "挿 入"
inline constexpr int IDC_TREEITEM_SELECT_ALL = 1097;   // "全選択"
inline constexpr int IDC_TREEITEM_RELOAD = 1291;       // reads the tree again
inline constexpr int IDC_TREEITEM_EDIT = 1012;         // opens the catalogue editor
