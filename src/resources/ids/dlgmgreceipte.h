#pragma once
// Template 285: CDlgMgReceiptE, the receipt list page.

#include "resources/ids/listpagecontrols.h"

inline constexpr int IDD_MG_RECEIPT = 285;
