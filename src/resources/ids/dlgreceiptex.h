#pragma once
// Template 282: CDlgReceiptEX, the receipt editor page.

#include "resources/ids/editorpage.h"

inline constexpr int IDD_RECEIPT = 282;
