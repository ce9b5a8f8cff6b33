// Finding and reading game data: building the resource map over many archives, resolving names, reading
// entries while threads contend for the archive lock, and listing one archive with the own central-
// directory reader against libzip, for archives of the test kit's writer and of Info-ZIP's zip.

#include "BenchPairs.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Config.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Times the resource code on generated data: building the map, resolving names, reading entries
// and listing an archive in two ways. tree() writes the archives on first use, and the benchmarks
// take their paths from it. View 0 serves the repeated builds and loaded(), while the other views
// are kept for the cold builds, so neither spoils the other's index state. loaded() holds one
// finished map that the name lookups share. The listing benchmarks run KxdFile and libzip over the
// same archives, and the pairs set their results side by side.
constexpr int kArchives = 50;
constexpr int kEntriesPerArchive = 2000; // 100,000 entries in all
// Sets both the number of cold iterations and the number of views made for them, one per
// iteration, so the two can't drift apart.
constexpr int kColdBuilds = 6;

void quiet(void*, int, SDL_LogPriority, const char*) {}

// Spreads the entries over 40 part folders, 50 to a folder in an archive of 2,000. Entry 123 of
// archive 7 is animals/set7/part3/frame123.ani, as 123 % 40 = 3. The benchmarks spell some of
// these names out by hand, so a change here has to reach them.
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
        // The <= gives seven views, 0 to 6. Each is a symbolic link to the one data folder plus an
        // ini file that names the link, so zoo3.ini reaches the first archive as
        // view3/archive0.kxd, a path that no other view has.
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

// Initialising a local static is thread-safe, so the threads of BM_GetFileContended can all call
// this and still share one tree.
const Tree& tree() {
    static Tree t;
    return t;
}

void BM_ResourceMapBuildFirstTime(benchmark::State& state) {
    const Tree& t = tree();
    // View 0 is left to the other users. Six iterations take views 1 to 6, the last one made.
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
// A fixed count keeps the library from making trial runs first, which would index the views ahead
// of the measured run and then ask for more of them than exist.
BENCHMARK(BM_ResourceMapBuildFirstTime)->Iterations(kColdBuilds)->Unit(benchmark::kMillisecond);

// Config and ResourceManager are new in each iteration, so the map is built again, but over the
// same archive paths of view 0. The first build on that view in the process has to index them;
// later ones find the index kept.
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
    // Has to come before resources, which is given its address: members are built in this order
    // and destroyed in reverse.
    Config config;
    ResourceManager resources;
};

// The constructor of Loaded calls tree(), so the tree is complete first and, as statics are
// destroyed in reverse, outlives the map at exit.
Loaded& loaded() {
    static Loaded l;
    return l;
}

void BM_LocateCachedName(benchmark::State& state) {
    ResourceManager& r = loaded().resources;
    // The entry is stored as animals/set7/part3/frame123.ani, so this spelling differs in case, in
    // separators and in its missing extension. The call ahead of the loop keeps the first
    // resolution out of the timing.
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
    // Frames 0 to 1999 match entries of archive 9; the other 18,000 names match none, so nine
    // lookups in ten are for something the archives don't hold.
    for (int e = 0; e < 20000; ++e)
        names.push_back("animals/set9/part" + std::to_string(e % 40) + "/frame" + std::to_string(e));
    size_t next = 0;
    forgetLooseFiles();
    for (auto _ : state) {
        // A second round would meet remembered names, so the memory is cleared before starting
        // over, with the clock stopped.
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
    // Threads start one entry apart, and % 64 wraps over the 64 entries that Tree wrote, so each
    // name asked for exists.
    int i = state.thread_index();
    int64_t bytes = 0;
    for (auto _ : state) {
        int size = 0;
        char* data = archive.getFile("ui/text" + std::to_string(i++ % 64) + ".ini", &size);
        benchmark::DoNotOptimize(data);
        bytes += size;
        // The buffer is the caller's to release, with free and not delete.
        std::free(data);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_GetFileContended)->Threads(1)->Threads(3)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same 5,000 names in an archive made by Info-ZIP's zip (its extra fields on every entry), when the
// tool is installed; empty otherwise.
std::string infoZipListing() {
    // Runs once per process. A failure is kept as well, as the empty string, and isn't tried
    // again.
    static const std::string path = [] {
        std::filesystem::path folder = tree().dir / "infozip";
        for (int e = 0; e < 5000; ++e) {
            std::filesystem::path file = folder / entryName(0, e);
            std::filesystem::create_directories(file.parent_path());
            testkit::writeFile(file, "x");
        }
        const std::string archive = (tree().dir / "listing-infozip.kxd").string();
        std::vector<std::string> args = {"zip", "-q", "-0", "-r", "-D", archive, "animals"}; // -D: no folder entries
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until the spawn; the
        // null pointer ends the list.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // zip runs inside the folder so that the stored names begin with animals/, as in
        // listing.kxd. A relative archive path would be resolved from there too.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t pid = 0;
        int status = 0;
        // The order matters: pid is valid only after a spawn that returned 0, and the exit code
        // only if the child exited normally. A missing tool ends in false, whether the spawn
        // itself fails or the child exits with an error.
        const bool made = posix_spawnp(&pid, "zip", &actions, nullptr, argv.data(), environ) == 0 &&
                          waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return made ? archive : std::string();
    }();
    return path;
}

void BM_IndexOwnReader(benchmark::State& state) {
    const std::string path = state.range(0) ? infoZipListing() : (tree().dir / "listing.kxd").string();
    if (path.empty()) {
        state.SkipWithError("Info-ZIP's zip is not installed");
        return;
    }
    KxdFile archive(path);
    std::vector<std::string> names;
    bool ok = false;
    for (auto _ : state) {
        ok = archive.readCentralDirectory(names);
        benchmark::DoNotOptimize(ok);
    }
    // names is reused across iterations, so after several of them the count is 5,000 only if each
    // call replaces the contents instead of adding to them.
    if (!ok || names.size() != 5000)
        state.SkipWithError("the own reader did not list the 5,000 names");
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_IndexOwnReader)->ArgName("infozip")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_IndexLibzip(benchmark::State& state) {
    const std::string path = state.range(0) ? infoZipListing() : (tree().dir / "listing.kxd").string();
    if (path.empty()) {
        state.SkipWithError("Info-ZIP's zip is not installed");
        return;
    }
    std::vector<std::string> names;
    for (auto _ : state) {
        int error = 0;
        // Opening is timed because libzip reads the central directory here.
        zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
        names.clear();
        zip_int64_t count = zip ? zip_get_num_entries(zip, 0) : 0;
        for (zip_int64_t e = 0; e < count; ++e) {
            // Raw names skip libzip's character set conversion. The pointer belongs to the
            // archive, so the name is copied before zip_discard, which closes without writing.
            const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(e), ZIP_FL_ENC_RAW);
            names.emplace_back(name ? name : "");
        }
        if (zip)
            zip_discard(zip);
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_IndexLibzip)->ArgName("infozip")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// No /real_time ending here, as neither benchmark is registered with UseRealTime.
KX1_BENCH_PAIR("archive index, own reader vs libzip", "BM_IndexOwnReader/infozip:0", "BM_IndexLibzip/infozip:0");
KX1_BENCH_PAIR("archive index (Info-ZIP), own vs libzip", "BM_IndexOwnReader/infozip:1", "BM_IndexLibzip/infozip:1");

} // namespace

} // namespace kx1
