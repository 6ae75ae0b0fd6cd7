#pragma once
// How the program asks the C library and the kernel for memory. On the
// machines it runs on a first touch of a fresh page is one of the dearest
// things start-up does (a page fault each): these routines keep memory that
// was touched once in use, let the heap take large pages where the kernel
// has them, and let a buffer that is certainly filled whole be made present
// in one step.

#include <cstddef>

namespace platform {

// Called once, first thing in main. Freed blocks stay with the program for
// its next allocations (a large one is not handed back to the kernel only to
// be asked for and touched afresh a moment later); all threads share one
// heap; and the first megabytes of the heap may be backed by large pages
// (2 MB, one fault each) where the kernel allows a program to ask for them.
// Without glibc and Linux it does nothing.
void setUpHeap();

// Makes the whole pages inside [data, data + size) present and writable now,
// in one call, instead of one fault per page as they are first written. For
// a fresh buffer about to be filled whole (a file read into it); its
// contents are left as they are. Refused quietly where the kernel lacks it.
void prepareForFill(void *data, std::size_t size);

} // namespace platform
