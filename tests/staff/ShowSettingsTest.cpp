// The show settings of shows.cfg, the species' tricks and the show tanks' lookups.

#include "ShowFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using showtest::MarineZoo;

TEST(ShowSettings, ReadsClampsAndFallsBack) {
    // Whole numbers out of bounds are clamped: a length of 0 becomes 1, 500 becomes 100 and a
    // threshold of -3 becomes 1. An interval too large for an int keeps the default of 90 instead.
    // Text after a leading number is ignored, so "+45s" gives 45, and 1e1 reads as 10. Section and
    // key names match in any case.
    struct Case {
        const char* cfg;
        int maxLength, threshold, frequent;
        double defaultAdmission, maxAdmission;
    } cases[] = {
        {"", 20, 5, 90, 5.5, 12},
        {"[show]\nmaxLength = 0\n[behavior]\nreturnToKeeperThreshold = 0\n", 1, 1, 90, 5.5, 12},
        {"[SHOW]\nMAXLENGTH = 500\n[behavior]\nreturnToKeeperThreshold = -3\n", 100, 1, 90, 5.5, 12},
        // A decimal comma reads the whole part; empty, wordy and out-of-range values keep the defaults.
        {"[cost]\ndefaultShowAdmission = 7,75\nmaxShowAdmission =\n[timing]\nfrequentShowInterval = soon\n", 20, 5, 90,
         7, 12},
        {"[timing]\nfrequentShowInterval = 99999999999\n[cost]\nmaxShowAdmission = nan\n", 20, 5, 90, 5.5, 12},
        {"[timing]\nfrequentShowInterval =  +45s\n[cost]\nmaxShowAdmission = 1e1\n", 20, 5, 45, 5.5, 10},
    };
    for (const Case& c : cases) {
        MarineZoo zoo(false);
        // The file has to exist before wire, which reads the settings; written later it would have
        // no effect.
        zoo.file("shows.cfg", c.cfg);
        zoo.wire();
        EXPECT_EQ(zoo.shows.maxLength, c.maxLength) << c.cfg;
        EXPECT_EQ(zoo.shows.returnToKeeperThreshold, c.threshold) << c.cfg;
        EXPECT_EQ(zoo.shows.frequentShowInterval, c.frequent) << c.cfg;
        EXPECT_DOUBLE_EQ(zoo.shows.defaultShowAdmission, c.defaultAdmission) << c.cfg;
        EXPECT_DOUBLE_EQ(zoo.shows.maxShowAdmission, c.maxAdmission) << c.cfg;
    }
}

// The guests reach the shows only through these two hooks, so wire must have filled both.
TEST(ShowSettings, InstallsTheGuestHooks) {
    MarineZoo zoo;
    zoo.wire();
    EXPECT_TRUE(zoo.guests.showChoice);
    EXPECT_TRUE(zoo.guests.showOver);
}

TEST(ShowTricks, ReadsNormalisesAndFinds) {
    MarineZoo zoo;
    zoo.wire();
    const std::vector<Shows::Trick>& tricks = zoo.shows.tricksFor(showtest::kDolphinFile);
    ASSERT_EQ(tricks.size(), 5u); // the entry without an id is left out
    EXPECT_EQ(tricks[0].key, "tricks/jump");
    EXPECT_EQ(tricks[0].animation, "jump");
    EXPECT_EQ(tricks[0].text, "Tricks\\Jump"); // no language text: the entry itself
    EXPECT_EQ(tricks[1].animation, "spin");    // the key when "name" is missing
    EXPECT_FALSE(tricks[3].visible);
    EXPECT_EQ(tricks[4].type, 3);
    // Slash direction and letter case do not matter, and the id works as a name as well.
    for (const char* name : {"Tricks\\Jump", "tricks/jump", "TRICKS/JUMP", "7001"}) {
        const Shows::Trick* t = zoo.shows.findTrick(showtest::kDolphinFile, name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->id, 7001) << name;
    }
    // A trick left out of the list cannot be found by its key either. An id must match as written,
    // so a leading zero makes it unknown.
    EXPECT_EQ(zoo.shows.findTrick(showtest::kDolphinFile, "noid"), nullptr);
    EXPECT_EQ(zoo.shows.findTrick(showtest::kDolphinFile, "07001"), nullptr);
    EXPECT_TRUE(zoo.shows.tricksFor("animals/none/none.ai").empty());
}

TEST(ShowTricks, EmptyDefaultListFallsBackToTheSubtype) {
    MarineZoo zoo;
    // The [m/tricks] list is there but empty, so the tricks come from the section of the default
    // subtype. "Adult" finds [adult/tricks] despite the capital letter.
    zoo.file("animals/orca/orca.ai", "[global]\ndefaultsubtype = Adult\n[m/tricks]\ntrick =\n"
                                     "[adult/tricks]\ntrick = splash\n[adult/tricks/splash]\nid = 9\n");
    zoo.wire();
    const auto& tricks = zoo.shows.tricksFor("animals/orca/orca.ai");
    ASSERT_EQ(tricks.size(), 1u);
    EXPECT_EQ(tricks[0].key, "splash");
}

TEST(ShowTanks, ProblemsOfATrick) {
    MarineZoo zoo;
    zoo.wire();
    zoo.shows.refresh();
    // The pointers lead into the species' trick list, so both are asserted before they are
    // followed.
    const Shows::Trick* dive = zoo.shows.findTrick(showtest::kDolphinFile, "dive");
    const Shows::Trick* jump = zoo.shows.findTrick(showtest::kDolphinFile, "tricks/jump");
    ASSERT_TRUE(dive && jump);
    // 3 whole steps of water.
    EXPECT_EQ(zoo.shows.trickProblem(zoo.showTank, showtest::kDolphinFile, *dive), "Requires a deeper show tank (4).");
    EXPECT_EQ(zoo.shows.trickProblem(zoo.showTank, showtest::kDolphinFile, *jump), "");
    EXPECT_EQ(zoo.shows.trickProblem(zoo.homeTank, showtest::kDolphinFile, *jump), "Requires a show tank.");
    // A copy, so that turning it into a trick with a show object leaves the species' own list as
    // it is.
    Shows::Trick prop = *jump;
    prop.type = 1;
    prop.building = 3;
    EXPECT_EQ(zoo.shows.trickProblem(zoo.showTank, showtest::kDolphinFile, prop), "Requires its show object.");
    // An object inside the show tank whose kind equals the trick's building number, 3, meets the
    // need.
    zoo.kit.objects.objects[size_t(zoo.kit.object("other", "hoop", 4.5f, 4.5f))].showKind = 3;
    EXPECT_EQ(zoo.shows.trickProblem(zoo.showTank, showtest::kDolphinFile, prop), "");
    // The object is still in place, so research is now the only thing the trick lacks.
    prop.defaultAvailable = false;
    EXPECT_EQ(zoo.shows.trickProblem(zoo.showTank, showtest::kDolphinFile, prop), "Requires trick research.");
}

TEST(ShowTanks, PortalsAndAvailableSpecies) {
    MarineZoo zoo;
    zoo.addDolphin();
    // Two dolphins must give one entry in the species list, not two. The fish shares their home
    // tank but is not a show animal and so is not listed.
    zoo.addDolphin(10.5f, 5.5f);
    const int plain = zoo.kit.species(10, "animals/fish/fish.ai");
    zoo.kit.animal(plain, zoo.homeTank, 9.5f, 6.5f);
    zoo.wire();
    zoo.shows.refresh();
    const std::vector<Shows::Portal> portals = zoo.shows.portals(zoo.showTank);
    ASSERT_EQ(portals.size(), 1u);
    EXPECT_EQ(portals[0].home, zoo.homeTank);
    // The portal is the wall edge between the two tanks, and it names the home tank on its far
    // side.
    EXPECT_EQ(portals[0].edge, (Fences::Edge{0, 8, 5}));
    EXPECT_EQ(zoo.shows.availableSpecies(zoo.showTank), std::vector<std::string>{showtest::kDolphinFile});
    // The question only makes sense for a show tank, so the home tank gives an empty list even
    // though the dolphins live there.
    EXPECT_TRUE(zoo.shows.availableSpecies(zoo.homeTank).empty());
}

TEST(ShowTanks, GrandstandsServeTheTankInFront) {
    MarineZoo zoo;
    const int plainTank = zoo.kit.tank(14, 2, 17, 5);
    zoo.guests.buildingInfos["scenery/building/stand.ai"].satisfies = {"grandstand"};
    // Facing 4 looks four tiles south: two at the show tank's north side, one at the plain tank.
    const int a = zoo.kit.object("building", "stand", 3.5f, -0.5f, 4);
    const int b = zoo.kit.object("building", "stand", 6.5f, -0.5f, 4);
    const int c = zoo.kit.object("building", "stand", 15.5f, -0.5f, 4);
    zoo.wire();
    zoo.shows.refresh();
    // Setting the price also writes it to the grandstands serving the tank, both of them here. A
    // float holds 8.25 exactly, so nothing is lost on the way.
    ASSERT_TRUE(zoo.shows.setPrice(zoo.showTank, 8.25));
    const auto& objects = zoo.kit.objects.objects;
    EXPECT_EQ(zoo.shows.tankOfGrandstand(objects[size_t(a)].id), zoo.showTank);
    EXPECT_EQ(zoo.shows.tankOfGrandstand(objects[size_t(b)].id), zoo.showTank);
    // The third stand does face a tank, but one with plain walls, so it serves no show.
    EXPECT_EQ(zoo.shows.tankOfGrandstand(objects[size_t(c)].id), -1);
    EXPECT_FLOAT_EQ(objects[size_t(a)].price, 8.25f);
    EXPECT_FLOAT_EQ(objects[size_t(b)].price, 8.25f);
    EXPECT_FALSE(zoo.shows.tank(plainTank));
}

} // namespace
} // namespace kx1
