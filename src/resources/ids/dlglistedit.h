#pragma once
// Template 229: CDlgListEdit, the remark-line list editor.

#include "resources/ids/listeditor.h"

inline constexpr int IDD_LISTEDIT = 229;
