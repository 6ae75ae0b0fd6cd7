#pragma once
// What the list and its header share (listctrl.cpp, headerctrl.cpp,
// listpaint.cpp); not for other code.

#include "platform/draw/dc.h"

namespace listctrl_helpers {

// Pixels either side of a divider that grab it.
inline constexpr int kDividerGrip = 4;
// Caption and cell insets of the list's own drawing.
inline constexpr int kTextInset = 6;

// The screen metrics of a font.
TextMetrics metricsOf(const DcFont &font);
// The DrawText alignment of a column format.
unsigned alignmentOf(int format);

} // namespace listctrl_helpers
