#pragma once
// Template 289: CDlgChangeDir, the shared root folder of this computer.

inline constexpr int IDD_CHANGEDIR = 289;

inline constexpr int IDC_CHANGEDIR_FOLDER = 1133;     // the root folder (ReceptF)
inline constexpr int IDC_CHANGEDIR_PERSONAL = 1201;   // the personal folder, fixed
inline constexpr int IDC_CHANGEDIR_BROWSE = 1288;     // "共有フォルダ指定"
inline constexpr int IDC_CHANGEDIR_USEPERSONAL = 1010; // "個人フォルダにする"
inline constexpr int IDC_CHANGEDIR_SAVE = 1289;       // "保存"
