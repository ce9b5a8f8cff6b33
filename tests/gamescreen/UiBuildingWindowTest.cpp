// The building window's two forms, its price controls and its sale.

#include "UnitWindowsFixture.h"
#include "foundation/ItemCatalog.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using unittest::UnitWindows;

// Puts the given keys under the one section header the price and upkeep figures are read from.
// Each key must bring its own line end, because nothing is added after it.
std::string floats(const std::string& keys) {
    return "[characteristics/floats]\r\n" + keys;
}

// The types differ in which keys they carry, and the cases below rest on those gaps: stall has
// both price limits, cart only the high one, kiosk neither, and only the two upkeep types have a
// cupkeep.
UnitWindows buildings() {
    return UnitWindows({{"scenery/building/stall.ai", floats("clowcost = 2\r\nchighcost = 40\r\n")},
                        {"scenery/building/cart.ai", floats("chighcost = 5\r\n")},
                        {"scenery/building/kiosk.ai", "[characteristics/integers]\r\ncneedsconfirm = 0\r\n"},
                        {"scenery/building/upkeephut.ai", floats("cupkeep = 0.125\r\n")},
                        {"scenery/building/upkeepshed.ai", floats("cupkeep = 40\r\n")},
                        {"items/soda.cfg", "[characteristics]\r\nicon = items/soda/icon\r\n"},
                        {"items/nuts.cfg", "[characteristics]\r\nicon = items/nuts/icon\r\n"}});
}

TEST(UiBuildingWindow, CommerceFormShowsTakingsPerMonthOpen) {
    UnitWindows w = buildings();
    PlacedObjects::Object& stall = w.addBuilding(3, 2.5f);
    // The fractions show where the rounding happens. Both amounts are cut to whole dollars first,
    // so the balance is 1500 - 2000 = -500, while cutting -499.3 would give -499. The monthly
    // figures divide by the 3 months the hook returns: 500, 666 and -166, cut toward zero.
    stall.income = 1500.9;
    stall.upkeepPaid = 2000.2;
    w.screen->buildingMonthsOpen = [](int) { return 3; };
    w.screen->showBuilding(3);
    ASSERT_TRUE(w.screen->isPanelOpen(21));
    EXPECT_FALSE(w.screen->isPanelOpen(20));
    EXPECT_EQ(w.text(4502), "Stall 1");
    EXPECT_EQ(w.text(4555), "$2.50");
    std::pair<int, const char*> expected[] = {{4531, "$1,500"}, {4533, "$2,000"}, {4535, "-$500"}, {4559, "$500"},
                                              {4561, "$666"},   {4591, "-$166"},  {4573, "3"}};
    for (auto [id, shown] : expected)
        EXPECT_EQ(w.text(id), shown) << id;
}

// A map's buildings often carry no name of their own: both forms name them by their type instead.
TEST(UiBuildingWindow, UnnamedBuildingsShowTheirTypesName) {
    UnitWindows w = buildings();
    ItemCatalog& catalog = *ItemCatalog::instance();
    // The catalog is one shared instance, so its items are put back at the end for the tests that
    // follow. The checks in between are EXPECTs, which do not leave the function early and so
    // cannot skip that step.
    std::vector<ItemCatalog::Item> saved = catalog.items;
    ItemCatalog::Item cart;
    cart.file = "scenery/building/cart.ai";
    cart.name = "Snack Cart";
    catalog.items = {cart};
    struct Case {
        const char* type;
        float price;
        int nameId;
        const char* shown;
    } cases[] = {{"cart", 1, 4502, "Snack Cart"}, {"cart", -1, 4602, "Snack Cart"}, {"kiosk", 1, 4502, "kiosk"}};
    int id = 0;
    for (const Case& c : cases) {
        // Clearing the name forces the fallback. A type with a catalog entry shows that entry's
        // name, and kiosk, which has none here, shows its bare type name. The price picks the
        // form: -1 gives the plain one, whose name has id 4602.
        w.addBuilding(++id, c.price, c.type).displayName.clear();
        w.screen->showBuilding(id);
        EXPECT_EQ(w.text(c.nameId), c.shown) << c.type << " " << c.price;
    }
    catalog.items = saved;
}

TEST(UiBuildingWindow, GoodsIconsShowTheFirstFive) {
    UnitWindows w = buildings();
    w.addBuilding(3, 1);
    std::vector<std::string> goods(7, "soda");
    // The hook captures the vector by reference, so the new goods assigned further down reach the
    // window at its next frame without opening it again.
    w.screen->buildingGoods = [&goods](const std::string&) { return goods; };
    w.screen->showBuilding(3);
    for (int id = 4567; id <= 4571; ++id) {
        EXPECT_FALSE(w.at<UiImage>(id)->hidden) << id;
        EXPECT_EQ(w.at<UiImage>(id)->imageName, "items/soda/icon");
    }
    // Only soda and nuts have a configuration with an icon. The second good therefore leaves 4568
    // hidden, and the icons past the end of the shorter list, which showed soda before, have to be
    // hidden again too.
    goods = {"nuts", "missing"};
    w.frame();
    EXPECT_EQ(w.at<UiImage>(4567)->imageName, "items/nuts/icon");
    for (int id = 4568; id <= 4571; ++id)
        EXPECT_TRUE(w.at<UiImage>(id)->hidden) << id;
}

TEST(UiBuildingWindow, PriceButtonsStopAtTheLimits) {
    UnitWindows w = buildings();
    struct Case {
        const char* type;
        float price;
        bool raiseOff, lowerOff;
    } cases[] = {{"cart", 5, true, false},     // at its high cost
                 {"cart", 0, false, true},     // nothing to take off
                 {"stall", 2, false, true},    // at its low cost
                 {"kiosk", 100, false, false}, // no limits of its own: only above the maximum
                 {"kiosk", 100.25f, true, false}};
    // Each case places a building under a new id, so the buttons are judged on a freshly opened
    // window and not on the state left by the previous case.
    int id = 10;
    for (const Case& c : cases) {
        w.addBuilding(++id, c.price, c.type);
        w.screen->showBuilding(id);
        EXPECT_EQ(w.at<UiButton>(4557)->isDisabled(), c.raiseOff) << c.type << " " << c.price;
        EXPECT_EQ(w.at<UiButton>(4556)->isDisabled(), c.lowerOff) << c.type << " " << c.price;
    }
}

TEST(UiBuildingWindow, TypedAndSteppedPrices) {
    UnitWindows w = buildings();
    PlacedObjects::Object* stall = &w.addBuilding(3, 10);
    w.screen->showBuilding(3);
    auto* field = w.at<UiText>(4555);
    // The edit text is the bare number with six decimals, unlike the shown text with its dollar
    // sign and two decimals.
    EXPECT_EQ(field->editingText(), "10.000000");
    struct Case {
        const char* typed;
        float before, after;
    } cases[] = {{"$1,000", 10, 40}, // the type's high cost under the maximum
                 {"abc", 10, 2},     // reads as 0, held at the low cost
                 {"nan", 10, 10},    // not a number at all: ignored
                 {"inf", 10, 10},    {" $12.5", 10, 12.5f}, {"1", 10, 2}, {"10", 10, 10}};
    for (const Case& c : cases) {
        // The price is set back before each case, so a result cannot come from the one before.
        // With stall's limits of 2 and 40, a typed 1 is raised to 2 and 1,000 is lowered to 40.
        stall = &w.objects.objects[0];
        stall->price = c.before;
        field->onCommit(c.typed);
        EXPECT_FLOAT_EQ(stall->price, c.after) << c.typed;
    }
    // With both type limits at 0 only the general range of 0 to 100 is left. A step is 0.25, so
    // 99.9 would become 100.15 and is held at 100, and 0.1 would fall below zero and is held at 0.
    w.screen->buildingHighCost = 0;
    w.screen->buildingLowCost = 0;
    stall->price = 99.9f;
    w.press(4557);
    EXPECT_FLOAT_EQ(stall->price, 100);
    stall->price = 0.1f;
    w.press(4556);
    EXPECT_FLOAT_EQ(stall->price, 0);

    // A show's grandstand takes the price itself.
    std::vector<float> taken;
    // Returning true tells the screen that the price has been taken, so the building's own price
    // stays at 3. Both ways of changing it pass through here: the step offers 3 + 0.25 and the
    // typed text offers 7.
    w.screen->grandstandPrice = [&taken](int, float price) {
        taken.push_back(price);
        return true;
    };
    stall->price = 3;
    w.press(4557);
    field->onCommit("7");
    EXPECT_FLOAT_EQ(stall->price, 3);
    EXPECT_EQ(taken, (std::vector<float>{3.25f, 7}));
}

TEST(UiBuildingWindow, PlainFormShowsUpkeepAndGuests) {
    UnitWindows w = buildings();
    struct Case {
        const char* type;
        const char* upkeep;
    } cases[] = {{"upkeephut", "$0.13"}, {"upkeepshed", "$40.00"}, {"stall", "$0.00"}};
    int id = 0;
    // Upkeep is rounded to cents, so 0.125 shows as $0.13, and a type without the key shows $0.00.
    // Every building gets the same guest numbers, so the checks after the loop hold for the last
    // one shown.
    for (const Case& c : cases) {
        PlacedObjects::Object& b = w.addBuilding(++id, -1, c.type);
        b.usersThisMonth = 4;
        b.usersTotal = 90;
        w.screen->showBuilding(id);
        ASSERT_TRUE(w.screen->isPanelOpen(20));
        EXPECT_EQ(w.text(4696), c.upkeep) << c.type;
    }
    EXPECT_EQ(w.text(4666), "4");
    EXPECT_EQ(w.text(4662), "90");
    EXPECT_EQ(w.text(4668), "1");
}

TEST(UiBuildingWindow, SellingAndBulldozing) {
    UnitWindows w = buildings();
    w.addBuilding(3, 1, "kiosk");
    w.addBuilding(4, -1, "upkeepshed");
    std::vector<int> sold;
    // The hook only records the id and leaves the building in the list, so the window closes
    // because of the press and not because its building has gone.
    w.screen->onSellObject = [&sold](int id) { sold.push_back(id); };
    w.screen->showBuilding(3);
    w.press(4516);
    EXPECT_EQ(sold, std::vector<int>{3});
    EXPECT_FALSE(w.screen->isPanelOpen(21));
    EXPECT_EQ(w.screen->shownBuilding, -1);

    w.screen->showBuilding(4);
    ASSERT_TRUE(w.screen->isPanelOpen(20));
    // Building 4 is removed behind the open window. The next frame has to notice that its id is no
    // longer found and close both forms and the colour windows, 302 and 37, instead of reading a
    // removed object.
    w.objects.objects.pop_back();
    w.screen->setPanel(302, true);
    w.frame();
    for (int panel : {21, 20, 302, 37})
        EXPECT_FALSE(w.screen->isPanelOpen(panel)) << panel;
    EXPECT_EQ(w.screen->shownBuilding, -1);
}

TEST(UiGameScreenMoney, CentsAndGroupedTexts) {
    // The sign stands before the dollar sign, and cents are padded to two digits, so 5 gives
    // $0.05.
    EXPECT_EQ(unitwin::centsText(1250), "$12.50");
    EXPECT_EQ(unitwin::centsText(-1250), "-$12.50");
    EXPECT_EQ(unitwin::centsText(5), "$0.05");
    EXPECT_EQ(unitwin::groupedDollars(-1234567), "-$1,234,567");
    EXPECT_EQ(unitwin::groupedDollars(0), "$0");
}

} // namespace

} // namespace kx1
