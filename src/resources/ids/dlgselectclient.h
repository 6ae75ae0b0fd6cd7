#pragma once
// Template 162: CDlgSelectClient, the customer picker at a customer field.

inline constexpr int IDD_SELECTCLIENT = 162;

inline constexpr int IDC_SELCLIENT_NAME = 1111;   // the customer name, typed or picked
inline constexpr int IDC_SELCLIENT_HINT = 1195;   // "※登録リストから選択"
inline constexpr int IDC_SELCLIENT_LIST = 1172;   // the customers
inline constexpr int IDC_SELCLIENT_SEARCH = 1004; // "検 索"
inline constexpr int IDC_SELCLIENT_ALL = 1005;    // "全表示"

