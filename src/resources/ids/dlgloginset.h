#pragma once
// Template 314: CDlgLoginSet, this computer's start-up password.

inline constexpr int IDD_LOGINSET = 314;

inline constexpr int IDC_LOGINSET_PASSWORD = 1133;
inline constexpr int IDC_LOGINSET_CONFIRM = 1134;  // the password once more
inline constexpr int IDC_LOGINSET_ENABLE = 1043;   // "有効にする"
