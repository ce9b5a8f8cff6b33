// A snack stand that a player builds by a path of the player's own sells to the guests: the Meadow's hut cuts
// the new path in two, and the guests go round by the piece of it that the road reaches. The hot dog stand is for
// sale beside it.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "shell/ShellState.h"
#include "shell/SimulationStep.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace testkit::buttons;

// The hot dog stand, the one stand whose colours a player may change, is for sale in a new freeform zoo.
TEST(SnackStand, TheHotDogStandIsForSaleInAFreeformZoo) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    player.clickMenu(kPlay);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    World& world = *gameWorld;
    player.frames(2);
    player.choose(kBuildings, kStructuresButton, "structures", "scenery/building/hdogstnd.ai");
    const size_t objectsBefore = world.objects.objects.size();
    player.clickAt(player.ground(11.0f, 19.0f));
    ASSERT_EQ(world.objects.objects.size(), objectsBefore + 1);
    EXPECT_EQ(world.objects.objects.back().typeName, "hdogstnd");
}

TEST(SnackStand, BesideANewPathItSells) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    testkit::SteadyFrames steady(50);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    player.clickMenu(kPlay);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    World& world = *gameWorld;
    player.frames(2);

    // A fox in a pen by the road brings the guests.
    player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
    player.key(SDLK_TAB, KMOD_LSHIFT);
    player.frames(1);
    SDL_SetModState(KMOD_NONE);
    player.drag(player.ground(19.0f, 10.0f), player.ground(22.0f, 13.0f));
    ASSERT_TRUE(currentHud->dialogOpen());
    player.key(SDLK_RETURN);
    player.frames(2);
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.clickAt(player.ground(20.5f, 11.5f));
    ASSERT_EQ(world.animals.members.size(), 1u);
    player.clickHud(32); // the adoption window's X

    // A new path north from the road, dragged as a hand moves the mouse; the hut at (12, 13) leaves a gap.
    player.choose(kConstruct, kPathsButton, "paths", "paths/gravel.ai");
    player.mouse(SDL_MOUSEMOTION, player.ground(12.5f, 15.5f));
    player.mouse(SDL_MOUSEBUTTONDOWN, player.ground(12.5f, 15.5f));
    player.frames(1);
    for (float y = 15.25f; y >= 11.5f; y -= 0.25f) {
        player.mouse(SDL_MOUSEMOTION, player.ground(12.5f, y));
        player.frames(1);
    }
    player.mouse(SDL_MOUSEBUTTONUP, player.ground(12.5f, 11.5f));
    player.frames(1);
    for (int y : {11, 12, 14})
        EXPECT_EQ(world.pathNameAt(12, y), "gravel") << y;
    EXPECT_EQ(world.pathNameAt(12, 13), "");

    // The stand beside it stands on 2 x 2 tiles; the first path tile by it is the cut-off piece.
    player.choose(kBuildings, kStructuresButton, "structures", "scenery/building/snack.ai");
    const size_t objectsBefore = world.objects.objects.size();
    player.clickAt(player.ground(14.0f, 13.0f));
    ASSERT_EQ(world.objects.objects.size(), objectsBefore + 1);
    const PlacedObjects::Object& stand = world.objects.objects[objectsBefore];
    EXPECT_EQ(stand.x, 14.0f);
    EXPECT_EQ(stand.y, 13.0f);
    player.clickHud(42); // the buildings window's X

    // A game month at 1x: hungry and thirsty guests walk up and pay.
    const size_t monthsAtStart = zooSim.months.size();
    for (int i = 0; zooSim.months.size() < monthsAtStart + 1; ++i) {
        ASSERT_LT(i, 10000) << "a month did not pass";
        simulationStep(0.5f, 0.5f);
    }
    int sold = 0;
    for (const auto& [item, count] : world.objects.objects[objectsBefore].sold)
        sold += count;
    EXPECT_GT(sold, 0);
    EXPECT_GT(world.objects.objects[objectsBefore].income, 0.0);
}

} // namespace

} // namespace kx1
