/*
 * Builds a plain-text report of the memory tracker's figures in one string, then hands it over to
 * be written in a single call. writeReport settles the path first and lets each section writer
 * append to the same string in turn. The sections query the tracker separately, each query under
 * its own lock, so figures can differ between sections when other threads allocate meanwhile.
 * lastPath changes only after a successful write, and shutdown relies on the returned path to tell
 * success from failure.
 */
#include "foundation/MemoryDumpLog.h"

#include "foundation/MemoryTracker.h"
#include "platform/FileReplace.h"

#include <SDL_log.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kx1 {

namespace {

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats into a stack buffer first and uses the heap only for longer results, so a long tag or
// file name is not cut off.
void appendf(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    // The count n leaves out the terminating NUL, so 511 characters still fit the 512 bytes while
    // 512 need the larger buffer.
    if (static_cast<size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    // The first vsnprintf used up the argument list, so it has to be started again before the
    // second pass.
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    out.append(big.data(), static_cast<size_t>(n));
}

std::string localTime(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[64];
    // strftime answers 0 when the result does not fit the buffer, which makes the returned string
    // empty.
    size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

std::string size(uint64_t bytes) {
    char buffer[32];
    // formatSize answers the local buffer; turning it into a std::string copies the text before
    // the buffer goes away.
    return MemoryTracker::formatSize(bytes, buffer, sizeof buffer);
}

// "File.cpp:12": the file name after its last slash of either kind.
std::string site(const char* file, int line) {
    std::string name = "unknown";
    if (file) {
        // Moves past each slash met, so "src/world/Map.cpp" ends at "Map.cpp"; a path without
        // slashes is kept whole.
        const char* base = file;
        for (const char* p = file; *p; ++p)
            if (*p == '/' || *p == '\\')
                base = p + 1;
        name = base;
    }
    return name + ":" + std::to_string(line);
}

const char* name(MemorySystem system) {
    return MemoryTracker::systemName(system);
}

// uint64_t is unsigned long on some platforms, while %llu requires unsigned long long.
unsigned long long ull(uint64_t v) {
    return static_cast<unsigned long long>(v);
}

void writeHeader(std::string& out, const std::string& reason) {
    const std::string equals(79, '=');
    out += equals + "\n";
    out += "                      KX1-ENGINE MEMORY DUMP REPORT\n";
    out += equals + "\n";
    out += "Timestamp:  " + localTime("%Y-%m-%d %H:%M:%S") + "\n";
    out += "Reason:     " + reason + "\n";
    out += "Total Mem:  " + size(MemoryTracker::instance().totalCurrentBytes()) + "\n";
    out += equals + "\n";
}

void writeSystems(std::string& out) {
    const std::string dashes(94, '-');
    out += "=== CURRENT MEMORY BY SYSTEM ===\n";
    appendf(out, "%-22s%14s%10s%14s%10s%12s%12s\n", "System", "Current", "Count", "Peak", "Peak Cnt", "Allocs",
            "Frees");
    out += dashes + "\n";
    uint64_t bytes = 0, count = 0, allocs = 0, frees = 0;
    for (size_t i = 0; i < MemoryTracker::systemCount; ++i) {
        MemorySystem system = static_cast<MemorySystem>(i);
        MemoryTracker::SystemStats s = MemoryTracker::instance().stats(system);
        // A system that has freed everything still gets its row, because its allocation count is
        // not zero.
        if (s.currentBytes == 0 && s.allocs == 0)
            continue;
        appendf(out, "%-22s%14s%10llu%14s%10llu%12llu%12llu\n", name(system), size(s.currentBytes).c_str(),
                ull(s.currentCount), size(s.peakBytes).c_str(), ull(s.peakCount), ull(s.allocs), ull(s.frees));
        bytes += s.currentBytes;
        count += s.currentCount;
        allocs += s.allocs;
        frees += s.frees;
    }
    out += dashes + "\n";
    // The peak columns stay blank in the total: systems can peak at different moments, so their
    // sum need not be a peak of the whole.
    appendf(out, "%-22s%14s%10llu%14s%10s%12llu%12llu\n", "TOTAL", size(bytes).c_str(), ull(count), "", "", ull(allocs),
            ull(frees));
}

void writeChurn(std::string& out) {
    out += "=== CHURN ANALYSIS ===\n";
    out += "Systems with high allocation churn (many alloc/free cycles):\n\n";
    // The threshold compares allocations plus frees with the live count: 60 operations over 30
    // live blocks give 2.0 and are listed, over 50 live blocks 1.2 and are not.
    std::vector<MemoryTracker::ChurnEntry> churn = MemoryTracker::instance().highChurn(1.5f);
    if (churn.empty())
        out += "No high-churn patterns detected.\n";
    for (const MemoryTracker::ChurnEntry& e : churn)
        out += std::string("  ") + name(static_cast<MemorySystem>(e.system)) + ": " + e.message +
               " (operations: " + std::to_string(e.operations) + ")\n";
}

void writeLargeFrees(std::string& out) {
    out += "=== LARGE FREES (512KB+) ===\n";
    out += "Large memory blocks that were freed:\n\n";
    // 524288 is 512 * 1024, the limit named in the heading; a block of exactly that size is
    // included.
    std::vector<MemoryTracker::GarbageEntry> frees = MemoryTracker::instance().largeFrees(524288);
    if (frees.empty()) {
        out += "No large frees detected.\n";
        return;
    }
    appendf(out, "%-18s%14s%12s%35s  Tag\n", "System", "Size", "Lifetime", "Alloc Site");
    out += std::string(85, '-') + "\n";
    for (const MemoryTracker::GarbageEntry& e : frees)
        appendf(out, "%-18s%14s%10llu ms%35s  %s\n", name(e.system), size(e.size).c_str(), ull(e.lifetimeMs),
                site(e.allocFile, e.allocLine).c_str(), e.tag ? e.tag : "");
}

void writeGarbage(std::string& out) {
    // An upper limit, which the heading prints as it stands; the closing line gives the number of
    // entries really returned.
    const size_t shown = 100;
    const std::string dashes(110, '-');
    out += "=== GARBAGE LOG (Recent Frees) ===\n";
    appendf(out, "Showing last %zu freed allocations:\n\n", shown);
    appendf(out, "%-18s%12s%12s%30s%30s  Tag\n", "System", "Size", "Lifetime", "Alloc Site", "Free Site");
    out += dashes + "\n";
    std::vector<MemoryTracker::GarbageEntry> frees = MemoryTracker::instance().recentFrees(shown);
    for (const MemoryTracker::GarbageEntry& e : frees)
        appendf(out, "%-18s%12s%10llu ms%30s%30s  %s\n", name(e.system), size(e.size).c_str(), ull(e.lifetimeMs),
                site(e.allocFile, e.allocLine).c_str(), site(e.freeFile, e.freeLine).c_str(), e.tag ? e.tag : "");
    out += dashes + "\n";
    out += "Total entries: " + std::to_string(frees.size()) + "\n";
}

// Gives figures for each system, not for single blocks. Unlike writeSystems, it leaves out a
// system that has allocated before but holds nothing now.
void writeActive(std::string& out) {
    out += "=== ACTIVE ALLOCATIONS (Snapshot) ===\n";
    out += "All currently tracked memory allocations:\n\n";
    for (size_t i = 0; i < MemoryTracker::systemCount; ++i) {
        MemorySystem system = static_cast<MemorySystem>(i);
        MemoryTracker::SystemStats s = MemoryTracker::instance().stats(system);
        if (s.currentCount == 0)
            continue;
        const std::string current = size(s.currentBytes);
        out += "\n";
        appendf(out, "--- %s (%llu allocations, %s) ---\n", name(system), ull(s.currentCount), current.c_str());
        appendf(out, "  Current: %s in %llu allocations\n", current.c_str(), ull(s.currentCount));
        appendf(out, "  Peak:    %s in %llu allocations\n", size(s.peakBytes).c_str(), ull(s.peakCount));
        appendf(out, "  Lifetime allocs: %llu, frees: %llu\n", ull(s.allocs), ull(s.frees));
    }
    out += "\n(Note: Individual allocation details require internal tracker access.\n";
    out += " See garbage log for detailed free records.)\n";
}

} // namespace

MemoryDumpLog& MemoryDumpLog::instance() {
    static MemoryDumpLog log;
    return log;
}

// The time has a resolution of one second, so two reports with the same reason within one second
// share a path and the later one replaces the earlier. The reason enters the name unchanged and
// must be fit for a file name.
std::string MemoryDumpLog::reportPath(const std::string& reason) const {
    return folder + "/memory_" + localTime("%Y%m%d_%H%M%S") + "_" + reason + ".txt";
}

std::string MemoryDumpLog::writeReport(const std::string& reason) {
    // Computed once and kept, because a second call could fall in the next second and name another
    // file. The header reads the clock again, so its timestamp may be slightly later than the one
    // in the name.
    const std::string path = reportPath(reason);
    std::string text;
    writeHeader(text, reason);
    text += "\n";
    writeSystems(text);
    text += "\n";
    writeChurn(text);
    text += "\n";
    writeLargeFrees(text);
    text += "\n";
    writeGarbage(text);
    text += "\n";
    writeActive(text);
    // On failure lastPath still names the previous report, and the empty answer is what tells the
    // caller.
    if (!platform::replaceFileContents(path, text)) {
        SDL_Log("MemoryDumpLog: Failed to open file: %s", path.c_str());
        return "";
    }
    lastPath = path;
    SDL_Log("MemoryDumpLog: Dump written to: %s", path.c_str());
    return path;
}

void MemoryDumpLog::shutdown() {
    if (!dumpOnShutdown)
        return;
    // A report that could not be written was logged as such; an older path is no answer.
    if (writeReport("shutdown").empty())
        return;
    SDL_Log("MemoryDumpLog: Shutdown complete, dump written to: %s", lastPath.c_str());
}

} // namespace kx1
