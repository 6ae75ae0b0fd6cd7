#pragma once
// Template 196: CDlgSub3, page 4 of the basic settings (tax and rounding).

inline constexpr int IDD_SUB3 = 196;

inline constexpr int IDC_SUB3_RATE_LABEL = 1188;  // "消費税率"
inline constexpr int IDC_SUB3_RATE = 1142;        // the tax rate in percent
inline constexpr int IDC_SUB3_PERCENT = 1078;     // "％"
inline constexpr int IDC_SUB3_TAX_DOWN = 1179;    // tax rounding: "切捨て", "四捨五入", "切り上げ"
inline constexpr int IDC_SUB3_TAX_HALF = 1180;
inline constexpr int IDC_SUB3_TAX_UP = 1181;
inline constexpr int IDC_SUB3_LINE_DOWN = 1182;   // quantity x unit price: the same three
inline constexpr int IDC_SUB3_LINE_HALF = 1183;
inline constexpr int IDC_SUB3_LINE_UP = 1184;
