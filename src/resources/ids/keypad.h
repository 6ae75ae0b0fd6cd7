#pragma once
// The controls the two keypads share (templates 163 and 176; "." and "-"
// are on the number keypad only).

inline constexpr int IDC_NUM_EDIT = 1119;         // the number as keyed
inline constexpr int IDC_NUM_TITLE = 1078;        // the caption beside it
inline constexpr int IDC_NUM_CLEAR = 1120;        // "クリアー"
inline constexpr int IDC_NUM_0 = 1117;
inline constexpr int IDC_NUM_1 = 1010;
inline constexpr int IDC_NUM_2 = 1115;
inline constexpr int IDC_NUM_3 = 1004;
inline constexpr int IDC_NUM_4 = 1062;
inline constexpr int IDC_NUM_5 = 1112;
inline constexpr int IDC_NUM_6 = 1113;
inline constexpr int IDC_NUM_7 = 1109;
inline constexpr int IDC_NUM_8 = 1097;
inline constexpr int IDC_NUM_9 = 1110;
inline constexpr int IDC_NUM_POINT = 1121;        // "."
inline constexpr int IDC_NUM_MINUS = 1122;        // "-"
