#pragma once
// Template 216: CDlg4 and CDlg2D, a customer name to search for.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_PICK_CUSTOMER = 216;
