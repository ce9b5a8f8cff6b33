#pragma once
// The sample game's small zoo made ready to play in a test.

#include "save/SaveGame.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <utility>

namespace kx1::sampletest {

// The small map's fenced area enclosed (still the region map loading made it) with its two animals hungry where the map
// puts them, all of the map inside the zoo (the map has no zoo wall) and the guests' entrance by the gate building.
inline Fences::Exhibit& openSmallZoo(World& world) {
    world.fences.insideGrid.assign(size_t(world.map.width) * size_t(world.map.height), 1);
    world.fences.allInside = true;
    world.fences.maxDecayTime = 0; // the fences stand the whole hour: no animal breaks out
    EXPECT_EQ(world.fences.exhibits.size(), 1u);
    Fences::Exhibit& pen = world.fences.exhibits.front();
    pen.enclosed = true;
    pen.animalCount = 2;
    for (const auto& [x, y] : {std::pair{21.5f, 21.5f}, std::pair{24.5f, 23.5f}}) {
        Animals::Member m;
        m.id = int(world.animals.members.size()) + 1;
        m.type = 0;
        m.exhibit = pen.id;
        m.x = x;
        m.y = y;
        m.hunger = 90;
        world.animals.members.push_back(m);
        world.animals.nextId = m.id + 1;
    }
    const auto [ex, ey] = World::entranceNear(0, 15, [&world](int x, int y) { return world.map.pathAt(x, y) >= 0; });
    EXPECT_GE(ex, 0);
    world.guests.entranceX = ex;
    world.guests.entranceY = ey;
    return pen;
}

// The small map started as the game starts a freeform game on it (its design makes the pen a finished exhibit),
// then opened as above.
inline Fences::Exhibit& startSmallZoo(World& world) {
    world.mapDesignLoader = SaveGame::loadMapDesign;
    EXPECT_TRUE(world.loadFreeform("freeform/samplesmall.scn"));
    Fences::Exhibit& pen = openSmallZoo(world);
    EXPECT_FALSE(pen.provisional);
    EXPECT_GT(pen.id, 0);
    return pen;
}

} // namespace kx1::sampletest
