#include "indexscan.h"

#include <algorithm>
#include <array>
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

// Each 64 bytes loaded once, at an aligned address, and the bytes a needle
// starting at each of them would have in second and last place shifted in
// from the next 64: loads that straddle two cache lines cost twice as much
// right after a read has filled them.
__attribute__((target("avx512bw,avx512vbmi"))) const char *vbmiCandidate(const char *p, const char *end,
                                                                        const Probe &probe)
{
    const Probe k = probe;
    if (k.last >= 64)
        return avx2Candidate(p, end, k);
    alignas(64) static constexpr auto kIota = [] {
        std::array<unsigned char, 64> v{};
        for (int i = 0; i < 64; ++i)
            v[size_t(i)] = (unsigned char)i;
        return v;
    }();
    const __m512i iota = _mm512_load_si512(kIota.data());
    const __m512i second = _mm512_add_epi8(iota, _mm512_set1_epi8(1));
    const __m512i middle = _mm512_add_epi8(iota, _mm512_set1_epi8(char(k.mid)));
    const __m512i last = _mm512_add_epi8(iota, _mm512_set1_epi8(char(k.last)));
    const __m512i a = _mm512_set1_epi8(k.a), b = _mm512_set1_epi8(k.b), c = _mm512_set1_epi8(k.c);
    // The first block from `p` only: the bytes before it are not read.
    const char *q = p - reinterpret_cast<std::uintptr_t>(p) % 64;
    if (end - q < 192)
        return plainCandidate(p, end, k);
    const __mmask64 first = ~0ull << (p - q);
    __mmask64 from = first;
    __m512i cur = _mm512_maskz_loadu_epi8(first, q);
    for (; end - q >= 192; q += 128, from = ~0ull) {
        const __m512i next = _mm512_load_si512(q + 64), after = _mm512_load_si512(q + 128);
        __mmask64 m = _mm512_mask_cmpeq_epi8_mask(from, _mm512_permutex2var_epi8(cur, last, next), c);
        m = _mm512_mask_cmpeq_epi8_mask(m, _mm512_permutex2var_epi8(cur, second, next), a);
        __mmask64 n = _mm512_cmpeq_epi8_mask(_mm512_permutex2var_epi8(next, last, after), c);
        n = _mm512_mask_cmpeq_epi8_mask(n, _mm512_permutex2var_epi8(next, second, after), a);
        if (__builtin_expect((m | n) != 0, 0)) {
            m = _mm512_mask_cmpeq_epi8_mask(m, _mm512_permutex2var_epi8(cur, middle, next), b);
            if (m)
                return q + __builtin_ctzll(m);
            n = _mm512_mask_cmpeq_epi8_mask(n, _mm512_permutex2var_epi8(next, middle, after), b);
            if (n)
                return q + 64 + __builtin_ctzll(n);
        }
        cur = after;
    }
    return plainCandidate(std::max(p, q), end, k);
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
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        return {64, vbmiCandidate};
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
    if (width >= 64 && widest().width >= 64)
        return vbmiCandidate;
    if (width >= 32 && widest().width >= 32)
        return avx2Candidate;
#endif
    return plainCandidate;
}

// No LF but one that ends a non-empty line with CR LF: each follows a CR
// that does not itself start a line. A loop without branches, made in the
// widest form the machine has.
#ifdef SOLBECK_SCAN_X86
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
bool lfOnlyAfterLines(const unsigned char *b, size_t n)
{
    unsigned char bad = 0;
    for (size_t i = 2; i < n; ++i)
        bad |= (b[i] == '\n') & ((b[i - 1] != '\r') | (b[i - 2] == '\n'));
    return !bad;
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

int widestScan() { return widest().width; }

} // namespace indexscan
