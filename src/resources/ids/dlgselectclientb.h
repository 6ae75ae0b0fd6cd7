#pragma once
// Template 312: CDlgSelectClientB, the party picker of the order page: the
// customer picker's controls without the typed name, at the same ids.

inline constexpr int IDD_SELECTCLIENTB = 312;

inline constexpr int IDC_SELCLIENTB_HINT = 1195;   // "※登録リストから選択"
inline constexpr int IDC_SELCLIENTB_LIST = 1172;   // the customers
inline constexpr int IDC_SELCLIENTB_SEARCH = 1004; // "検 索"
inline constexpr int IDC_SELCLIENTB_ALL = 1005;    // "全表示"
