#pragma once
// Puts figures into the memory tracker, which no code of the program fills yet, and empties it again.

#include "foundation/MemoryTracker.h"

namespace kx1 {

struct MemoryTrackerProbe {
    static void setStats(MemorySystem system, const MemoryTracker::SystemStats& stats) {
        MemoryTracker& t = MemoryTracker::instance();
        std::lock_guard<std::mutex> lock(t.mutex_);
        t.stats_[static_cast<size_t>(system)] = stats;
    }
    static void addFree(const MemoryTracker::GarbageEntry& entry) {
        MemoryTracker& t = MemoryTracker::instance();
        std::lock_guard<std::mutex> lock(t.mutex_);
        t.garbage_.push_back(entry);
    }
    static size_t scopeDepth() {
        MemoryTracker& t = MemoryTracker::instance();
        std::lock_guard<std::mutex> lock(t.mutex_);
        return t.scopes_.size();
    }
    static void reset() {
        MemoryTracker& t = MemoryTracker::instance();
        std::lock_guard<std::mutex> lock(t.mutex_);
        t.stats_ = {};
        t.garbage_.clear();
        t.scopes_.clear();
    }
};

} // namespace kx1
