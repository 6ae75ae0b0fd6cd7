#pragma once
// The controls the two date pickers share (templates 158 and 159).

inline constexpr int IDC_DATE_CALENDAR = 1306;    // the month calendar
inline constexpr int IDC_DATE_LABEL = 1248;       // the field's name
inline constexpr int IDC_DATE_TEXT = 1032;        // the date as it will be taken
inline constexpr int IDC_DATE_CLEAR = 1010;       // empties the field ("日付保留")
