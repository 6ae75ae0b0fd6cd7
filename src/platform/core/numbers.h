#pragma once
// The C library's decimal-to-integer reading (atoi), in one place for the
// profile and the text routines.

#include <QString>

namespace platform {

// Leading white space, an optional sign, then the leading ASCII digits; a
// text without digits gives 0 (*digits false); saturates at the int limits.
int leadingInt(QStringView text, bool *digits = nullptr);

} // namespace platform
