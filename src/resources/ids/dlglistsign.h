#pragma once
// Template 181: CDlgListSign, a staff name to search for.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_PICK_STAFF = 181;
