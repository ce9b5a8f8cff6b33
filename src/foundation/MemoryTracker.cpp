/*
 * Answers queries about tracked memory from the counters of each system and the list of freed
 * blocks, and passes heap buffers from owner to owner. The queries lock mutex_ and return copies,
 * so callers can use the results after the lock is gone. Counters and names are both indexed by
 * the MemorySystem value. The buffer part is separate from the counters: adopt wraps a raw
 * pointer, moves hand it on, and release frees it if it is owned.
 */
#include "foundation/MemoryTracker.h"

#include <SDL_log.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kx1 {

namespace {

// Indexed by the enum's numeric value, so the order must follow MemorySystem. A name missing at
// the end would compile and leave a null pointer.
const char* const kSystemNames[MemoryTracker::systemCount] = {
    "Unknown",     "World",           "ZooReader",        "SpriteDatabase", "ResourceManager", "Animation",
    "FontManager", "PalletManager",   "UiLayout",         "UiButton",       "UiImage",         "UiListBox",
    "UiText",      "ScenarioManager", "ScenarioDatabase", "Config",         "KxdFile",         "IniReader",
    "AssetBuffer", "Texture",         "Surface",          "Font",           "Music",           "Temporary",
};

const char* const kLine60Dashes = "------------------------------------------------------------";
const char* const kLine60Equals = "============================================================";

} // namespace

MemoryTracker::MemoryTracker() {
    live_.reserve(10000);
    garbage_.reserve(garbageCapacity);
}

MemoryTracker& MemoryTracker::instance() {
    static MemoryTracker tracker;
    return tracker;
}

void MemoryTracker::pushScope(MemorySystem system, const char* tag) {
    std::lock_guard<std::mutex> lock(mutex_);
    scopes_.push_back(ScopeEntry{system, tag});
}

void MemoryTracker::popScope() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A pop without a matching push is ignored, as pop_back on an empty container is undefined.
    if (!scopes_.empty())
        scopes_.pop_back();
}

MemoryTracker::SystemStats MemoryTracker::stats(MemorySystem system) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t index = static_cast<size_t>(system);
    return index < systemCount ? stats_[index] : SystemStats{};
}

uint64_t MemoryTracker::totalCurrentBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t total = 0;
    for (const SystemStats& s : stats_)
        total += s.currentBytes;
    return total;
}

// A system needs at least 11 allocations and 11 frees in its churn counters before its ratio
// counts. With 30 and 20 of them and 10 live blocks the ratio is 50 / 10 = 5.0. A live count of
// zero is taken as 1 to avoid dividing by zero.
std::vector<MemoryTracker::ChurnEntry> MemoryTracker::highChurn(float threshold) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ChurnEntry> entries;
    for (size_t i = 0; i < systemCount; ++i) {
        const SystemStats& s = stats_[i];
        if (s.churnAllocs <= 10 || s.churnFrees <= 10)
            continue;
        uint64_t operations = s.churnAllocs + s.churnFrees;
        float ratio = static_cast<float>(operations) / static_cast<float>(s.currentCount ? s.currentCount : 1);
        if (ratio > threshold)
            entries.push_back(ChurnEntry{i, "High allocation churn detected", operations, nullptr});
    }
    return entries;
}

std::vector<MemoryTracker::GarbageEntry> MemoryTracker::largeFrees(uint64_t minSize) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<GarbageEntry> entries;
    for (const GarbageEntry& e : garbage_)
        if (e.size >= minSize)
            entries.push_back(e);
    return entries;
}

std::vector<MemoryTracker::GarbageEntry> MemoryTracker::recentFrees(size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes the entries at the back of the list: with 250 held and 100 wanted it starts at 150,
    // with 40 held at 0. Comparing first keeps the unsigned subtraction from wrapping.
    size_t first = garbage_.size() > count ? garbage_.size() - count : 0;
    return std::vector<GarbageEntry>(garbage_.begin() + static_cast<std::ptrdiff_t>(first), garbage_.end());
}

const char* MemoryTracker::systemName(MemorySystem system) {
    size_t index = static_cast<size_t>(system);
    return index < systemCount ? kSystemNames[index] : "Invalid";
}

// Picks the largest unit that the value reaches: 1023 gives "1023 B" and 1536 gives "1.50 KB".
// Answering the caller's buffer lets the call stand directly among print arguments.
char* MemoryTracker::formatSize(uint64_t bytes, char* buffer, size_t bufferSize) {
    constexpr uint64_t kb = 1024, mb = kb * 1024, gb = mb * 1024;
    if (bytes >= gb)
        std::snprintf(buffer, bufferSize, "%.2f GB", static_cast<double>(bytes) / static_cast<double>(gb));
    else if (bytes >= mb)
        std::snprintf(buffer, bufferSize, "%.2f MB", static_cast<double>(bytes) / static_cast<double>(mb));
    else if (bytes >= kb)
        std::snprintf(buffer, bufferSize, "%.2f KB", static_cast<double>(bytes) / static_cast<double>(kb));
    else
        std::snprintf(buffer, bufferSize, "%zu B", static_cast<size_t>(bytes));
    return buffer;
}

void MemoryTracker::printTable() {
    // Held for the whole table, so the rows agree with each other. The loop reads stats_ directly
    // because calling stats() here would lock the same non-recursive mutex twice.
    std::lock_guard<std::mutex> lock(mutex_);
    SDL_Log("=== MEMORY TRACKER: Current Allocations ===");
    SDL_Log("%-20s %12s %8s %12s %8s", "System", "Current", "Count", "Peak", "Peak Cnt");
    SDL_Log("%s", kLine60Dashes);
    uint64_t totalBytes = 0, totalCount = 0;
    // Two buffers, since both texts are needed in the same log call and a shared one would be
    // overwritten.
    char current[32], peak[32];
    for (size_t i = 0; i < systemCount; ++i) {
        const SystemStats& s = stats_[i];
        if (s.currentBytes == 0 && s.allocs == 0)
            continue;
        SDL_Log("%-20s %12s %8zu %12s %8zu", kSystemNames[i], formatSize(s.currentBytes, current, sizeof current),
                static_cast<size_t>(s.currentCount), formatSize(s.peakBytes, peak, sizeof peak),
                static_cast<size_t>(s.peakCount));
        totalBytes += s.currentBytes;
        totalCount += s.currentCount;
    }
    SDL_Log("%s", kLine60Dashes);
    SDL_Log("%-20s %12s %8zu", "TOTAL", formatSize(totalBytes, current, sizeof current),
            static_cast<size_t>(totalCount));
    SDL_Log("%s", kLine60Equals);
}

// Emptying the source leaves a single owner, so the block cannot be freed twice.
OwnedBuffer::OwnedBuffer(OwnedBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
      owned(std::exchange(other.owned, false)) {}

OwnedBuffer& OwnedBuffer::operator=(OwnedBuffer&& other) noexcept {
    // Without this test, assigning a buffer to itself would free its own block in release().
    if (this != &other) {
        release();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
        owned = std::exchange(other.owned, false);
    }
    return *this;
}

void OwnedBuffer::release() {
    // A buffer that is not owned keeps its pointer and size; releasing an owned one twice does
    // nothing the second time.
    if (owned && data) {
        std::free(data);
        data = nullptr;
        size = 0;
        owned = false;
    }
}

BufferAllocator& BufferAllocator::instance() {
    static BufferAllocator allocator;
    return allocator;
}

// Takes the pointer over without copying. It must come from malloc or its relatives, because
// release() passes it to std::free, and the caller must not free it as well.
OwnedBuffer BufferAllocator::adopt(void* data, size_t size) {
    return OwnedBuffer(static_cast<unsigned char*>(data), size, true);
}

} // namespace kx1
