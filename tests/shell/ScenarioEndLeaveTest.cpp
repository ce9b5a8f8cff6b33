// Leaving a finished scenario with No: the way out is queued (the main menu, then the scenario picker), and the
// save question still comes before the zoo is left; cancelling it keeps the zoo running without the picker.

#include "EngineRun.h"
#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "ui/Input.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace testkit::buttons;

constexpr int kQuestionCancel = 45013;

// The sample's first scenario started from the start screen, its welcome answered, then won; the end question
// is answered No.
void winAndSayNo(testkit::EngineRun& run, testkit::PlayerSession& player) {
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    player.clickMenu(kScenarios);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
    player.clickMenu(kStartScenario);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    ASSERT_TRUE(player.until([] { return currentHud->dialogOpen(); }));
    player.clickDialog(kPanelOk);
    ASSERT_TRUE(player.until([] { return !currentHud->dialogOpen(); }));
    queuedActions.clear();
    scenarioComplete(&run.engine->resources(), 1);
    ASSERT_TRUE(currentHud->dialogOpen());
    currentHud->answerDialog(false);
    EXPECT_EQ(queuedActions, (std::vector<int>{UiAction::ExitToMenu, UiAction::ScenarioPicker}));
    EXPECT_TRUE(saveQuestionOwed);
}

TEST(ScenarioEndLeave, TheSaveQuestionComesBeforeThePicker) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    winAndSayNo(run, player);
    // The frame loop takes the main menu: the save question, and the picker waits for its answer.
    ASSERT_TRUE(player.until([] { return currentHud && currentHud->dialogOpen(); }));
    EXPECT_EQ(currentHud->dialogText(), run.engine->resources().getString(153));
    EXPECT_TRUE(queuedActions.empty());
    EXPECT_EQ(screenState, ScreenState::Game);
    player.clickDialog(kQuestionNo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
    EXPECT_FALSE(currentHud);
    EXPECT_FALSE(saveQuestionOwed);
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST(ScenarioEndLeave, CancellingTheSaveQuestionKeepsTheZoo) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    winAndSayNo(run, player);
    ASSERT_TRUE(player.until([] { return currentHud && currentHud->dialogOpen(); }));
    player.clickDialog(kQuestionCancel);
    player.frames(5);
    EXPECT_EQ(screenState, ScreenState::Game);
    ASSERT_TRUE(currentHud);
    EXPECT_FALSE(currentHud->dialogOpen());
    EXPECT_TRUE(queuedActions.empty());
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
