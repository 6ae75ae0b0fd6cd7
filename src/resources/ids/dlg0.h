#pragma once
// Template 160: CDlg0, the month and day of an issue-date search.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_PICK_MONTHDAY = 160;
