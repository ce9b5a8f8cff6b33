// The world's share of the game's input: presses on the HUD never reach the map, releases always do, the
// bulldozer drops every other tool in the same frame, and the wheel's zoom stays within its limits.

#include "shell/InWorldInput.h"

#include "HudFixture.h"
#include "shell/InGame.h"
#include "shell/ToolResults.h"
#include "ui/UiButton.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using hudtest::RunningGame;
using uitest::mouse;

struct WorldInput : ::testing::Test {
    WorldInput() {
        InWorldHooks& hooks = inWorldHooks();
        hooks = {};
        hooks.mouseDown = [this](World&, int x, int y) {
            downs.emplace_back(x, y);
            World::ToolResult result;
            result.cost = 10;
            return result;
        };
        hooks.mouseUp = [this](World&, int x, int y) {
            ups.emplace_back(x, y);
            return World::ToolResult{};
        };
        hooks.mouseMove = [this](World&, int x, int y) { moves.emplace_back(x, y); };
    }
    ~WorldInput() override {
        inWorldHooks() = {};
        programZoom() = 1.0f;
    }
    int frame(const std::vector<Input>& events) {
        int action = gameInput(game.ui.renderer(), &game.ui.resources, events);
        game.hud().draw(game.ui.renderer());
        return action;
    }

    RunningGame game;
    std::vector<std::pair<int, int>> downs, ups, moves;
};

TEST_F(WorldInput, PressesOnTheHudStayOffTheMapAndReleasesAlwaysReachIt) {
    frame({mouse(InputKind::LeftDown, 400, 300), mouse(InputKind::LeftUp, 400, 300)});
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{400, 300}}));
    EXPECT_EQ(ups.size(), 1u);
    EXPECT_DOUBLE_EQ(zooSim.cash, 990);  // the press's answer was booked
    EXPECT_EQ(gameWorld->toolCash, 990); // set again for the release, after the press was booked

    // On the HUD's bar: no press; a drag that ends there is still finished.
    frame({mouse(InputKind::LeftDown, 400, 570)});
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(uiClicks, (std::vector<std::pair<int, int>>{{400, 570}}));
    frame({mouse(InputKind::LeftUp, 400, 570)});
    EXPECT_EQ(ups.size(), 2u);

    // Motion over the map previews, over the HUD drops the preview; both are remembered for the status box.
    frame({mouse(InputKind::Motion, 200, 200), mouse(InputKind::Motion, 200, 580)});
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{200, 200}}));
    EXPECT_EQ(worldMousePosition.y, 580);

    // While a dialog is up no click reaches the map.
    game.hud().askConfirm("Sure?", [] {});
    frame({mouse(InputKind::LeftDown, 400, 300), mouse(InputKind::LeftUp, 400, 300)});
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(ups.size(), 2u);
}

TEST_F(WorldInput, TheSpeedControlKeepsItsPressAndReleaseFromTheMap) {
    const bool fast = ExtraFlags::fastforward;
    ExtraFlags::fastforward = true;
    game.hud().speedBox = {300, 200, 22, 12};
    gameInput(game.ui.renderer(), &game.ui.resources,
              {mouse(InputKind::LeftDown, 305, 205), mouse(InputKind::LeftUp, 305, 205)});
    ExtraFlags::fastforward = fast;
    EXPECT_EQ(game.hud().hudSpeed, 2);
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(ups.empty()); // the release belonged to the speed control, not to a drag on the map
}

TEST_F(WorldInput, TheBulldozerDropsEveryOtherToolInTheSameFrame) {
    World& world = game.world();
    world.fenceType = 0;
    world.pathType = "path";
    world.staffType = 1;
    world.animalType = 2;
    auto* bulldozer = dynamic_cast<UiButton*>(game.hud().find(1028));
    ASSERT_NE(bulldozer, nullptr);
    bulldozer->setSelected(true);
    frame({});
    EXPECT_TRUE(world.bulldozerOn);
    EXPECT_EQ(world.fenceType, -1);
    EXPECT_TRUE(world.pathType.empty());
    EXPECT_EQ(world.staffType, -1);
    EXPECT_EQ(world.animalType, -1);
    EXPECT_EQ(world.ghost, nullptr);
    EXPECT_EQ(game.hud().pathNote, "Walkway: ground");
    EXPECT_TRUE(game.hud().find(1075)->isDisabled()); // nothing to undo
}

TEST_F(WorldInput, TheWheelZoomsWithinItsLimitsOrStepsTheWalkway) {
    programZoom() = 2.9f;
    frame({mouse(InputKind::WheelUp, 400, 300), mouse(InputKind::WheelUp, 400, 300)});
    EXPECT_FLOAT_EQ(programZoom(), 3.0f);
    programZoom() = 0.2f;
    frame({mouse(InputKind::WheelDown, 400, 300), mouse(InputKind::WheelDown, 400, 300)});
    EXPECT_FLOAT_EQ(programZoom(), 0.1f);
}

TEST(WorldInputNames, PathItemsAreNamedByTheirBase) {
    EXPECT_EQ(pathBaseName("paths/brkpath.ai"), "brkpath");
    EXPECT_EQ(pathBaseName("brkpath"), "brkpath");
    EXPECT_EQ(pathBaseName("a/b.c/d.e"), "b");
}

} // namespace

} // namespace kx1
