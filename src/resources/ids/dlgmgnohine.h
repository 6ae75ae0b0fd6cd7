#pragma once
// Template 185: CDlgMgNohinE, the delivery-slip list page.

#include "resources/ids/listpagecontrols.h"

inline constexpr int IDD_MG_NOHIN = 185;
