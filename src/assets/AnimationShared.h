#pragma once
// The process-wide state of the Animation class, shared by its source files.

#include "assets/Animation.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace kx1 {

struct Animation::Shared {
    // Every live animation; constructors and destructors may run on the ahead-load thread.
    std::mutex registryMutex;
    std::unordered_set<Animation*> live;
    std::atomic<uint64_t> serials{1};

    // Main thread only.
    uint64_t unpackedTotal = 0;
    uint64_t zoomedInTotal = 0;
    std::unordered_set<Animation*> sourceHolders;
    std::unordered_set<Animation*> zoomedInHolders;
    void* hookOwner = nullptr;
    ReleaseHook releaseHook;
    uint64_t sourceBudgetOverride = 0;
    uint64_t hdBudgetOverride = 0;
};

// a - b, never below 0.
inline uint64_t lessOf(uint64_t a, uint64_t b) {
    return a > b ? a - b : 0;
}

} // namespace kx1
