#pragma once
// Template 142: CDlgSeikyuEX, the invoice editor page.

#include "resources/ids/documenteditor.h"

inline constexpr int IDD_SEIKYU = 142;
