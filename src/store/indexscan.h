#pragma once
// The comparisons the save and the number look-ups make on every line of a
// year index (scanIndexNumbers): inline, the word that tells numbers of one
// year apart first, no library call for a line that differs.

#include "store/indexrow.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>

namespace indexscan {

// Whether the number column that starts `rest` is `number`.
inline bool numberIs(QByteArrayView rest, QByteArrayView number)
{
    const qsizetype n = number.size();
    if (rest.size() < n || (rest.size() > n && rest[n] != '\t'))
        return false;
    // Numbers of a year share their head: their tails differ first.
    if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, rest.data() + n - 8, 8);
        std::memcpy(&b, number.data() + n - 8, 8);
        if (a != b)
            return false;
    }
    return std::memcmp(rest.data(), number.data(), size_t(n)) == 0;
}

// Whether `rest` starts with `head` (today's prefix of a number: eight
// bytes, compared as one word first).
inline bool startsWith(QByteArrayView rest, QByteArrayView head)
{
    const qsizetype n = head.size();
    if (rest.size() < n)
        return false;
    if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, rest.data(), 8);
        std::memcpy(&b, head.data(), 8);
        if (a != b)
            return false;
    }
    return std::memcmp(rest.data(), head.data(), size_t(n)) == 0;
}

} // namespace indexscan
