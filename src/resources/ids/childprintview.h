#pragma once
// Template 287: a preview's page window (CChildSNMD, CChildTs and the other page windows).

inline constexpr int IDD_PRINTVIEW_PAGE = 287;
