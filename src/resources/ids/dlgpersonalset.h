#pragma once
// Template 315: CDlgPersonalSet, this computer's own display settings.

inline constexpr int IDD_PERSONALSET = 315;

inline constexpr int IDC_PERSONAL_GENKA_SHOW = 1184;  // "表示する" (Genka 0), first of its group
inline constexpr int IDC_PERSONAL_GENKA_HIDE = 1186;  // "非表示" (Genka 1)
inline constexpr int IDC_PERSONAL_TYPE1 = 1182;       // "TYPE1" (Direct 0), first of its group
inline constexpr int IDC_PERSONAL_TYPE2 = 1183;       // "TYPE2" (Direct 1)
inline constexpr int IDC_PERSONAL_SAVE = 1063;        // "保存"
