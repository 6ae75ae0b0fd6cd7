#pragma once
// Template 190: CDlgStart, the splash (no controls).

inline constexpr int IDD_START = 190;
