#pragma once
// Template 182: the envelope preview's toolbar. The names it shares with the document preview's
// toolbar are in printviewbar.h.

#include "resources/ids/printviewbar.h"

inline constexpr int IDD_PRINTVIEW_BAR_POST = 182;

inline constexpr int IDC_POST_SIZE = 1266;            // "封筒サイズ": 長形４号 ... 角型３号
inline constexpr int IDC_POST_KIND = 1290;            // "種類": the enclosure mark
inline constexpr int IDC_POST_OWN_YES = 1179;         // radio "有り", first of the own-company group
inline constexpr int IDC_POST_OWN_NO = 1180;          // radio "無し"
