#pragma once
// How the save and the number look-ups find a number in a year index's
// bytes: the bytes searched for a TAB and the number many bytes at a time
// (nextNeedle), only the lines where it stands looked at, and the number
// compared inline, the word that tells numbers of one year apart first.

#include "store/indexrow.h"

#include "platform/core/seam.h"

#include <QByteArrayView>
#include <QVarLengthArray>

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

// The first place from `p` on where `needle` (two bytes or more, the first
// a TAB) stands; `end` when nowhere. Candidates are told 64 bytes (two
// blocks of 32) at a time by three of the needle's bytes, so a look-up never
// stops at the lines that cannot match.
const char *nextNeedle(const char *p, const char *end, QByteArrayView needle);

// Whether every line is non-empty and ended by CR LF (as a Windows computer
// writes an index): its bytes can then be written back in pieces as read.
bool onlyCrLfLines(QByteArrayView bytes);

// How many bytes at a time this machine looks for candidates at most (32
// or 1). AVX-512 is not used: it searched an index read just before more
// slowly than two AVX2 blocks do. A test narrows it with ScanWidthSeam (0:
// the widest).
int widestScan();
using ScanWidthSeam = platform::Seam<struct ScanWidthTag, int>;

// The line of `bytes` that holds the byte at `hit`, without its line end,
// and where the next line starts (nullptr after the last).
struct LineAt {
    QByteArrayView line;
    const char *next;
};
inline LineAt lineAround(QByteArrayView bytes, const char *hit)
{
    const char *const base = bytes.data();
    const char *const end = base + bytes.size();
    const auto *before = static_cast<const char *>(::memrchr(base, '\n', size_t(hit - base)));
    const char *const start = before ? before + 1 : base;
    const auto *nl = static_cast<const char *>(std::memchr(hit, '\n', size_t(end - hit)));
    const char *const lineEnd = nl ? nl : end;
    const char *const stop = lineEnd > start && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
    return {QByteArrayView(start, stop - start), nl ? nl + 1 : nullptr};
}

// Calls `f(line, hit)` for each line of an index's bytes where `needle` (as
// nextNeedle takes it) stands, `hit` its first place there, once per line
// and in order, until `f` says TRUE; gives that line (empty when none). A
// look-up reads only the lines that may hold what it looks for.
template <typename F>
QByteArrayView linesHolding(QByteArrayView bytes, QByteArrayView needle, F f)
{
    const char *const base = bytes.data();
    const char *const end = base + bytes.size();
    for (const char *p = base;;) {
        const char *const hit = nextNeedle(p, end, needle);
        if (hit == end)
            return {};
        const LineAt at = lineAround(bytes, hit);
        if (f(at.line, hit))
            return at.line;
        if (!at.next)
            return {};
        p = at.next;
    }
}

// Whether a stored byte is a control character no text may hold
// (sjis::isRefusedControl): no byte of a double-byte CP932 character is one.
inline bool isRefusedControlByte(unsigned char b)
{
    return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
}

// The first byte from `p` on that is such a control byte; `end` when none.
// Byte by byte: it looks at the rest of one line.
const char *nextRefusedControl(const char *p, const char *end);

// The first place from `p` on where `needle` (as nextNeedle takes it) or
// such a control byte stands, whichever comes first, `control` telling
// which; `end` when neither does. One pass tells both.
const char *nextNeedleOrControl(const char *p, const char *end, QByteArrayView needle, bool &control);

// Calls, for each line of an index's bytes, in order, until one says TRUE:
// `onControl(line)` where the line holds such a control byte, else
// `onNeedle(line)` where `needle` stands in it; gives that line (empty when
// none). A look-up by text reads the lines that may hold what it looks for
// as stored, and those another program stored with a control character.
template <typename N, typename C>
QByteArrayView linesHoldingOrControls(QByteArrayView bytes, QByteArrayView needle, N onNeedle, C onControl)
{
    const char *const end = bytes.data() + bytes.size();
    for (const char *p = bytes.data();;) {
        bool control = false;
        const char *const hit = nextNeedleOrControl(p, end, needle, control);
        if (hit == end)
            return {};
        const LineAt at = lineAround(bytes, hit);
        const char *const lineEnd = at.line.data() + at.line.size();
        // The needle may stand before a control byte of its line.
        if (!control)
            control = nextRefusedControl(hit, lineEnd) != lineEnd;
        if (control ? onControl(at.line) : onNeedle(at.line))
            return at.line;
        if (!at.next)
            return {};
        p = at.next;
    }
}

// Calls `f(line, rest)`, as scanIndexNumbers does, for the lines whose number
// column starts with `head` (not empty), in order, until `f` says TRUE; gives
// that line (empty when none). `rest` starts with `head`. Only the
// lines where TAB + `head` stands are looked at: one whose first TAB it is
// not holds another column there and is passed over.
template <typename F>
QByteArrayView linesWithNumberHead(QByteArrayView bytes, QByteArrayView head, F f)
{
    QVarLengthArray<char, 64> needle;
    needle.append('\t');
    needle.append(head.data(), head.size());
    return linesHolding(bytes, QByteArrayView(needle.constData(), needle.size()),
                        [&](QByteArrayView line, const char *tab) {
                            if (std::memchr(line.data(), '\t', size_t(tab - line.data())))
                                return false;
                            return bool(f(line, QByteArrayView(tab + 1, line.data() + line.size() - tab - 1)));
                        });
}

} // namespace indexscan
