#pragma once
// Template 158: CDlgSelectDateA, the calendar of a payment date.

#include "resources/ids/dlgselectdate.h"

inline constexpr int IDD_SELECTDATEA = 158;
