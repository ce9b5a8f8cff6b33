// The hand over a tank's gate platform: the platform lights up (the fences draw that tank's platform tinted)
// and the hover names the tank; off the platform, or with another tool, it goes dark again.

#include "../assets/AnimationFixtures.h"
#include "BuildToolsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class WorldTankPlatform : public buildtest::BlankZoo {
protected:
    void SetUp() override {
        BlankZoo::SetUp();
        world->setViewport({0, 0, 1280, 720}, 1.0f);
        world->centerOn(8, 8);
        std::vector<std::pair<std::string, AniFile::Direction*>> views;
        for (const char* name : {"NE", "SE", "SW", "NW", "N"})
            views.push_back({name, animtest::direction({animtest::solid(32, 24, 5, 16, 24)}, &palette, 32, 24)});
        platform = animtest::animation(views);
        world->fences.types[0].platformArt = platform.get();
        // A tank over [8, 9] x [8, 9], walls of height 5, its gate on the north edge of (8, 8).
        Fences::Exhibit& e = exhibit(8, 8, 9, 9, true);
        e.wallHeight = 5;
        e.name = "Shark Lagoon";
        tank = e.id;
        Fences::Piece gate;
        gate.type = 0;
        gate.life = 10;
        gate.isGate = true;
        gate.tank = tank;
        world->fences.pieces[{1, 8, 8}] = gate;
    }
    // The window point just above the platform's anchor: the gate edge's midpoint at the wall top.
    World::ScreenPoint onPlatform() const {
        const Fences::Exhibit* e = world->fences.exhibit(tank);
        World::ScreenPoint p = world->worldToScreen(8.5f, 8.0f, e->wallTop());
        p.y -= 8;
        return p;
    }
    Pallet palette = animtest::ramp();
    std::unique_ptr<Animation> platform;
    int tank = -1;
};

} // namespace

TEST_F(WorldTankPlatform, TheHandOverThePlatformLightsItAndNamesTheTank) {
    const World::ScreenPoint p = onPlatform();
    world->mouseMove(p.x, p.y);
    EXPECT_EQ(world->fences.hoverTankGate, tank);
    EXPECT_EQ(world->hoverName, "Shark Lagoon");
    EXPECT_FALSE(world->hoverNameIsText);

    // Off the platform the light goes out and the name with it.
    world->mouseMove(5, 5);
    EXPECT_EQ(world->fences.hoverTankGate, -1);
    EXPECT_EQ(world->hoverName, "");

    // The bulldozer over the platform does not light it.
    world->mouseMove(p.x, p.y);
    ASSERT_EQ(world->fences.hoverTankGate, tank);
    world->setBulldozer(true);
    world->mouseMove(p.x, p.y);
    EXPECT_EQ(world->fences.hoverTankGate, -1);
}

} // namespace kx1
