#pragma once
// Template 307: CDlgSelectSign, the staff-name picker.

#include "resources/ids/listpicker.h"

inline constexpr int IDD_SELECTSIGN = 307;
