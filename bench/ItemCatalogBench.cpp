// Building the item catalogue: registries, definition files read in one bulk pass, unlock goals and each
// item's fields, as the start-up thread does it (about as many items as a fully expanded game offers).

#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Config.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace kx1 {

namespace {

// Writes an archive of made-up animals with a matching registry and unlock list, loads the
// resource map once, then times repeated builds of the catalogue from it. Log output is silenced
// first so that printing does not enter the timing.
void quiet(void*, int, SDL_LogPriority, const char*) {}

void BM_ItemCatalogBuild(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    const int count = static_cast<int>(state.range(0));
    testkit::TempDir dir;
    // The ini file below gives its resource path as ".", which only finds the archive while this
    // directory is current. Being declared after dir, this object is destroyed before it.
    testkit::ScopedCwd cwd(dir.path());
    testkit::writeFile(dir / "zoo.ini", "[resource]\r\npath=.\r\n");
    testkit::ZipWriter zip(dir / "items.kxd");
    std::string registry = "[animals]\r\n";
    // The text ends inside the open [items] section, so the id lines appended in the loop land
    // there.
    std::string goals = "[goals]\r\ngoal = start\r\n[start]\r\nvalue = 0\r\ntarga = items\r\n[items]\r\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string file = "animals/a" + n + "/a" + n + ".ai";
        registry += "a" + n + " = " + file + "\r\n";
        // The same number is written as the animal's cNameID below, which ties goal and item
        // together: animal 3 has 1003 in both.
        goals += "id = " + std::to_string(1000 + i) + "\r\n";
        zip.add(file, "[global]\r\ntype = animal\r\ndefaultsubtype = m\r\n[member]\r\nanimals\r\n"
                      "[icon]\r\nicon = animals/a" +
                          n + "/icon\r\n[m/icon]\r\nicon = animals/a" + n +
                          "/m\r\n"
                          "[characteristics/integers]\r\ncNameID = " +
                          std::to_string(1000 + i) + "\r\ncPurchaseCost = " + std::to_string(i % 97 * 50) +
                          "\r\ncHabitat = " + std::to_string(i % 7) +
                          "\r\ncLocation = 2\r\n[m/characteristics/integers]\r\ncHeight = 3\r\n"
                          "[characteristics/strings]\r\ncPrefIcon = p\r\n[1033]\r\ncName = Animal " +
                          n + "\r\n");
    }
    zip.add("animal.cfg", registry);
    zip.add("freeform/unlock.scn", goals);
    // The archive has to be complete before loadResourceMap looks for it.
    zip.close();

    Config config((dir / "zoo.ini").string());
    ResourceManager resources(&config);
    float progress = 0;
    resources.loadResourceMap(&progress, 33);
    ItemCatalog catalog;
    for (auto _ : state) {
        // The same catalogue object is built again each time, so a pass after the first also
        // replaces the previous result.
        catalog.build(&resources, true);
        benchmark::DoNotOptimize(catalog.items.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    SDL_LogSetOutputFunction(nullptr, nullptr);
}
BENCHMARK(BM_ItemCatalogBuild)->Arg(1500)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
