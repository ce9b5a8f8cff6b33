// Saving and loading a whole zoo on the sample game folder: the benchmarks' large zoo with its units, written
// as an own stream to a file and read back into a world that holds the zoo's map, as the staged load makes it,
// and exported to the base game's archive.

#include "LargeZoo.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kx1 {

namespace {

// The large zoo with the books and the game screen a save reads.
struct SavedZoo : benchzoo::LargeZoo {
    SavedZoo() {
        if (!ok)
            return;
        screen = std::make_unique<UiGameScreen>(resources.get());
        sim.start(25000, 50);
    }
    std::unique_ptr<UiGameScreen> screen;
    ZooSim sim;
};

void BM_SaveLargeZoo(benchmark::State& state) {
    SavedZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    const std::string path = (zoo.dir / "large.kx1save").string();
    for (auto _ : state)
        if (!SaveGame::save(path, *zoo.world, zoo.sim, *zoo.screen, zoo.map))
            state.SkipWithError("the zoo was not saved");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveLargeZoo)->Unit(benchmark::kMillisecond);

// The load alone: each round's world has the zoo's map loaded first, outside the timing.
void BM_LoadLargeZoo(benchmark::State& state) {
    SavedZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    const std::string path = (zoo.dir / "large.kx1save").string();
    if (!SaveGame::save(path, *zoo.world, zoo.sim, *zoo.screen, zoo.map)) {
        state.SkipWithError("the zoo was not saved");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(zoo.resources.get());
        if (!world->loadFreeform(zoo.map)) {
            state.SkipWithError("the map did not load");
            break;
        }
        ZooSim books;
        state.ResumeTiming();
        if (!SaveGame::load(path, world.get(), &books, zoo.screen.get()))
            state.SkipWithError("the zoo did not load");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLargeZoo)->Unit(benchmark::kMillisecond);

// The large zoo as a base-game archive, built on the archive its map came from.
void BM_ExportLargeZoo(benchmark::State& state) {
    SavedZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    for (auto _ : state)
        if (!SaveGame::writeOriginal(*zoo.world, zoo.sim, zoo.screen.get(), bytes, error))
            state.SkipWithError(error.c_str());
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ExportLargeZoo)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
