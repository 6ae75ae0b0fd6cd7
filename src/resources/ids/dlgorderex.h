#pragma once
// Template 310: CDlgOrderEX, the order editor page. It shares the input
// block, the top bar and the lower band of the other document pages
// (documenteditor.h); these are its own.

#include "resources/ids/documenteditor.h"

inline constexpr int IDD_ORDER = 310;

inline constexpr int IDC_PARTY_CAPTION = 1060;     // "注文者" / "受注者": the other party
inline constexpr int IDC_PARTY_BLOCK = 1023;       // the PartyBlock, several lines
inline constexpr int IDC_OWN_INFO = 1043;          // check "自社情報を印刷"
inline constexpr int IDC_PARTY_PICKER = 1111;      // the party picker
inline constexpr int IDC_PARTY_PICKER_CAPTION = 1195;  // "得意先情報を利用"
inline constexpr int IDC_FORM_ORDER = 1179;        // radio "注文書", first of the OrderForm group
inline constexpr int IDC_FORM_ACKNOWLEDGE = 1180;  // radio "注文請書"
