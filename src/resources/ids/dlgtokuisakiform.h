#pragma once
// Template 188: CDlgTokuisakiForm, one customer of the register.

inline constexpr int IDD_TOKUISAKIFORM = 188;

inline constexpr int IDC_TKFORM_READING = 1057;   // "フリガナ"
inline constexpr int IDC_TKFORM_NAME = 1019;      // "得意先"
inline constexpr int IDC_TKFORM_HONOR = 1210;     // "様", "御中", "宛"
inline constexpr int IDC_TKFORM_POSTCODE = 1052;  // "〒"
inline constexpr int IDC_TKFORM_CONVERT = 1010;   // "変換": postcode to address
inline constexpr int IDC_TKFORM_ADDRESS = 1053;   // "住所"
inline constexpr int IDC_TKFORM_ADDRESS2 = 1058;  // the second "住所"
inline constexpr int IDC_TKFORM_TEL = 1054;
inline constexpr int IDC_TKFORM_FAX = 1055;
inline constexpr int IDC_TKFORM_MAIL = 1056;
inline constexpr int IDC_TKFORM_OTHER = 1071;     // "その他", several lines
inline constexpr int IDC_TKFORM_ENVELOPE = 1131;  // "封筒印刷"
inline constexpr int IDC_TKFORM_SAVE = 1063;      // "保存"
