#pragma once
// The controls the list editors share (templates 219, 229 and 308).

inline constexpr int IDC_LISTEDIT_TEXT = 1133;    // the list, one entry a line
inline constexpr int IDC_LISTEDIT_SAVE = 1063;    // "保存"
