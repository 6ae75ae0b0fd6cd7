#pragma once
// Template 283: CDlgCheckCombo, the submission-state chooser.

inline constexpr int IDD_CHECKCOMBO = 283;

inline constexpr int IDC_CHECKCOMBO_STATE = 1082;   // "まだ", "提出済/紙", "提出済/PDF"
