/*
 * Reads a number in one pass over white space, sign and digits, building the magnitude in 64 bits
 * and applying the sign last.
 */
#include "numbers.h"

#include <algorithm>
#include <limits>

namespace platform {

int leadingInt(QStringView text, bool *digits)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || (text.at(i).unicode() >= u'\t' && text.at(i).unicode() <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // The negative limit is 2147483648, one more than an int holds.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 value = 0;
    bool any = false;
    for (; i < n && (text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9'); ++i) {
        any = true;
        // Clamping each step keeps the product within 64 bits: 99999999999 reaches 2147483647 at
        // its tenth digit, and the eleventh changes nothing.
        if (value < limit)
            value = std::min(limit, value * 10 + (text.at(i).unicode() - u'0'));
    }
    if (digits)
        *digits = any;
    return int(negative ? -value : value);
}

} // namespace platform
