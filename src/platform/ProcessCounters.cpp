#include "platform/ProcessCounters.h"

#include <cstdio>
#include <ctime>

namespace kx1 {

namespace platform {

uint64_t privateBytes() {
    // The private pages in memory or swapped out; reserved but untouched address space does not count.
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f)
        return 0;
    uint64_t kib = 0;
    bool found = false;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long value = 0;
        if (std::sscanf(line, "Private_Clean: %llu kB", &value) == 1 ||
            std::sscanf(line, "Private_Dirty: %llu kB", &value) == 1 ||
            std::sscanf(line, "Swap: %llu kB", &value) == 1) {
            kib += value;
            found = true;
        }
    }
    std::fclose(f);
    return found ? kib * 1024 : 0;
}

double threadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace platform

} // namespace kx1
