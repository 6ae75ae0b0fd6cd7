#pragma once
// Template 169: the preview frame (CDlgPrintViewSNMD, CDlgPrintViewTs and the other previews). Its
// controls are the toolbar's and the page window's.

inline constexpr int IDD_PRINTVIEW = 169;
