// What the player's choices in the buy windows do to clicks on the map, in the running program on the sample
// game with synthetic events: a closed window or Escape disarms a choice, a choice the game's data cannot build
// says why, no list offers an entry twice, the HUD's buttons never reach the map, and an exhibit's ground or
// fence opens its window.

#include "GameStartGuard.h"
#include "PlayerSession.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

constexpr int kAdopt = 1003, kBuildings = 1004, kHire = 1010, kConstruct = 1008;
constexpr int kAnimalsButton = 2101, kSceneryButton = 3002, kFenceButton = 3251;
constexpr int kExhibitWindow = 30;

struct MapChoices : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.frame());
        player.clickMenu(7110);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
        player.clickMenu(11513);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
        player.frames(2);
    }
    void TearDown() override {
        destroyHud();
        EXPECT_EQ(run.engine->shutDown(), 0);
    }
    size_t animals() const { return gameWorld->animals.members.size(); }

    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player{run};
};

TEST_F(MapChoices, AClosedAdoptionWindowOrEscapeDisarmsTheAnimal) {
    // Inside the meadow's pen: an animal is adopted into an exhibit only.
    ASSERT_GE(gameWorld->fences.exhibitAt(19, 19), 0);
    const SDL_Point grass = player.ground(19.5f, 19.5f);
    // Closed by its X.
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.clickHud(32);
    player.clickAt(grass);
    EXPECT_EQ(animals(), 0u);
    // Closed by Escape.
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.key(SDLK_ESCAPE);
    player.frames(2);
    EXPECT_FALSE(currentHud->isPanelOpen(3));
    player.clickAt(grass);
    EXPECT_EQ(animals(), 0u);
    // Another tool's window: the fence tool builds, no animal is dropped.
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
    EXPECT_FALSE(currentHud->isPanelOpen(3));
    const double cash = zooSim.cash;
    player.drag(player.ground(19.0f, 15.0f), player.ground(21.0f, 15.0f));
    EXPECT_EQ(animals(), 0u);
    EXPECT_LT(zooSim.cash, cash);
    // With the window open the choice still adopts.
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.clickAt(grass);
    EXPECT_EQ(animals(), 1u);
}

TEST_F(MapChoices, OpeningTheHireWindowHiresNobody) {
    player.clickHud(kHire);
    ASSERT_TRUE(currentHud->isPanelOpen(10));
    EXPECT_FALSE(currentHud->staffToHire().empty()); // the first type is chosen as the window opens
    EXPECT_TRUE(gameWorld->staff.members.empty());
    player.clickHud(kHire);
    EXPECT_TRUE(gameWorld->staff.members.empty());
}

TEST_F(MapChoices, WhatCannotBeBuiltSaysSoAndNothingIsListedTwice) {
    player.clickHud(kBuildings);
    player.clickHud(kSceneryButton);
    for (const UiGameScreen::ItemList& list : currentHud->itemLists) {
        std::set<std::string> files;
        for (const ItemCatalog::Item& entry : list.entries)
            EXPECT_TRUE(files.insert(entry.file).second) << entry.file << " twice in " << list.category;
    }
    const double cash = zooSim.cash;
    player.clickEntry("scenery", "scenery/other/bench.ucs");
    EXPECT_EQ(currentHud->statusText, "Park Bench can't be built: this game's data has no pictures for it.");
    player.clickAt(player.ground(18.5f, 15.5f));
    EXPECT_EQ(zooSim.cash, cash);

    // Every fence the sample offers has its pieces: choosing the wooden fence says nothing of the kind.
    currentHud->statusText.clear();
    player.choose(kConstruct, kFenceButton, "fence", "fences/wood/wood.ai");
    EXPECT_EQ(currentHud->statusText, "");
    // A fence that can be built says nothing of the kind.
    currentHud->statusText.clear();
    player.clickEntry("fence", "fences/samplefence/samplefence.ai");
    EXPECT_EQ(currentHud->statusText, "");
}

TEST_F(MapChoices, AnExhibitsGroundOrFenceOpensItsWindow) {
    // The meadow's pen lies from (18, 18); its corner tiles show at the right of the view.
    const int pen = gameWorld->fences.exhibitAt(19, 19);
    ASSERT_GE(pen, 0);
    player.clickAt(player.ground(18.5f, 18.5f));
    EXPECT_TRUE(currentHud->isPanelOpen(kExhibitWindow));
    EXPECT_EQ(currentHud->shownExhibit, pen);
    player.key(SDLK_ESCAPE);
    player.frames(2);
    ASSERT_FALSE(currentHud->isPanelOpen(kExhibitWindow));
    // Its fence on the pen's north side: a pixel over the rails, where the ground under the pointer lies outside
    // the pen (with no tool chosen the world's press only says what it would open).
    const SDL_Point edge = player.ground(19.5f, 17.95f);
    SDL_Point onFence{-1, -1};
    for (int dy = -20; dy <= 4 && onFence.x < 0; ++dy)
        for (int dx = -8; dx <= 8 && onFence.x < 0; ++dx) {
            const WorldRenderer::Pick ground = gameWorld->screenToTile(edge.x + dx, edge.y + dy);
            if (ground.found && gameWorld->fences.exhibitAt(int(ground.x), int(ground.y)) == pen)
                continue;
            if (gameWorld->mouseDown(edge.x + dx, edge.y + dy).openExhibit == pen)
                onFence = {edge.x + dx, edge.y + dy};
            gameWorld->mouseUp(edge.x + dx, edge.y + dy);
        }
    ASSERT_GE(onFence.x, 0);
    player.clickAt(onFence);
    EXPECT_TRUE(currentHud->isPanelOpen(kExhibitWindow));
    // Plain grass opens nothing.
    player.key(SDLK_ESCAPE);
    player.frames(2);
    player.clickAt(player.ground(14.5f, 10.5f));
    EXPECT_FALSE(currentHud->isPanelOpen(kExhibitWindow));
}

} // namespace

} // namespace kx1
