// Continue the Last Zoo on the start screen: greyed while there is no zoo to continue, and after a zoo was saved
// it opens that zoo, with the camera where it was, also after an unsaved scenario was played and left.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "foundation/Settings.h"
#include "platform/FileDialogs.h"
#include "shell/ShellState.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx1 {

namespace {

using namespace testkit::buttons;

bool continueEnabled() {
    UiElement* button = currentLayout ? currentLayout->findElement(kContinue) : nullptr;
    return button && !button->isDisabled();
}

// The game menu's Main Menu, No (nothing saved), back to the start screen.
void leaveUnsaved(testkit::PlayerSession& player) {
    player.clickHud(kGameMenu);
    ASSERT_TRUE(currentHud->optionsOpen());
    player.clickOptions(kOptionsMainMenu);
    ASSERT_TRUE(currentHud && currentHud->dialogOpen());
    player.clickDialog(kQuestionNo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Menu && currentLayout; }));
    player.frames(1);
}

TEST(ContinueLastZoo, OpensTheSavedZooWhereItWasAfterAnUnsavedScenario) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::TempDir saves;
    const std::filesystem::path ini = saves / "zoo.ini";
    testkit::writeFile(ini, "[user]\r\nartupscale=off\r\n");
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", ini.string()};
    platform::setFileChooserStandIn([&](const platform::FileDialog&) {
        return platform::FileChoice{(saves / "meadow").string(), 2};
    });
    testkit::PlayerSession player(run);
    testkit::SteadyFrames steady(50);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());

    // Nothing saved yet: the button is greyed.
    ASSERT_TRUE(currentLayout && currentLayout->findElement(kContinue));
    EXPECT_FALSE(continueEnabled());

    // A new zoo, its view moved, saved through the game menu.
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    player.clickMenu(kPlay);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    player.frames(2);
    gameWorld->centerOn(9.5f, 24.5f);
    player.frames(2);
    const std::pair<int, int> camera = gameWorld->getCamera();
    const double cash = zooSim.cash;
    player.clickHud(kGameMenu);
    player.clickOptions(kOptionsSave);
    const std::string path = (saves / "meadow.kx1save").string();
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(readSetting("user", "lastfile", ""), path);
    leaveUnsaved(player);
    EXPECT_TRUE(continueEnabled());

    // A scenario played and left unsaved leaves the saved zoo to continue.
    player.clickMenu(kScenarios);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
    player.clickMenu(kStartScenario);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    ASSERT_TRUE(player.until([] { return currentHud->dialogOpen(); }));
    player.clickDialog(kPanelOk);
    player.frames(2);
    zooSim.cash += 12345; // the scenario's zoo is not the saved one
    leaveUnsaved(player);
    EXPECT_EQ(readSetting("user", "lastfile", ""), path);
    EXPECT_TRUE(continueEnabled());

    // Continue: the saved zoo, the camera where it was and the map under the middle of the view.
    player.clickMenu(kContinue);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    player.frames(2);
    EXPECT_NEAR(zooSim.cash, cash, 0.01);
    EXPECT_EQ(gameWorld->getCamera(), camera);
    EXPECT_TRUE(gameWorld->centreTile().found);
    player.picture("continue-saved-zoo.png");

    platform::clearFileChooserStandIn();
}

} // namespace

} // namespace kx1
