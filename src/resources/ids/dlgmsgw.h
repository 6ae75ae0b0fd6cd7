#pragma once
// Template 303: CDlgMsgW, the busy box that lets the user go on.

inline constexpr int IDD_MSGW = 303;

inline constexpr int IDC_MSGW_TEXT = 1078;
