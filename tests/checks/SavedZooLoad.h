#pragma once
// A saved zoo read back in the test process on the sample game, as the program loads one: the names of its
// enclosed exhibits, its tank and animal counts, or false with the loader's reason.

#include "../animals/AnimalFixtures.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <string>
#include <vector>

namespace kx1::testkit {

struct LoadedZoo {
    std::vector<std::string> exhibits;
    size_t tanks = 0;
    size_t animals = 0;
    std::string error;
};

inline bool loadSavedZoo(const std::string& path, LoadedZoo& out) {
    animaltest::LoadedSampleGame game;
    if (!game.ok) {
        out.error = game.error;
        return false;
    }
    World world(&game.resources);
    world.mapDesignLoader = SaveGame::loadMapDesign;
    if (!world.loadFreeform(SaveGame::readScenarioOf(path))) {
        out.error = "no map for " + SaveGame::readScenarioOf(path);
        return false;
    }
    ZooSim books;
    if (!SaveGame::load(path, &world, &books, nullptr)) {
        out.error = SaveGame::lastError();
        return false;
    }
    for (const Fences::Exhibit& e : world.fences.exhibits) {
        if (e.enclosed)
            out.exhibits.push_back(e.name);
        out.tanks += e.isTank ? 1 : 0;
    }
    out.animals = world.animals.members.size();
    return true;
}

} // namespace kx1::testkit
