#pragma once
// A blank 16 x 16 world whose every tile lies inside the zoo, with two fence types, for the building tools.

#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1::buildtest {

class BlankZoo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world->loadBlank(16, 16));
        Fences& f = world->fences;
        f.width = f.height = 16;
        f.insideGrid.assign(256, 1);
        f.reservedGrid.assign(256, 0);
        FenceType wood;
        wood.name = "wood";
        wood.price = 30;
        wood.life = 10;
        wood.height = 1;
        FenceType tall = wood;
        tall.name = "tall";
        tall.price = 50;
        tall.life = 20;
        tall.height = 5;
        f.types = {wood, tall};
    }

    // An enclosed exhibit over the tiles of [x0, x1] x [y0, y1].
    Fences::Exhibit& exhibit(int x0, int y0, int x1, int y1, bool tank = false) {
        Fences::Exhibit e;
        e.id = int(world->fences.exhibits.size()) + 1;
        e.enclosed = true;
        e.isTank = tank;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                e.tiles.insert({x, y});
        world->fences.exhibits.push_back(e);
        return world->fences.exhibits.back();
    }

    std::unique_ptr<World> world = std::make_unique<World>(nullptr);
};

} // namespace kx1::buildtest
