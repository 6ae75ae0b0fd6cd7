#pragma once
// Template 167: CDlgUnit, the unit picker at a unit cell.

inline constexpr int IDD_UNIT = 167;

inline constexpr int IDC_UNIT_LIST = 1112;        // the units
inline constexpr int IDC_UNIT_REGISTER = 1012;    // opens the unit list editor
inline constexpr int IDC_UNIT_CLEAR_CELL = 1010;  // empties the cell
