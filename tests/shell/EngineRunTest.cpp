// The program on the sample game inside the test, headless: the loading screen, the start screen built
// from its layout with the patch, the credits, and Exit with the shutdown; the zoo bench on a missing zoo.

#include "EngineRun.h"

#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "platform/Dialogs.h"
#include "shell/Credits.h"
#include "shell/InGame.h"
#include "shell/LoadingScreen.h"
#include "ui/UiText.h"
#include "updates/Updater.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class EngineOnTheSampleGame : public ::testing::Test {
protected:
    void TearDown() override { ExtraFlags::optionswindow = true; }
};

TEST_F(EngineOnTheSampleGame, StartScreenCreditsAndExit) {
    testkit::LogCapture log;
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.engine->loadingProgress, 100.0f);
    EXPECT_EQ(screenState, ScreenState::Menu);
    ASSERT_TRUE(currentLayout);

    // The patched start screen: Game Options in place of the base game's "ZooItems".
    EXPECT_TRUE(ExtraFlags::optionswindow);
    auto* options = dynamic_cast<UiButton*>(currentLayout->findElement(7117));
    ASSERT_TRUE(options);
    EXPECT_EQ(options->caption, "Game Options");
    EXPECT_FALSE(currentLayout->findElement(7114));
    auto* version = dynamic_cast<UiText*>(currentLayout->findElement(7119));
    ASSERT_TRUE(version);
    EXPECT_NE(version->getText().find(Updater::version()), std::string::npos) << version->getText();
    EXPECT_TRUE(log.contains("[Menu] version label: \"" + version->getText() + "\""));
    ASSERT_TRUE(currentLayout->findElement(7113));
    EXPECT_TRUE(currentLayout->findElement(7113)->isDisabled()); // no zoo saved yet

    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    std::string path = testkit::EngineRun::saveArtifact(shot, "start-screen.png");
    SDL_FreeSurface(shot);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // Credits: one page at a time.
    ASSERT_TRUE(run.click(7115));
    ASSERT_TRUE(run.frame());
    EXPECT_EQ(screenState, ScreenState::Credits);
    ASSERT_TRUE(currentLayout);
    EXPECT_EQ(creditPages, (std::vector<int>{7210, 7211, 7212}));
    for (int page : creditPages)
        ASSERT_TRUE(currentLayout->findElement(page));
    EXPECT_FALSE(currentLayout->findElement(7210)->hidden);
    EXPECT_TRUE(currentLayout->findElement(7211)->hidden && currentLayout->findElement(7212)->hidden);
    ASSERT_TRUE(run.frame());
    shot = run.frameShot();
    ASSERT_TRUE(shot);
    testkit::EngineRun::saveArtifact(shot, "credits.png");
    SDL_FreeSurface(shot);
    // The last page's time is up: back to the start screen.
    creditPageIndex = creditPages.size() - 1;
    nextCreditPageTime = SDL_GetTicks();
    ASSERT_TRUE(run.frame());
    EXPECT_EQ(screenState, ScreenState::Menu);

    // And through the credits' own Back button.
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(7115));
    ASSERT_TRUE(run.frame());
    ASSERT_EQ(screenState, ScreenState::Credits);
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(7130));
    ASSERT_TRUE(run.frame());
    EXPECT_EQ(screenState, ScreenState::Menu);

    // Exit ends the loop after its frame; the shutdown follows.
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(7116));
    EXPECT_FALSE(run.frame());
    waitForPreload(); // so that nothing else logs in between
    log.clear();
    EXPECT_EQ(run.engine->shutDown(), 0);
    std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Writing final memory report...");
    EXPECT_EQ(lines[1], "=== MEMORY TRACKER: Current Allocations ===");
    EXPECT_EQ(currentLayout, nullptr);
    EXPECT_EQ(gameWorld, nullptr);
    EXPECT_EQ(scenarioManager, nullptr);
}

TEST_F(EngineOnTheSampleGame, AQuitRequestEndsTheLoopWhileATextIsEdited) {
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    UiText::edited = dynamic_cast<UiText*>(currentLayout->findElement(7119));
    ASSERT_TRUE(UiText::anyEditing());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    bool goesOn = run.frame();
    UiText::edited = nullptr;
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST_F(EngineOnTheSampleGame, WithoutTheOptionsSwitchTheBaseButtonsStay) {
    testkit::EngineRun run;
    testkit::writeFile(run.game.dir / "settings.ini", Paths::defaultSettingsText() + "[Extras]\r\noptionswindow=0\r\n");
    testkit::ScopedEnv config("KX1_CONFIG_PATH", (run.game.dir / "settings.ini").string());
    ASSERT_TRUE(run.start());
    EXPECT_FALSE(ExtraFlags::optionswindow);
    ASSERT_TRUE(currentLayout);
    EXPECT_TRUE(currentLayout->findElement(7114));
    EXPECT_FALSE(currentLayout->findElement(7117));
}

} // namespace

namespace {

TEST_F(EngineOnTheSampleGame, QueuedActionsWinAndExitFromTheQueueAsksNothing) {
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    // The queued action replaces the frame's own: the credits open and Exit is lost.
    queuedActions = {UiAction::Credits};
    ASSERT_TRUE(run.click(7116));
    ASSERT_TRUE(run.frame());
    EXPECT_EQ(screenState, ScreenState::Credits);
    EXPECT_TRUE(queuedActions.empty());

    queuedActions = {UiAction::ExitGame};
    EXPECT_FALSE(run.frame());
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST_F(EngineOnTheSampleGame, AGameFramePausesForAModalDialogAndResumesAfter) {
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    createHud(&run.engine->resources(), gameWorld, 1000);
    deleteCurrentLayout();
    screenState = ScreenState::Game;
    ASSERT_TRUE(run.frame());
    EXPECT_FALSE(gameWorld->paused);

    run.engine->resources().setTextHook("ui/confirm.lyt",
                                        [](ResourceManager*) { return std::string("[layoutinfo]\nid=45000\n"); });
    currentHud->askConfirm("Go on?", {});
    ASSERT_TRUE(run.frame());
    EXPECT_TRUE(gameWorld->paused);
    EXPECT_TRUE(dialogPaused);
    currentHud->answerDialog(false);
    ASSERT_TRUE(run.frame());
    EXPECT_FALSE(gameWorld->paused);
    EXPECT_FALSE(dialogPaused);

    // The pause and play buttons, and leaving the game for the start screen.
    run.engine->loop().dispatch(UiAction::Pause, false);
    EXPECT_TRUE(gameWorld->paused);
    run.engine->loop().dispatch(UiAction::Resume, false);
    EXPECT_FALSE(gameWorld->paused);
    // Leaving asks first; the answer comes back as the queued action.
    run.engine->loop().dispatch(UiAction::ExitToMenu, false);
    EXPECT_EQ(screenState, ScreenState::Game);
    run.engine->loop().dispatch(UiAction::ExitToMenu, true);
    EXPECT_EQ(currentHud, nullptr);
    EXPECT_EQ(screenState, ScreenState::Menu);
    ASSERT_TRUE(currentLayout);
    EXPECT_TRUE(currentLayout->findElement(7119));
    ASSERT_TRUE(run.frame());
    EXPECT_EQ(run.engine->shutDown(), 0);
}

// The zoo bench is unattended: a zoo that does not load is logged and ends start-up with 1, and no message box
// waits for an answer that no one gives (the box answers are recorded here in place of a display's).
TEST_F(EngineOnTheSampleGame, TheZooBenchOnAMissingZooLogsAndEndsWithoutABox) {
    std::vector<std::string> boxes;
    platform::setDialogHandler({[&boxes](const std::string& text, unsigned) {
                                    boxes.push_back(text);
                                    return platform::kAnswerOk;
                                },
                                nullptr});
    testkit::LogCapture log;
    std::optional<int> code;
    {
        testkit::EngineRun run;
        const std::string zoo = (run.game.dir / "none.kx1save").string();
        testkit::ScopedEnv benchZoo("KX_GAME_BENCH_ZOO", zoo);
        testkit::ScopedEnv benchOut("KX_GAME_BENCH_OUT", (run.game.dir / "bench").string());
        code = run.engine->startUp();
        EXPECT_TRUE(log.contains("[Save] load rejected: " + zoo + ": "));
        EXPECT_TRUE(log.contains("[GameBench] can't load the zoo " + zoo));
    }
    platform::clearDialogHandler();
    EXPECT_EQ(code, std::optional<int>(1));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace

} // namespace kx1
