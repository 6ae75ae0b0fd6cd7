#pragma once
// Template 220: CDlgSelectKenSub, the picker of a condition list A-I.

#include "resources/ids/listpicker.h"

inline constexpr int IDD_SELECTKENSUB = 220;
