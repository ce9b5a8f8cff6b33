// Finding and reading game data: building the resource map over many archives, resolving names, reading
// entries while threads contend for the archive lock, and listing one archive with the own central-
// directory reader against libzip.

#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Config.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

constexpr int kArchives = 50;
constexpr int kEntriesPerArchive = 2000; // 100,000 entries in all
constexpr int kColdBuilds = 6;

void quiet(void*, int, SDL_LogPriority, const char*) {}

std::string entryName(int archive, int entry) {
    return "animals/set" + std::to_string(archive) + "/part" + std::to_string(entry % 40) + "/frame" +
           std::to_string(entry) + ".ani";
}

// 50 archives of 2,000 entries in one folder, reachable under several folder names so that a build can
// meet archive paths the process has never indexed (the index of a path is kept for the process's life).
struct Tree {
    Tree() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        std::filesystem::path data = dir / "data";
        for (int a = 0; a < kArchives; ++a) {
            testkit::ZipWriter zip(data / ("archive" + std::to_string(a) + ".kxd"));
            for (int e = 0; e < kEntriesPerArchive; ++e)
                zip.add(entryName(a, e), "x", testkit::ZipWriter::Method::Stored);
            zip.close();
        }
        for (int i = 0; i <= kColdBuilds; ++i) {
            std::filesystem::path link = dir / ("view" + std::to_string(i));
            std::filesystem::create_directory_symlink(data, link);
            testkit::writeFile(dir / ("zoo" + std::to_string(i) + ".ini"),
                               "[resource]\r\npath=" + link.string() + "\r\n");
        }
        // One archive of larger, compressible entries for the reads, and one of 5,000 names for listing.
        testkit::ZipWriter reads(dir / "reads.kxd");
        std::string text;
        for (int line = 0; line < 400; ++line)
            text += "[section" + std::to_string(line) + "]\r\nkey=value " + std::to_string(line * 7) + "\r\n";
        for (int e = 0; e < 64; ++e)
            reads.add("ui/text" + std::to_string(e) + ".ini", text);
        reads.close();
        testkit::ZipWriter listing(dir / "listing.kxd");
        for (int e = 0; e < 5000; ++e)
            listing.add(entryName(0, e), "x", testkit::ZipWriter::Method::Stored);
        listing.close();
    }
    std::string ini(int view) const { return (dir / ("zoo" + std::to_string(view) + ".ini")).string(); }
    testkit::TempDir dir;
};

const Tree& tree() {
    static Tree t;
    return t;
}

void BM_ResourceMapBuildFirstTime(benchmark::State& state) {
    const Tree& t = tree();
    int view = 1;
    for (auto _ : state) {
        Config config(t.ini(view++));
        ResourceManager resources(&config);
        float progress = 0;
        resources.loadResourceMap(&progress, 33);
        benchmark::DoNotOptimize(resources.exists("animals/set1/part1/frame1.ani"));
    }
    state.SetItemsProcessed(state.iterations() * kArchives * kEntriesPerArchive);
}
BENCHMARK(BM_ResourceMapBuildFirstTime)->Iterations(kColdBuilds)->Unit(benchmark::kMillisecond);

void BM_ResourceMapBuildIndexed(benchmark::State& state) {
    const Tree& t = tree();
    for (auto _ : state) {
        Config config(t.ini(0));
        ResourceManager resources(&config);
        float progress = 0;
        resources.loadResourceMap(&progress, 33);
        benchmark::DoNotOptimize(resources.exists("animals/set1/part1/frame1.ani"));
    }
    state.SetItemsProcessed(state.iterations() * kArchives * kEntriesPerArchive);
}
BENCHMARK(BM_ResourceMapBuildIndexed)->Unit(benchmark::kMillisecond);

struct Loaded {
    Loaded() : config(tree().ini(0)), resources(&config) {
        float progress = 0;
        resources.loadResourceMap(&progress, 33);
    }
    Config config;
    ResourceManager resources;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

void BM_LocateCachedName(benchmark::State& state) {
    ResourceManager& r = loaded().resources;
    std::string name = "Animals\\Set7\\part3\\frame123";
    r.locate(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.locate(name));
}
BENCHMARK(BM_LocateCachedName);

// A name never resolved before: up to 13 file-status tests for loose files, which are then remembered.
void BM_LocateNewName(benchmark::State& state) {
    ResourceManager& r = loaded().resources;
    std::vector<std::string> names;
    for (int e = 0; e < 20000; ++e)
        names.push_back("animals/set9/part" + std::to_string(e % 40) + "/frame" + std::to_string(e));
    size_t next = 0;
    forgetLooseFiles();
    for (auto _ : state) {
        if (next == names.size()) {
            state.PauseTiming();
            forgetLooseFiles();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(r.locate(names[next++]));
    }
}
BENCHMARK(BM_LocateNewName);

// Entry reads from one archive: every read holds the one archive lock, decompression included.
void BM_GetFileContended(benchmark::State& state) {
    KxdFile archive((tree().dir / "reads.kxd").string());
    int i = state.thread_index();
    int64_t bytes = 0;
    for (auto _ : state) {
        int size = 0;
        char* data = archive.getFile("ui/text" + std::to_string(i++ % 64) + ".ini", &size);
        benchmark::DoNotOptimize(data);
        bytes += size;
        std::free(data);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_GetFileContended)->Threads(1)->Threads(3)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_IndexOwnReader(benchmark::State& state) {
    KxdFile archive((tree().dir / "listing.kxd").string());
    std::vector<std::string> names;
    for (auto _ : state) {
        bool ok = archive.readCentralDirectory(names);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_IndexOwnReader)->Unit(benchmark::kMicrosecond);

void BM_IndexLibzip(benchmark::State& state) {
    std::string path = (tree().dir / "listing.kxd").string();
    std::vector<std::string> names;
    for (auto _ : state) {
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
        names.clear();
        zip_int64_t count = zip ? zip_get_num_entries(zip, 0) : 0;
        for (zip_int64_t e = 0; e < count; ++e) {
            const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(e), ZIP_FL_ENC_RAW);
            names.emplace_back(name ? name : "");
        }
        if (zip)
            zip_discard(zip);
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_IndexLibzip)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
