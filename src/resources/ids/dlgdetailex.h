#pragma once
// Template 223: CDlgDetailEX, the statement editor page: the top bar, the
// input block and the lower band as the document editors number them
// (documenteditor.h). Where the statement gives a number of that numbering
// another meaning, the name here says it.

#include "resources/ids/documenteditor.h"

inline constexpr int IDD_DETAIL = 223;

inline constexpr int IDC_DETAIL_SUBMIT_BUTTON = 1011;  // "提出": the submission chooser
inline constexpr int IDC_DETAIL_SUBMIT = 1084;       // the 提出 state
inline constexpr int IDC_DETAIL_ITEM_CAPTION = 1049; // "明細項目" (hidden)
inline constexpr int IDC_DETAIL_ITEM = 1010;         // the statement item text (hidden)
inline constexpr int IDC_DETAIL_ITEM_PICKER = 1099;  // its picker (hidden)
inline constexpr int IDC_DETAIL_MEMO_GROUP = 1201;   // group box "提出書類メモ"
inline constexpr int IDC_DETAIL_KIND_CAPTION = 1032; // "書類"
inline constexpr int IDC_DETAIL_KIND = 1246;         // the referenced document's kind "見積" ...
inline constexpr int IDC_DETAIL_REF_CAPTION = 1259;  // "No"
inline constexpr int IDC_DETAIL_REF_NUMBER = 1007;   // the referenced document's number
inline constexpr int IDC_DETAIL_NUMBER_CAPTION = 1083;  // "明細No"
inline constexpr int IDC_DETAIL_NUMBER = 1241;       // the statement number
inline constexpr int IDC_DETAIL_COPY_STATEMENT = 1102;  // copy-source radio "明細書"
inline constexpr int IDC_DETAIL_TAX_LABEL = 1200;    // "消費税", before the tax radios
