// Saving and loading a whole zoo on the sample game folder: a 128 x 128 map with a grid of paths, 16 fenced
// exhibits and 2,000 pieces of scenery, written as an own stream to a file and read back into a world that
// holds the zoo's map, as the staged load makes it.

#include "SampleGame.h"
#include "SampleMaps.h"
#include "TestFiles.h"
#include "ZooWriter.h"
#include "foundation/Config.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveZoo.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace kx1 {

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

constexpr int kSize = 128, kCell = 16, kObjects = 2000;

testkit::ZooEntitySpec entity(const char* cls, const std::string& type, const std::string& item, double x, double y,
                              uint32_t id, uint8_t facing = 0) {
    testkit::ZooEntitySpec e;
    e.className = cls;
    e.typeName = type;
    e.itemName = item;
    e.x = int32_t(x * 64);
    e.y = int32_t(y * 64);
    e.id = id;
    e.facing = facing;
    e.fenceA = 100;
    return e;
}

// Paths along every 16th row and column, an exhibit of 8 x 6 tiles in 16 of the cells, scenery elsewhere.
testkit::ZooArchiveSpec largeZoo() {
    testkit::ZooArchiveSpec s = sample::largeMap(106, kSize);
    s.entities.clear();
    uint32_t id = 1;
    for (int line = 8; line < kSize - 8; line += kCell)
        for (int i = 4; i < kSize - 4; ++i) {
            s.entities.push_back(entity("paths", "paths", "sampleasphalt", i + 0.5, line + 0.5, id++));
            if (i != line)
                s.entities.push_back(entity("paths", "paths", "sampleasphalt", line + 0.5, i + 0.5, id++));
        }
    s.entities.push_back(entity("building", "structures", "zoogate", 4.5, 8.5, id++, 2));
    for (int c = 0; c < 16; ++c) {
        const int x0 = 10 + (c % 4) * 2 * kCell, y0 = 10 + (c / 4) * 2 * kCell;
        for (int i = 0; i < 8; ++i) {
            s.entities.push_back(entity("fences", "samplefence", "f", x0 + i + 0.5, y0, id++, 0));
            s.entities.push_back(entity("fences", "samplefence", "f", x0 + i + 0.5, y0 + 6, id++, 0));
        }
        for (int i = 0; i < 6; ++i) {
            s.entities.push_back(entity("fences", "samplefence", i == 2 ? "g" : "f", x0, y0 + i + 0.5, id++, 2));
            s.entities.push_back(entity("fences", "samplefence", "f", x0 + 8, y0 + i + 0.5, id++, 2));
        }
    }
    int objects = 0;
    for (int y = 9; y < kSize - 8 && objects < kObjects; ++y)
        for (int x = 9; x < kSize - 8 && objects < kObjects; ++x) {
            const int cx = (x - 8) % kCell, cy = (y - 8) % kCell;
            if (cx == 0 || cy == 0 || (cx < 10 && cy < 8))
                continue;
            s.entities.push_back(
                entity("objects", "scenery", "samplefountain", x + 0.5, y + 0.5, id++, uint8_t(x % 8)));
            ++objects;
        }
    return s;
}

// The sample game folder loaded as the game loads it, the large zoo's map, and a game screen and books.
struct LargeZoo {
    LargeZoo() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        std::string error;
        if (!sample::writeSampleGame(dir / "game", &error))
            return;
        cwd = std::make_unique<testkit::ScopedCwd>(dir / "game");
        if (!Paths::init())
            return;
        config = std::make_unique<Config>("zoo.ini");
        resources = std::make_unique<ResourceManager>(config.get());
        float progress = 0;
        resources->load(&progress, nullptr);
        ItemCatalog::instance()->build(resources.get(), true);
        map = (dir / "large.zoo").string();
        std::ofstream(map, std::ios::binary) << testkit::zooFile(largeZoo());
        world = std::make_unique<World>(resources.get());
        screen = std::make_unique<UiGameScreen>(resources.get());
        sim.start(25000, 50);
        ok = world->loadFreeform(map) && world->objects.objects.size() >= size_t(kObjects);
    }

    testkit::TempDir dir;
    std::unique_ptr<testkit::ScopedCwd> cwd;
    std::unique_ptr<Config> config;
    std::unique_ptr<ResourceManager> resources;
    std::string map;
    std::unique_ptr<World> world;
    std::unique_ptr<UiGameScreen> screen;
    ZooSim sim;
    bool ok = false;
};

void BM_SaveLargeZoo(benchmark::State& state) {
    LargeZoo zoo;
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
    LargeZoo zoo;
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

} // namespace

} // namespace kx1
