#pragma once
// A persistent pool of worker threads for row-parallel work (the art scaler's MMPX and FSR passes and any
// later job split into shares): threads are started once, on first need, and sleep between calls, so a
// call costs a wake-up instead of starting and joining threads.

#include <functional>

namespace kx1 {

namespace RowWorkers {

// Runs share(0) to share(shares - 1), each exactly once, on the calling thread and up to shares - 1
// workers, and returns when all are done. Which thread runs a share is not fixed; a share must depend
// only on its number. Only as many workers join as the machine has processors free beside the caller, so
// that on a busy machine the call runs on fewer threads (on the caller alone when none is free) instead of
// waiting for workers the system cannot run. While another thread's call holds the pool, or when called
// from a share itself, the shares run on threads started for this call alone (or on the caller).
void run(int shares, const std::function<void(int share)>& share);

// The helpers a call may take beside its caller: up to `wanted`, as many as `processors` leaves free of
// the `runnable` threads of the machine (the caller and `ownAwake` of the pool's workers among them; a
// negative count is unknown and leaves all `wanted`).
int helpersFor(int wanted, int processors, int runnable, int ownAwake);

// Workers started so far (for tests).
int started();

} // namespace RowWorkers

} // namespace kx1
