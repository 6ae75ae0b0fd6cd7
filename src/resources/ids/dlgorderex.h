#pragma once
// Template 310: CDlgOrderEX, the order editor page.

#include "resources/ids/editorpage.h"

inline constexpr int IDD_ORDER = 310;
