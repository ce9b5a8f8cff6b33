/*
 * Answers process and machine figures from clock_gettime, sysconf and /proc, and lowers the
 * calling thread's priority through its nice value. Both time functions share one helper that
 * turns a clock reading into 100-nanosecond units. Nothing is kept between calls, and a failed
 * read gives a fallback of 0, 1, -1 or false.
 */
#include "platform/ProcessStats.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kx1 {

namespace platform {

namespace {

uint64_t hundredNanoseconds(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0)
        return 0;
    // 2 s and 500 ns become 20000000 + 5 = 20000005 units; a rest below 100 ns is dropped.
    return static_cast<uint64_t>(t.tv_sec) * 10000000ULL + static_cast<uint64_t>(t.tv_nsec) / 100;
}

} // namespace

uint64_t residentBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long long size = 0, resident = 0;
    int read = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    long page = sysconf(_SC_PAGESIZE);
    // statm counts in pages: 2500 resident pages of 4096 bytes give 10240000.
    return read == 2 && page > 0 ? resident * static_cast<uint64_t>(page) : 0;
}

uint64_t processCpuTime() {
    return hundredNanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

uint64_t wallTime() {
    return hundredNanoseconds(CLOCK_REALTIME);
}

int processorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n >= 1 ? static_cast<int>(n) : 1;
}

int runnableThreads() {
    // /proc/loadavg reads "0.52 0.58 0.59 3/1021 12345": the fourth field is runnable/all tasks.
    FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f)
        return -1;
    double a = 0, b = 0, c = 0;
    int runnable = -1, all = 0;
    const int read = std::fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &runnable, &all);
    std::fclose(f);
    return read == 5 && runnable >= 0 ? runnable : -1;
}

bool lowerThreadPriority() {
    // A nice value applies to one thread on Linux; raising it needs no privilege.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    // -1 is also a valid nice value, so only errno, cleared first, tells a failed read.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (errno != 0)
        return false;
    return now >= 5 || setpriority(PRIO_PROCESS, tid, 5) == 0;
}

} // namespace platform

} // namespace kx1
