#pragma once
// Menu 277, the context menu of the document lists and the customer register.

inline constexpr int IDR_LIST_POPUP = 277;

inline constexpr int ID_LIST_MENU_EDIT = 32836;     // "編集(&E)"
inline constexpr int ID_LIST_MENU_DELETE = 32837;   // "削除(&D)"
inline constexpr int ID_LIST_MENU_CSV = 32911;      // "CSV出力(&C)"
