#pragma once
// The input method per field: the system closes it for number fields and
// opens it for Japanese text fields. On Linux the closest stand-in is the
// input-method hints: number fields ask for Latin digits, text fields ask
// for nothing (the input method is free to convert Japanese).

class QWidget;

namespace platform {

enum class ImeMode {
    Off,   // number fields: Latin letters and digits, no prediction
    On,    // Japanese text: no hint
};

void setImeMode(QWidget *field, ImeMode mode);

} // namespace platform
