// Guests in company and renamed guests: seats on a grandstand, an audience's stand set with its timed and
// based plays, joining, rejoining and leaving a tour group and the guide's bonus; the rename-cheat behaviours
// toward the guests on the same tile, and the Lab's operations on single guests.

#include "../assets/AnimationFixtures.h"
#include "../zoo/ZooFixtures.h"
#include "ZooKit.h"
#include "guests/Guests.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

using testkit::ZooKit;

// A footpath along row 5 from x 1 to x 20 and the guests wired to it are the base each test builds
// on. A test adds guests by hand in a known state, calls one Guests operation directly or runs one
// cheat tick, and reads the result from the same guest. References returned by add point into the
// guests vector, so they hold only while it stays within its reserved 64 places. The kit is
// declared before the guests wired to it, so it is built first and destroyed last.
struct GroupZoo {
    GroupZoo() {
        kit.path(1, 5, 20, 5);
        kit.wire(guests, 1, 5);
        guests.guests.reserve(64); // the tests keep references to the guests they add
    }
    Guests::Guest& add(float x, float y, int type = 0) {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.type = type;
        g.x = x;
        g.y = y;
        // Much longer than the plays checked here, which run to 3.2 s, so a length left unset by
        // the call under test can't pass for a right one.
        g.animLength = 1000;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    ZooKit kit;
    Guests guests;
};

// Guest art of the given frame counts at 100 ms a frame, in a game folder of its own.
struct AudienceArt {
    explicit AudienceArt(const std::vector<std::pair<std::string, int>>& anims) : game(entries(anims)) {}
    // Static, because it runs in the initialiser of game before the object exists. Each name gets
    // an .ani entry and two views. At 100 ms a frame the frame count fixes the play length: 8
    // frames make 0.8 s, 10 frames make 1 s.
    static zootest::Entries entries(const std::vector<std::pair<std::string, int>>& anims) {
        zootest::Entries out{{"g/p.pal", testkit::palFile({testkit::rgb(0, 0, 0), testkit::rgb(9, 9, 9)})}};
        for (const auto& [name, frames] : anims) {
            testkit::ArtFile art;
            art.palette = "g/p.pal";
            art.frameTime = 100;
            for (int i = 0; i < frames; ++i)
                art.frames.push_back(animtest::solid(4, 4, 1));
            const std::string view = testkit::graphicFile(art);
            out.push_back({"g/" + name + ".ani", testkit::aniFile({{"g", name}, {"N", "S"}, 0, 4, 0, 4})});
            out.push_back({"g/" + name + "/N", view});
            out.push_back({"g/" + name + "/S", view});
        }
        return out;
    }
    zootest::ZooGame game;
};

// The slot lies half a tile along x from the stand's middle. Turned a quarter with the stand,
// (0.5, 0) becomes (0, -0.5), so the seat is at (10, 9.5).
TEST(GuestAudience, TakingASeatTurnsTheSlotWithTheStand) {
    GroupZoo zoo;
    Guests::BuildingInfo stand;
    stand.drawSlots = {{0.5f, 0, 2}};
    zoo.guests.buildingInfos["scenery/building/stand.ai"] = stand;
    const int index = zoo.kit.object("building", "stand", 10, 10, 2); // a quarter turn
    zoo.kit.raise(10, 10, 4);
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    const PlacedObjects::Object& o = zoo.kit.objects.objects[size_t(index)];
    ASSERT_TRUE(zoo.guests.takeSeat(g, o, 0));
    EXPECT_NEAR(g.x, 10, 1e-5);
    EXPECT_NEAR(g.y, 9.5f, 1e-5);
    EXPECT_NEAR(g.dirX, 1, 1e-5);
    EXPECT_NEAR(g.dirY, 0, 1e-5);
    // The offset is measured from the ground under the seat, not from the old place: 4 for the
    // raised tile plus 2 for the slot, less the ground height at the guest's new position.
    EXPECT_NEAR(g.heightOffset, 4 + 2 - zoo.guests.groundHeight(g.x, g.y), 1e-4);
    // The stand has one slot, so 0 is the only valid index; one past the end and a negative index
    // are both refused.
    EXPECT_FALSE(zoo.guests.takeSeat(g, o, 1));
    EXPECT_FALSE(zoo.guests.takeSeat(g, o, -1));
}

TEST(GuestAudience, StandSetPlaysTimedAndBasedLines) {
    // Declared before the zoo, so the resources the guests point to outlive them.
    AudienceArt art({{"cheer", 8}, {"clap", 10}, {"sit", 5}});
    GroupZoo zoo;
    // Needed before a set starts, because the expected lengths follow from the frame counts in
    // this art.
    zoo.guests.resources = &art.game.resources();
    Guests::Type& man = zoo.guests.types[0];
    man.animations = {{"cheer", "g/cheer"}, {"clap", "g/clap"}, {"sit", "g/sit"}, {"stand", "g/sit"}};
    // A timed line repeats whole plays until the time is reached: 2.5 s of a 0.8 s cheer needs
    // four. For the 1 s clap, 3.0005 is so close to three plays that no fourth is added. A timed
    // line without a time plays once. Set names and line words match whatever their case.
    zoo.guests.behaviorSets["behaviorset\\bwave"] = {
        "fPlayTime(cheer, 2.5)", "fplaytime(clap, 3.0005)", "fPlay()",
        "fJump(clap)",           "fPlayTime(cheer)",        "fPlayWithBase(sit, clap)"};
    // The same set name exists for the man and for all guests, with different first plays, so the
    // animation shown tells which was used: clap for the man's own, cheer for the shared one.
    zoo.guests.behaviorSets["man\\behaviorset\\bown"] = {"fplay(clap)", "fKeepControl()", "fplay(cheer)"};
    zoo.guests.behaviorSets["behaviorset\\bown"] = {"fplay(cheer)"};
    // The man has no run animation, so the first line fails. The cheer behind it would show up if
    // the set carried on after that.
    zoo.guests.behaviorSets["behaviorset\\bnobase"] = {"fplaywithbase(run, clap)", "fplay(cheer)"};

    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    g.animation = "sit";
    zoo.guests.startStandSet(g, "BWave");
    EXPECT_EQ(g.animation, "cheer");
    EXPECT_NEAR(g.animLength, 3.2f, 1e-4); // four plays of 0.8 s reach 2.5 s
    ASSERT_TRUE(zoo.guests.standSetNext(g));
    EXPECT_EQ(g.animation, "clap");
    EXPECT_NEAR(g.animLength, 3.0f, 1e-4);
    ASSERT_TRUE(zoo.guests.standSetNext(g)); // empty brackets and an unknown word are skipped
    EXPECT_EQ(g.animation, "cheer");
    EXPECT_NEAR(g.animLength, 0.8f, 1e-4);
    // Lines taken or skipped no longer count; only the play with a base is left.
    EXPECT_EQ(Guests::standSetRemaining(g), 1);
    ASSERT_TRUE(zoo.guests.standSetNext(g));
    EXPECT_EQ(g.animation, "clap");
    // The set reports sit, not the clap on show, and stays busy until the next step finds no line
    // left.
    EXPECT_EQ(Guests::standSetName(g), "sit");
    EXPECT_TRUE(Guests::standSetBusy(g));
    EXPECT_FALSE(zoo.guests.standSetNext(g)); // over: back to the base
    EXPECT_EQ(g.animation, "sit");
    EXPECT_EQ(g.animLength, 0);
    EXPECT_FALSE(Guests::standSetBusy(g));

    // The guest type's own set comes first; a keep-control line ends it and the guest resumes.
    g.animation = "sit";
    zoo.guests.startStandSet(g, "bOwn");
    EXPECT_EQ(g.animation, "clap");
    EXPECT_FALSE(zoo.guests.standSetNext(g));
    EXPECT_EQ(g.animation, "clap"); // the resume animation is the one shown when the line came

    // A base the type lacks ends the set without the play.
    g.animation = "sit";
    zoo.guests.startStandSet(g, "bnobase");
    EXPECT_EQ(g.animation, "sit");
    EXPECT_FALSE(Guests::standSetBusy(g));

    // A set that does not exist restarts the current animation.
    g.animLength = 5;
    // The length of 5 given just before makes the reset to 0 visible, since the animation name
    // stays the same either way.
    zoo.guests.startStandSet(g, "bmissing");
    EXPECT_EQ(g.animation, "sit");
    EXPECT_EQ(g.animLength, 0);
}

// Joining afresh asks more of a guest than restoring a tour does. Hunger, sickness or a predator
// nearby bars only the first; leaving, being in a building, an audience or water, or being caught
// bars both.
TEST(GuestTours, JoiningRefusesBusyOrNeedyGuestsAndARestoredTourTakesThemBack) {
    GroupZoo zoo;
    Guests::Guest& free = zoo.add(6.5f, 5.5f);
    EXPECT_TRUE(zoo.guests.joinGroup(free.id, 40, 2, 9, 5));
    EXPECT_EQ(free.tourGuide, 40);
    EXPECT_EQ(free.exhibit, 2);
    EXPECT_FALSE(free.route.empty());
    EXPECT_FALSE(zoo.guests.joinGroup(free.id, 41, 2, 9, 5)); // already in a group

    struct Case {
        const char* what;
        std::function<void(Guests::Guest&)> make;
        // Whether rejoinGroup takes the guest that joinGroup has just refused.
        bool restorable;
    };
    const std::vector<Case> cases = {
        {"hungry", [](Guests::Guest& g) { g.hunger = 50; }, true},
        {"sick", [](Guests::Guest& g) { g.sick = true; }, true},
        {"predator", [](Guests::Guest& g) { g.predatorNear = true; }, true},
        {"leaving", [](Guests::Guest& g) { g.leaving = true; }, false},
        {"in a building", [](Guests::Guest& g) { g.building = 0; }, false},
        {"audience", [](Guests::Guest& g) { g.showTank = 3; }, false},
        {"in water", [](Guests::Guest& g) { g.state = 7; }, false},
        {"caught", [](Guests::Guest& g) { g.state = 6; }, false},
    };
    for (const Case& c : cases) {
        Guests::Guest& g = zoo.add(7.5f, 5.5f);
        const int id = g.id;
        c.make(g);
        EXPECT_FALSE(zoo.guests.joinGroup(id, 40, 2, 9, 5)) << c.what;
        // Tried on the same guest after the refusal, so a refused join must leave it fit to be
        // taken back. The last argument carries the bonus flag over, which is why a restored
        // member already counts as paid.
        EXPECT_EQ(zoo.guests.rejoinGroup(id, 40, 2, 9, 5, true), c.restorable) << c.what;
        if (c.restorable) {
            EXPECT_TRUE(zoo.guests.guest(id)->tourBonusGiven) << c.what;
        }
    }
    EXPECT_FALSE(zoo.guests.joinGroup(999, 40, 2, 9, 5));
    EXPECT_FALSE(zoo.guests.rejoinGroup(999, 40, 2, 9, 5, false));
}

TEST(GuestTours, TheBonusSkipsWalkingMembersAndIsGivenOnce) {
    GroupZoo zoo;
    Guests::Guest& watching = zoo.add(6.5f, 5.5f);
    Guests::Guest& walking = zoo.add(7.5f, 5.5f);
    Guests::Guest& other = zoo.add(8.5f, 5.5f);
    for (Guests::Guest* g : {&watching, &walking})
        g->tourGuide = 40;
    other.tourGuide = 41;
    // The walking guest keeps its default state; 2 marks the ones standing still.
    watching.state = other.state = 2;
    zoo.guests.tourBonus(40, 7);
    // The second call adds nothing for a paid member: 7 is expected, not 14.
    zoo.guests.tourBonus(40, 7);
    EXPECT_FLOAT_EQ(watching.dHappiness, 7);
    EXPECT_TRUE(watching.tourBonusGiven);
    EXPECT_FLOAT_EQ(walking.dHappiness, 0);
    EXPECT_FLOAT_EQ(other.dHappiness, 0);
    // Release drops the guide and the bonus flag together, and only for members of guide 40.
    zoo.guests.releaseGroup(40);
    EXPECT_EQ(watching.tourGuide, -1);
    EXPECT_FALSE(watching.tourBonusGiven);
    EXPECT_EQ(other.tourGuide, 41);
    zoo.guests.releaseGroup(77); // nobody's guide: nothing changes
}

TEST(GuestTours, WalkingNearAPointSkipsExhibitTiles) {
    GroupZoo zoo;
    zoo.kit.exhibit(9, 7, 12, 9);
    // Around (9, 6): N0 (9, 5) path, N1 (10, 6), N2 (9, 7) in the exhibit, N3 (8, 6).
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    // The end tile varies from call to call, so one route could miss the exhibit by luck. Clearing
    // the route each round makes sure the end read below is a new one.
    for (int i = 0; i < 30; ++i) {
        g.route.clear();
        ASSERT_TRUE(zoo.guests.routeNear(g, 9, 6));
        ASSERT_FALSE(g.route.empty());
        const Guests::Point end = g.route.back();
        EXPECT_LT(zoo.kit.fences.exhibitAt(int(std::floor(end.x)), int(std::floor(end.y))), 0);
    }
}

// Flag 2 sickens, 4 scares women, 8 scares girls and boys, and 16 and 32 set the first colour to 9
// and 1, with 16 winning when both are set. Sickening does nothing in the tank at (15, 11) or on
// the water tile (20, 20).
TEST(GuestCheats, FlagsSickenScareAndRedressTheGuestsOnTheTile) {
    enum { Man, Woman, Girl, Boy };
    struct Case {
        int flags;
        float x, y;
        int neighbourType;
        bool sick, scared;
        int colour;
    };
    for (const Case& c :
         {Case{2, 6.5f, 5.5f, Man, true, false, 0}, Case{2, 15.5f, 11.5f, Man, false, false, 0},
          Case{2, 20.5f, 20.5f, Man, false, false, 0}, Case{4, 6.5f, 5.5f, Woman, false, true, 0},
          Case{4, 6.5f, 5.5f, Girl, false, false, 0}, Case{8, 6.5f, 5.5f, Girl, false, true, 0},
          Case{8, 6.5f, 5.5f, Boy, false, true, 0}, Case{8, 6.5f, 5.5f, Woman, false, false, 0},
          Case{16 | 32, 6.5f, 5.5f, Man, false, false, 9}, Case{32, 6.5f, 5.5f, Man, false, false, 1}}) {
        // A fresh zoo for each case, so no sickness, scare or colour carries over.
        GroupZoo local;
        for (Guests::Type& t : local.guests.types)
            t.animations["puke"] = "g/puke";
        local.kit.tank(14, 10, 16, 12);
        local.kit.map.tile(20, 20)->terrain = 9;
        Guests::Guest& flagged = local.add(c.x, c.y);
        flagged.cheatFlags = c.flags;
        flagged.name = "Pongleby";
        // An offset of 0.2 keeps the neighbour on the flagged guest's tile; the other guest, a
        // whole tile on, must stay untouched.
        Guests::Guest& n = local.add(c.x + 0.2f, c.y + 0.2f, c.neighbourType);
        Guests::Guest& away = local.add(c.x + 1, c.y, c.neighbourType);
        n.tourGuide = 3;
        local.guests.cheatTick();
        EXPECT_EQ(n.sick, c.sick) << c.flags << " at " << c.x;
        EXPECT_EQ(n.attacked && n.leaving, c.scared) << c.flags << " type " << c.neighbourType;
        EXPECT_EQ(n.colourChoice[0], c.colour) << c.flags;
        EXPECT_FALSE(away.sick || away.attacked);
        EXPECT_FALSE(flagged.sick || flagged.attacked);
        if (c.sick) {
            EXPECT_EQ(n.animation, "puke");
            EXPECT_FLOAT_EQ(n.animLength, 2);
            // Falling sick also takes the guest out of the tour it was given above.
            EXPECT_EQ(n.tourGuide, -1);
            EXPECT_TRUE(n.sickDone);
        }
    }
}

TEST(GuestCheats, NeighboursInBuildingsInWaterOrHeldAreSparedInPart) {
    GroupZoo zoo;
    for (Guests::Type& t : zoo.guests.types)
        t.animations["puke"] = "g/puke";
    Guests::Guest& a = zoo.add(6.5f, 5.5f, 1);
    Guests::Guest& b = zoo.add(6.5f, 5.5f, 1);
    // Both flags work on the women used throughout, so whatever a guest is spared comes from its
    // situation, not from its type.
    a.cheatFlags = b.cheatFlags = 2 | 4;
    Guests::Guest& inside = zoo.add(6.5f, 5.5f, 1);
    // Building 0 is a real index; a guest outside has -1.
    inside.building = 0;
    Guests::Guest& swimmer = zoo.add(6.5f, 5.5f, 1);
    swimmer.inWaterFlag = true;
    // Already sick, so only the scare can show on the swimmer. It counts as attacked but isn't
    // sent home.
    swimmer.sick = true;
    Guests::Guest& held = zoo.add(6.5f, 5.5f, 1);
    zoo.guests.held = held.id;
    zoo.guests.cheatTick();
    EXPECT_TRUE(a.sick && b.sick); // two flagged guests act on each other
    EXPECT_FALSE(inside.sick || inside.attacked);
    EXPECT_TRUE(swimmer.attacked);
    EXPECT_FALSE(swimmer.leaving);
    EXPECT_FALSE(held.sick || held.attacked);
}

TEST(GuestLab, OperationsOnSingleGuests) {
    GroupZoo zoo;
    zoo.guests.types[0].animations = {{"wave", "g/wave"}, {"cheer", "g/cheer"}};
    Guests::Guest& g = zoo.add(6.5f, 5.5f);
    // Names come back in alphabetical order, not in the order listed above; an unknown guest gives
    // an empty list.
    EXPECT_EQ(zoo.guests.labAnimations(g.id), (std::vector<std::string>{"cheer", "wave"}));
    EXPECT_TRUE(zoo.guests.labAnimations(999).empty());
    g.state = 2;
    zoo.guests.labPlay(g.id, "wave", 0);
    EXPECT_EQ(g.animation, "wave");
    EXPECT_FLOAT_EQ(g.animLength, 2);
    EXPECT_EQ(g.state, 2);
    // Field names are matched with their case, so this one changes nothing.
    zoo.guests.labSet(g.id, "Hunger", 80);
    EXPECT_FLOAT_EQ(g.hunger, 0);
    zoo.guests.labSet(g.id, "hunger", 180);
    EXPECT_FLOAT_EQ(g.hunger, 180); // not clamped
    zoo.guests.labSet(g.id, "happiness", -5);
    EXPECT_FLOAT_EQ(g.happiness, -5);
    zoo.guests.labLeave(g.id);
    EXPECT_TRUE(g.leaving);
    // An unknown id is ignored.
    zoo.guests.labLeave(999);
}

} // namespace
} // namespace kx1
