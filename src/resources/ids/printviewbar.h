#pragma once
// Template 174: the document preview's toolbar.

inline constexpr int IDD_PRINTVIEW_BAR = 174;

inline constexpr int IDC_PREVIEW_PRINT = 1131;        // "印刷実行（A4サイズ）"
inline constexpr int IDC_PREVIEW_COVER = 1043;        // "表紙含む（個人）": this computer's cover setting
inline constexpr int IDC_PREVIEW_PDF = 1267;          // "PDF"
inline constexpr int IDC_PREVIEW_ORIGINAL = 1179;     // radio "正", first of the copy-mark group
inline constexpr int IDC_PREVIEW_COPY = 1180;         // radio "控"
inline constexpr int IDC_PREVIEW_SEALS = 1010;        // "社印/担当印": the seal and stamp-frame settings
inline constexpr int IDC_PREVIEW_PAGE = 1133;         // the page number (the spin control's buddy)
inline constexpr int IDC_PREVIEW_PAGE_SPIN = 1159;    // paging
inline constexpr int IDC_PREVIEW_PAGE_LABEL = 1161;   // "%d/%d"
inline constexpr int IDC_PREVIEW_ZOOM = 1163;         // zoom 1.0 / the smaller one
