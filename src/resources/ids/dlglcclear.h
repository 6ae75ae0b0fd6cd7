#pragma once
// Template 302: CDlgLcClear, the clearing of every block between computers.

inline constexpr int IDD_LCCLEAR = 302;

inline constexpr int IDC_LCCLEAR_WARNING = 1076;
inline constexpr int IDC_LCCLEAR_RUN = 1293;          // "制御のクリアー実行"
