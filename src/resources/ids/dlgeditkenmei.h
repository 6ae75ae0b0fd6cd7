#pragma once
// Template 219: CDlgEditKenmei and CDlgEditKenSub, the phrase-list editors.

#include "resources/ids/listeditor.h"

inline constexpr int IDD_EDITKENMEI = 219;
