// The members the check modes read the game objects through: the takes drain their totals, the lifespan share
// and the hand-placed flyer keep to their bounds.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "staff/Staff.h"
#include "zoo/Ambient.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(CheckAccessors, EachTakeAnswersTheTotalAndThenNothing) {
    Guests guests;
    guests.spent = 12.5;
    EXPECT_DOUBLE_EQ(guests.takeSpent(), 12.5);
    EXPECT_DOUBLE_EQ(guests.takeSpent(), 0);
    Staff staff;
    staff.compostIncome = 30;
    staff.keeperSpending = 7.25;
    EXPECT_DOUBLE_EQ(staff.takeCompostIncome(), 30);
    EXPECT_DOUBLE_EQ(staff.takeCompostIncome(), 0);
    EXPECT_DOUBLE_EQ(staff.takeCosts(), 7.25);
    EXPECT_DOUBLE_EQ(staff.takeCosts(), 0);
    // A take reads what one step added.
    staff.keeperSpending += 2;
    EXPECT_DOUBLE_EQ(staff.takeCosts(), 2);
    Animals animals;
    animals.events = {"Zebra 1 is hungry.", "Lion 2 escaped!"};
    EXPECT_EQ(animals.takeEvents(), (std::vector<std::string>{"Zebra 1 is hungry.", "Lion 2 escaped!"}));
    EXPECT_TRUE(animals.takeEvents().empty());
}

TEST(CheckAccessors, TheLifespanShareDividesByAtLeastOne) {
    Animals animals;
    animals.types.resize(2);
    animals.types[0].ctimedeath = 200;
    animals.types[1].ctimedeath = 0;
    Animals::Member m;
    struct Case {
        int type, life, percent;
    } cases[] = {{0, 200, 0}, {0, 150, 25}, {0, 1, 99}, {0, 0, 100}, {0, -20, 110},
                 {1, 0, 0},   {1, -3, 300}, {5, 0, 100}}; // a type that is not there counts as a lifespan of 1
    for (const Case& c : cases) {
        m.type = c.type;
        m.life = c.life;
        EXPECT_EQ(animals.spanUsed(m), c.percent) << c.type << " " << c.life;
    }
}

TEST(CheckAccessors, AHandPlacedFlyerNeedsAKeptType) {
    Ambient ambient;
    ambient.types.resize(2);
    ambient.spawnFlyer(1, 3, 4, 0.5f, -0.25f, 9);
    ASSERT_EQ(ambient.flyers.size(), 1u);
    const Ambient::Flyer& f = ambient.flyers[0];
    EXPECT_EQ(f.type, 1);
    EXPECT_FLOAT_EQ(f.x, 3);
    EXPECT_FLOAT_EQ(f.y, 4);
    EXPECT_FLOAT_EQ(f.vx, 0.5f);
    EXPECT_FLOAT_EQ(f.vy, -0.25f);
    EXPECT_FLOAT_EQ(f.timeLeft, 9);
    EXPECT_FLOAT_EQ(f.age, 0);
    EXPECT_EQ(f.loopTrack, -1);
    EXPECT_TRUE(f.soundName.empty());
    for (int type : {2, -1})
        ambient.spawnFlyer(type, 3, 4, 0, 0, 9);
    EXPECT_EQ(ambient.flyers.size(), 1u);
    EXPECT_EQ(ambient.launched, 0); // placed by hand, not sent
}

} // namespace

} // namespace kx1
