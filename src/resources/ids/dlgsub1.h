#pragma once
// Template 194: CDlgSub1, page 1 of the basic settings (company lines).

inline constexpr int IDD_SUB1 = 194;

inline constexpr int IDC_SUB1_HINT = 1076;        // "※必要なだけ記入"
inline constexpr int IDC_SUB1_LINE1 = 1282;       // company lines 1 to 8
inline constexpr int IDC_SUB1_LINE2 = 1133;
inline constexpr int IDC_SUB1_LINE3 = 1134;
inline constexpr int IDC_SUB1_LINE4 = 1135;
inline constexpr int IDC_SUB1_LINE5 = 1136;
inline constexpr int IDC_SUB1_LINE6 = 1137;
inline constexpr int IDC_SUB1_LINE7 = 1138;
inline constexpr int IDC_SUB1_LINE8 = 1139;       // hidden: kept as loaded
inline constexpr int IDC_SUB1_BOLD1 = 1042;       // "太字" of lines 1 to 8 (1049 hidden)
inline constexpr int IDC_SUB1_BOLD2 = 1043;
inline constexpr int IDC_SUB1_BOLD3 = 1044;
inline constexpr int IDC_SUB1_BOLD4 = 1045;
inline constexpr int IDC_SUB1_BOLD5 = 1046;
inline constexpr int IDC_SUB1_BOLD6 = 1047;
inline constexpr int IDC_SUB1_BOLD7 = 1048;
inline constexpr int IDC_SUB1_BOLD8 = 1049;
inline constexpr int IDC_SUB1_OFFSET = 1144;      // horizontal offset of the company block
inline constexpr int IDC_SUB1_SAMPLE = 1146;      // "目安表示"
