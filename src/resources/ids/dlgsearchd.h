#pragma once
// Template 225: CDlgSearchD, the search conditions of the statement list.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_SEARCH_D = 225;
