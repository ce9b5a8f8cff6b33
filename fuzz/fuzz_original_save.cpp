// Saved zoos of the base game come from players' folders and other machines. The input is the archive: it is
// loaded as the game loads a map (the map taken over by the world) and its game state put back over it with the
// sample game's types: habitats and tanks, filters, show tanks, piles, units, books, research and the locks.
//
// Seeds (corpus/fuzz_original_save): saved zoos written with the test kit's archive writer over the sample game's
// types (fenced land, two tanks with their tank blocks and a show, a filter, piles, a flyer, units, books and
// research), at the newest format version and at an older one.

#include "FuzzSampleGame.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SampleGame& game = fuzzkit::sampleGame();
    activeGoals = nullptr;
    // One world for the process, as the game loads every saved zoo into its one running world.
    static World world(game.resources.get());
    world.mapDesignLoader = SaveGame::loadMapDesign;
    if (!world.loadFreeform(fuzzkit::memoryFile(data, size)))
        return 0;
    fuzzkit::addFilterType(world);
    ZooSim sim;
    UiGameScreen screen(nullptr);
    if (SaveGame::importOriginal(world, sim, &screen)) {
        // What was put back keeps its books sound and every exhibit's tiles on the map.
        if (!std::isfinite(sim.cash) || !std::isfinite(sim.dayOfMonth))
            __builtin_trap();
        for (const Fences::Exhibit& e : world.fences.exhibits)
            for (const auto& tile : e.tiles)
                if (!world.map.tile(tile.first, tile.second))
                    __builtin_trap();
    }
    // The console's dump of the archive the map was read from: every line it makes ends its text.
    const std::string dump = SaveGame::diagnose(&world, "-", false);
    if (dump.empty() || dump.back() != '\n')
        __builtin_trap();
    return 0;
}
