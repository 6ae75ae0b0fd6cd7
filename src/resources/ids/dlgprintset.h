#pragma once
// Template 306: CDlgPrintSetSNM and CDlgPrintSetTITLE, the seal and stamp-frame settings.

inline constexpr int IDD_PRINTSET = 306;

inline constexpr int IDC_PRINTSET_SEAL_NONE = 1237;   // radio "社印なし", first of the seal group
inline constexpr int IDC_PRINTSET_SEAL_A = 1279;      // radio "社印A"
inline constexpr int IDC_PRINTSET_SEAL_B = 1280;      // radio "社印Ｂ"
inline constexpr int IDC_PRINTSET_FRAMES_NONE = 1238; // radio "枠なし", first of the frame-count group
inline constexpr int IDC_PRINTSET_FRAMES_1 = 1281;
inline constexpr int IDC_PRINTSET_FRAMES_2 = 1282;
inline constexpr int IDC_PRINTSET_FRAMES_3 = 1283;
inline constexpr int IDC_PRINTSET_REGISTER_1 = 1010;  // "枠3登録": stamp image 1, the leftmost
inline constexpr int IDC_PRINTSET_REGISTER_2 = 1097;  // "枠2登録"
inline constexpr int IDC_PRINTSET_REGISTER_3 = 1004;  // "枠1登録": stamp image 3, the rightmost
inline constexpr int IDC_PRINTSET_DELETE_1 = 1062;    // "削除" under image 1
inline constexpr int IDC_PRINTSET_DELETE_2 = 1112;
inline constexpr int IDC_PRINTSET_DELETE_3 = 1113;
inline constexpr int IDC_PRINTSET_PRINT_1 = 1043;     // "印刷": stamp print flag of image 1
inline constexpr int IDC_PRINTSET_PRINT_2 = 1044;
inline constexpr int IDC_PRINTSET_PRINT_3 = 1045;
inline constexpr int IDC_PRINTSET_SIZE_1 = 1201;      // "%d * %d" or "未登録"
inline constexpr int IDC_PRINTSET_SIZE_2 = 1200;
inline constexpr int IDC_PRINTSET_SIZE_3 = 1259;
