// The exhibit window's actions on a real tank: fills against the cash and under unlimited money, a refused
// fill, the three drain answers, wall and floor steps with their bookings, and renaming.

#include "ExhibitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using exwintest::ExhibitWindows;

// Index into a month's amounts. Spending is booked as a negative number and a refund as a positive
// one.
constexpr int kConstruction = 6;
const uint32_t kRed = packColour(255, 40, 40, 255);

struct TankActions : ::testing::Test, ExhibitWindows {
    // The fixture base is built before this body runs, so the tank, the books and the screen can
    // be joined here. The exhibit is shown last, once its height and the cash are set.
    TankActions() {
        tank = walledExhibit(1, 1, 5, 2, exwintest::Glass, "Pool"); // 10 tiles: a fresh fill of 5 walls is $50
        e().filled = false;
        e().wallHeight = 5;
        books.start(1000, 50);
        screen->setZooSim(&books);
        screen->showExhibit(tank);
    }
    // Looks the exhibit up by id at each use instead of holding on to a pointer.
    Fences::Exhibit& e() { return *fences.exhibit(tank); }
    double booked(int category) const { return books.months.back().amounts[category]; }
    int tank = -1;
};

TEST_F(TankActions, FillsAgainstTheCashAndUnderUnlimitedMoney) {
    // 40 is less than the $50 for this fill, so nothing is filled, paid or booked, and the message
    // stands for 4000 ticks.
    books.cash = 40;
    press(4870);
    EXPECT_FALSE(e().filled);
    EXPECT_EQ(screen->statusText, "Not enough money");
    EXPECT_EQ(screen->statusColour, kRed);
    EXPECT_EQ(screen->statusUntil, uitest::FakeDevice::now + 4000);
    EXPECT_DOUBLE_EQ(books.cash, 40);
    EXPECT_DOUBLE_EQ(booked(kConstruction), 0);

    books.unlimitedMoney = true;
    // The salt fill costs $75 against $50 for the other one. Unlimited money leaves the cash at
    // 40, yet the cost is still booked.
    press(4869);
    EXPECT_TRUE(e().filled);
    EXPECT_TRUE(e().salt);
    EXPECT_DOUBLE_EQ(books.cash, 40);
    EXPECT_DOUBLE_EQ(booked(kConstruction), -75);
}

TEST_F(TankActions, ARefusedFillChargesNothingAndSaysWhy) {
    // A text returned by the blocker refuses the fill. The cash would cover it, so the refusal can
    // only come from here.
    fences.tankBlocker = [](int) { return std::string("A rock is in the tank"); };
    press(4870);
    EXPECT_FALSE(e().filled);
    EXPECT_EQ(screen->statusText, "A rock is in the tank");
    EXPECT_DOUBLE_EQ(books.cash, 1000);
    EXPECT_DOUBLE_EQ(booked(kConstruction), 0);
}

TEST_F(TankActions, DrainByTheTanksAnswer) {
    // An empty tank drains; with an animal and a gate the press is refused with a message; with an
    // animal and no gate the tank stays full and no status is set.
    struct Case {
        int animals;
        bool gate;
        bool drained;
        const char* status;
    } cases[] = {{0, false, true, ""}, {1, true, false, "Animals are inside"}, {1, false, false, ""}};
    for (const Case& c : cases) {
        e().filled = true;
        e().animalCount = c.animals;
        // Every piece is written in each round, so the gate of the second case is gone again in
        // the third.
        for (auto& [edge, piece] : fences.pieces)
            piece.isGate = c.gate && edge == Fences::Edge{1, 2, 1};
        // Cleared so that the message of the second case cannot be taken for an answer in the
        // third.
        screen->statusText.clear();
        press(4885);
        EXPECT_EQ(!e().filled, c.drained) << c.animals << c.gate;
        EXPECT_EQ(screen->statusText, c.status) << c.animals << c.gate;
    }
}

TEST_F(TankActions, WallAndFloorStepsBookTheirCost) {
    e().filled = true;
    double up = fences.wallCost(tank, 5, 6);
    // A step that cost nothing would let the booking checks below pass without proving anything.
    ASSERT_GT(up, 0);
    press(4875);
    EXPECT_EQ(e().wallHeight, 6);
    EXPECT_DOUBLE_EQ(booked(kConstruction), -up);
    press(4874);
    EXPECT_EQ(e().wallHeight, 5);
    EXPECT_NEAR(booked(kConstruction), 0, 1e-9); // lowering refunds what raising cost

    int floor = e().floorHeight;
    // The floor step costs $80, so 10 is refused and 1000 is enough. The walls came out at zero,
    // so the final booking is the one paid step.
    books.cash = 10;
    press(4880);
    EXPECT_EQ(e().floorHeight, floor);
    EXPECT_EQ(screen->statusText, "Not enough money");
    books.cash = 1000;
    press(4880);
    EXPECT_EQ(e().floorHeight, floor + 1);
    EXPECT_NEAR(booked(kConstruction), -80, 1e-9);
}

TEST_F(TankActions, RenameNeedsAVisibleCharacter) {
    std::vector<std::string> hooked;
    screen->onExhibitRenamed = [&](const std::string& name) { hooked.push_back(name); };
    commit(4304, " \t ");
    EXPECT_EQ(e().name, "Pool");
    commit(4304, "Deep end");
    EXPECT_EQ(e().name, "Deep end");
    EXPECT_EQ(hooked, std::vector<std::string>{"Deep end"});
    frame();
    // The list of exhibits takes the new name over with the frame.
    EXPECT_EQ(rows(4305), std::vector<std::string>{"Deep end"});
}

} // namespace
} // namespace kx1
