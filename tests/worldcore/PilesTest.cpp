/*
 * Drives a store of food, dung and trash piles through adding, eating, updating, querying and
 * removing. Piles are reached by the id that each add returns, and find gives null once a pile is
 * gone, which is how the tests see a removal. Exhibits are known to the store through two
 * callbacks, which only the update test sets.
 */
#include "worldcore/Piles.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

// Hay and chow are worth 60 a portion with at least one portion counted, so hay with 0 gives 60
// and with 4 gives 240; herbchow gives 1000 even for a count of 3.
TEST(Piles, FoodAmountsFollowTheFoodsName) {
    struct Case {
        const char* name;
        int count;
        float amount;
    } cases[] = {{"fish", 1, 1000}, {"herbchow", 3, 1000}, {"chow", 2, 120}, {"hay", 0, 60}, {"hay", 4, 240}};
    Piles piles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Piles::Pile* p = piles.find(piles.addFood(1, 2.5f, 3.5f, c.count, c.name));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->kind, Piles::Food);
        EXPECT_EQ(p->amount, c.amount);
        EXPECT_EQ(p->initialAmount, c.amount);
        EXPECT_EQ(p->name, c.name);
    }
    // Ids count up and are never reused.
    int a = piles.add(Piles::Trash, -1, 0, 0);
    piles.remove(a);
    EXPECT_EQ(piles.add(Piles::Trash, -1, 0, 0), a + 1);
}

TEST(Piles, DungSizeIsClampedAndNamed) {
    Piles piles;
    // The size is held between 0 and 2: 5 becomes 2, and -1 becomes 0. The piles are copied out,
    // so the second add cannot disturb the first result.
    Piles::Pile big = *piles.find(piles.addDung(3, 1, 1, true, 5));
    Piles::Pile none = *piles.find(piles.addDung(3, 1, 1, false, -1));
    EXPECT_EQ(big.amount, 2);
    EXPECT_EQ(big.name, "dinopoo");
    EXPECT_EQ(none.amount, 0);
    EXPECT_EQ(none.name, "");
    // Without a game's files there is no art and no name.
    EXPECT_EQ(piles.artFor(big), nullptr);
    EXPECT_EQ(piles.dungNameId(big), 0);
}

TEST(Piles, EatingTakesWhatIsThere) {
    Piles piles;
    struct Case {
        float want, taken, left;
        bool gone;
    } cases[] = {{50, 30, 0, true}, {10, 10, 20, false}, {-5, 0, 30, false}, {0, 0, 30, false}};
    // Eating yields the lesser of the wanted and the present amount, and a negative want counts as
    // 0. A pile emptied this way is removed, as when 50 is wanted from 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        int id = piles.add(Piles::Food, 1, 0, 0);
        piles.find(id)->amount = 30;
        EXPECT_EQ(piles.eat(id, c.want), c.taken);
        EXPECT_EQ(piles.find(id) == nullptr, c.gone);
        if (!c.gone) {
            EXPECT_EQ(piles.find(id)->amount, c.left);
        }
    }
    int dung = piles.addDung(1, 0, 0, false, 1);
    EXPECT_EQ(piles.eat(dung, 5), 0);
    EXPECT_EQ(piles.eat(9999, 5), 0);
}

TEST(Piles, ExhibitsEatTheirFoodAndShowTanksLoseIt) {
    Piles piles;
    piles.eatingCount = [](int exhibit) { return exhibit == 1 ? 2 : 0; };
    piles.isShowTank = [](int exhibit) { return exhibit == 7; };
    int fed = piles.addFood(1, 0, 0, 1, "hay");   // 60 units
    int idle = piles.addFood(2, 0, 0, 1, "hay");  // nobody eats
    int show = piles.addFood(7, 0, 0, 1, "fish"); // gone at the next update
    int dung = piles.addDung(7, 0, 0, false, 0);  // never removed here
    // Each eater takes 5 per unit of time: 2 * 5 * 1 leaves 50 of the 60, and the next update
    // takes 2 * 5 * 5 = 50, which empties the pile and removes it.
    piles.update(1.0f);
    EXPECT_FLOAT_EQ(piles.find(fed)->amount, 50);
    EXPECT_EQ(piles.find(idle)->amount, 60);
    EXPECT_FALSE(piles.find(show));
    EXPECT_TRUE(piles.find(dung));
    piles.update(5.0f);
    EXPECT_FALSE(piles.find(fed));
    EXPECT_FLOAT_EQ(piles.clock, 6.0f);
}

TEST(Piles, QueriesAndRemovals) {
    Piles piles;
    int a = piles.addFood(3, 1.5f, 1.5f, 1, "hay");
    int b = piles.addFood(3, 2.5f, 1.5f, 1, "fruit");
    int c = piles.addDung(3, 1.2f, 1.7f, false, 1);
    int d = piles.addDung(4, 9.5f, 9.5f, false, 1);
    int e = piles.add(Piles::Trash, 3, 1.5f, 1.9f);
    EXPECT_EQ(piles.foodIn(3), 120);
    EXPECT_EQ(piles.foodNamed(3, "fruit"), 60);
    // With -2 the dung of exhibits 3 and 4 comes back together, in id order.
    EXPECT_EQ(piles.idsOf(Piles::Dung, -2), (std::vector<int>{c, d}));
    EXPECT_EQ(piles.idsOf(Piles::Dung, 3), (std::vector<int>{c}));
    // The area's food and dung go; the litter lying in it and what lies outside stay.
    piles.removeCovered({{1, 1}, {5, 5}});
    EXPECT_FALSE(piles.find(a));
    EXPECT_FALSE(piles.find(c));
    EXPECT_TRUE(piles.find(b));
    EXPECT_TRUE(piles.find(d));
    EXPECT_TRUE(piles.find(e));
    piles.removeKind(3, Piles::Food);
    EXPECT_FALSE(piles.find(b));
    EXPECT_EQ(piles.piles.size(), 2u);
}

TEST(Piles, AquaticFoodAndItsItemPath) {
    for (const char* name : {"krill", "fish", "chum", "seagrass", "urchin"})
        EXPECT_TRUE(isAquaticFood(name)) << name;
    EXPECT_FALSE(isAquaticFood("hay"));
    EXPECT_EQ(foodItemPath("nosuchfish"), "scenery/other/nosuchfish.ai");
}

} // namespace
} // namespace kx1
