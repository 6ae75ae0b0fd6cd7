#pragma once
// Template 186: CDlgNohinEX, the delivery-slip editor page.

#include "resources/ids/documenteditor.h"

inline constexpr int IDD_NOHIN = 186;
