// What a player met on the sample game, played again with synthetic events in the running program: the
// founding date of an exhibit and Back from the Mods screen.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "gamescreen/UiOptions.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "ui/Input.h"

#include <gtest/gtest.h>

#include <functional>

namespace kx1 {

namespace {

using namespace testkit::buttons;

constexpr int kModsScreen = 7118;

struct PlayedByHand : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.frame());
    }
    void TearDown() override {
        destroyHud();
        EXPECT_EQ(run.engine->shutDown(), 0);
    }
    void newMeadow() {
        player.clickMenu(kNewZoo);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
        player.clickMenu(kPlay);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
        player.frames(2);
    }

    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player{run};
};

TEST_F(PlayedByHand, AnExhibitIsFoundedOnTheZoosDate) {
    newMeadow();
    World& world = *gameWorld;
    player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
    player.key(SDLK_TAB, KMOD_LSHIFT); // the rectangle
    player.frames(1);
    SDL_SetModState(KMOD_NONE);
    player.drag(player.ground(19.0f, 10.0f), player.ground(22.0f, 13.0f));
    if (currentHud->dialogOpen()) {
        player.key(SDLK_RETURN);
        player.frames(2);
    }
    const int id = world.fences.exhibitAt(20, 11);
    ASSERT_GE(id, 0);
    const Fences::Exhibit* e = world.fences.exhibit(id);
    ASSERT_EQ(zooSim.currentMonth(), 0);
    EXPECT_EQ(e->builtMonth, 0) << "built in January";
    EXPECT_EQ(e->builtDay, static_cast<int>(zooSim.dayOfMonth) + 1);
    EXPECT_EQ(e->builtYear, 1);
}

TEST_F(PlayedByHand, BackFromTheModsScreenIsTheStartScreen) {
    player.clickMenu(kModsScreen);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::ModsScreen; }));
    // The screen's Back button asks for the main menu.
    run.engine->loop().dispatch(UiAction::BackToMenu, false);
    player.frames(2);
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_FALSE(optionsWindow && optionsWindow->isOpen()) << "the options window stays closed";
}

} // namespace

} // namespace kx1
