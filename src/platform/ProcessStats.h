#pragma once
// The running process's resident memory and processor time, the machine's processor count, and the priority
// of the calling thread.

#include <cstdint>

namespace kx1 {

namespace platform {

// Resident set size in bytes; 0 when it cannot be read.
uint64_t residentBytes();
// Processor time used by the process so far (user and system, all threads), in 100-nanosecond units.
uint64_t processCpuTime();
// The wall-clock time now, in 100-nanosecond units.
uint64_t wallTime();
// Logical processors that may run the process; at least 1.
int processorCount();
// Threads of every process that are running or ready to run at this moment, the calling one included (the
// kernel's count of runnable tasks); -1 when it cannot be read.
int runnableThreads();
// Lowers the calling thread's scheduling priority below normal (background work); false when refused.
bool lowerThreadPriority();

} // namespace platform

} // namespace kx1
