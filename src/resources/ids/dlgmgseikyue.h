#pragma once
// Template 153: CDlgMgSeikyuE, the invoice list page.

#include "resources/ids/listpagecontrols.h"

inline constexpr int IDD_MG_SEIKYU = 153;
