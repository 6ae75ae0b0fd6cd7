#pragma once
// Template 187: CDlgTokuisakiRegist, the customer register.

inline constexpr int IDD_TOKUISAKIREGIST = 187;

inline constexpr int IDC_TKREG_NEW = 1029;        // "新規登録"
inline constexpr int IDC_TKREG_EDIT = 1010;       // "編集"
inline constexpr int IDC_TKREG_SEARCH = 1004;     // "検索"
inline constexpr int IDC_TKREG_SHOWALL = 1005;    // "全表示"
inline constexpr int IDC_TKREG_DELETE = 1013;     // delete (a picture only)
inline constexpr int IDC_TKREG_CSV = 1298;        // "CSV出力"
inline constexpr int IDC_TKREG_STATUS = 1076;     // "全表示  登録総数：%d件" ...
inline constexpr int IDC_TKREG_LIST = 1070;       // the customers
