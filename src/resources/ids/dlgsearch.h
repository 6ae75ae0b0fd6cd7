#pragma once
// Template 178: CDlgSearch, the search conditions of five list pages.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_SEARCH = 178;
