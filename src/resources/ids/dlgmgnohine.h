#pragma once
// Template 185: CDlgMgNohinE, the delivery-slip list page.

#include "resources/ids/listpage.h"

inline constexpr int IDD_MG_NOHIN = 185;
