#pragma once
// Template 159: CDlgSelectDateD, the calendar of an issue or due date.

#include "resources/ids/dlgselectdate.h"

inline constexpr int IDD_SELECTDATED = 159;
