// The disk cache of lighting models: the file round trip, the files it refuses, the switch that turns it
// off, and pruning down to the newest 2048 of its own files.

#include "lighting/LightingModelCache.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using namespace LightingAssets;

// Sends models through encodeModel and decodeModel and through the folder functions, while its
// helpers rebuild the file layout byte by byte so that one field at a time can be falsified. A
// file is a 32-byte header, which holds the key, the raw and compressed lengths and a CRC among
// its fields, followed by a zlib stream. The folder is taken from the environment and the counters
// are not tied to one test, so the tests set and clear the variable themselves and compare
// counters by their differences.
Model smallModel() {
    Model m;
    m.origin = {-0.5f, -0.5f, 0};
    m.cell = {0.25f, 0.25f, 0.5f};
    m.nx = 4, m.ny = 4, m.nz = 2;
    m.solid.assign(32, 0);
    // Cells run along x first, then y, then z: with nx = ny = 4 these are (1, 1, 0), (2, 1, 0) and
    // (1, 1, 1), since 21 = 1 + 4 * (1 + 4 * 1).
    m.solid[5] = m.solid[6] = m.solid[21] = 1;
    m.solidCount = 3;
    SurfaceQuad q;
    q.corners[1] = {1, 0, 0};
    q.corners[2] = {1, 1, 0.5f};
    q.corners[3] = {0, 1, 0.5f};
    q.normal = q.faceNormal = {0, 0, 1};
    m.quads = {q, q};
    // This normal now differs from the first quad's and from its own faceNormal, so swapped quads
    // or swapped normals would show in the comparison.
    m.quads[1].normal = {0.6f, 0, 0.8f};
    return m;
}

// Compares floats by their bytes, which is stricter than ==, since 0 and -0 count as different.
// The quad counts are compared before the quads' memcmp, which would otherwise read past the
// shorter list.
bool same(const Model& a, const Model& b) {
    return a.nx == b.nx && a.ny == b.ny && a.nz == b.nz && a.solid == b.solid && a.solidCount == b.solidCount &&
           std::memcmp(&a.origin, &b.origin, sizeof(Point)) == 0 && std::memcmp(&a.cell, &b.cell, sizeof(Point)) == 0 &&
           a.quads.size() == b.quads.size() &&
           std::memcmp(a.quads.data(), b.quads.data(), a.quads.size() * sizeof(SurfaceQuad)) == 0;
}

// Writes the low byte first, whatever the machine's byte order. There is no bounds check: at + 4
// must not exceed the size.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A whole file around a payload of our own making, with its true lengths and CRC.
std::vector<uint8_t> fileAround(uint64_t key, const std::vector<uint8_t>& payload) {
    // The size starts as zlib's upper bound for the output; compress2 replaces it with the real
    // length, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    std::vector<uint8_t> out(32 + size);
    EXPECT_EQ(compress2(out.data() + 32, &size, payload.data(), static_cast<uLong>(payload.size()), 1), Z_OK);
    out.resize(32 + size);
    std::memcpy(out.data(), "LTCACHE1", 8);
    for (int i = 0; i < 8; ++i)
        out[8 + i] = static_cast<uint8_t>(key >> (8 * i));
    put32(out, 16, 1);
    put32(out, 20, static_cast<uint32_t>(payload.size()));
    put32(out, 24, static_cast<uint32_t>(size));
    // The CRC covers the payload before compression, so it does not depend on the compression
    // level used here.
    put32(out, 28, static_cast<uint32_t>(crc32(0, payload.data(), static_cast<uInt>(payload.size()))));
    return out;
}

// The uncompressed payload of a file that encodeModel wrote.
std::vector<uint8_t> payloadOf(const std::vector<uint8_t>& file) {
    // The top byte is widened before its shift, because as an int a value of 128 or more would run
    // into the sign bit. The file must hold at least the 32 header bytes.
    uLongf raw = file[20] | file[21] << 8 | file[22] << 16 | uLongf(file[23]) << 24;
    std::vector<uint8_t> payload(raw);
    EXPECT_EQ(uncompress(payload.data(), &raw, file.data() + 32, static_cast<uLong>(file.size() - 32)), Z_OK);
    return payload;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream is closed at the end of this statement, so a caller can set the file's
    // time straight afterwards.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A fresh cache folder named by KX_LIGHTING_CACHE_DIR for the test's length.
struct CacheFolder {
    // The process id keeps test programs that run side by side out of each other's folder. The
    // folder is not created here, so a test that writes files directly has to create it first.
    fs::path path = fs::temp_directory_path() / ("kx1-lighting-cache-" + std::to_string(getpid()));
    CacheFolder() {
        fs::remove_all(path);
        setenv("KX_LIGHTING_CACHE_DIR", path.c_str(), 1);
    }
    ~CacheFolder() {
        unsetenv("KX_LIGHTING_CACHE_DIR");
        fs::remove_all(path);
    }
};

TEST(LightingModelCache, AModelComesBackExactly) {
    const Model model = smallModel();
    const std::vector<uint8_t> file = encodeModel(0x1234, model);
    ASSERT_GT(file.size(), 32u);
    EXPECT_EQ(std::memcmp(file.data(), "LTCACHE1", 8), 0);
    // 48 bytes of fixed fields, one byte for each of the 32 cells and 72 for each of the two
    // quads: 224 in all.
    EXPECT_EQ(payloadOf(file).size(), 48u + 32u + 2u * 72u);
    Model back;
    ASSERT_TRUE(decodeModel(0x1234, file, back));
    EXPECT_TRUE(same(back, model));
    EXPECT_TRUE(encodeModel(1, Model{}).empty()); // an invalid model is never written

    // Through the folder: stored, found, counted.
    CacheFolder folder;
    const ModelCacheStats before = modelCacheStats();
    storeCachedModel(0xabc, model);
    EXPECT_TRUE(fs::is_regular_file(folder.path / "0000000000000abc.ltc"));
    Model loaded;
    ASSERT_TRUE(loadCachedModel(0xabc, loaded));
    EXPECT_TRUE(same(loaded, model));
    EXPECT_FALSE(loadCachedModel(0xabd, loaded));
    const ModelCacheStats after = modelCacheStats();
    EXPECT_EQ(after.stores - before.stores, 1u);
    EXPECT_EQ(after.hits - before.hits, 1u);
    EXPECT_EQ(after.misses - before.misses, 1u);
    EXPECT_EQ(after.rejected, before.rejected);
    // The last lookup was the one that missed, so a failed search also sets lastKey.
    EXPECT_EQ(after.lastKey, 0xabdu);
}

TEST(LightingModelCache, DamagedOrForeignFilesAreRefused) {
    const uint64_t key = 0x77;
    const std::vector<uint8_t> good = encodeModel(key, smallModel());
    const std::vector<uint8_t> payload = payloadOf(good);
    // Changes one word of the payload and wraps it again with matching lengths and CRC, so the
    // refusal has to come from reading the payload and not from a header that disagrees with it.
    const auto withPayloadWord = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> p = payload;
        put32(p, at, v);
        return fileAround(key, p);
    };
    std::vector<uint8_t> longer = good, shorter = good, badCrc = good, grid65 = payload;
    longer.push_back(0);
    shorter.pop_back();
    badCrc[28] ^= 1;
    // 65 cells along x with a solid grid of the matching length: the lengths agree, the grid is too wide.
    put32(grid65, 24, 65);
    put32(grid65, 40, 65 * 4 * 2);
    // 48 + 520 + 144 = 712 bytes, just what the altered fields call for.
    grid65.resize(48 + 65 * 8 + 2 * 72);

    const struct {
        std::vector<uint8_t> bytes;
        const char* what;
    } cases[] = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 32), "the header alone"},
        {longer, "a byte more than the compressed length"},
        {shorter, "a byte less than the compressed length"},
        {badCrc, "a wrong CRC"},
        {fileAround(key, grid65), "a grid 65 cells wide"},
        {withPayloadWord(32, 0), "no cells along z"},
        {withPayloadWord(44, 100001), "100001 quads"},
        {encodeModel(key + 1, smallModel()), "another model's key"},
        {{}, "nothing"},
    };
    Model out = smallModel();
    // The encoded models have a solidCount of 3, so a 1 that survives shows that a refused file
    // wrote nothing to this field.
    out.solidCount = 1;
    for (const auto& c : cases) {
        EXPECT_FALSE(decodeModel(key, c.bytes, out)) << c.what;
        EXPECT_EQ(out.solidCount, 1) << c.what; // untouched
    }
    // The counterpart to the refusals: the same payload, unaltered and wrapped by the same helper,
    // is accepted, so the helper itself is not what gets the files refused.
    EXPECT_TRUE(decodeModel(key, fileAround(key, payload), out));

    // In the folder a foreign file under this key's name is a rejection, not a hit.
    CacheFolder folder;
    fs::create_directories(folder.path);
    writeFile(modelCachePath(key), encodeModel(key + 1, smallModel()));
    const ModelCacheStats before = modelCacheStats();
    EXPECT_FALSE(loadCachedModel(key, out));
    const ModelCacheStats after = modelCacheStats();
    EXPECT_EQ(after.rejected - before.rejected, 1u);
    // A rejected file counts twice, once as rejected and once as a miss.
    EXPECT_EQ(after.misses - before.misses, 1u);
    EXPECT_EQ(after.hits, before.hits);
}

TEST(LightingModelCache, AnEmptyFolderSettingTurnsTheCacheOff) {
    const fs::path home = fs::temp_directory_path() / ("kx1-lighting-home-" + std::to_string(getpid()));
    setenv("KX_LIGHTING_CACHE_DIR", "", 1);
    EXPECT_TRUE(modelCacheFolder().empty());
    EXPECT_TRUE(modelCachePath(5).empty());
    const ModelCacheStats before = modelCacheStats();
    storeCachedModel(5, smallModel());
    Model out;
    EXPECT_FALSE(loadCachedModel(5, out));
    const ModelCacheStats after = modelCacheStats();
    EXPECT_EQ(after.stores, before.stores);
    // The lookup still counts as a miss with the cache off, while the store above leaves its
    // counter alone.
    EXPECT_EQ(after.misses - before.misses, 1u);
    EXPECT_EQ(after.rejected, before.rejected);
    EXPECT_FALSE(fs::exists(home));
    unsetenv("KX_LIGHTING_CACHE_DIR");
}

TEST(LightingModelCache, PruningDeletesTheOldestOfItsOwnFiles) {
    CacheFolder folder;
    fs::create_directories(folder.path);
    const std::vector<uint8_t> bytes = encodeModel(0, smallModel());
    const auto now = fs::file_time_type::clock::now();
    char name[32];
    for (int i = 0; i < 2049; ++i) {
        std::snprintf(name, sizeof name, "%016x.ltc", i + 1);
        writeFile(folder.path / name, bytes);
        // The time is set after the writing, which would otherwise leave the file dated now. Key 1
        // is 3000 hours old and key 2049 is 952, so age falls as the key rises.
        fs::last_write_time(folder.path / name, now - std::chrono::hours(3000 - i));
    }
    // Older than every cache file, yet not one of them.
    for (const char* other : {"notes.ltc", "000000000000000G.ltc", "0000000000000001.ltc.7.partial"}) {
        writeFile(folder.path / other, bytes);
        fs::last_write_time(folder.path / other, now - std::chrono::hours(9000));
    }
    // Finding a file makes it the newest, so the oldest left is the second.
    Model out;
    ASSERT_FALSE(loadCachedModel(1, out)); // its header names key 0
    writeFile(folder.path / "0000000000000001.ltc", encodeModel(1, smallModel()));
    // Rewriting made the file new, so its old age is put back; otherwise the lookup's own renewal
    // would not be tested.
    fs::last_write_time(folder.path / "0000000000000001.ltc", now - std::chrono::hours(3000));
    ASSERT_TRUE(loadCachedModel(1, out));

    // 2049 files match the cache's naming, one above the limit, so exactly one has to go.
    pruneModelCache(folder.path);
    EXPECT_TRUE(fs::exists(folder.path / "0000000000000001.ltc"));
    EXPECT_FALSE(fs::exists(folder.path / "0000000000000002.ltc"));
    EXPECT_TRUE(fs::exists(folder.path / "0000000000000003.ltc"));
    for (const char* other : {"notes.ltc", "000000000000000G.ltc", "0000000000000001.ltc.7.partial"})
        EXPECT_TRUE(fs::exists(folder.path / other)) << other;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2048u + 3u);
}

TEST(LightingModelCache, StoresLeaveOnlyTheirOwnFiles) {
    CacheFolder folder;
    // Key 1 is stored twice and lands in the same file, so three stores leave two files. The
    // middle key fills all 16 digits of a name.
    for (uint64_t key : {0x1ull, 0xfedcba9876543210ull, 0x1ull})
        storeCachedModel(key, smallModel());
    storeCachedModel(0x2, Model{}); // refused: nothing written
    const std::regex own("[0-9a-f]{16}\\.ltc");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        // regex_match has to cover the whole name, so a leftover with anything added after .ltc
        // would fail here.
        EXPECT_TRUE(std::regex_match(entry.path().filename().string(), own)) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

} // namespace

} // namespace kx1
