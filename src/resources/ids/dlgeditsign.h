#pragma once
// Template 308: CDlgEditSign, the staff-name editor.

#include "resources/ids/listeditor.h"

inline constexpr int IDD_EDITSIGN = 308;
