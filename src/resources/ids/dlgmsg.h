#pragma once
// Template 292: CDlgMsg, the busy box naming the computer that holds a block.

inline constexpr int IDD_MSG = 292;

inline constexpr int IDC_MSG_TEXT = 1078;
inline constexpr int IDC_MSG_HOLDER = 1296;       // "作業中コンピュータ [ name ]"
