#pragma once
// Template 191: CDlgMitumoriEX, the estimate editor page.

#include "resources/ids/documenteditor.h"

inline constexpr int IDD_MITUMORI = 191;
