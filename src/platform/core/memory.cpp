#include "platform/core/memory.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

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

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Blocks up to 4 MB come from the heap, whose freed memory is used again,
    // rather than from a mapping of their own that a free returns to the
    // kernel (the year index, images, the window icon's data). Larger ones (a
    // year of 100,000 rows) still map and return their own memory.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    // Up to 8 MB freed at the top of the heap stays for the next allocations.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    // One heap for every thread: Qt's helper threads (the display
    // connection's reader, the painter's pool for large fills) allocate
    // little, and a heap of their own each would be pages faulted in for it.
    mallopt(M_ARENA_MAX, 1);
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
