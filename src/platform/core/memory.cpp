#include "platform/core/memory.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__linux__) && !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23   // Linux 5.14; older kernels refuse it (EINVAL)
#endif

namespace platform {

namespace {

constexpr std::size_t kMB = 1024 * 1024;
// What start-up allocates on the heap, about: the pages, the list's rows,
// a year's index, images.
constexpr std::size_t kLargePageHeap = 8 * kMB;

} // namespace

void setUpHeap()
{
#if defined(__GLIBC__)
    // Blocks up to 16 MB come from the heap, whose freed memory is used
    // again, rather than from a mapping of their own that a free returns to
    // the kernel (a year's index, images). Larger ones (a year of 100,000
    // rows) still map and return their own memory.
    mallopt(M_MMAP_THRESHOLD, int(16 * kMB));
    // Up to 16 MB freed at the top of the heap stays for the next allocations.
    mallopt(M_TRIM_THRESHOLD, int(16 * kMB));
    // One heap for every thread: Qt's helper threads (the display
    // connection's reader, the painter's pool for large fills) allocate
    // little, and a heap of their own each would be pages faulted in for it.
    mallopt(M_ARENA_MAX, 1);
#if defined(__linux__)
    // The heap is grown by what start-up will fill and given back to the
    // allocator at once (it stays: below the trim threshold), marked for
    // large pages: where the kernel has a free one, the first touch of 2 MB
    // is one fault instead of 512. Where it has none, or allows none, the
    // pages are the usual ones.
    if (void *grown = std::malloc(kLargePageHeap)) {
        constexpr std::uintptr_t large = 2 * kMB;
        const std::uintptr_t from = (std::uintptr_t(grown) + large - 1) & ~(large - 1);
        const std::uintptr_t to = (std::uintptr_t(grown) + kLargePageHeap) & ~(large - 1);
        if (to > from)
            madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
        std::free(grown);
    }
#endif
#endif
}

void prepareForFill(void *data, std::size_t size)
{
#if defined(__linux__)
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (std::uintptr_t(data) + size) & ~(page - 1);
    // A few pages fault cheaply enough one by one.
    if (to <= from || to - from < 16 * page)
        return;
    static std::atomic<bool> refused = false;
    if (refused.load(std::memory_order_relaxed))
        return;
    // Memory the heap hands out again is present already, and asking for it
    // again costs a walk over every page: its last page tells.
    unsigned char present = 0;
    if (mincore(reinterpret_cast<void *>(to - page), page, &present) == 0 && (present & 1))
        return;
    if (madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) != 0) {
        // EINVAL: a kernel without it. Anything else (no memory just now)
        // only means the pages fault as they are written.
        if (errno == EINVAL)
            refused.store(true, std::memory_order_relaxed);
    }
#else
    (void)data;
    (void)size;
#endif
}

} // namespace platform
