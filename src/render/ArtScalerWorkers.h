#pragma once
// A persistent pool of worker threads for row-parallel work (the art scaler's MMPX and FSR passes and any
// later job split into shares): threads are started once, on first need, and sleep between calls, so a
// call costs a wake-up instead of starting and joining threads.

#include <functional>

namespace kx1 {

namespace RowWorkers {

// Runs share(0) to share(shares - 1), each exactly once, on the calling thread and up to shares - 1
// workers, and returns when all are done. Which thread runs a share is not fixed; a share must depend
// only on its number. While another thread's call holds the pool, or when called from a share itself,
// the shares run on threads started for this call alone (or on the caller when none can be started).
void run(int shares, const std::function<void(int share)>& share);

// Workers started so far (for tests).
int started();

} // namespace RowWorkers

} // namespace kx1
