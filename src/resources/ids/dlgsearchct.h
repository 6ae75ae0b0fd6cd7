#pragma once
// Template 189: CDlgSearchCt, how to search the customers.

inline constexpr int IDD_SEARCHCT = 189;

inline constexpr int IDC_SEARCHCT_READING = 1211; // field group: "フリガナ", "得意先名", "住所", "その他"
inline constexpr int IDC_SEARCHCT_NAME = 1179;
inline constexpr int IDC_SEARCHCT_ADDRESS = 1180;
inline constexpr int IDC_SEARCHCT_OTHER = 1181;
inline constexpr int IDC_SEARCHCT_LABEL = 1248;   // "... から検索"
inline constexpr int IDC_SEARCHCT_TEXT = 1185;    // the search text
inline constexpr int IDC_SEARCHCT_EXACT = 1187;   // "完全一致"
