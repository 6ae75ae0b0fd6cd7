#pragma once
// Menu 277: the right-button menu of the lists.

inline constexpr int IDR_LISTPOPUP = 277;

inline constexpr int ID_LIST_EDIT = 32836;        // "編集(&E)"
inline constexpr int ID_LIST_DELETE = 32837;      // "削除(&D)"
inline constexpr int ID_LIST_CSV = 32911;         // "CSV出力(&C)"
