#pragma once
// Template 317: CDlgEditTreeItemB, the item catalogue editor.

#include "resources/ids/catalogtree.h"

inline constexpr int IDD_EDITTREEITEM = 317;

inline constexpr int IDC_EDITTREEITEM_HINT = 1259;           // "対象を右クリックで操作メニューが出ます"
inline constexpr int IDC_EDITTREEITEM_NEW_CATEGORY = 1317;   // "分類フォルダの作成"
inline constexpr int IDC_EDITTREEITEM_NEW_ITEM = 1099;       // "項目ファイルの生成"
inline constexpr int IDC_EDITTREEITEM_CELL_DIRECT = 1299;    // "→" / "↓"
inline constexpr int IDC_EDITTREEITEM_UNDO = 1300;           // "戻"
inline constexpr int IDC_EDITTREEITEM_REDO = 1301;           // "進"
inline constexpr int IDC_EDITTREEITEM_SAVE = 1063;           // "保存"
