// What the guests read of the placed objects when they choose: the scenery value, the places to see and the
// scenery picked follow the objects as they are, inside a step and between steps.

#include "ZooKit.h"
#include "guests/Guests.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::ZooKit;

struct SceneryZoo {
    SceneryZoo() {
        kit.path(1, 5, 20, 5);
        kit.wire(guests, 1, 5);
        guests.buildingInfos["scenery/other/statue.ai"].estheticWeight = 150;
        guests.buildingInfos["scenery/other/tree.ai"].estheticWeight = 100;
        guests.buildingInfos["scenery/other/slide.ai"].satisfies.insert("fun");
        kit.object("other", "statue", 6.5f, 6.5f);
        kit.object("other", "tree", 8.5f, 6.5f);
        kit.object("other", "tree", 9.5f, 7.5f);
        kit.object("other", "slide", 12.5f, 6.5f);
        Guests::Guest g;
        g.id = guests.nextId++;
        g.x = 7.5f;
        g.y = 5.5f;
        guests.guests.push_back(g);
    }
    Guests::Guest& guest() { return guests.guests.front(); }
    ZooKit kit;
    Guests guests;
};

TEST(GuestObjectDigest, ChoicesFollowTheObjectsAsTheyAre) {
    SceneryZoo zoo;
    Guests& guests = zoo.guests;
    // 150 + 100 + 100 weights inside the zoo: a value of 3; one attraction to see.
    EXPECT_EQ(guests.sceneryValue(zoo.guest()), 3);
    EXPECT_EQ(guests.placesToSee(), 1);
    // Trees seen lately no longer count, wherever the other trees stand.
    zoo.guest().recentTiles.push_back({8, 6});
    EXPECT_EQ(guests.sceneryValue(zoo.guest()), 1);
    int x = 0, y = 0;
    EXPECT_EQ(guests.pickScenery(zoo.guest(), x, y), zoo.kit.objects.objects[0].id)
        << "the statue, the only kind not seen";
    zoo.guest().recentTiles.clear();

    // Between steps an object moved out of the zoo, a new one and one taken away are seen at once.
    zoo.kit.fences.insideGrid[size_t(6) * size_t(zoo.kit.fences.width) + 6] = 0;
    zoo.kit.fences.allInside = false;
    EXPECT_EQ(guests.sceneryValue(zoo.guest()), 2);
    zoo.kit.object("other", "slide", 14.5f, 6.5f);
    EXPECT_EQ(guests.placesToSee(), 2);
    zoo.kit.objects.objects.erase(zoo.kit.objects.objects.begin() + 3);
    EXPECT_EQ(guests.placesToSee(), 1);
    // A kind changed in place is read as its new kind.
    zoo.kit.objects.objects[1].typeName = "slide";
    EXPECT_EQ(guests.sceneryValue(zoo.guest()), 1);
    EXPECT_EQ(guests.placesToSee(), 2);

    // Inside a step, objects added while the guests choose count as well.
    {
        Guests::DigestStep step(guests.digest);
        EXPECT_EQ(guests.placesToSee(), 2);
        zoo.kit.object("other", "slide", 16.5f, 6.5f);
        EXPECT_EQ(guests.placesToSee(), 3);
    }
}

} // namespace
} // namespace kx1
