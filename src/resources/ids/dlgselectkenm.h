#pragma once
// Template 218: CDlgSelectKenm, the subject picker.

#include "resources/ids/listpicker.h"

inline constexpr int IDD_SELECTKENM = 218;
