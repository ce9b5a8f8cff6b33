#pragma once
// The counters the frame bench samples around each frame: the process's private memory and the processor time
// of the calling thread.

#include <cstdint>

namespace kx1 {

namespace platform {

// Bytes of the process's private memory, resident or swapped out; 0 when it cannot be read.
uint64_t privateBytes();
// Processor time of the calling thread (user and system) in milliseconds; 0 when it cannot be read.
double threadCpuMs();

} // namespace platform

} // namespace kx1
