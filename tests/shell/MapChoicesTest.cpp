// What the player's choices in the buy windows do to clicks on the map, in the running program on the sample
// game with synthetic events: a closed window or Escape disarms a choice, a choice the game's data cannot build
// says why, no list offers an entry twice, the HUD's buttons never reach the map, and an exhibit's gate opens
// its window while its ground and plain fence pieces do not.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

using namespace testkit::buttons;

constexpr int kSceneryButton = 3002, kRocksButton = 3256;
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
    // The bench of the expansion's own format has its pictures: it is bought and stands where it was placed.
    const double cash = zooSim.cash;
    const size_t objects = gameWorld->objects.objects.size();
    player.clickEntry("scenery", "scenery/other/bench.ucs");
    EXPECT_EQ(currentHud->statusText, "");
    player.clickAt(player.ground(18.5f, 15.5f));
    EXPECT_EQ(zooSim.cash, cash - 80);
    ASSERT_EQ(gameWorld->objects.objects.size(), objects + 1);
    EXPECT_EQ(gameWorld->objects.objects.back().definitionPath(), "scenery/other/bench.ucs");

    // Pebbles whose file names pictures the game does not have: choosing them says so, and a click buys nothing.
    run.engine->resources().setTextHook("scenery/rocks/pebbles.ucb", [](ResourceManager*) {
        return std::string("[Global]\r\nType = scenery\r\n[Member]\r\nrocks\r\n"
                           "[Characteristics/Integers]\r\ncNameID = 5211\r\ncPurchaseCost = 15\r\n"
                           "[Animations]\r\nidle = objects/nopebbles/idle/idle\r\n");
    });
    player.choose(kConstruct, kRocksButton, "rocks", "scenery/rocks/pebbles.ucb");
    EXPECT_EQ(currentHud->statusText, "Pebbles can't be built: this game's data has no pictures for it.");
    player.clickAt(player.ground(20.5f, 15.5f));
    EXPECT_EQ(zooSim.cash, cash - 80);
    EXPECT_EQ(gameWorld->objects.objects.size(), objects + 1);
    run.engine->resources().setTextHook("scenery/rocks/pebbles.ucb", nullptr);

    // Every fence the sample offers has its pieces: choosing the wooden fence says nothing of the kind.
    currentHud->statusText.clear();
    player.choose(kConstruct, kFenceButton, "fence", "fences/wood/wood.ai");
    EXPECT_EQ(currentHud->statusText, "");
    // A fence that can be built says nothing of the kind.
    currentHud->statusText.clear();
    player.clickEntry("fence", "fences/samplefence/samplefence.ai");
    EXPECT_EQ(currentHud->statusText, "");
}

TEST_F(MapChoices, AnExhibitsGateOpensItsWindowItsGroundAndPlainFenceDoNot) {
    // The meadow's pen lies from (18, 18); its corner tiles show at the right of the view.
    Fences& fences = gameWorld->fences;
    const int pen = fences.exhibitAt(19, 19);
    ASSERT_GE(pen, 0);
    player.clickAt(player.ground(18.5f, 18.5f));
    EXPECT_FALSE(currentHud->isPanelOpen(kExhibitWindow));
    // A point over a plain piece of the pen's fence: the press there opens nothing (with no tool chosen the
    // world's press only says what it would open).
    auto pointOn = [&](const SDL_Point near, auto wanted) {
        for (int dy = -20; dy <= 4; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                Fences::Edge e;
                if (gameWorld->fenceEdgeAt(near.x + dx, near.y + dy, e) && fences.at(e) && fences.exhibitOf(e) == pen &&
                    wanted(*fences.at(e)))
                    return SDL_Point{near.x + dx, near.y + dy};
            }
        return SDL_Point{-1, -1};
    };
    const SDL_Point plain = pointOn(player.ground(19.5f, 17.95f), [](const Fences::Piece& p) { return !p.isGate; });
    ASSERT_GE(plain.x, 0);
    EXPECT_EQ(gameWorld->mouseDown(plain.x, plain.y).openExhibit, -1);
    gameWorld->mouseUp(plain.x, plain.y);
    player.clickAt(plain);
    EXPECT_FALSE(currentHud->isPanelOpen(kExhibitWindow));
    // Its gate opens it.
    const Fences::Edge* gate = nullptr;
    for (const auto& [edge, piece] : fences.pieces)
        if (piece.isGate && fences.exhibitOf(edge) == pen)
            gate = &edge;
    ASSERT_TRUE(gate);
    const float gx = gate->x + (gate->side ? 0.5f : 0.0f), gy = gate->y + (gate->side ? 0.0f : 0.5f);
    const SDL_Point onGate = pointOn(player.ground(gx, gy), [](const Fences::Piece& p) { return p.isGate; });
    ASSERT_GE(onGate.x, 0);
    player.clickAt(onGate);
    EXPECT_TRUE(currentHud->isPanelOpen(kExhibitWindow));
    EXPECT_EQ(currentHud->shownExhibit, pen);
}

} // namespace

} // namespace kx1
