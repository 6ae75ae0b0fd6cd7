#include "indexscan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SOLBECK_SCAN_X86 1
#endif

namespace indexscan {

namespace {

// The bytes a candidate is told by: the one after the needle's TAB (a
// number's letter) and the needle's last two (a number's last digits, which
// differ most between the rows of a year). The TAB itself tells little: a
// line's end and the next line's start often stand where it and the digits
// would.
struct Probe {
    qsizetype mid, last;
    char a, b, c;
    bool at(const char *p) const { return p[last] == c && p[mid] == b && p[1] == a; }
};

Probe probeOf(QByteArrayView needle)
{
    const qsizetype last = needle.size() - 1;
    const qsizetype mid = last > 1 ? last - 1 : last;
    return {mid, last, needle[1], needle[mid], needle[last]};
}

const char *plainCandidate(const char *p, const char *end, const Probe &k)
{
    for (; p + k.last < end; ++p) {
        if (k.at(p))
            return p;
    }
    return end;
}

#ifdef SOLBECK_SCAN_X86
// Two blocks at a time are told by the letter and the last byte; only where
// both stand (a few blocks in a hundred) is the third byte looked at.
__attribute__((target("avx2"))) const char *avx2Candidate(const char *p, const char *end, const Probe &probe)
{
    const Probe k = probe;
    const __m256i a = _mm256_set1_epi8(k.a), b = _mm256_set1_epi8(k.b), c = _mm256_set1_epi8(k.c);
    const auto at = [](const char *q) { return reinterpret_cast<const __m256i *>(q); };
    for (; end - p >= 64 + k.last; p += 64) {
        __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + k.last)), c),
                                     _mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + 1)), a));
        __m256i n = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + 32 + k.last)), c),
                                     _mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + 33)), a));
        const __m256i either = _mm256_or_si256(m, n);
        if (__builtin_expect(_mm256_testz_si256(either, either), 1))
            continue;
        m = _mm256_and_si256(m, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + k.mid)), b));
        if (const unsigned found = unsigned(_mm256_movemask_epi8(m)))
            return p + __builtin_ctz(found);
        n = _mm256_and_si256(n, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + 32 + k.mid)), b));
        if (const unsigned found = unsigned(_mm256_movemask_epi8(n)))
            return p + 32 + __builtin_ctz(found);
    }
    return plainCandidate(p, end, k);
}
#endif

using CandidateFinder = const char *(*)(const char *, const char *, const Probe &);

struct Finder {
    int width;
    CandidateFinder find;
};

Finder widestFinder()
{
#ifdef SOLBECK_SCAN_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return {32, avx2Candidate};
#endif
    return {1, plainCandidate};
}

const Finder &widest()
{
    static const Finder finder = widestFinder();
    return finder;
}

CandidateFinder finderOf(int width)
{
#ifdef SOLBECK_SCAN_X86
    if (width >= 32 && widest().width >= 32)
        return avx2Candidate;
#endif
    return plainCandidate;
}

// No LF but one that ends a non-empty line with CR LF: each follows a CR
// that does not itself start a line. Looked at from `from` (2 or more) on.
bool plainLfOnlyAfterLines(const unsigned char *b, size_t from, size_t n)
{
    unsigned char bad = 0;
    for (size_t i = from; i < n; ++i)
        bad |= (b[i] == '\n') & ((b[i - 1] != '\r') | (b[i - 2] == '\n'));
    return !bad;
}

#ifdef SOLBECK_SCAN_X86
// The same 64 bytes at a time, as masks of their LFs and CRs: the byte before
// each and the one before that are the masks shifted by one and two, carried
// over from the block before. One pass over a large index costs about what
// finding a number in it does (the byte loop cost twice as much).
__attribute__((target("avx2"), always_inline)) inline std::uint64_t maskOf(const unsigned char *p, char c)
{
    const __m256i wanted = _mm256_set1_epi8(c);
    const auto *q = reinterpret_cast<const __m256i *>(p);
    const auto low = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(q), wanted)));
    const auto high = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(q + 1), wanted)));
    return std::uint64_t(low) | std::uint64_t(high) << 32;
}

__attribute__((target("avx2"))) bool avx2LfOnlyAfterLines(const unsigned char *b, size_t n)
{
    std::uint64_t bad = 0, lastLf = 0, lastCr = 0;
    std::uint64_t looked = ~std::uint64_t(3); // the first two bytes are the caller's
    size_t i = 0;
    for (; i + 64 <= n; i += 64, looked = ~std::uint64_t(0)) {
        const std::uint64_t l = maskOf(b + i, '\n'), r = maskOf(b + i, '\r');
        const std::uint64_t crBefore = r << 1 | lastCr >> 63;
        const std::uint64_t lfTwoBefore = l << 2 | lastLf >> 62;
        bad |= l & looked & (~crBefore | lfTwoBefore);
        lastLf = l;
        lastCr = r;
    }
    return !bad && plainLfOnlyAfterLines(b, std::max<size_t>(i, 2), n);
}
#endif

const char *plainCandidateOrControl(const char *p, const char *end, const Probe &k, bool &control)
{
    for (; p < end; ++p) {
        if (isRefusedControlByte(static_cast<unsigned char>(*p))) {
            control = true;
            return p;
        }
        if (p + k.last < end && k.at(p)) {
            control = false;
            return p;
        }
    }
    return end;
}

#ifdef SOLBECK_SCAN_X86
// The bytes up to 0x1F but TAB, LF and CR, and DEL, of 32 bytes (not zero
// where one stands): each told by its two halves, looked up in a table of
// the low half (which of the rows 0x0_, 0x1_ and 0x7_ refuse it) and one of
// the high half (its row).
__attribute__((target("avx2"), always_inline)) inline __m256i refusedIn(__m256i v)
{
    // Row 0x0_ refuses all but TAB (9), LF (A) and CR (D); row 0x1_ all;
    // row 0x7_ only DEL (F).
    const __m256i lowTable = _mm256_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 3, 2, 3, 7, //
                                              3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 3, 2, 3, 7);
    const __m256i highTable = _mm256_setr_epi8(1, 2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, //
                                               1, 2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble));
    const __m256i high = _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    return _mm256_and_si256(low, high);
}

// Where `refusedIn` is not zero, as bits.
__attribute__((target("avx2"), always_inline)) inline unsigned refusedBits(__m256i refused)
{
    return ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(refused, _mm256_setzero_si256())));
}

// A candidate of the needle (as avx2Candidate tells it) or a refused
// control byte, whichever stands first, in one pass: the control bytes are
// told from the blocks the candidates' letter is told from.
__attribute__((target("avx2"))) const char *avx2CandidateOrControl(const char *p, const char *end, const Probe &probe,
                                                                   bool &control)
{
    const Probe k = probe;
    // The blocks tell the bytes after p: p itself is looked at first.
    if (p < end && isRefusedControlByte(static_cast<unsigned char>(*p))) {
        control = true;
        return p;
    }
    const __m256i a = _mm256_set1_epi8(k.a), b = _mm256_set1_epi8(k.b), c = _mm256_set1_epi8(k.c);
    const auto at = [](const char *q) { return reinterpret_cast<const __m256i *>(q); };
    for (; end - p >= 64 + k.last; p += 64) {
        const __m256i one = _mm256_loadu_si256(at(p + 1)), two = _mm256_loadu_si256(at(p + 33));
        __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + k.last)), c),
                                     _mm256_cmpeq_epi8(one, a));
        __m256i n = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + 32 + k.last)), c),
                                     _mm256_cmpeq_epi8(two, a));
        const __m256i r = refusedIn(one), s = refusedIn(two);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(m, n), _mm256_or_si256(r, s));
        if (__builtin_expect(_mm256_testz_si256(any, any), 1))
            continue;
        m = _mm256_and_si256(m, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + k.mid)), b));
        n = _mm256_and_si256(n, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(p + 32 + k.mid)), b));
        const std::uint64_t candidates =
            std::uint64_t(unsigned(_mm256_movemask_epi8(m))) | std::uint64_t(unsigned(_mm256_movemask_epi8(n))) << 32;
        // Control bytes at p + 1 + i.
        const std::uint64_t controls = std::uint64_t(refusedBits(r)) | std::uint64_t(refusedBits(s)) << 32;
        if (!candidates && !controls)
            continue;
        const int candidate = candidates ? __builtin_ctzll(candidates) : 64;
        const int refused = controls ? __builtin_ctzll(controls) + 1 : 65;
        control = refused <= candidate;
        return p + (control ? refused : candidate);
    }
    return plainCandidateOrControl(p, end, k, control);
}
#endif

bool lfOnlyAfterLines(const unsigned char *b, size_t n)
{
#ifdef SOLBECK_SCAN_X86
    const int width = ScanWidthSeam::current();
    if ((width == 0 || width >= 32) && widest().width >= 32)
        return avx2LfOnlyAfterLines(b, n);
#endif
    return plainLfOnlyAfterLines(b, 2, n);
}

} // namespace

bool onlyCrLfLines(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return true;
    // The first line is not empty, the last ends with CR LF.
    if (n < 3 || bytes[0] == '\n' || bytes[1] == '\n' || !bytes.endsWith("\r\n"))
        return false;
    return lfOnlyAfterLines(reinterpret_cast<const unsigned char *>(bytes.data()), size_t(n));
}

const char *nextNeedle(const char *p, const char *end, QByteArrayView needle)
{
    const int width = ScanWidthSeam::current();
    const CandidateFinder finder = width ? finderOf(width) : widest().find;
    const Probe k = probeOf(needle);
    const size_t n = size_t(needle.size());
    while (end - p >= qsizetype(n)) {
        p = finder(p, end, k);
        if (end - p < qsizetype(n))
            break;
        if (std::memcmp(p, needle.data(), n) == 0)
            return p;
        ++p;
    }
    return end;
}

const char *nextNeedleOrControl(const char *p, const char *end, QByteArrayView needle, bool &control)
{
    auto find = plainCandidateOrControl;
#ifdef SOLBECK_SCAN_X86
    const int width = ScanWidthSeam::current();
    if ((width == 0 || width >= 32) && widest().width >= 32)
        find = avx2CandidateOrControl;
#endif
    const Probe k = probeOf(needle);
    const size_t n = size_t(needle.size());
    while (p < end) {
        p = find(p, end, k, control);
        if (p == end)
            break;
        if (control || (size_t(end - p) >= n && std::memcmp(p, needle.data(), n) == 0))
            return p;
        ++p;
    }
    return end;
}

const char *nextRefusedControl(const char *p, const char *end)
{
    for (; p < end; ++p) {
        if (isRefusedControlByte(static_cast<unsigned char>(*p)))
            return p;
    }
    return end;
}

int widestScan() { return widest().width; }

} // namespace indexscan
