#pragma once
// Template 195: CDlgSub2, page 3 of the basic settings (printing). The five
// rows are the kinds M, N, S, D, O.

inline constexpr int IDD_SUB2 = 195;

inline constexpr int IDC_SUB2_TITLE = 1188;
inline constexpr int IDC_SUB2_MINCHO = 1179;      // typeface group: "明朝体", "ゴシック体"
inline constexpr int IDC_SUB2_GOTHIC = 1180;
inline constexpr int IDC_SUB2_RED = 1263;         // negative amounts: "赤色", "黒色"
inline constexpr int IDC_SUB2_BLACK = 1264;
inline constexpr int IDC_SUB2_ERA = 1217;         // date: "和暦表記", "西暦表記"
inline constexpr int IDC_SUB2_WESTERN = 1218;
inline constexpr int IDC_SUB2_LINE_NUMBERS = 1047;   // "行番号振り印刷"
inline constexpr int IDC_SUB2_LEFT = 1144;        // left fine offset
inline constexpr int IDC_SUB2_TOP = 1145;         // top fine offset
// Direction of each row: "縦", "横", "横1列".
inline constexpr int IDC_SUB2_DIR_M = 1181;
inline constexpr int IDC_SUB2_DIR_M_YOKO = 1182;
inline constexpr int IDC_SUB2_DIR_M_YOKO1 = 1212;
inline constexpr int IDC_SUB2_DIR_N = 1183;
inline constexpr int IDC_SUB2_DIR_N_YOKO = 1184;
inline constexpr int IDC_SUB2_DIR_N_YOKO1 = 1213;
inline constexpr int IDC_SUB2_DIR_S = 1186;
inline constexpr int IDC_SUB2_DIR_S_YOKO = 1308;
inline constexpr int IDC_SUB2_DIR_S_YOKO1 = 1214;
inline constexpr int IDC_SUB2_DIR_D = 1309;
inline constexpr int IDC_SUB2_DIR_D_YOKO = 1310;
inline constexpr int IDC_SUB2_DIR_D_YOKO1 = 1307;
inline constexpr int IDC_SUB2_DIR_O = 1311;
inline constexpr int IDC_SUB2_DIR_O_YOKO = 1312;
inline constexpr int IDC_SUB2_DIR_O_YOKO1 = 1313;
// Background of each row: "背景".
inline constexpr int IDC_SUB2_BACK_M = 1042;
inline constexpr int IDC_SUB2_BACK_N = 1043;
inline constexpr int IDC_SUB2_BACK_S = 1044;
inline constexpr int IDC_SUB2_BACK_D = 1045;
inline constexpr int IDC_SUB2_BACK_O = 1046;
// Colour theme of each row: five radios beside the swatches of themes 0 to 4.
inline constexpr int IDC_SUB2_THEME_M = 1271;
inline constexpr int IDC_SUB2_THEME_M1 = 1272;
inline constexpr int IDC_SUB2_THEME_M2 = 1273;
inline constexpr int IDC_SUB2_THEME_M3 = 1274;
inline constexpr int IDC_SUB2_THEME_M4 = 1287;
inline constexpr int IDC_SUB2_THEME_N = 1275;
inline constexpr int IDC_SUB2_THEME_N1 = 1276;
inline constexpr int IDC_SUB2_THEME_N2 = 1277;
inline constexpr int IDC_SUB2_THEME_N3 = 1278;
inline constexpr int IDC_SUB2_THEME_N4 = 1288;
inline constexpr int IDC_SUB2_THEME_S = 1279;
inline constexpr int IDC_SUB2_THEME_S1 = 1280;
inline constexpr int IDC_SUB2_THEME_S2 = 1281;
inline constexpr int IDC_SUB2_THEME_S3 = 1282;
inline constexpr int IDC_SUB2_THEME_S4 = 1289;
inline constexpr int IDC_SUB2_THEME_D = 1283;
inline constexpr int IDC_SUB2_THEME_D1 = 1284;
inline constexpr int IDC_SUB2_THEME_D2 = 1285;
inline constexpr int IDC_SUB2_THEME_D3 = 1286;
inline constexpr int IDC_SUB2_THEME_D4 = 1290;
inline constexpr int IDC_SUB2_THEME_O = 1291;
inline constexpr int IDC_SUB2_THEME_O1 = 1292;
inline constexpr int IDC_SUB2_THEME_O2 = 1293;
inline constexpr int IDC_SUB2_THEME_O3 = 1294;
inline constexpr int IDC_SUB2_THEME_O4 = 1295;
