#pragma once
// The process-wide ledger of memory by owning system: per-system statistics, a stack of scopes naming the
// system that current work belongs to, a map of live allocations and a log of recent frees, all behind
// one mutex. Nothing records allocations yet, so the statistics stay zero; the shell prints the table at
// exit and the memory report reads it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx1 {

enum class MemorySystem : uint8_t {
    Unknown,
    World,
    ZooReader,
    SpriteDatabase,
    ResourceManager,
    Animation,
    FontManager,
    PalletManager,
    UiLayout,
    UiButton,
    UiImage,
    UiListBox,
    UiText,
    ScenarioManager,
    ScenarioDatabase,
    Config,
    KxdFile,
    IniReader,
    AssetBuffer,
    Texture,
    Surface,
    Font,
    Music,
    Temporary,
};

class MemoryTracker {
public:
    static constexpr size_t systemCount = 24;
    static constexpr size_t garbageCapacity = 1000;

    struct SystemStats {
        uint64_t currentBytes = 0;
        uint64_t currentCount = 0; // live allocations
        uint64_t peakBytes = 0;
        uint64_t peakCount = 0;
        uint64_t reserved[2] = {}; // kept in the record; nothing reads them
        uint64_t allocs = 0;       // lifetime counts
        uint64_t frees = 0;
        uint64_t churnAllocs = 0; // the counts the churn test weighs
        uint64_t churnFrees = 0;
    };

    struct GarbageEntry {
        uint64_t size = 0;
        MemorySystem system = MemorySystem::Unknown;
        const char* freeFile = nullptr;
        int freeLine = 0;
        const char* allocFile = nullptr;
        int allocLine = 0;
        uint64_t reserved[2] = {}; // kept in the record; no report reads them
        uint64_t lifetimeMs = 0;
        const char* tag = nullptr;
    };

    struct ChurnEntry {
        size_t system;
        std::string message;
        uint64_t operations;
        const void* detail; // always null
    };

    static MemoryTracker& instance();

    void pushScope(MemorySystem system, const char* tag);
    // Removes the innermost scope; nothing when there is none.
    void popScope();

    // A copy of the system's counters; all zero for a value beyond the last system.
    SystemStats stats(MemorySystem system);
    uint64_t totalCurrentBytes();
    // Systems whose churn counts are both above 10 and whose churn per live allocation exceeds `threshold`.
    std::vector<ChurnEntry> highChurn(float threshold);
    std::vector<GarbageEntry> largeFrees(uint64_t minSize);
    // The last `count` frees (all when fewer), oldest first.
    std::vector<GarbageEntry> recentFrees(size_t count);

    static const char* systemName(MemorySystem system);
    // A size for people ("512 B", "1.50 MB") written into the caller's buffer, which is returned.
    static char* formatSize(uint64_t bytes, char* buffer, size_t bufferSize);

    // Logs the table of current allocations by system.
    void printTable();

private:
    MemoryTracker();
    MemoryTracker(const MemoryTracker&) = delete;
    MemoryTracker& operator=(const MemoryTracker&) = delete;

    struct ScopeEntry {
        MemorySystem system;
        const char* tag;
    };

    friend struct MemoryTrackerProbe; // lets tests put figures into the ledger

    std::mutex mutex_;
    std::unordered_map<const void*, uint64_t> live_; // address to size
    std::vector<GarbageEntry> garbage_;              // oldest first
    std::array<SystemStats, systemCount> stats_{};
    std::vector<ScopeEntry> scopes_;
};

// Bytes from the C allocator, freed with the buffer only when it owns them.
struct OwnedBuffer {
    unsigned char* data = nullptr;
    size_t size = 0;
    bool owned = false;

    OwnedBuffer() = default;
    OwnedBuffer(unsigned char* data, size_t size, bool owned) : data(data), size(size), owned(owned) {}
    OwnedBuffer(OwnedBuffer&& other) noexcept;
    OwnedBuffer& operator=(OwnedBuffer&& other) noexcept;
    OwnedBuffer(const OwnedBuffer&) = delete;
    OwnedBuffer& operator=(const OwnedBuffer&) = delete;
    ~OwnedBuffer() { release(); }

    // Frees owned data and empties the buffer; leaves data it does not own alone.
    void release();
};

// Wraps bytes from the C allocator (a whole file, for the readers of saved zoos) in an owning buffer.
class BufferAllocator {
public:
    static BufferAllocator& instance();
    OwnedBuffer adopt(void* data, size_t size);
};

} // namespace kx1
