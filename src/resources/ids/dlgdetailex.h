#pragma once
// Template 223: CDlgDetailEX, the statement editor page. Where the
// statement gives a number of the shared numbering another meaning, the
// name here says it.

#include "resources/ids/editorpage.h"

inline constexpr int IDD_DETAIL = 223;

inline constexpr int IDC_DETAIL_TAX_LABEL = 1200;    // "消費税", before the tax radios
