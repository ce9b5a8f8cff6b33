/*
 * Keeps finished lighting models on disk, one compressed file per 64-bit key. A load finds the
 * file by its key, reads it whole, decodes it with checks and renews its time stamp; a store
 * encodes the model, writes a temporary file, renames it into place and now and then prunes the
 * folder. Failures are not reported as errors: a load becomes a miss and a store is dropped. The
 * counters in `stats` are shared, so they are touched only under `statsMutex`, which is never held
 * during file work.
 */
#include "lighting/LightingModelCache.h"

#include "foundation/Paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace kx1 {

namespace LightingAssets {

namespace {

namespace fs = std::filesystem;

// Must change whenever the byte layout does; decodeModel refuses other versions.
constexpr uint32_t kVersion = 1;
// Mark 8, key 8, then version, raw length, compressed length and checksum at 4 each.
constexpr size_t kHeader = 32;
// Two points of 12 bytes and six 32-bit numbers.
constexpr size_t kPayloadHeader = 48;
// Four corners and two normals, 12 bytes each.
constexpr size_t kQuadBytes = 72;
constexpr size_t kMaxRaw = 16777216;
constexpr uint64_t kMaxFiles = 2048;
constexpr uint64_t kMaxBytes = 268435456;

std::mutex statsMutex;
ModelCacheStats stats;

// Low byte first on any machine, so the files do not depend on its byte order.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putFloat(uint8_t* p, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(p, v);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}
float getFloat(const uint8_t* p) {
    const uint32_t v = get32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
// Moves p past the point, unlike putFloat and put32, so calls can follow one another.
void putPoint(uint8_t*& p, const Point& point) {
    putFloat(p, point.x);
    putFloat(p + 4, point.y);
    putFloat(p + 8, point.z);
    p += 12;
}
Point getPoint(const uint8_t*& p) {
    const Point point{getFloat(p), getFloat(p + 4), getFloat(p + 8)};
    p += 12;
    return point;
}

void count(uint64_t ModelCacheStats::*field) {
    std::lock_guard<std::mutex> lock(statsMutex);
    ++(stats.*field);
}

// A rejected file is a miss as well; both counters change under one lock, so a reader sees them
// agree.
void reject() {
    std::lock_guard<std::mutex> lock(statsMutex);
    ++stats.rejected;
    ++stats.misses;
}

// A cache file's own name: sixteen lower-case hexadecimal digits and ".ltc".
bool ownFileName(const fs::path& path) {
    // Temporary files end in ".partial", so pruning never counts or deletes them.
    if (path.extension() != ".ltc")
        return false;
    const std::string stem = path.stem().string();
    return stem.size() == 16 && std::all_of(stem.begin(), stem.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Writes all bytes to a new file and flushes them to disk; false, with the file removed, on any error.
bool writeWhole(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t written = 0;
    bool ok = true;
    // One write may take only part of the bytes, so the loop continues from `written`; an
    // interrupted call is repeated, and a result of 0 counts as an error rather than looping
    // forever.
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    // The data must be on disk before storeCachedModel renames the file. In the next line close
    // stands first so that it runs after an error too.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(path, ec);
    }
    return ok;
}

} // namespace

// Returns an empty vector for an invalid or oversized model or a failed compression. The checksum
// covers the payload before compression, and decodeModel relies on this exact order of fields.
std::vector<uint8_t> encodeModel(uint64_t key, const Model& model) {
    if (!model.valid())
        return {};
    const size_t raw = kPayloadHeader + model.solid.size() + kQuadBytes * model.quads.size();
    if (raw > kMaxRaw)
        return {};
    std::vector<uint8_t> payload(raw);
    uint8_t* p = payload.data();
    putPoint(p, model.origin);
    putPoint(p, model.cell);
    put32(p, static_cast<uint32_t>(model.nx));
    put32(p + 4, static_cast<uint32_t>(model.ny));
    put32(p + 8, static_cast<uint32_t>(model.nz));
    put32(p + 12, static_cast<uint32_t>(model.solidCount));
    put32(p + 16, static_cast<uint32_t>(model.solid.size()));
    put32(p + 20, static_cast<uint32_t>(model.quads.size()));
    p += 24;
    std::memcpy(p, model.solid.data(), model.solid.size());
    p += model.solid.size();
    for (const SurfaceQuad& q : model.quads) {
        for (const Point& c : q.corners)
            putPoint(p, c);
        putPoint(p, q.normal);
        putPoint(p, q.faceNormal);
    }

    // compressBound gives the worst case; compress2 then replaces it by the real length, to which
    // the buffer is cut at the end.
    uLongf compressed = compressBound(static_cast<uLong>(raw));
    std::vector<uint8_t> out(kHeader + compressed + 32);
    if (compress2(out.data() + kHeader, &compressed, payload.data(), static_cast<uLong>(raw), 1) != Z_OK)
        return {};
    std::memcpy(out.data(), "LTCACHE1", 8);
    put64(out.data() + 8, key);
    put32(out.data() + 16, kVersion);
    put32(out.data() + 20, static_cast<uint32_t>(raw));
    put32(out.data() + 24, static_cast<uint32_t>(compressed));
    put32(out.data() + 28, static_cast<uint32_t>(crc32(0, payload.data(), static_cast<uInt>(raw))));
    out.resize(kHeader + compressed);
    return out;
}

// `out` is written only at the very end, so a refused file leaves it as it was.
bool decodeModel(uint64_t key, const std::vector<uint8_t>& bytes, Model& out) {
    // The first test keeps the subtraction from wrapping below zero.
    if (bytes.size() < kHeader || bytes.size() - kHeader > kMaxRaw)
        return false;
    const uint8_t* h = bytes.data();
    if (std::memcmp(h, "LTCACHE1", 8) != 0 || get64(h + 8) != key || get32(h + 16) != kVersion)
        return false;
    const uint32_t raw = get32(h + 20), compressedLength = get32(h + 24), crc = get32(h + 28);
    if (raw < kPayloadHeader || raw > kMaxRaw || compressedLength != bytes.size() - kHeader)
        return false;
    std::vector<uint8_t> payload(raw);
    uLongf inflated = raw;
    if (uncompress(payload.data(), &inflated, h + kHeader, compressedLength) != Z_OK || inflated != raw)
        return false;
    if (static_cast<uint32_t>(crc32(0, payload.data(), raw)) != crc)
        return false;

    const uint8_t* p = payload.data();
    Model model;
    model.origin = getPoint(p);
    model.cell = getPoint(p);
    model.nx = static_cast<int32_t>(get32(p));
    model.ny = static_cast<int32_t>(get32(p + 4));
    model.nz = static_cast<int32_t>(get32(p + 8));
    model.solidCount = static_cast<int32_t>(get32(p + 12));
    const uint32_t solidLength = get32(p + 16), quadCount = get32(p + 20);
    p += 24;
    // The product is formed in 64 bits, and the lengths must add up to raw exactly, so the copies
    // below stay inside the payload: 24 x 24 x 16 cells and 100 quads need 48 + 9216 + 7200 =
    // 16464 bytes.
    if (model.nx < 1 || model.nx > 64 || model.ny < 1 || model.ny > 64 || model.nz < 1 || model.nz > 96 ||
        quadCount > 100000 || static_cast<uint64_t>(model.nx) * model.ny * model.nz != solidLength ||
        kPayloadHeader + uint64_t(solidLength) + kQuadBytes * uint64_t(quadCount) != raw)
        return false;
    model.solid.assign(p, p + solidLength);
    p += solidLength;
    model.quads.resize(quadCount);
    for (SurfaceQuad& q : model.quads) {
        for (Point& c : q.corners)
            c = getPoint(p);
        q.normal = getPoint(p);
        q.faceNormal = getPoint(p);
    }
    if (!model.valid())
        return false;
    out = std::move(model);
    return true;
}

// Empty when the cache is off or no user folder is known; then loads miss and stores do nothing.
fs::path modelCacheFolder() {
    if (const char* value = std::getenv("KX_LIGHTING_CACHE_DIR"))
        return value; // an empty value switches the cache off
    const std::string user = Paths::userFolder();
    if (user.empty())
        return {};
    return fs::path(user) / "cache" / "lighting-v1";
}

fs::path modelCachePath(uint64_t key) {
    const fs::path folder = modelCacheFolder();
    if (folder.empty())
        return {};
    char name[32];
    // Zero-padded to the 16 digits that ownFileName expects; a file with another name would escape
    // pruning.
    std::snprintf(name, sizeof name, "%016llx.ltc", static_cast<unsigned long long>(key));
    return folder / name;
}

bool loadCachedModel(uint64_t key, Model& out) {
    {
        std::lock_guard<std::mutex> lock(statsMutex);
        stats.lastKey = key;
    }
    const fs::path path = modelCachePath(key);
    std::error_code ec;
    // symlink_status does not follow links, so a link is a plain miss, as an absent file is.
    if (path.empty() || !fs::is_regular_file(fs::symlink_status(path, ec)) || ec) {
        count(&ModelCacheStats::misses);
        return false;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxRaw + kHeader) {
        reject();
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // Peeking for the end catches a file that grew after its size was read.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        reject();
        return false;
    }
    in.close();
    if (!decodeModel(key, bytes, out)) {
        reject();
        return false;
    }
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec); // the most recently used, for pruning
    count(&ModelCacheStats::hits);
    return true;
}

void storeCachedModel(uint64_t key, const Model& model) {
    const fs::path path = modelCachePath(key);
    if (path.empty())
        return;
    const std::vector<uint8_t> bytes = encodeModel(key, model);
    if (bytes.empty())
        return;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        return;
    // The counter value keeps temporary names apart. The file lies in the same folder, so the
    // rename stays on one file system and replaces an older entry in one step; readers see the old
    // file or the new one.
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%llu.partial", static_cast<unsigned long long>(SDL_GetPerformanceCounter()));
    fs::path temp = path;
    temp += suffix;
    if (!writeWhole(temp, bytes))
        return;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return;
    }
    uint64_t stored;
    {
        std::lock_guard<std::mutex> lock(statsMutex);
        stored = ++stats.stores;
    }
    // Prunes after stores 1, 32, 64 and so on, outside the lock.
    if (stored == 1 || stored % 32 == 0)
        pruneModelCache(path.parent_path());
}

// Deletes the least recently used files until both limits hold. An error while scanning ends the
// call before anything is deleted.
void pruneModelCache(const fs::path& folder) {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
        uintmax_t size;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return;
        const fs::path& path = it->path();
        if (!ownFileName(path.filename()))
            continue;
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            return;
        if (!fs::is_regular_file(status))
            continue;
        Entry e{path, it->last_write_time(ec), 0};
        if (ec)
            return;
        e.size = it->file_size(ec);
        if (ec)
            return;
        total += e.size;
        entries.push_back(std::move(e));
    }
    // After an error increment(ec) turns `it` into the end iterator, so the loop can stop without
    // reaching the test inside it.
    if (ec)
        return;
    uint64_t remaining = entries.size();
    if (total <= kMaxBytes && remaining <= kMaxFiles)
        return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
        if (total <= kMaxBytes && remaining <= kMaxFiles)
            break;
        // A file that could not be removed still counts, and the next oldest is tried.
        if (fs::remove(e.path, ec) && !ec) {
            total -= e.size;
            --remaining;
        }
    }
}

ModelCacheStats modelCacheStats() {
    std::lock_guard<std::mutex> lock(statsMutex);
    return stats;
}

} // namespace LightingAssets

} // namespace kx1
