#pragma once
// The sample game's small zoo made ready to play in a test.

#include "save/SaveGame.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace kx1::sampletest {

// The small map's fenced area enclosed (still the region map loading made it) with its two animals hungry where the map
// puts them. The map's zoo gate faces off the map, so all of it is inside the zoo, and the guests' entrance is the
// road's tile by the gate, found as the world's first step finds it.
inline Fences::Exhibit& openSmallZoo(World& world) {
    EXPECT_EQ(std::count(world.fences.insideGrid.begin(), world.fences.insideGrid.end(), 1),
              world.map.width * world.map.height);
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
    world.findEntrance();
    EXPECT_EQ(std::pair(world.guests.entranceX, world.guests.entranceY), std::pair(0, 15));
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
