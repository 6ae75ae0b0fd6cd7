#pragma once
// The controls the list pickers share (templates 218, 220, 228 and 307).

inline constexpr int IDC_PICK_LIST = 1112;        // the entries, in file order
inline constexpr int IDC_PICK_REGISTER = 1012;    // "登録": opens the list's editor
inline constexpr int IDC_PICK_CLEAR = 1010;       // empties the field
inline constexpr int IDC_PICK_LABEL = 1078;       // the text at the foot
