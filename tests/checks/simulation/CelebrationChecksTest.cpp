// The celebration mode's year runner on the test zoo, and the game screen's check accessors: two years played
// from the same baseline sum up alike, a baseline that was not saved gives an empty text without a load, and
// the exhibit panel's accessor answers only while the panel is open.

#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/simulation/CelebrationSuite.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/Celebrations.h"

#include <cstdlib>
#include <sstream>

namespace kx1 {

namespace {

class YearSummary : public testkit::CheckZoo {};
class CelebrationSuiteRun : public testkit::CheckZoo {};

std::vector<std::string> reportLines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// Fireworks that draw from the C library's generator fail the birthday line alone; every other check still
// runs and passes, and without a year runner there are 14 check lines and no summary.
TEST_F(CelebrationSuiteRun, FireworksOnTheGamesRandomNumbersFailTheirLineAlone) {
    const std::string path = (scratch_->path() / "celebration-checks.txt").string();
    ExtraFlags::celebrations = false;
    const auto faulty = [](float seconds) {
        (void)std::rand();
        Celebrations::updateFireworks(seconds);
    };
    EXPECT_EQ(celebrationChecks(world(), path, {}, faulty), 1);
    const std::string text = testkit::readFile(path);
    const std::vector<std::string> failed = reportLines(text, "FAIL ");
    ASSERT_EQ(failed.size(), 1u) << text;
    EXPECT_EQ(failed[0].rfind("FAIL 1 Jan of year 2: New Year's biplane and the zoo's birthday fireworks", 0), 0u);
    EXPECT_EQ(reportLines(text, "PASS ").size(), 13u) << text;
    EXPECT_EQ(reportLines(text, "ORIGINAL EVENTS off ").at(0),
              "ORIGINAL EVENTS off 25/11:0,1,0;31/9:3,0,0;15/8:0,0,1;20/5:0,0,0; on "
              "25/11:0,1,0;31/9:3,0,0;15/8:0,0,1;20/5:0,0,0;");
    EXPECT_TRUE(reportLines(text, "YEAR ").empty());
    EXPECT_FALSE(ExtraFlags::celebrations); // put back as it was
    EXPECT_TRUE(world().ambient.flyers.empty());

    // The same suite with its own fireworks passes throughout.
    EXPECT_EQ(celebrationChecks(world(), path, {}), 0) << testkit::readFile(path);
    ASSERT_TRUE(loadPark());
}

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
