// The whole journey of a player through the program on the sample game, with synthetic mouse and key events
// only: a new zoo is built, staffed and run, saved, left and continued, a scenario is played, and the program
// is quit. A picture of each stage goes into the test's artifacts.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "foundation/Settings.h"
#include "platform/FileDialogs.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "ui/UiListBox.h"
#include "zoo/Goals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

using namespace testkit::buttons;

constexpr int kAdmissions = 1;

// Ids of the sample game's elements.
constexpr int kOptionsQuit = 9204;
constexpr int kScenarioButton = 45406, kScenarioInfo = 4107;

// What the player sees of a zoo, to compare a continued zoo with the saved one.
struct ZooSeen {
    double cash = 0;
    int day = 0, month = 0, year = 0;
    size_t animals = 0, staff = 0, guests = 0;

    static ZooSeen now() {
        ZooSeen z;
        z.cash = zooSim.cash;
        z.day = zooSim.dayCount;
        z.month = zooSim.months.back().month;
        z.year = zooSim.months.back().year;
        z.animals = gameWorld->animals.members.size();
        z.staff = gameWorld->staff.members.size();
        for (const Guests::Guest& g : gameWorld->guests.guests)
            z.guests += g.x > -999 ? 1 : 0;
        return z;
    }
};

// Runs the zoo until `days` more game days have passed (the game speed is the player's).
void runDays(testkit::PlayerSession& player, int days) {
    const int until = zooSim.dayCount + days;
    for (int frames = 0; zooSim.dayCount < until; ++frames) {
        ASSERT_LT(frames, 4000) << "day " << zooSim.dayCount << " of " << until;
        ASSERT_TRUE(player.frame());
    }
}

// The speed control beside the pause button, pressed until it shows the fastest speed.
void fastestSpeed(testkit::PlayerSession& player) {
    for (int press = 0; press < 3 && simSpeed < 5.0f; ++press) {
        const SDL_Rect box = currentHud->speedControlBox();
        ASSERT_GT(box.w, 0);
        player.clickAt(player.toWindow(box.x + box.w / 2, box.y + box.h / 2));
    }
    EXPECT_EQ(simSpeed, 5.0f);
}

// The game menu: the HUD's menu button opens the options window on its Game page.
void openGameMenu(testkit::PlayerSession& player) {
    player.clickHud(kGameMenu);
    ASSERT_TRUE(currentHud->optionsOpen());
    EXPECT_EQ(currentHud->optionsWindow->shownPage(), 0);
}

TEST(ZooJourney, FromTheStartScreenToASavedZooAndBack) {
    testkit::GameStartGuard guard;
    testkit::LogCapture log;
    testkit::EngineRun run;
    testkit::TempDir saves;
    // The player's settings: the fast-forward control on, the art drawn at its own size.
    const std::filesystem::path ini = saves / "zoo.ini";
    testkit::writeFile(ini, "[Extras]\r\nfastforward=1\r\n[user]\r\nartupscale=off\r\n");
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", ini.string()};
    // The save dialog: the player picks the engine-only type, types "meadow" and presses Save.
    std::vector<std::string> dialogs;
    platform::setFileChooserStandIn([&](const platform::FileDialog& dialog) {
        dialogs.push_back(dialog.title);
        return platform::FileChoice{(saves / "meadow").string(), 2};
    });
    testkit::PlayerSession player(run);
    testkit::SteadyFrames steady(250);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    player.picture("journey-01-start-screen.png");

    // New Zoo, Meadow, Play.
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    ASSERT_EQ(freeformList->selected(), 0);
    EXPECT_EQ(freeformList->selectedText(), "Meadow");
    player.picture("journey-02-meadow.png");
    player.clickMenu(kPlay);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    EXPECT_EQ(currentGameName, "freeform/samplesmall.scn");
    World& world = *gameWorld;
    player.frames(2);
    // A path from the road to where the snack stand goes.
    const double cash0 = zooSim.cash;
    player.choose(kConstruct, kPathsButton, "paths", "paths/gravel.ai");
    player.drag(player.ground(13.5f, 15.5f), player.ground(13.5f, 17.5f));
    int pathTiles = 0;
    for (int y = 15; y <= 17; ++y)
        pathTiles += world.pathNameAt(13, y) == "gravel";
    EXPECT_EQ(pathTiles, 3);

    // A ring of fence round the 3 x 3 tiles from (19, 10) beside the road, drawn as a rectangle, and the
    // exhibit named.
    player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
    player.key(SDLK_TAB, KMOD_LSHIFT);
    player.frames(1);
    SDL_SetModState(KMOD_NONE);
    player.drag(player.ground(19.0f, 10.0f), player.ground(22.0f, 13.0f));
    ASSERT_TRUE(currentHud->dialogOpen());
    player.key(SDLK_RETURN);
    player.frames(2);
    const int exhibit = world.fences.exhibitAt(20, 11);
    ASSERT_GE(exhibit, 0);
    EXPECT_TRUE(world.fences.exhibit(exhibit)->enclosed);
    player.picture("journey-03-path-and-exhibit.png");

    // A fox adopted into it; the adoption window closed with its X disarms the adoption.
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.clickAt(player.ground(20.5f, 11.5f));
    ASSERT_EQ(world.animals.members.size(), 1u);
    EXPECT_EQ(world.animals.members[0].exhibit, exhibit);

    // A snack stand beside the path, from the buildings window; its X puts the tool away.
    player.choose(kBuildings, kStructuresButton, "structures", "scenery/building/snack.ai");
    const size_t objectsBefore = world.objects.objects.size();
    player.clickAt(player.ground(15.0f, 16.0f));
    ASSERT_EQ(world.objects.objects.size(), objectsBefore + 1);
    const size_t stand = objectsBefore;
    player.clickHud(42); // the buildings window's X
    EXPECT_FALSE(currentHud->isPanelOpen(4));
    player.clickAt(player.ground(18.5f, 16.5f));
    EXPECT_EQ(world.animals.members.size(), 1u);
    EXPECT_EQ(world.objects.objects.size(), objectsBefore + 1);

    // A keeper hired through the hire window, set down on the path.
    const size_t staffBefore = world.staff.members.size();
    player.choose(kHire, 0, "staff", "staff/keeper.ai");
    player.clickAt(player.ground(20.5f, 14.5f));
    ASSERT_EQ(world.staff.members.size(), staffBefore + 1);
    player.clickHud(102); // the hire window's X
    player.picture("journey-04-zoo-built.png");
    EXPECT_LT(zooSim.cash, cash0);

    // The fastest speed, then thirty days: guests come and pay, the keeper brings food, the date goes on.
    fastestSpeed(player);
    const ZooSeen before = ZooSeen::now();
    double admissions = 0;
    runDays(player, 30);
    for (const ZooSim::Month& month : zooSim.months)
        admissions += month.amounts[kAdmissions];
    const ZooSeen ran = ZooSeen::now();
    EXPECT_GT(ran.guests, 0u);
    EXPECT_GT(admissions, 0);
    EXPECT_GT(ran.day, before.day);
    EXPECT_FALSE(world.piles.idsOf(Piles::Food, exhibit).empty());
    int sold = 0;
    for (const auto& [item, count] : world.objects.objects[stand].sold)
        sold += count;
    EXPECT_GT(sold, 0) << "hungry and thirsty guests buy at the snack stand";
    player.picture("journey-05-thirty-days.png");

    // Paused first, as a player saving a zoo would: the game runs on behind the options window, so that a zoo
    // seen before the click is the one saved only when its clock stands.
    player.clickHud(UiAction::Pause);
    ASSERT_TRUE(gameWorld->paused);
    // Game menu, Save: the dialog's answer gets the engine's extension and becomes the last file.
    openGameMenu(player);
    const ZooSeen saved = ZooSeen::now();
    player.clickOptions(kOptionsSave);
    const std::string path = (saves / "meadow.kx1save").string();
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(readSetting("user", "lastfile", ""), path);
    EXPECT_EQ(currentHud->statusText, "Zoo saved.");
    EXPECT_FALSE(currentHud->optionsOpen());
    player.picture("journey-06-saved.png");

    // Back to the main menu, and Continue the Last Zoo. The zoo has not changed since it was saved, so the menu
    // comes without the question whether to save it first (a running zoo's question is answered further on).
    openGameMenu(player);
    player.clickOptions(kOptionsMainMenu);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Menu && currentLayout; }));
    player.frames(1);
    ASSERT_TRUE(currentLayout->findElement(kContinue));
    EXPECT_FALSE(currentLayout->findElement(kContinue)->isDisabled());
    player.picture("journey-07-main-menu.png");
    player.clickMenu(kContinue);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    const ZooSeen continued = ZooSeen::now();
    EXPECT_NEAR(continued.cash, saved.cash, 0.01);
    EXPECT_EQ(continued.day, saved.day);
    EXPECT_EQ(continued.month, saved.month);
    EXPECT_EQ(continued.animals, saved.animals);
    EXPECT_EQ(continued.staff, saved.staff);
    EXPECT_EQ(continued.guests, saved.guests);
    player.frames(2);
    player.picture("journey-08-continued.png");
    // The continued zoo is paused as it was saved; the player lets it run on.
    ASSERT_TRUE(gameWorld->paused);
    player.clickHud(UiAction::Resume);
    ASSERT_FALSE(gameWorld->paused);

    // The beginner scenario from the picker: its goals are listed there and on the game screen, and it is
    // not lost in thirty days.
    openGameMenu(player);
    player.clickOptions(kOptionsMainMenu);
    player.clickDialog(kQuestionNo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Menu && currentLayout; }));
    player.clickMenu(kScenarios);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
    auto* goalBox = dynamic_cast<UiListBox*>(currentLayout->findElement(50006));
    ASSERT_TRUE(goalBox);
    ASSERT_GE(goalBox->rows.size(), 3u);
    EXPECT_EQ(goalBox->rows[0].text, "Finish within 24 months");
    EXPECT_EQ(goalBox->rows[1].text, "Bring in 40 guests");
    player.picture("journey-09-scenario-picker.png");
    player.clickMenu(kStartScenario);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    EXPECT_EQ(goals.scenarioFile(), "scenario/sample/lakeside.scn");
    // The welcome panel waits for its OK; then the scenario button shows the goal at hand.
    ASSERT_TRUE(player.until([] { return currentHud->dialogOpen(); }));
    player.picture("journey-10-welcome.png");
    player.clickDialog(kPanelOk);
    ASSERT_TRUE(player.until([] { return currentHud->isPanelOpen(45400); }));
    EXPECT_EQ(currentHud->scenarioButtonText, "Finish within 24 months");
    // The scenario button brings the welcome back, to be read again.
    player.clickHud(kScenarioButton);
    ASSERT_TRUE(player.until([] { return currentHud->dialogOpen(); }));
    EXPECT_NE(currentHud->dialogText().find("Welcome to Lakeside."), std::string::npos) << currentHud->dialogText();
    player.clickDialog(kPanelOk);
    ASSERT_TRUE(player.until([] { return !currentHud->dialogOpen(); }));
    EXPECT_EQ(currentHud->scenarioButtonText, "Finish within 24 months");
    // The Scenario information button opens the goals window with the scenario's goals, and closes it.
    player.clickHud(kScenarioInfo);
    ASSERT_TRUE(currentHud->isPanelOpen(803));
    EXPECT_FALSE(currentHud->dialogOpen());
    auto* goalRows = dynamic_cast<UiListBox*>(currentHud->find(4145));
    ASSERT_TRUE(goalRows);
    std::vector<std::string> shownGoals;
    for (const auto& row : goalRows->rows)
        shownGoals.push_back(row.text);
    for (const char* goal :
         {"Bring in 40 guests", "Reach a zoo rating of 60", "Plant an oak tree", "Open a snack stand"})
        EXPECT_NE(std::find(shownGoals.begin(), shownGoals.end(), goal), shownGoals.end()) << goal;
    player.picture("journey-10b-goals.png");
    player.clickHud(kScenarioInfo);
    EXPECT_FALSE(currentHud->isPanelOpen(803));
    // The scenario button stands above the HUD's strip, clear of its buttons and the speed control.
    for (const UiGameScreen::Panel& panel : currentHud->panels) {
        if (panel.id == 45400) {
            EXPECT_LE(panel.rect.y + panel.rect.h, currentHud->hudLayout->findElement(1032)->bounds().y);
        }
    }
    fastestSpeed(player);
    runDays(player, 30);
    EXPECT_EQ(goals.result, 0);
    EXPECT_FALSE(log.contains("[Goals] the scenario is over"));
    player.picture("journey-11-scenario-thirty-days.png");

    // Game menu, Quit, no save: the program ends.
    openGameMenu(player);
    player.clickOptions(kOptionsQuit);
    ASSERT_TRUE(currentHud->dialogOpen());
    ASSERT_TRUE(player.pressDialog(kQuestionNo));
    EXPECT_FALSE(player.until([] { return false; }, 5)); // the loop ends within a few frames
    EXPECT_LE(run.engine->loop().running, 0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Save a zoo..."});
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
