#pragma once
// Template 197: CDlgSub4, page 5 of the basic settings (editor defaults, start page).

inline constexpr int IDD_SUB4 = 197;

inline constexpr int IDC_SUB4_TITLE = 1188;
inline constexpr int IDC_SUB4_MNO_INCL = 1155;    // tax of estimates, slips, orders: "税込", "税別", "税抜き"
inline constexpr int IDC_SUB4_MNO_ADDED = 1156;
inline constexpr int IDC_SUB4_MNO_NONE = 1157;
inline constexpr int IDC_SUB4_SD_INCL = 1159;     // tax of invoices and statements: "税込", "税別"
inline constexpr int IDC_SUB4_SD_ADDED = 1160;
inline constexpr int IDC_SUB4_START_S = 1211;     // start page: the invoice, slip, estimate, statement list
inline constexpr int IDC_SUB4_START_N = 1179;
inline constexpr int IDC_SUB4_START_M = 1180;
inline constexpr int IDC_SUB4_START_D = 1181;
