#pragma once
// Template 311: CDlgMgOrderE, the order list page.

#include "resources/ids/listpagecontrols.h"

inline constexpr int IDD_MG_ORDER = 311;
