#pragma once
// Template 282: CDlgReceiptEX, the receipt editor page. The ids it shares
// with the other editor pages (1007 number, 1040 year, 1012 date, 1019
// addressee, 1020 staff, 1029, 1063, 1098, 1131, 1291, 1292, 1216, 1110,
// 1048) are named in documenteditor.h.

#include "resources/ids/documenteditor.h"

inline constexpr int IDD_RECEIPT = 282;

inline constexpr int IDC_RECEIPT_WAREKI = 1217;        // radio "和暦", first of the DateNotation group
inline constexpr int IDC_RECEIPT_SEIREKI = 1218;       // radio "西暦"
inline constexpr int IDC_RECEIPT_AMOUNT = 1079;        // 領収金額 (the keypad edit)
inline constexpr int IDC_RECEIPT_PROVISO = 1272;       // 但書
inline constexpr int IDC_RECEIPT_BREAKDOWN1 = 1273;    // 内訳1 ...
inline constexpr int IDC_RECEIPT_BREAKDOWN2 = 1274;
inline constexpr int IDC_RECEIPT_BREAKDOWN3 = 1275;
inline constexpr int IDC_RECEIPT_BREAKDOWN4 = 1276;    // ... 内訳4 (the code counts from 1273)
inline constexpr int IDC_RECEIPT_STATE = 1083;         // the 提出 state
inline constexpr int IDC_RECEIPT_SUBMIT = 1010;        // "提出": the state chooser
inline constexpr int IDC_RECEIPT_ISSUER = 1277;        // "領収書用 自社情報"
inline constexpr int IDC_RECEIPT_PROVISO_PICKER = 1097;
inline constexpr int IDC_RECEIPT_BREAKDOWN_PICKER1 = 1099;  // their pickers (the code counts from 1099)
inline constexpr int IDC_RECEIPT_BREAKDOWN_PICKER2 = 1100;
inline constexpr int IDC_RECEIPT_BREAKDOWN_PICKER3 = 1101;
inline constexpr int IDC_RECEIPT_BREAKDOWN_PICKER4 = 1102;
inline constexpr int IDC_RECEIPT_FROM_INVOICE = 1048;  // "請求書 入金額コピー"
inline constexpr int IDC_RECEIPT_CALC = 1004;          // "計算挿入"
inline constexpr int IDC_RECEIPT_YEAR_CAPTION = 1032;  // "領収日付"
