// Tour guides: the trip to a viewing area with guests, the group that gathers, the bonus of a guide standing
// on a viewing area and whether it is talking.

#include "StaffFixtures.h"
#include "guests/Guests.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using namespace stafftest;

struct TourZoo : SmallZoo {
    TourZoo() : SmallZoo(20) {
        Guests::Type man, woman;
        woman.female = true;
        guests.types = {man, woman};
        staff.guests = &guests;
        staff.joinGroupHook = [this](int guest, int guide, int, int, int) {
            Guests::Guest* g = guests.guest(guest);
            if (!g || g->tourGuide >= 0 || g->leaving)
                return false;
            g->tourGuide = guide;
            return true;
        };
    }
    void guestAt(int type, float x, float y) {
        Guests::Guest g;
        g.id = int(guests.guests.size()) + 1;
        g.type = type;
        g.x = x;
        g.y = y;
        guests.guests.push_back(g);
    }
    Guests guests;
};

TEST(TourGuides, TheGroupGathersWithGrowingChancesUpToItsSize) {
    TourZoo zoo;
    Staff::Type& t = zoo.staff.types[GuideType];
    t.followChance = -15; // with a woman's +15 for each man the k-th man is rolled against 15 (k - 1)
    t.crowdRadius = 1;
    for (int i = 0; i < 8; ++i)
        zoo.guestAt(0, 4.5f + float(i % 3), 4.5f + float(i / 3)); // men on the guide's neighbouring tiles
    Staff::Member& guide = zoo.hire(GuideType, 5.5f, 5.5f);
    guide.female = true;
    zoo.staff.gatherGroup(guide, zoo.map, zoo.fences);
    // Sorted by tile x then y the first man, at (4, 4), is rolled against 0 and never joins; the eighth, at
    // (6, 5), against 105 and always does.
    EXPECT_EQ(std::count(guide.group.begin(), guide.group.end(), 1), 0);
    EXPECT_EQ(std::count(guide.group.begin(), guide.group.end(), 6), 1);

    // A man guiding men gets no bonus: at -15 nobody joins.
    TourZoo other;
    other.staff.types[GuideType].followChance = -15;
    other.guestAt(0, 5.5f, 5.5f);
    other.guestAt(0, 6.5f, 5.5f);
    Staff::Member& man = other.hire(GuideType, 5.5f, 5.5f);
    other.staff.gatherGroup(man, other.map, other.fences);
    EXPECT_TRUE(man.group.empty());

    // A group never outgrows its size, and guests who flee, go into a building or leave are dropped.
    TourZoo full;
    full.staff.types[GuideType].followChance = 100;
    full.staff.types[GuideType].maxGroupSize = 2;
    for (int i = 0; i < 4; ++i)
        full.guestAt(1, 5.5f, 5.5f);
    Staff::Member& g = full.hire(GuideType, 5.5f, 5.5f);
    full.staff.gatherGroup(g, full.map, full.fences);
    EXPECT_EQ(g.group, (std::vector<int>{1, 2}));
    full.guests.guests[0].state = 4;
    full.guests.guests[1].building = 3;
    full.guests.guests[2].leaving = true;
    full.staff.gatherGroup(g, full.map, full.fences);
    EXPECT_EQ(g.group, (std::vector<int>{4}));
}

TEST(TourGuides, ATripGoesToAViewingAreaWithGuests) {
    TourZoo zoo;
    const int pen = zoo.exhibit(2, 2, 5, 5);
    zoo.fences.exhibit(pen)->animalCount = 1;
    ViewingAreas::Area empty, busy;
    empty.exhibit = busy.exhibit = pen;
    empty.tiles = {{8, 3}};
    empty.visible = {{5, 3}};
    busy.tiles = {{9, 9}};
    busy.visible = {{5, 5}};
    busy.guests = 2;
    zoo.staff.viewingAreas.areas = {empty, busy};
    Staff::Member& guide = zoo.hire(GuideType, 12.5f, 12.5f);
    ASSERT_TRUE(zoo.staff.tourWork(guide, zoo.map, zoo.fences));
    EXPECT_EQ(guide.task, Staff::Tour);
    EXPECT_EQ(guide.visitExhibit, pen);
    EXPECT_EQ(guide.goalX, 9);
    EXPECT_EQ(guide.goalY, 9);
    EXPECT_EQ(guide.statusText, 10400);
    EXPECT_FALSE(zoo.staff.guiding(guide.id));

    // The bonus of a guide on the tiles, unless the hand holds it; a member of another kind gives none.
    guide.x = guide.y = 9.5f;
    zoo.hire(KeeperType, 8.5f, 3.5f);
    EXPECT_EQ(zoo.staff.guideBonus({{9, 9}}), 5);
    EXPECT_EQ(zoo.staff.guideBonus({{8, 3}}), 0);
    zoo.staff.heldId = guide.id;
    EXPECT_EQ(zoo.staff.guideBonus({{9, 9}}), 0);
    guide.talking = true;
    EXPECT_TRUE(zoo.staff.guiding(guide.id));
    EXPECT_FALSE(zoo.staff.guiding(999));

    // No guests at any area: no trip.
    zoo.staff.viewingAreas.areas[1].guests = 0;
    guide.task = Staff::None;
    EXPECT_FALSE(zoo.staff.tourWork(guide, zoo.map, zoo.fences));
}

TEST(TourGuides, TheTalkShowsFromTheStepOfArrival) {
    TourZoo zoo;
    const int pen = zoo.exhibit(2, 2, 5, 5);
    zoo.fences.exhibit(pen)->animalCount = 1;
    ViewingAreas::Area area;
    area.exhibit = pen;
    area.tiles = {{9, 9}};
    area.visible = {{5, 5}};
    area.guests = 2;
    zoo.staff.viewingAreas.areas = {area};
    Staff::Member& guide = zoo.hire(GuideType, 12.5f, 12.5f);
    ASSERT_TRUE(zoo.staff.tourWork(guide, zoo.map, zoo.fences));
    ASSERT_FALSE(guide.route.empty());
    zoo.guestAt(0, 9.5f, 9.5f);
    zoo.guests.guests.back().tourGuide = guide.id;
    guide.group = {zoo.guests.guests.back().id};
    guide.crowdCheck = 100; // no crowd check in this step
    guide.routeIndex = guide.route.size() - 1;
    guide.x = guide.route.back().x;
    guide.y = guide.route.back().y;
    zoo.staff.update(0.01f, zoo.map, zoo.fences);
    ASSERT_TRUE(guide.talking);
    EXPECT_EQ(guide.anim, "speak");
}

} // namespace
} // namespace kx1
