// The World tells the guests which animals to fear: a loose animal of a species whose prey lists name guests,
// its young only when the young attack too.

#include "../animals/AnimalFixtures.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

TEST(WorldWiring, GuestsFearALooseAnimalThatHuntsThem) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    const int bear = world.animals.typeIndex("animals/blackbr.ai");
    const int zebra = world.animals.typeIndex("animals/zebra.ai");
    ASSERT_GE(bear, 0);
    ASSERT_GE(zebra, 0);
    ASSERT_TRUE(world.guests.dangerous);

    // A guest outside the 10 x 10 pen, five tiles from an animal near its west end.
    Guests::Guest guest;
    guest.x = 16.5f;
    guest.y = 20.5f;
    ASSERT_LT(world.fences.exhibitAt(16, 20), 0);
    struct Case {
        const char* what;
        int type;
        bool young, loose;
        bool dangerous, feared; // the species' answer; whether the guest outside runs from it
    } cases[] = {
        {"a loose bear", bear, false, true, true, true},
        {"a loose bear cub (the species' young do not attack)", bear, true, true, false, false},
        {"a bear in its pen", bear, false, false, true, false},
        {"a loose zebra", zebra, false, true, false, false},
    };
    // Each put into the pen as a saved zoo restores it, then made young or loose.
    for (const Case& c : cases) {
        const int id = world.animals.adopt(c.type, false, 21.5f, 21.5f, &world.map, &world.fenceAnswers, true, 1);
        Animals::Member* m = world.animals.member(id);
        ASSERT_NE(m, nullptr) << c.what;
        m->baby = c.young;
        m->escaped = c.loose;
        EXPECT_EQ(world.guests.dangerous(id), c.dangerous) << c.what;
        EXPECT_EQ(world.guests.nearestPredator(guest), c.feared ? id : -1) << c.what;
        world.animals.remove(id);
    }
}

} // namespace
} // namespace kx1
