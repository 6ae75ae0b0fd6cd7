#pragma once
// Template 288: CDlgSub5, page 2 of the basic settings (company seal images).

inline constexpr int IDD_SUB5 = 288;

inline constexpr int IDC_SUB5_SEAL_A = 1179;      // "社印A"; 1180 "社印B"
inline constexpr int IDC_SUB5_SEAL_B = 1180;
inline constexpr int IDC_SUB5_REGIST = 1284;      // "社印画像を登録"
inline constexpr int IDC_SUB5_DELETE = 1285;      // "削除"
inline constexpr int IDC_SUB5_SIZE = 1286;        // the image's size, or "未登録"
inline constexpr int IDC_SUB5_LEFT = 1144;        // seal left fine offset
inline constexpr int IDC_SUB5_TOP = 1145;         // seal top fine offset
inline constexpr int IDC_SUB5_SAMPLE = 1283;      // "目安表示"
