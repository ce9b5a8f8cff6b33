// The HUD texts the shell writes: money, the cash and rating, the date line and clock, the zoom buttons,
// the build-mode status lines and the census advice.

#include "shell/HudTexts.h"

#include "HudFixture.h"
#include "shell/InGame.h"
#include "shell/SimulationStep.h"
#include "ui/UiButton.h"
#include "ui/UiStatusImage.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using hudtest::RunningGame;

// The rows 999 and 1000 sit on either side of the first separator, and the minus sign goes before
// the dollar sign. The held value, 9.2e18, lies just under the signed 64-bit maximum of about
// 9.22e18.
TEST(HudTexts, MoneyIsWholeDollarsWithOptionalSeparators) {
    const struct {
        double amount;
        bool separators;
        const char* want;
    } cases[] = {{999, true, "$999"},
                 {1000, true, "$1,000"},
                 {0, true, "$0"},
                 {1234567, true, "$1,234,567"},
                 {1234567, false, "$1234567"},
                 {-500, true, "-$500"},
                 {-1234, true, "-$1,234"},
                 // Unlimited money's sums stay readable: held at the 64-bit range, never wrapped.
                 {1e30, false, "$9200000000000000000"},
                 {-1e30, true, "-$9,200,000,000,000,000,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatMoney(c.amount, c.separators), c.want) << c.amount;
}

TEST(HudTexts, CashIsRoundedDownAndColouredAndTheRatingClamped) {
    RunningGame game;
    auto* cash = dynamic_cast<UiText*>(game.hud().find(1016));
    auto* meter = dynamic_cast<UiStatusImage*>(game.hud().find(1015));
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(meter, nullptr);
    // Half a dollar of debt tells rounding down from cutting off the fraction: -0.5 becomes -$1,
    // not $0. A negative sum also takes the first colour, a positive one the second, and the
    // rating is held between 0 and 100.
    zooSim.cash = -0.5;
    zooSim.rating = 150;
    updateCashText();
    EXPECT_EQ(cash->text, "-$1");
    EXPECT_TRUE(cash->useColor);
    EXPECT_EQ(cash->color, packColour(255, 60, 60));
    EXPECT_EQ(meter->value, 100);
    zooSim.cash = 12345.9;
    zooSim.rating = -4;
    updateCashText();
    EXPECT_EQ(cash->text, "$12,345");
    EXPECT_EQ(cash->color, packColour(83, 219, 83));
    EXPECT_EQ(meter->value, 0);
}

TEST(HudTexts, TheClockShowsOnlyWhenAnExtraOrTheChecksAskForIt) {
    RunningGame game;
    // All three flags are set here so that the empty clock below does not depend on their
    // defaults.
    ExtraFlags::daynight = ExtraFlags::fastforward = ExtraFlags::celebrations = false;
    updateDateText();
    EXPECT_TRUE(game.hud().clockText.empty());
    EXPECT_EQ(game.hud().dateText->text, ", Year 1"); // the month names are the game's texts

    // By these numbers an hour takes 540 / 18 = 30 units of the clock, and noon plus eighteen
    // hours is 30, which wraps past midnight to 06:00.
    game.world().worldClock = 540.0; // eighteen hours of the visual day past noon
    ExtraFlags::fastforward = true;
    updateDateText();
    EXPECT_EQ(game.hud().clockText, "06:00");
    ExtraFlags::fastforward = false;
    ExtraFlags::daynight = true;
    game.world().lightingHour() = 18.5;
    simulationStep(0, 0); // the step chooses the lighting's hour
    updateDateText();
    EXPECT_EQ(game.hud().clockText, "18:30");
    // A negative lighting hour means none is set, so the text falls back to the world clock, still
    // at 540 and thus 06:00 again.
    game.world().lightingHour() = -1;
    simulationStep(0, 0);
    updateDateText();
    EXPECT_EQ(game.hud().clockText, "06:00");
    ExtraFlags::daynight = false;
    forceClockDisplay = true;
    updateDateText();
    // The fixture does not reset this global, so the test clears it itself before going on.
    forceClockDisplay = false;
    EXPECT_EQ(game.hud().clockText, "06:00");

    // Celebrations name the day of the month first.
    ExtraFlags::celebrations = true;
    zooSim.dayOfMonth = 4.7;
    updateDateText();
    // The month's name is empty here, which leaves the space between the day and the comma.
    EXPECT_EQ(game.hud().dateText->text, "5 , Year 1");
}

TEST(HudTexts, TheZoomButtonsGreyAtTheLimitsAndWhenTheScenarioLocksThem) {
    RunningGame game;
    UiElement* in = game.hud().find(1007);
    UiElement* out = game.hud().find(1023);
    const struct {
        // The limits are 2 and 0.5, and 1.99 already counts as the upper one. Both buttons are
        // checked in every row, so a button greyed by one zoom must come back at the next, as
        // zooming in does at 0.5.
        float zoom;
        bool inGrey, outGrey;
    } cases[] = {{1.0f, false, false}, {2.0f, true, false}, {1.99f, true, false}, {0.5f, false, true}};
    for (const auto& c : cases) {
        game.world().renderer.zoom = c.zoom;
        updateZoomButtons(&game.world());
        EXPECT_EQ(in->isDisabled(), c.inGrey) << c.zoom;
        EXPECT_EQ(out->isDisabled(), c.outGrey) << c.zoom;
    }
    // Zoom 1 is at neither limit, so the grey button below can only come from the lock.
    game.world().renderer.zoom = 1.0f;
    game.hud().lockedElements.insert(1023);
    updateZoomButtons(&game.world());
    EXPECT_FALSE(in->isDisabled());
    EXPECT_TRUE(out->isDisabled());
}

// Height 0 gives the ground line and a height above it the walkway line with its number; a drag
// under way changes only the hints after it.
TEST(HudTexts, BuildModeLinesFollowThePathTool) {
    RunningGame game;
    World& world = game.world();
    ExtraFlags::pathmodes = ExtraFlags::elevatedpaths = true;
    world.pathType = "brkpath";
    world.pathShape = 2;
    world.walkwayHeight = 0;
    std::vector<std::string> ground = buildModeLines(world);
    EXPECT_EQ(ground, (std::vector<std::string>{"Mode: Straight", "Ground   Wheel: walkway", "Tab: change mode"}));
    world.walkwayHeight = 3;
    EXPECT_EQ(buildModeLines(world)[1], "Walkway +3   Click: start   Wheel: height");
    world.walkwayDragOn = true;
    EXPECT_EQ(buildModeLines(world)[1], "Walkway +3   Click: build   Esc: stop");
    // The height of 3 and the drag are still set, yet this path type gives the single ground line.
    world.pathType = "ownpath";
    ExtraFlags::pathmodes = false;
    EXPECT_EQ(buildModeLines(world), std::vector<std::string>{"Ground only"});
}

// Ten guests, all hungry, bring no advice about hunger, since ten is not more than ten. The whole
// lists are compared, so a missing, extra or misplaced pair fails the test.
TEST(HudTexts, AdviceComesInTableOrderAndNeedsMoreThanTenGuests) {
    Guests::Census few;
    few.live = 10;
    few.hungry = 10;
    EXPECT_EQ(zooAdvice(few, 10, 4), (std::vector<std::pair<int, int>>{{10009, 2}}));
    Guests::Census many;
    many.live = 100;
    many.hungry = 21;
    many.thirsty = 20;
    many.litter = 41;
    many.happiness = 80;
    EXPECT_EQ(zooAdvice(many, 10, 3), (std::vector<std::pair<int, int>>{{10011, 2}, {10016, 2}, {10021, 1}}));
    // Only the last pair is checked here: unhappy guests turn the closing 10021 into 10022.
    many.happiness = -20;
    EXPECT_EQ(zooAdvice(many, 0, 0).back(), std::make_pair(10022, 2));
    // The first two results fit a scale from -100 to 100 mapped to percent: (0 + 100) / 2 = 50 and
    // (-100 + 100) / 2 = 0. With a second argument of zero the answer is 0, where that scale would
    // give 80 for 60.
    EXPECT_EQ(meterPercent(0, 5), 50);
    EXPECT_EQ(meterPercent(-100, 5), 0);
    EXPECT_EQ(meterPercent(60, 0), 0);
}

} // namespace

} // namespace kx1
