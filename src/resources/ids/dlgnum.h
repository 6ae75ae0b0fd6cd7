#pragma once
// Template 163: CDlgNum, the numeric keypad over a number cell.

#include "resources/ids/keypad.h"

inline constexpr int IDD_NUM = 163;
