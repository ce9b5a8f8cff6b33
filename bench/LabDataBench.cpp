// The Lab's walks over the whole resource map: the .ai key scan, the file index and the configuration-file
// search, over 50,000 resources in 25 archives (2,500 .ai files, 5,000 configuration files, the rest art).

#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "lab/LabGameData.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace kx1 {

namespace {

// Times four walks over one large set of generated resources. The archives are written and mapped
// once, on first use, and the benchmarks then share that map, so none of them may change it. Each
// fetches the shared data before its timed loop, which keeps the set-up out of the results.
constexpr int kArchives = 25;
constexpr int kEntriesPerArchive = 2000;

void quiet(void*, int, SDL_LogPriority, const char*) {}

std::string aiText(int n) {
    std::string text = "[Global]\r\nType = animal\r\n[Characteristics/Integers]\r\n";
    // Neighbouring files share part of their keys, so a scan meets many duplicates among at most
    // 200 names. File 40 has cKey40 to cKey69, with values 0 to 29, and sets 10 to 15.
    for (int k = 0; k < 30; ++k)
        text += "cKey" + std::to_string((n + k) % 200) + " = " + std::to_string(k) + "\r\n";
    for (int s = 0; s < 6; ++s)
        text += "[m/BehaviorSet\\bSet" + std::to_string((n * 7 + s) % 90) + "]\r\nfplay = walk\r\n";
    return text;
}

struct Data {
    Data() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        for (int a = 0; a < kArchives; ++a) {
            testkit::ZipWriter zip(dir / ("part" + std::to_string(a) + ".kxd"));
            for (int e = 0; e < kEntriesPerArchive; ++e) {
                // Numbering runs on across archives, so no two entries share a path: entry 20 of
                // archive 3 is number 6020.
                const int n = a * kEntriesPerArchive + e;
                // Of each 2,000 entries, 100 take this branch and 200 the next, leaving 1,700 tiny
                // art files.
                if (e % 20 == 0)
                    zip.add("animals/a" + std::to_string(n) + "/a" + std::to_string(n) + ".ai", aiText(n),
                            testkit::ZipWriter::Method::Deflated);
                else if (e % 10 == 1)
                    zip.add("config/c" + std::to_string(n) + ".cfg",
                            "[section]\r\nvalue = " + std::to_string(n) + "\r\nname = item " + std::to_string(n) +
                                "\r\n",
                            testkit::ZipWriter::Method::Deflated);
                else
                    zip.add("art/set" + std::to_string(a) + "/f" + std::to_string(n) + "/N", "xx",
                            testkit::ZipWriter::Method::Stored);
            }
            zip.close();
        }
        // The path is absolute, so the working directory does not matter here.
        testkit::writeFile(dir / "zoo.ini", "[resource]\r\npath=" + dir.path().string() + "\r\n");
        config = std::make_unique<Config>((dir / "zoo.ini").string());
        resources = std::make_unique<ResourceManager>(config.get());
        float progress = 0;
        resources->loadResourceMap(&progress, 33);
    }
    // Order matters: members are destroyed last to first, so the resource manager goes before the
    // config it was given a pointer to, and the directory goes last.
    testkit::TempDir dir;
    std::unique_ptr<Config> config;
    std::unique_ptr<ResourceManager> resources;
};

Data& data() {
    // Built on the first call and kept until the program ends.
    static Data d;
    return d;
}

void BM_LabAiKeys(benchmark::State& state) {
    ResourceManager& r = *data().resources;
    for (auto _ : state)
        benchmark::DoNotOptimize(labdata::aiKeysMessage(r, r.entries()));
    state.counters["resources"] = static_cast<double>(r.entries().size());
}
BENCHMARK(BM_LabAiKeys)->Unit(benchmark::kMillisecond);

void BM_LabFilesIndex(benchmark::State& state) {
    ResourceManager& r = *data().resources;
    // Only the entry list is passed, without the manager that the other walks use to read files.
    for (auto _ : state)
        benchmark::DoNotOptimize(labdata::filesIndexMessage(r.entries()));
}
BENCHMARK(BM_LabFilesIndex)->Unit(benchmark::kMillisecond);

// A needle no file holds: every .ai and configuration file is read.
void BM_LabFilesGrepRare(benchmark::State& state) {
    ResourceManager& r = *data().resources;
    int reads = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(labdata::filesGrepMessage(r, "Not In Any File", &reads));
    state.counters["files read"] = reads;
}
BENCHMARK(BM_LabFilesGrepRare)->Unit(benchmark::kMillisecond);

// A needle every configuration file holds: the walk stops at 400 files with hits.
void BM_LabFilesGrepCommon(benchmark::State& state) {
    ResourceManager& r = *data().resources;
    int reads = 0;
    // The files spell it "value =" in lower case, so hits depend on the search ignoring case. The
    // .ai texts do not contain it.
    for (auto _ : state)
        benchmark::DoNotOptimize(labdata::filesGrepMessage(r, "VALUE =", &reads));
    state.counters["files read"] = reads;
}
BENCHMARK(BM_LabFilesGrepCommon)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
