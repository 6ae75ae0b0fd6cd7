#pragma once
// Template 176: CDlgCalcuNum, the digit keypad at an amount field.

#include "resources/ids/keypad.h"

inline constexpr int IDD_CALCUNUM = 176;
