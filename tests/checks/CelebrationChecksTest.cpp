// The celebration mode's year runner on the test zoo, and the game screen's check accessors: two years played
// from the same baseline sum up alike, a baseline that was not saved gives an empty text without a load, and
// the exhibit panel's accessor answers only while the panel is open.

#include "CheckZoo.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/Celebrations.h"

namespace kx1 {

namespace {

class YearSummary : public testkit::CheckZoo {};

TEST_F(YearSummary, TwoYearsFromOneBaselineSumUpAlike) {
    PanelShots& h = harness();
    currentGameName = "freeform/samplewalled.scn"; // as the harness names the running map
    h.baselinePath = (scratch_->path() / "baseline.zoo").string();
    h.baselineSaved = h.shell.saveRunningZoo(h.baselinePath);
    ASSERT_TRUE(h.baselineSaved);
    // A short year: 480 half-second steps, four samples of the trace.
    const std::string first = h.yearSummary(false, 480);
    const std::string second = h.yearSummary(false, 480);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(gameWorld, nullptr);
    EXPECT_EQ(h.world, gameWorld); // the harness follows the loaded world
    // 240 zoo seconds are 20 days: January is month 0 while the day counts from 1.
    EXPECT_NE(first.find(" date 21/0/1 guests "), std::string::npos) << first;
    // The walled park has no buildings: the flyers' part follows at once.
    EXPECT_NE(first.find(" buildings#flyers sent "), std::string::npos) << first;
    EXPECT_NE(first.find(" books ["), std::string::npos) << first;
    EXPECT_NE(first.find(" trace "), std::string::npos) << first;
    EXPECT_NE(first.find(" most guests recoloured 0 most buildings recoloured 0"), std::string::npos) << first;
    EXPECT_FALSE(ExtraFlags::celebrations);

    // Without the baseline nothing is loaded and the answer is empty.
    World* before = gameWorld;
    h.baselineSaved = false;
    EXPECT_EQ(h.yearSummary(true, 480), "");
    EXPECT_EQ(gameWorld, before);
    ASSERT_TRUE(loadPark());
}

TEST_F(YearSummary, TheExhibitPanelAnswersOnlyWhileOpen) {
    UiGameScreen* screen = currentHud;
    ASSERT_TRUE(screen);
    screen->shownExhibit = 5;
    EXPECT_FALSE(screen->isPanelOpen(30));
    EXPECT_EQ(screen->exhibitPanelShows(), -1);
    // The hint point and its time; (-1, -1, 0) clears it.
    screen->setHint(120, 80, 4000);
    EXPECT_EQ(screen->lastMouseX, 120);
    EXPECT_EQ(screen->lastMouseY, 80);
    EXPECT_EQ(screen->lastMouseMove, 4000u);
    screen->setHint(-1, -1, 0);
    EXPECT_TRUE(screen->tooltipText().empty());
    // The scenario page panel as its set-up found it, and no staff picked in an empty Staff List.
    EXPECT_EQ(screen->scenarioPagePanel(), screen->unitPanelLayout(803));
    EXPECT_EQ(screen->pickedStaff(), -1);
}

} // namespace

} // namespace kx1
