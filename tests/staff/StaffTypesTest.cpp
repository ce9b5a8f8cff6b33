// The staff types of the sample game as the staff read them, and the reader's rules on small files: kinds,
// cost defaults, behaviour sets, the flee step, clamped numbers and a helicopter without its base.

#include "../animals/AnimalFixtures.h"
#include "TestFiles.h"
#include "foundation/IniReader.h"
#include "staff/Staff.h"

#include <gtest/gtest.h>

#include <climits>

namespace kx1 {
namespace {

Staff::Type typeFrom(const std::string& text, const std::string& path = "staff/test/test.ai") {
    IniReader ini(text.data(), text.size());
    return Staff::readType(ini, path, nullptr);
}

TEST(StaffTypes, TheSampleGameStaff) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    testkit::LogCapture log;
    Staff staff;
    staff.loadTypes(&game.resources);
    // The three of the sample's own, the keeper and tour guide that the fixture zoos hire by their files, and
    // the default sequence's maintenance worker, marine specialist and recovery team, the benchmark zoo's
    // scientist, and the recovery team by its own staff file that the activity checks hire.
    EXPECT_TRUE(log.contains("[Staff] 10 staff types"));
    ASSERT_EQ(staff.types.size(), 10u);

    const int keeper = staff.typeIndex("STAFF/Keeper/keeper.ai");
    const int handyman = staff.typeIndex("staff/handyman/handyman.ai");
    const int guide = staff.typeIndex("staff/guide/guide.ai");
    ASSERT_GE(keeper, 0);
    ASSERT_GE(handyman, 0);
    ASSERT_GE(guide, 0);
    EXPECT_EQ(staff.typeIndex("staff/none.ai"), -1);

    const Staff::Type& k = staff.types[size_t(keeper)];
    EXPECT_EQ(k.kind, Staff::Keeper);
    EXPECT_EQ(k.stem, "keeper");
    // The keepers' files give only their purchase cost, which is their wage too.
    EXPECT_EQ(k.purchaseCost, 500);
    EXPECT_EQ(k.monthlyCost, 500);
    const int fixtureKeeper = staff.typeIndex("staff/keeper.ai");
    ASSERT_GE(fixtureKeeper, 0);
    EXPECT_EQ(staff.types[size_t(fixtureKeeper)].purchaseCost, 500);
    EXPECT_EQ(staff.types[size_t(fixtureKeeper)].monthlyCost, 500);
    EXPECT_FLOAT_EQ(k.walkSpeed, 0.4664179f);
    EXPECT_EQ(k.chaseCheck, 5);
    EXPECT_EQ(k.animations[0].at("walk"), "staff/keeper/m/walk/walk");
    EXPECT_TRUE(k.hasMaleArt);
    EXPECT_FALSE(k.hasFemaleArt);

    // A maintenance worker whose file gives only a purchase cost; a sound and a set with a jump dropped.
    const Staff::Type& h = staff.types[size_t(handyman)];
    EXPECT_EQ(h.kind, Staff::Maintenance);
    EXPECT_EQ(h.purchaseCost, 300);
    EXPECT_EQ(h.monthlyCost, 300);
    EXPECT_EQ(h.clearInvalidListInterval, 5000);
    EXPECT_EQ(h.fixFenceModifier, 1);
    EXPECT_EQ(h.chaseCheck, 2);
    EXPECT_EQ(h.animations[0].at("walk"), "staff/maint/m/walk/walk");
    EXPECT_EQ(h.animations[0].at("sweep"), "staff/maint/m/fix/fix");
    ASSERT_TRUE(h.sounds.count("hammer"));
    EXPECT_EQ(h.sounds.at("hammer").name, "staff/hammer.wav");
    EXPECT_EQ(h.sounds.at("hammer").attenuation, 10);
    ASSERT_TRUE(h.behaviours.count("bfix"));
    const std::vector<Staff::Step> fix = {{"fix", "", false}, {"fix", "hammer", false}};
    EXPECT_EQ(h.behaviours.at("bfix"), fix);
    EXPECT_FALSE(h.behaviours.count("bjumpy"));

    // A tour guide whose type is written in capitals and whose file gives only a monthly cost.
    const Staff::Type& g = staff.types[size_t(guide)];
    EXPECT_EQ(g.kind, Staff::Guide);
    EXPECT_EQ(g.monthlyCost, 35);
    EXPECT_EQ(g.purchaseCost, 35);

    // The members play their own art: one play of the fix animation lasts three frames of 150 ms, of idle one.
    Staff::Member m;
    m.type = handyman;
    EXPECT_FLOAT_EQ(staff.animSeconds(m, "fix"), 0.45f);
    EXPECT_FLOAT_EQ(staff.animSeconds(m, "nothing"), 0.15f); // an unknown name plays the idle art

    // A second call reads nothing more.
    staff.loadTypes(&game.resources);
    EXPECT_EQ(staff.types.size(), 10u);

    // A helicopter without a base file keeps the record's footprint, slot and exit.
    Staff::Type heli = typeFrom("[global]\ntype = helicopter\n");
    Staff::readBase(heli, nullptr);
    EXPECT_EQ(heli.basePath, "scenery/building/helibase.ai");
    EXPECT_EQ(heli.baseWidth, 1);
    EXPECT_EQ(heli.baseDepth, 1);
    EXPECT_FLOAT_EQ(heli.slotX, -1.0f);
    EXPECT_FLOAT_EQ(heli.slotZ, 5.0f);
    EXPECT_FLOAT_EQ(heli.exitZ, 10.0f);
    // The sample's recovery team is hired as its base, whose file is the type's own.
    const int base = staff.typeIndex("Scenery/Building/HeliBase.ai");
    ASSERT_GE(base, 0);
    EXPECT_EQ(staff.types[size_t(base)].kind, Staff::Helicopter);
    EXPECT_EQ(staff.baseFootprint(base, 0), std::make_pair(3, 2));
}

TEST(StaffTypes, KindsFromTheGlobalType) {
    const struct {
        const char* text;
        const char* path;
        int kind;
    } cases[] = {
        {"[global]\ntype = MAINT\n", "staff/a.ai", Staff::Maintenance},
        {"[global]\ntype = tour\n", "staff/a.ai", Staff::Guide},
        {"[global]\ntype = scient\n", "staff/a.ai", Staff::Scientist},
        {"[global]\ntype = Trainer\n", "staff/a.ai", Staff::Marine},
        {"[global]\ntype = helicopter\n", "staff/a.ai", Staff::Helicopter},
        {"[global]\ntype = janitor\n", "staff/a.ai", Staff::Keeper},
        {"", "staff/maint/maint.ai", Staff::Maintenance}, // no type: the file's stem
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeFrom(c.text, c.path).kind, c.kind) << c.text << c.path;
}

TEST(StaffTypes, NumbersAreReadWithBoundsAndTheFleeStep) {
    EXPECT_EQ(readWhole("  -12x", 7), -12);
    EXPECT_EQ(readWhole("abc", 7), 7);
    EXPECT_EQ(readWhole("", 7), 7);
    EXPECT_EQ(readWhole("99999999999999999999", 7), INT32_MAX);
    EXPECT_EQ(readWhole("-99999999999999999999", 7), INT32_MIN);

    const char* section = "[m/characteristics/integers]\n";
    for (auto [value, expected] : {std::pair{"0", 1}, {"1", 1}, {"5", 5}, {"x", 2}})
        EXPECT_EQ(typeFrom(std::string(section) + "cchasecheck = " + value + "\n").chaseCheck, expected) << value;
    EXPECT_EQ(typeFrom(std::string(section) + "cslowrate = 999999999999\n").slowRate, INT32_MAX);

    Staff::Type t = typeFrom("[behaviorset\\brunfrompredator]\nf = fMove(a, b, sprint, 70)\n"
                             "[behaviorset\\bfly]\nf = fFly(up, 210)\n"
                             "[behaviorset\\bodd]\nf = fPlay(walk\n");
    EXPECT_EQ(t.fleeAnim, "sprint");
    EXPECT_EQ(t.fleeRate, 70);
    EXPECT_FALSE(t.behaviours.count("bodd")); // a line without ")" drops the set
    const std::string flyText = "[behaviorset\\bfly]\nf = fFly(up, 210)\n";
    IniReader fly(flyText.data(), flyText.size());
    EXPECT_EQ(behaviourFlySpeed(fly, "bfly", 150), 210);
    EXPECT_EQ(behaviourFlySpeed(fly, "bascend", 150), 150);
    EXPECT_EQ(typeFrom("[behaviorset\\brunfrompredator]\nf = fMove(a, b, , 0)\n").fleeRate, -1);
}

TEST(StaffTypes, SpeedFromRate) {
    for (auto [rate, speed] : {std::pair{25, 0.23320895f}, {44, 0.4664179f}, {56, 0.6996269f}, {0, 0.23320895f}})
        EXPECT_FLOAT_EQ(speedFromRate(rate), speed) << rate;
    EXPECT_EQ(animationBase("Staff/Keeper/M/Walk.ANI.bak"), "staff/keeper/m/walk");
}

} // namespace
} // namespace kx1
