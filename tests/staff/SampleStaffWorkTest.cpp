// Staff at work on the sample game folder: within an hour of game time a handyman empties a full trash can
// while a keeper looks for work beside it.

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "foundation/Extras.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

TEST(SampleStaffWork, AHandymanEmptiesACan) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    const bool paths = ExtraFlags::staffpaths;
    ExtraFlags::staffpaths = true;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    sampletest::openSmallZoo(world);
    // A full can on the path by the gate.
    const auto [ex, ey] = World::entranceNear(0, 15, [&world](int x, int y) { return world.map.pathAt(x, y) >= 0; });
    ASSERT_GE(ex, 0);
    PlacedObjects::Object can;
    can.id = 9000;
    can.typeName = "trshcan";
    can.subtype = "other";
    can.fillLevels = true;
    can.fillAmount = 40;
    can.x = float(ex) + 0.5f;
    can.y = float(ey) + 0.5f;
    world.objects.objects.push_back(can);

    const int keeper = world.staff.typeIndex("staff/keeper/keeper.ai");
    const int handyman = world.staff.typeIndex("staff/handyman/handyman.ai");
    ASSERT_GE(keeper, 0);
    ASSERT_GE(handyman, 0);
    // Each is hired on the first free spot along the row of the gate's path tile.
    for (int type : {keeper, handyman}) {
        int id = -1;
        for (int x = ex + 1; x < world.map.width && id < 0; ++x)
            id = world.staff.hire(type, float(x) + 0.5f, float(ey) + 0.5f, world.map, world.fences, 0);
        ASSERT_GE(id, 0);
    }
    for (int i = 0; i < 3600 && world.objects.objects.back().fillAmount != 0; ++i) {
        world.update(nullptr, 1.0f, 1.0f);
    }
    ExtraFlags::staffpaths = paths;
    EXPECT_EQ(world.objects.objects.back().fillAmount, 0);
}

// A freeform game on the small map, started as the game starts it: the map's design makes its pen a finished
// exhibit, and a keeper hired beside it goes in by its gate and puts the food of its two hungry amblers down.
TEST(SampleStaffWork, AKeeperFeedsThePen) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    const Fences::Exhibit& pen = sampletest::startSmallZoo(world);
    for (Animals::Member& m : world.animals.members)
        m.food = 0;
    const int keeper = world.staff.typeIndex("staff/keeper/keeper.ai");
    ASSERT_GE(keeper, 0);
    int id = -1;
    for (int x = 14; x < world.map.width && id < 0; ++x)
        id = world.staff.hire(keeper, float(x) + 0.5f, 20.5f, world.map, world.fences, 0);
    ASSERT_GE(id, 0);
    auto foodInPen = [&] {
        for (const Piles::Pile& p : world.piles.piles)
            if (p.kind == Piles::Food && p.exhibit == pen.id && world.fences.exhibitAt(int(p.x), int(p.y)) == pen.id)
                return true;
        return false;
    };
    for (int i = 0; i < 600 && !foodInPen(); ++i)
        world.update(nullptr, 1.0f, 1.0f);
    EXPECT_TRUE(foodInPen());
}

} // namespace
} // namespace kx1
