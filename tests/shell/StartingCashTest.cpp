/*
 * Checks the starting cash a player can choose: limits read from the settings, typed amounts, the
 * arrows, the dollar text, and the record of permanent unlocks. Two tests write raw setting
 * strings and call loadCashLimits, which turns them into the global limits. Those globals outlive
 * a test, so the fixture reloads them from a nearly empty settings file before each of its tests.
 */
#include "shell/StartingCash.h"

#include "TestFiles.h"
#include "foundation/Settings.h"
#include "ui/Input.h"
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

#include <climits>

namespace kx1 {
namespace {

// Members are built in declaration order before the constructor body runs: the folder, the path in
// it, then the variable naming that path. loadCashLimits therefore finds no cash keys and falls
// back to the defaults.
struct CashSettings : ::testing::Test {
    CashSettings() {
        testkit::writeFile(ini, "[UI]\r\n");
        loadCashLimits();
    }
    testkit::TempDir dir;
    std::filesystem::path ini = dir / "zoo.ini";
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", ini.string()};
};

TEST_F(CashSettings, LimitsClampAndStore) {
    EXPECT_EQ(minCash, 10000);
    EXPECT_EQ(maxCash, 500000);
    EXPECT_EQ(cashIncrement, 5000);
    EXPECT_EQ(startingCash, 50000);
    setStartingCash(9000);
    EXPECT_EQ(startingCash, 10000);
    EXPECT_EQ(readSettingInt("UI", "MSStartingCash", 0), 10000);

    // The limits are repaired against each other: a maximum of 100 under a minimum of 20000
    // becomes 20000, and a step of -4 becomes 1.
    writeSetting("UI", "MSMinCash", "20000");
    writeSetting("UI", "MSMaxCash", "100");
    writeSetting("UI", "MSCashIncrement", "-4");
    writeSetting("UI", "MSStartingCash", "junk");
    loadCashLimits();
    EXPECT_EQ(maxCash, 20000);
    EXPECT_EQ(cashIncrement, 1);
    EXPECT_EQ(startingCash, 20000);
}

TEST_F(CashSettings, TypedCash) {
    // With the default minimum of 10000, small results such as 75 would be clamped and look alike.
    writeSetting("UI", "MSMinCash", "0");
    loadCashLimits();
    struct Case {
        const char* typed;
        int stored;
    };
    // Dollar signs and commas are skipped, but a space ends the number, so "75 500" gives 75.
    const Case cases[] = {
        {"$75,500", 75500},           {"75 500", 75},         {"abc", 0}, {"$", 0}, {"99999999999999999999", 500000},
        {"-99999999999999999999", 0}, {"$1,000,000", 500000},
    };
    for (const Case& c : cases) {
        typedStartingCash(c.typed);
        EXPECT_EQ(startingCash, c.stored) << c.typed;
    }
}

TEST_F(CashSettings, ArrowsDisableAtTheEnds) {
    const std::string text = "[layoutinfo]\r\nid=1\r\n[up]\r\ntype=UIButton\r\nid=11511\r\n"
                             "[down]\r\ntype=UIButton\r\nid=11512\r\n";
    UiLayout picker(new IniReader(text.data(), text.size()), nullptr);
    UiElement* up = picker.findElement(UiAction::StartingCashUp);
    UiElement* down = picker.findElement(UiAction::StartingCashDown);
    ASSERT_TRUE(up && down);
    setStartingCash(495000);
    stepStartingCash(&picker, 1);
    EXPECT_EQ(startingCash, 500000);
    EXPECT_TRUE(up->isDisabled());
    stepStartingCash(&picker, -1);
    EXPECT_EQ(startingCash, 495000);
    EXPECT_FALSE(up->isDisabled());
    EXPECT_FALSE(down->isDisabled());
    setStartingCash(15000);
    stepStartingCash(&picker, -1);
    EXPECT_TRUE(down->isDisabled());

    // Without a layout only lowering moves.
    setStartingCash(50000);
    stepStartingCash(nullptr, 1);
    EXPECT_EQ(startingCash, 50000);
    stepStartingCash(nullptr, -1);
    EXPECT_EQ(startingCash, 45000);
}

TEST(CashText, GroupsAndSigns) {
    EXPECT_EQ(groupedCash(50000), "$50,000");
    EXPECT_EQ(groupedCash(1000000), "$1,000,000");
    EXPECT_EQ(groupedCash(999), "$999");
    EXPECT_EQ(groupedCash(-1500), "-$1,500");
    EXPECT_EQ(groupedCash(-500), "-$500");
    // The magnitude of LLONG_MIN is one more than a long long can hold, so simply negating it
    // would overflow.
    EXPECT_EQ(groupedCash(LLONG_MIN), "-$9,223,372,036,854,775,808");
}

TEST_F(CashSettings, PermanentUnlocksAreRecordedOnce) {
    applyUnlocks(0);
    applyUnlocks(-3);
    // The -1 is the fallback given here, so getting it back shows that ids of zero or less wrote
    // no count.
    EXPECT_EQ(readSettingInt("user", "unlockCount", -1), -1);
    applyUnlocks(7077);
    applyUnlocks(7077);
    applyUnlocks(42);
    EXPECT_EQ(readSettingInt("user", "unlockCount", 0), 2);
    EXPECT_EQ(readSettingInt("user", "unlockEntity0", 0), 7077);
    EXPECT_EQ(readSettingInt("user", "unlockEntity1", 0), 42);
}

} // namespace
} // namespace kx1
