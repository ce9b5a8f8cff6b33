// The console's command interpreter on a blank zoo: its frame, the help text and the general commands.

#include "foundation/Extras.h"
#include "shell/DevConsole.h"
#include "shell/ShellState.h"
#include "ui/GameClock.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Checks the console by typing words into handleCommand and comparing the exact reply, then the
// globals the command should have changed. Each fixture test gets a blank 16 by 16 world, a
// restarted zoo and a fresh clock, and SetUp has to load the world before gameWorld points at it.
// The commands also write to process-wide state such as simSpeed and ExtraFlags, so TearDown or
// the test itself puts back what would leak into the next test.
struct ConsoleOnABlankZoo : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(world.loadBlank(16, 16));
        gameWorld = &world;
        zooSim.start(1000, 50);
        gameClock = GameClock(); // a clock that has dropped no time yet
    }
    void TearDown() override {
        gameWorld = nullptr;
        simSpeed = 1.0f;
    }
    std::string run(std::vector<std::string> words) { return handleCommand(words, nullptr); }
    World world{nullptr};
};

// Depends on gameWorld being null between tests, which is why the fixture's TearDown clears it;
// even "help" is refused then.
TEST(ConsoleCommands, WithoutAWorldNothingRuns) {
    ASSERT_EQ(gameWorld, nullptr);
    EXPECT_EQ(handleCommand({"help"}, nullptr), "No game running.");
}

TEST_F(ConsoleOnABlankZoo, HelpAndUnknownWords) {
    std::string help = run({"help"});
    // The length pins the whole help text without quoting it, so adding or rewording a command
    // means updating this number.
    EXPECT_EQ(help.size(), 2085u);
    EXPECT_EQ(help.substr(0, 9), "exhibits ");
    EXPECT_EQ(help.substr(help.size() - 6), "\nclear");
    EXPECT_EQ(run({"HELP"}), "Unknown command 'HELP' - try 'help'.");
    EXPECT_EQ(run({"clear"}), "Unknown command 'clear' - try 'help'.");
    EXPECT_EQ(run({}), "Type a command - try 'help'.");
    EXPECT_EQ(run({"shows"}), "No show tanks.\n"); // the shows answer for themselves
}

TEST_F(ConsoleOnABlankZoo, LightingPreviewsAnHourAndFollowsTheClockAgain) {
    // A preview switches daynight on, as checked further down, and the flag outlives the test, so
    // its old value is kept and put back.
    const bool saved = ExtraFlags::daynight;
    ExtraFlags::daynight = false;
    EXPECT_EQ(run({"lighting"}), "lighting <hour 0-24> | lighting auto | lighting lights");
    EXPECT_EQ(run({"lighting", "5", "6"}), "lighting <hour 0-24> | lighting auto | lighting lights");
    // The whole word has to be a finite number from 0 to 24: "7h" has a tail, "0x10" would be 16
    // if hex were taken, and "1e400" overflows a double.
    for (const char* bad : {"25", "-1", "x", "24.5", "100", "7h", "0x10", "inf", "nan", "1e400", ""})
        EXPECT_EQ(run({"lighting", bad}), "Choose an hour from 0 to 24, or auto.") << bad;
    EXPECT_FALSE(ExtraFlags::daynight);
    EXPECT_DOUBLE_EQ(gameWorld->lightingHour(), -1);
    // The reply repeats the word as typed and adds ":00", so "06" stays "06:00" while the stored
    // hour is the number 6.
    EXPECT_EQ(run({"lighting", "7.5"}), "Lighting preview: 7.5:00. Use lighting auto to resume the cycle.");
    EXPECT_DOUBLE_EQ(gameWorld->lightingHour(), 7.5);
    EXPECT_EQ(run({"lighting", "24"}), "Lighting preview: 24:00. Use lighting auto to resume the cycle.");
    EXPECT_EQ(run({"lighting", "06"}), "Lighting preview: 06:00. Use lighting auto to resume the cycle.");
    EXPECT_DOUBLE_EQ(gameWorld->lightingHour(), 6);
    EXPECT_EQ(run({"lighting", "18"}), "Lighting preview: 18:00. Use lighting auto to resume the cycle.");
    EXPECT_DOUBLE_EQ(gameWorld->lightingHour(), 18);
    EXPECT_TRUE(ExtraFlags::daynight);
    EXPECT_EQ(run({"lighting", "lights"}), "0 lights, 0 glowing patches, lamps at 0%");
    EXPECT_EQ(run({"lighting", "auto"}), "Lighting follows zoo time.");
    EXPECT_DOUBLE_EQ(gameWorld->lightingHour(), -1);
    ExtraFlags::daynight = saved;
}

TEST_F(ConsoleOnABlankZoo, SpeedMoneyTextAndSwitches) {
    // The factor is held between 0.1 and 20, so 100 becomes 20 and 0 becomes 0.1; without a number
    // it returns to 1.
    EXPECT_EQ(run({"speed", "100"}), "Game speed x20.0");
    EXPECT_EQ(run({"speed"}), "Game speed x1.0");
    EXPECT_EQ(run({"speed", "0"}), "Game speed x0.1");
    gameClock.accumulator = 0.5;
    run({"speed", "2"});
    EXPECT_EQ(run({"speedstatus"}), "Requested 2x; pending 0 game seconds; discarded catch-up " +
                                        std::to_string(int(gameClock.overflow)) + " game seconds.");
    EXPECT_EQ(run({"money", "1234"}), "Cash set.");
    EXPECT_EQ(zooSim.cash, 1234);
    // Without an amount the command sets 75000 and does not just report the cash.
    run({"money"});
    EXPECT_EQ(zooSim.cash, 75000);
    EXPECT_EQ(run({"text"}), "text <id> [id ...]");
    EXPECT_EQ(run({"text", "5", "x"}), "5: (none)\nx: (none)\n");
    EXPECT_EQ(run({"set", "nosuch", "on"}), "No switch 'nosuch' - see 'features'.");
    EXPECT_EQ(run({"set", "misnamedart"}), "set <name> on|off");
    const bool before = ExtraFlags::misnamedart;
    EXPECT_EQ(run({"set", "misnamedart", "off"}), "misnamedart off (original)");
    EXPECT_EQ(run({"set", "misnamedart", "true"}), "misnamedart on");
    ExtraFlags::misnamedart = before;
    // Looked up after the old value is back, so it holds when the switch was on as the test began.
    EXPECT_NE(run({"features"}).find("[on]  misnamedart - "), std::string::npos);
}

TEST_F(ConsoleOnABlankZoo, MonthRunsThirtyDaysOfSteps) {
    const double clock = world.worldClock;
    EXPECT_EQ(run({"month", "2"}), "60 days passed.");
    EXPECT_GT(world.worldClock, clock); // the world stepped
    EXPECT_EQ(run({"day", "0"}), "0 days passed.");
}

} // namespace

} // namespace kx1
