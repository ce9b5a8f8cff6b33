// How guests look and sound: the outfit sweep, the memo of a guest's art, guests without art left out of the
// draw list, and the crowd loop following the number of guests.

#include "ZooKit.h"
#include "assets/Animation.h"
#include "guests/Guests.h"
#include "objects/DrawList.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

Guests::Guest guestWith(int id, std::array<int32_t, 4> colours) {
    Guests::Guest g;
    g.id = id;
    g.x = 3.5f;
    g.y = 3.5f;
    g.colourChoice = colours;
    g.animLength = 1000;
    return g;
}

TEST(GuestLook, TheSweepFreesOutfitsNobodyWearsAndKeepsPortraits) {
    testkit::ZooKit kit;
    Guests guests;
    kit.wire(guests, 1, 1);
    guests.guests.push_back(guestWith(1, {1, 2, 3, 4}));
    guests.outfitCache["guests/man/walk#1#2#3#4"] = new Animation();
    guests.outfitCache["guests/man/walk#9#9#9#9"] = new Animation();
    guests.outfitCache["guests/lsmguest/lsmguest#9#9#9#9"] = nullptr;
    const int generation = guests.outfitGeneration;
    guests.update(14.0f, 0, 0);
    EXPECT_EQ(guests.outfitCache.size(), 3u);
    guests.update(1.0f, 0, 0);
    EXPECT_EQ(guests.outfitCache.size(), 2u);
    EXPECT_EQ(guests.outfitCache.count("guests/man/walk#9#9#9#9"), 0u);
    EXPECT_EQ(guests.outfitGeneration, generation + 1);
    EXPECT_EQ(guests.outfitSweep, 15.0f);
    for (auto& [key, art] : guests.outfitCache)
        delete art; // made here, not by a resource manager
}

TEST(GuestLook, NegativeOutfitKeysNameTheirSuffixAndAGuestWithoutArtIsNotDrawn) {
    EXPECT_EQ(Guests::outfitSuffix({-1, 0, 12, 1000}), "#-1#0#12#1000");
    testkit::ZooKit kit;
    Guests guests;
    kit.wire(guests, 1, 1);
    guests.types[0].animations = {{"walk", "guests/man/walk"}};
    guests.guests.push_back(guestWith(1, {0, 0, 0, 0}));
    guests.guests[0].animation = "run";
    WorldRenderer view;
    std::vector<Drawable> list;
    guests.collect(view, kit.map, list);
    EXPECT_TRUE(list.empty());
    // Without "stand" an unknown animation has no art at all.
    EXPECT_EQ(guests.animationFor(guests.guests[0], "run"), nullptr);
}

TEST(GuestLook, TheSickPaletteIsWornOnlyWhenTheTypeHasOne) {
    Guests guests;
    guests.types = testkit::ZooKit::defaultTypes();
    Guests::Guest g = guestWith(1, {1, 2, 3, 4});
    g.smellSick = true;
    std::array<int32_t, 4> keys{};
    guests.wearing(g, keys);
    EXPECT_EQ(keys[3], 4);
    guests.types[0].sickPalette = "sick.pal";
    guests.wearing(g, keys);
    EXPECT_EQ(keys[3], 1000);
}

TEST(GuestSounds, TheCrowdLoopClimbsOneLevelAFrameWithOverlappingBands) {
    Guests guests;
    struct Step {
        int count;
        int level;
    };
    const Step steps[] = {{16, 1}, {200, 2}, {200, 3}, {155, 3}, {140, 2}, {80, 2}, {70, 1}, {14, 0}};
    for (const Step& s : steps) {
        guests.guests.assign(size_t(s.count), guestWith(1, {}));
        guests.updateSounds(0.01f);
        EXPECT_EQ(guests.crowdLevel, s.level) << s.count;
    }
    // Nine guests roll for no voice, however long the time.
    guests.guests.resize(9);
    const std::mt19937 before = guests.random;
    guests.updateSounds(100);
    EXPECT_TRUE(before == guests.random);
}

} // namespace
} // namespace kx1
