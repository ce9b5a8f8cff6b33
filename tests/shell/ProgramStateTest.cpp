// The program-wide state in its structs: the old names are the members, reset() gives the start values back,
// and the tests' guard puts everything back.

#include "StateFixture.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "render/DrawState.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kx1 {

namespace {

using ProgramState = testkit::StateTest;

// Addresses are compared, not values: a copy that happened to hold the same value would still fail
// here. Writing through either spelling therefore changes the same object.
TEST_F(ProgramState, TheNamesAreTheStructsMembers) {
    EXPECT_EQ(&screenState, &shellState().screenState);
    EXPECT_EQ(&cursorLoader, &shellState().cursorLoader);
    EXPECT_EQ(&ExtraFlags::daynight, &featureFlags().daynight);
    EXPECT_EQ(&uiDrawPass, &drawState().uiDrawPass);
    EXPECT_EQ(&Animation::drawObserver, &Animation::statics().drawObserver);
    // The table of switches stores into the struct.
    auto& table = extras();
    auto optionsSwitch = std::find_if(table.begin(), table.end(),
                                      [](const Extra& e) { return std::strcmp(e.name, "optionswindow") == 0; });
    // Stops the test when no entry has that name, because the next line reads through the
    // iterator.
    ASSERT_NE(optionsSwitch, table.end());
    EXPECT_EQ(optionsSwitch->flag, &featureFlags().optionswindow);
}

TEST_F(ProgramState, ResetGivesTheStartValuesBack) {
    // Every value set here differs from the start value checked after reset(), for example speed 5
    // against 1, so a member that reset() left out would show.
    screenState = ScreenState::Game;
    simSpeed = 5.0f;
    spritePruning = false;
    queuedActions.push_back(7);
    cursorLoader = [](int) {};
    shellState().reset();
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_EQ(simSpeed, 1.0f);
    EXPECT_TRUE(spritePruning);
    EXPECT_TRUE(queuedActions.empty());
    EXPECT_FALSE(cursorLoader);

    // One switch starts off and the other on, so a reset that merely cleared every flag would fail
    // on allunlocked.
    ExtraFlags::daynight = true;
    ExtraFlags::allunlocked = false;
    featureFlags().reset();
    EXPECT_FALSE(ExtraFlags::daynight);
    EXPECT_TRUE(ExtraFlags::allunlocked);

    uiDrawPass = 2;
    artFilterKind = 1;
    drawState().reset();
    EXPECT_EQ(uiDrawPass, 0);
    EXPECT_EQ(artFilterKind, 0);

    // The start values are not all zero: the counter goes from 99 back to 1 and the level from 0
    // back to 2.
    Animation::frameCounter = 99;
    Animation::hdLevel = 0;
    Animation::defaultScaleMode = SDL_ScaleModeLinear;
    Animation::drawObserver = [](SDL_Renderer*, Animation*, float, float, CompassDirection, int) {};
    Animation::statics().reset();
    EXPECT_EQ(Animation::frameCounter, 1u);
    EXPECT_EQ(Animation::hdLevel, 2);
    EXPECT_EQ(Animation::defaultScaleMode, SDL_ScaleModeNearest);
    EXPECT_FALSE(Animation::drawObserver);
}

TEST(ProgramStateGuard, PutsEveryStructAndHookBack) {
    bool daynight = ExtraFlags::daynight;
    // Keeps only whether a hook is set, so the check at the end tells set from empty, not one hook
    // from another.
    auto released = ResourceManager::assetHooks().release ? 1 : 0;
    {
        // The guard's destructor does the work at the closing brace, so the checks have to come
        // after the block.
        testkit::StateGuard guard;
        ExtraFlags::daynight = !daynight;
        currentGameName = "changed";
        uiLinearFiltering = 1;
        Animation::zoom = 3.0f;
        ResourceManager::assetHooks().release = nullptr;
        ResourceManager::fontFactory() = nullptr;
    }
    EXPECT_EQ(ExtraFlags::daynight, daynight);
    // The name, the filter and the zoom are compared with fixed values, unlike daynight and the
    // release hook, which are compared with what was read before the block.
    EXPECT_EQ(currentGameName, "");
    EXPECT_EQ(uiLinearFiltering, 0);
    EXPECT_EQ(Animation::zoom, 0.0f);
    EXPECT_EQ(ResourceManager::assetHooks().release ? 1 : 0, released);
    EXPECT_TRUE(ResourceManager::fontFactory()); // the test program installs the toolkit's
}

} // namespace

} // namespace kx1
