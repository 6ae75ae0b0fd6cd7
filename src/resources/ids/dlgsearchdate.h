#pragma once
// Template 222: CDlgSearchDate, a date to search for.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_SEARCH_DATE = 222;
