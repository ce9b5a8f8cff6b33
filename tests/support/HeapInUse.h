// The bytes the program's allocations hold now, for the memory tests: the sanitizer's own count under it
// (which leaves out the memory it keeps back to find faults), the C allocator's otherwise.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes its allocator hands out (its public interface; GCC ships no header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kx1::testkit {

inline size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace kx1::testkit
