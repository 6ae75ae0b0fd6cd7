#pragma once
// Template 284: CDlgReceiptSub, the receipt's issuer lines. The code counts
// the seven lines from 1133 and their bold checks from 1042.

inline constexpr int IDD_RECEIPT_SUB = 284;

inline constexpr int IDC_ISSUER_LINE1 = 1133;   // 項目1 ...
inline constexpr int IDC_ISSUER_LINE2 = 1134;
inline constexpr int IDC_ISSUER_LINE3 = 1135;
inline constexpr int IDC_ISSUER_LINE4 = 1136;
inline constexpr int IDC_ISSUER_LINE5 = 1137;
inline constexpr int IDC_ISSUER_LINE6 = 1138;
inline constexpr int IDC_ISSUER_LINE7 = 1139;   // ... 項目7
inline constexpr int IDC_ISSUER_BOLD1 = 1042;   // "太字" of 項目1 ...
inline constexpr int IDC_ISSUER_BOLD2 = 1043;
inline constexpr int IDC_ISSUER_BOLD3 = 1044;
inline constexpr int IDC_ISSUER_BOLD4 = 1045;
inline constexpr int IDC_ISSUER_BOLD5 = 1046;
inline constexpr int IDC_ISSUER_BOLD6 = 1047;
inline constexpr int IDC_ISSUER_BOLD7 = 1048;   // ... of 項目7
inline constexpr int IDC_ISSUER_SAVE = 1063;    // "保存"
