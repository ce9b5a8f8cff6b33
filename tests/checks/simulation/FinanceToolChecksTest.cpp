// The finance checks that drive the world's tools, on the counting-house map: with the game's own tools every
// line passes; a tool that ignores the money, or a bulldozer that pays back less than it showed, turns exactly
// the lines that see it to FAIL while the rest goes on.

#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/simulation/FinanceChecks.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiLayout.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kx1 {

namespace {

// The tools with money without end: a press or release the money should refuse goes through.
class MoneyBlindTools : public FinanceChecks {
public:
    using FinanceChecks::FinanceChecks;

protected:
    World::ToolResult press(int x, int y) override {
        ValueGuard<double> money(world().toolCash, 1e300);
        return FinanceChecks::press(x, y);
    }
    World::ToolResult release(int x, int y) override {
        ValueGuard<double> money(world().toolCash, 1e300);
        return FinanceChecks::release(x, y);
    }
    World& world() { return *gameWorld; }
};

// A bulldozer that pays back half of what its rectangle showed.
class StingyBulldozer : public FinanceChecks {
public:
    using FinanceChecks::FinanceChecks;

protected:
    World::ToolResult release(int x, int y) override {
        World::ToolResult r = FinanceChecks::release(x, y);
        r.refund /= 2;
        return r;
    }
};

class FinanceToolChecks : public testkit::CheckZoo {
protected:
    void SetUp() override {
        CheckZoo::SetUp();
        ASSERT_TRUE(loadMap("freeform/samplebooks.scn")) << "the counting house could not be loaded";
    }
    // Runs the three tool sections with the suite and answers the report's lines.
    template <class Suite> std::vector<std::string> runTools(int& result) {
        testkit::TempDir dir;
        ZooSim sim;
        Suite suite(gameWorld, currentHud, &sim, &run_->engine->resources(), dir.path().string());
        suite.purchases();
        suite.tankWalls();
        suite.bulldozer();
        suite.bulldozerClicks();
        suite.zooStatus();
        suite.messageHistory();
        result = suite.finish();
        return testkit::readLines(dir / "finance-checks.txt");
    }
    static void expectVerdicts(const std::vector<std::string>& report, const std::vector<size_t>& failing) {
        for (size_t i = 0; i + 2 < report.size(); ++i) {
            const bool fails = std::find(failing.begin(), failing.end(), i) != failing.end();
            EXPECT_EQ(report[i].rfind(fails ? "FAIL " : "PASS ", 0), 0u) << i << ": " << report[i];
        }
    }
};

TEST_F(FinanceToolChecks, TheGamesToolsPassEveryLine) {
    int result = -1;
    const std::vector<std::string> report = runTools<FinanceChecks>(result);
    std::string all;
    for (const std::string& line : report)
        all += line + "\n";
    EXPECT_EQ(result, 0) << all;
    ASSERT_EQ(report.size(), 43u) << all;
    expectVerdicts(report, {});
    EXPECT_EQ(report[5], "PASS with exactly its price it can be bought");
    EXPECT_EQ(report[7], "PASS a fence dragged with $1: none laid, insufficient funds (0 pieces)");
    EXPECT_EQ(report[15], "PASS tank walls dragged up with $1: they don't move, nothing charged ($0)");
    EXPECT_EQ(report[21], "PASS a drag: a rectangle, its 3 paths and 2 trash cans lit (5), $88 back shown");
    EXPECT_EQ(report[26],
              "PASS a building bulldozed is asked about first (\"Bulldoze the Food Stand 1? Refund: $360\")");
    EXPECT_EQ(report[29],
              "PASS the question's refund cut toward zero and grouped (\"Bulldoze the X? Refund: $1,234\")");
    EXPECT_EQ(report[30], "PASS an $18 path tile bulldozed: $14.400001 back (80% as it is)");
    EXPECT_EQ(report[40], "PASS 30 more posted: 25 kept, the newest first (finance check: message 29)");
    EXPECT_EQ(report[33], "PASS a month's guests in the zoo are saved (ours 17.000000, the original's row 25 "
                          "17.000000; want 17)");
    EXPECT_EQ(report[42], "41/41 pass");
    // The fixture stays: the zebra in the test exhibit, the bulldozer off again, the stand bulldozed; the
    // message history is the zoo's own again.
    EXPECT_EQ(gameWorld->animals.members.size(), 1u);
    EXPECT_FALSE(gameWorld->bulldozerMode());
    EXPECT_TRUE(currentHud->messages.empty());
}

TEST_F(FinanceToolChecks, ToolsThatIgnoreTheMoneyFailTheRefusalsOnly) {
    int result = -1;
    const std::vector<std::string> report = runTools<MoneyBlindTools>(result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(report.size(), 43u);
    // The bench and the zebra are bought with $10 and $1 (so the tile is taken and the zoo has two zebras
    // when the money comes), the fence is laid with $1, and the walls rise as far as the pointer and the
    // tank allow whatever the money, leaving no room for the next drag. The previews, the fixture and the
    // bulldozer still pass.
    expectVerdicts(report, {2, 4, 7, 11, 12, 15, 16, 17});
    EXPECT_EQ(report[2], "FAIL a $500 bench with $10: refused, no message (message 0)");
}

TEST_F(FinanceToolChecks, ABulldozerPayingLessThanItShowedFailsItsLine) {
    int result = -1;
    const std::vector<std::string> report = runTools<StingyBulldozer>(result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(report.size(), 43u);
    // The rectangle's refund and the single tile's; the question's Yes pays through its own call.
    expectVerdicts(report, {22, 30});
    EXPECT_EQ(report[22].rfind("FAIL let go: the paths and scenery taken, the snack stand left, the money shown "
                               "paid back ($44.",
                               0),
              0u)
        << report[22];
}

// The screen drops no repeat: the lines of the repeats fail, the cap's line still passes.
TEST_F(FinanceToolChecks, AScreenThatKeepsEveryRepeatFailsTheRepeatLines) {
    ValueGuard<int> interval(currentHud->minimumMessageInterval, 0);
    testkit::TempDir dir;
    FinanceChecks suite(gameWorld, currentHud, nullptr, nullptr, dir.path().string());
    suite.messageHistory();
    EXPECT_EQ(suite.finish(), 1);
    const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0], "FAIL a kind-2 message posted twice within 0 s: kept once (2)");
    expectVerdicts(report, {0, 1, 2, 3});
    EXPECT_EQ(report[6], "1/5 pass");
}

// A Zoo Status panel without its attendance graph: that line fails with nothing plotted, the other graphs'
// month count and the rest still pass.
TEST_F(FinanceToolChecks, APanelWithoutItsAttendanceGraphFailsThatLineOnly) {
    UiLayout* layout = currentHud->zooStatusLayout;
    ASSERT_TRUE(layout);
    UiElement* guests = layout->findElement(13965);
    ASSERT_TRUE(guests);
    ValueGuard<int> id(guests->id, 0);
    testkit::TempDir dir;
    ZooSim sim;
    sim.start(1000, 50);
    FinanceChecks suite(gameWorld, currentHud, &sim, &run_->engine->resources(), dir.path().string());
    suite.zooStatus();
    EXPECT_EQ(suite.finish(), 1);
    const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[1],
              "FAIL Zoo Status' attendance graph plots the guests in the zoo, not those admitted (; want 9 21)");
    expectVerdicts(report, {1});
}

} // namespace

} // namespace kx1
