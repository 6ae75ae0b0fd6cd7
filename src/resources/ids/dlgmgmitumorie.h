#pragma once
// Template 192: CDlgMgMitumoriE, the estimate list page.

#include "resources/ids/listpagecontrols.h"

inline constexpr int IDD_MG_MITUMORI = 192;
