// Hiring, placing and dismissing staff: names, sexes, placement codes, the helicopter's base, a keeper put
// down inside an exhibit, dismissal and the tasks given back after a load.

#include "StaffFixtures.h"
#include "animals/Animals.h"
#include "worldcore/Piles.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using namespace stafftest;

TEST(StaffHire, NamesCountOnAfterADismissalAndFemaleArtOnlyHiresWomen) {
    SmallZoo zoo;
    Staff& s = zoo.staff;
    // The hires stand two tiles apart because hire refuses a spot within 0.35 of another member,
    // and a refusal would return -1 instead of an id.
    const int a = s.hire(KeeperType, 2.5f, 2.5f, zoo.map, zoo.fences, 0);
    const int b = s.hire(KeeperType, 4.5f, 2.5f, zoo.map, zoo.fences, 0);
    s.fire(b);
    const int c = s.hire(KeeperType, 6.5f, 2.5f, zoo.map, zoo.fences, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(c, 0);
    // The name is the type's stem and a running number. SmallZoo cuts the stem out of the path:
    // six characters from position 6 of "staff/keeper.ai" give "keeper". The dismissed member took
    // number 2, so the next one is 3 although only two keepers are left.
    EXPECT_EQ(s.member(a)->name, "keeper 1");
    EXPECT_EQ(s.member(c)->name, "keeper 3");
    EXPECT_EQ(s.member(c)->id, b + 1); // ids are never reused
    EXPECT_EQ(s.member(a)->statusText, 10304);
    EXPECT_FLOAT_EQ(s.member(a)->idleTime, 1.0f);

    s.types[MaintType].hasMaleArt = false;
    s.types[MaintType].hasFemaleArt = true;
    // Four hires in a row, at x 2.5, 4.5, 6.5 and 8.5, so that a single lucky pick of the sex
    // cannot pass for the rule.
    for (int i = 0; i < 4; ++i) {
        const int id = s.hire(MaintType, 2.5f + 2 * float(i), 6.5f, zoo.map, zoo.fences, 0);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(s.member(id)->female);
        EXPECT_EQ(s.member(id)->statusText, 10506);
    }
    // The type's crowdCheck bounds the member's starting value: with 5, each guide has to begin
    // between 0 and 4.
    s.types[GuideType].crowdCheck = 5;
    for (int i = 0; i < 6; ++i) {
        const int id = s.hire(GuideType, 2.5f + float(i) * 1.5f, 9.5f, zoo.map, zoo.fences, 0);
        ASSERT_GE(id, 0);
        EXPECT_GE(s.member(id)->crowdCheck, 0);
        EXPECT_LE(s.member(id)->crowdCheck, 4);
    }
    // A refused hire returns -1 and must leave the member list as it was. Type 99 is beyond the
    // five types of SmallZoo.
    const size_t count = s.members.size();
    EXPECT_EQ(s.hire(99, 1.5f, 1.5f, zoo.map, zoo.fences, 0), -1);
    EXPECT_EQ(s.hire(KeeperType, 2.6f, 2.6f, zoo.map, zoo.fences, 0), -1); // on top of the first keeper
    EXPECT_EQ(s.members.size(), count);
}

TEST(StaffHire, PlacementCodesAndTheHelicoptersBase) {
    SmallZoo zoo;
    Staff& s = zoo.staff;
    const int pen = zoo.exhibit(2, 2, 4, 4);
    ASSERT_GE(pen, 0);
    // The fixture's hire pushes the member straight into the list without asking canPlace, so this
    // one stands there whatever the placement rules say.
    zoo.hire(MaintType, 8.5f, 8.5f);
    // Code 0 accepts the spot, 1 refuses the ground and 2 reports something in the way. Against
    // the member at (8.5, 8.5), the spot (8.7, 8.7) is only 0.2 off on both axes and collides,
    // while (8.9, 8.5) is 0.4 off in x and passes.
    const struct {
        int type;
        float x, y;
        int code;
        const char* what;
    } cases[] = {
        {KeeperType, 6.5f, 6.5f, 0, "open ground"},
        {KeeperType, 3.5f, 3.5f, 0, "a keeper inside a land exhibit"},
        {MaintType, 3.5f, 3.5f, 1, "a maintenance worker inside an exhibit"},
        {KeeperType, 8.7f, 8.7f, 2, "within 0.35 of another member"},
        {KeeperType, 8.9f, 8.5f, 0, "0.4 away in x"},
        {KeeperType, -0.5f, 1.5f, 1, "off the map"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.canPlace(c.type, c.x, c.y, zoo.map, zoo.fences, 0), c.code) << c.what;

    // A base of 3 x 1: centred on whole tiles, swapped for facings 2, 3, 6 and 7.
    EXPECT_EQ(s.baseFootprint(HeliType, 0), (std::pair{3, 1}));
    EXPECT_EQ(s.baseFootprint(HeliType, 3), (std::pair{1, 3}));
    EXPECT_EQ(s.baseFootprint(HeliType, 7), (std::pair{1, 3}));
    // The centres agree with taking off half the footprint, rounding down and adding the half
    // back. For facing 0, x is 6.2 - 1.5 = 4.7, so 4 + 1.5 = 5.5, and y is 6.9 - 0.5 = 6.4, so 6 +
    // 0.5 = 6.5. A keeper has no base and keeps its exact point.
    EXPECT_EQ(s.placementCenter(HeliType, 6.2f, 6.9f, 0), (std::pair{5.5f, 6.5f}));
    EXPECT_EQ(s.placementCenter(HeliType, 6.2f, 6.6f, 2), (std::pair{5.5f, 6.5f}));
    EXPECT_EQ(s.placementCenter(KeeperType, 6.2f, 6.9f, 2), (std::pair{6.2f, 6.9f}));
    EXPECT_EQ(s.canPlace(HeliType, 6.5f, 6.5f, zoo.map, zoo.fences, 0), 0);
    zoo.map.tile(7, 6)->corner[2] = 1; // uneven ground under the base's east tile
    EXPECT_EQ(s.canPlace(HeliType, 6.5f, 6.5f, zoo.map, zoo.fences, 0), 1);
    EXPECT_EQ(s.canPlace(HeliType, 6.5f, 6.5f, zoo.map, zoo.fences, 2), 0); // turned, it stands on x 6 only
    // Levelled again so that the next refusal can only come from the path on (5, 6), the base's
    // west tile. The answer then changes from 1 to 2.
    zoo.map.tile(7, 6)->corner[2] = 0;
    zoo.map.setPath(5, 6, "gravel");
    EXPECT_EQ(s.canPlace(HeliType, 6.5f, 6.5f, zoo.map, zoo.fences, 0), 2);
    // Hiring snaps the base as placementCenter does: turned, it is three tiles deep, and y 9.9 -
    // 1.5 = 8.4 rounds down to 8, which puts the centre at 9.5.
    const int heli = s.hire(HeliType, 6.2f, 9.9f, zoo.map, zoo.fences, 2);
    ASSERT_GE(heli, 0);
    EXPECT_EQ(s.member(heli)->facing, 2);
    EXPECT_EQ(s.member(heli)->statusText, 10316);
    EXPECT_FLOAT_EQ(s.member(heli)->y, 9.5f);
}

TEST(StaffHire, AKeeperPutDownInsideAnExhibitStartsItsDuties) {
    SmallZoo zoo;
    Staff& s = zoo.staff;
    const int pen = zoo.exhibit(2, 2, 4, 4);
    Piles piles;
    Animals animals;
    // Staff holds only pointers to the piles and animals, so both locals have to stay alive
    // through the calls below.
    s.piles = &piles;
    s.animals = &animals;
    animals.types.emplace_back();
    animals.types[0].keeperFood = "herbchow";
    Animals::Member goat;
    goat.id = 1;
    goat.type = 0;
    goat.exhibit = pen;
    goat.x = goat.y = 2.5f;
    animals.members.push_back(goat);
    // The goat was pushed into the list by hand, so the exhibit's own count has to be set by hand
    // too.
    zoo.fences.exhibit(pen)->animalCount = 1;
    const int k = s.hire(KeeperType, 3.5f, 3.5f, zoo.map, zoo.fences, 0);
    ASSERT_GE(k, 0);
    // The duties are expected after placed, a separate call that follows hire and takes the new
    // id.
    s.placed(k, zoo.map, zoo.fences);
    const Staff::Member& m = *s.member(k);
    EXPECT_EQ(m.task, Staff::Visit);
    EXPECT_EQ(m.visitExhibit, pen);
    // The fixture puts the gate on piece {1, 2, 5}, the line y = 5 below tile (2, 4). The way in
    // therefore ends at that tile's centre, (2.5, 4.5), and the way out at y 5.5, one tile further
    // down.
    EXPECT_FLOAT_EQ(m.gateInX, 2.5f);
    EXPECT_FLOAT_EQ(m.gateInY, 4.5f);
    EXPECT_FLOAT_EQ(m.gateOutY, 5.5f);
    EXPECT_EQ(m.visitPhase, 9); // on its way to put food down

    // Moved by the hand it drops the visit and pauses two seconds.
    s.moveTo(k, 7.5f, 7.5f);
    EXPECT_EQ(m.task, Staff::None);
    EXPECT_FLOAT_EQ(m.idleTime, 2.0f);
    EXPECT_TRUE(m.route.empty());
}

TEST(StaffHire, DismissalFreesJobsAndTheHandAndTasksComeBackFromASave) {
    SmallZoo zoo;
    Staff& s = zoo.staff;
    const int w = s.hire(MaintType, 3.5f, 3.5f, zoo.map, zoo.fences, 0);
    // The job is put in the list directly with the worker's id as its last field, so the test can
    // see that link cut.
    s.jobs.push_back({1, Staff::SweepLitter, 5, 5, -1, {}, false, w});
    s.heldId = w;
    int released = -1;
    s.releaseGroupHook = [&](int guide) { released = guide; };
    s.fire(w);
    EXPECT_EQ(s.member(w), nullptr);
    // The job itself stays in the list. Only its worker goes back to -1, which means nobody holds
    // it.
    EXPECT_EQ(s.jobs[0].worker, -1);
    EXPECT_EQ(s.heldId, -1);
    // The release hook runs for a maintenance worker as well, so its receiver must cope with ids
    // that are not guides.
    EXPECT_EQ(released, w);
    s.fire(w); // a second time: nothing there

    Staff::Member& m = zoo.hire(MaintType, 6.5f, 6.5f);
    Staff::SavedTask saved;
    saved.task = Staff::EmptyBin;
    saved.target = 12;
    saved.statusText = 10502;
    saved.routeIndex = 1;
    saved.route = {{6.5f, 6.5f}, {7.5f, 6.5f}};
    saved.routeLayers = {0, 0};
    s.restoreTask(m, saved);
    EXPECT_EQ(m.task, Staff::EmptyBin);
    EXPECT_EQ(m.target, 12);
    EXPECT_EQ(m.routeIndex, 1u);
    // Task, target and route come from the save, but the member is linked to no posted job.
    EXPECT_EQ(m.job, -1);
    saved.standing = true;
    s.restoreTask(m, saved);
    // A standing member gets a route of one point in place of the two saved ones.
    ASSERT_EQ(m.route.size(), 1u);
    EXPECT_FLOAT_EQ(m.route[0].x, 6.5f);
    saved.task = Staff::Visit; // not a maintenance task: left as read
    saved.target = 40;
    s.restoreTask(m, saved);
    // The target is still 12 from the earlier restore; the 40 of the unsuitable task must not
    // reach the member.
    EXPECT_EQ(m.target, 12);

    Staff::Member& g = zoo.hire(GuideType, 8.5f, 8.5f);
    g.task = Staff::Tour;
    // The hook's answer decides who rejoins. It refuses guest 2, and the group closes up to 1 and
    // 3 in their saved order.
    s.rejoinGroupHook = [](int guest, int, int, int, int, bool) { return guest != 2; };
    s.restoreTour(g, {{1, false}, {2, true}, {3, true}});
    EXPECT_EQ(g.group, (std::vector<int>{1, 3}));
    EXPECT_TRUE(s.activity(g).empty()); // no language texts here
}

} // namespace
} // namespace kx1
