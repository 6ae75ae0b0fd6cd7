#pragma once
// Template 224: CDlgMgDetailE, the statement list page.

#include "resources/ids/listpagecontrols.h"

inline constexpr int IDD_MG_DETAIL = 224;
