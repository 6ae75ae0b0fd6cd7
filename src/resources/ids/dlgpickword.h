#pragma once
// Template 221: CDlg1, CDlg2, CDlgSei and CDlg4D, a state word to search for.

#include "resources/ids/searchdialogs.h"

inline constexpr int IDD_PICK_WORD = 221;
