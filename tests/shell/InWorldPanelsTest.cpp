// What the frame's input mirrors from the game screen into the world: the terrain brush, whose panel shows the
// pending stroke's cost and, while the brush shapes the ground, the running total of the strokes since the
// brush was taken up (a stroke is booked once, when the brush goes off or turns from shaping to painting); and
// the HUD's visibility buttons for foliage and buildings.

#include "HudFixture.h"
#include "LytWriter.h"
#include "shell/InWorldInput.h"
#include "ui/UiButton.h"
#include "ui/UiText.h"
#include "world/WorldTerrainTool.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;

struct TerrainTotal : ::testing::Test {
    TerrainTotal() {
        LytWriter panel;
        panel.layoutInfo({{"id", "8"}, {"x", "0"}, {"y", "0"}, {"dx", "200"}, {"dy", "100"}})
            .element("cost", "UIText", LytWriter::box(10, 10, 100, 20), {{"id", "3305"}})
            .element("total", "UIText", LytWriter::box(10, 40, 100, 20), {{"id", "3321"}});
        LytWriter list;
        list.element("t", "UILayout", {{"layout", "ui/terrain.lyt"}});
        LytWriter bar;
        bar.layoutInfo({{"id", "1"}})
            .element("foliage", "UIButton", LytWriter::box(0, 0, 20, 20), {{"id", "1066"}, {"state", "2048"}})
            .element("buildings", "UIButton", LytWriter::box(30, 0, 20, 20), {{"id", "1067"}, {"state", "2048"}})
            .element("land", "UIButton", LytWriter::box(60, 0, 20, 20),
                     {{"id", "1008"}, {"action", "3"}, {"target", "8"}});
        game.serve("ui/gamescrn.lyt", bar.text());
        game.serve("ui/main.lyt", list.text());
        game.serve("ui/terrain.lyt", panel.text());
        delete currentHud;
        currentHud = new UiGameScreen(&game.ui.resources);
        currentHud->draw(game.ui.renderer());
        currentHud->terraformActive = true;
        EXPECT_TRUE(game.world().map.makeBlank(8, 8, 0));
        game.world().terrainTool().map = &game.world().map;
        inWorldHooks() = {};
        inWorldHooks().terrainChoice = [this] { return brush; };
        brush.active = true;
        brush.raise = true;
    }
    ~TerrainTotal() override { inWorldHooks() = {}; }

    void frame() { worldInputs(game.ui.renderer(), &game.ui.resources, {}); }
    std::string text(int id) {
        auto* t = dynamic_cast<UiText*>(currentHud->find(id));
        return t ? t->text : "?";
    }
    // A stroke that raised every corner of tile (x, y) by `steps`: 8 for each step.
    void raiseTile(int x, int y, int steps) {
        TerrainTool& tool = game.world().terrainTool();
        WorldMap::Tile& tile = *game.world().map.tile(x, y);
        TerrainTool::SavedTile before;
        before.corner = tile.corner;
        before.terrain = tile.terrain;
        before.height = tile.height;
        tool.saved.emplace(std::make_pair(x, y), before);
        for (int32_t& c : tile.corner)
            c += steps;
        tile.height = tile.corner[0];
    }

    hudtest::RunningGame game;
    TerrainChoice brush;
};

TEST_F(TerrainTotal, TheTotalAddsTheFinishedStrokesToThePendingOne) {
    frame();
    EXPECT_EQ(text(3321), "$0");
    raiseTile(1, 1, 2);
    frame();
    EXPECT_EQ(text(3305), "$16");
    EXPECT_EQ(text(3321), "$16");

    // Painting settles the shaped stroke: it is booked once, and the total is left to the paint brush.
    brush.raise = false;
    frame();
    EXPECT_TRUE(game.world().terrainTool().saved.empty());
    EXPECT_DOUBLE_EQ(zooSim.cash, 1000 - 16);
    EXPECT_FLOAT_EQ(game.world().terrainTool().runningTotal, 16);

    brush.raise = true;
    frame();
    raiseTile(2, 2, 1);
    frame();
    EXPECT_EQ(text(3305), "$8");
    EXPECT_EQ(text(3321), "$24");
    brush.active = false;
    frame();
    EXPECT_DOUBLE_EQ(zooSim.cash, 1000 - 24);

    // Taking the brush up again starts a new total.
    brush.active = true;
    frame();
    EXPECT_EQ(text(3321), "$0");
}

TEST_F(TerrainTotal, AStrokeThatCannotBePaidIsTakenBackAndNotCounted) {
    zooSim.cash = 10;
    frame();
    raiseTile(3, 3, 2);
    frame();
    EXPECT_EQ(text(3305), "$16"); // shown as unaffordable
    brush.active = false;
    frame();
    EXPECT_DOUBLE_EQ(zooSim.cash, 10);
    EXPECT_EQ(game.world().map.tile(3, 3)->corner[0], 0);
    EXPECT_FLOAT_EQ(game.world().terrainTool().runningTotal, 0);
}

TEST_F(TerrainTotal, TheVisibilityButtonsHideFoliageAndBuildingsWhileUp) {
    auto* foliage = dynamic_cast<UiButton*>(currentHud->find(1066));
    auto* buildings = dynamic_cast<UiButton*>(currentHud->find(1067));
    ASSERT_TRUE(foliage && buildings);
    PlacedObjects& objects = game.world().objects;
    for (bool foliageDown : {false, true})
        for (bool buildingsDown : {false, true}) {
            foliage->setSelected(foliageDown);
            buildings->setSelected(buildingsDown);
            frame();
            EXPECT_EQ(objects.hideFoliage, !foliageDown);
            EXPECT_EQ(objects.hideBuildings, !buildingsDown);
        }
}

} // namespace

} // namespace kx1
