#pragma once
// Template 228: CDlgList, the remark-line picker.

#include "resources/ids/listpicker.h"

inline constexpr int IDD_LIST = 228;
