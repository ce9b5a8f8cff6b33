// The small operations of a running game: the research modifiers' arithmetic, the swap of the pause and
// resume buttons, the cancel action with the bulldozer, the refunds of an undone edit and the research
// statistics put back before the programs apply again.

#include "shell/InGameControls.h"

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/UiButton.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;

TEST(InGameControls, ModifierArithmetic) {
    const struct {
        int a, b, mode, want;
    } cases[] = {{7, 50, 0, 57}, {7, 50, 1, 50}, {7, 50, 2, 10}, {7, 50, 9, 7}, {-7, 50, 2, -10}};
    for (const auto& c : cases)
        EXPECT_EQ(modifierValue(c.a, c.b, c.mode), c.want) << c.a << " " << c.b << " " << c.mode;
}

TEST(InGameControls, PauseSwapsTheButtonsAndEscapePutsTheBulldozerAway) {
    uitest::Ui ui(800, 600);
    LytWriter hud;
    hud.layoutInfo({{"id", "1"}})
        .element("pause", "UIButton", LytWriter::box(0, 0, 40, 20), {{"id", "1071"}})
        .element("resume", "UIButton", LytWriter::box(50, 0, 40, 20), {{"id", "1072"}, {"state", "1"}})
        .element("bulldozer", "UIButton", LytWriter::box(100, 0, 40, 20), {{"id", "1028"}, {"state", "2048"}});
    std::string text = hud.text();
    ui.resources.setTextHook("ui/gamescrn.lyt", [text](ResourceManager*) { return text; });
    // Without a game screen pausing does nothing, not even to the world.
    World world(nullptr);
    gameWorld = &world;
    setPaused(true);
    EXPECT_FALSE(world.paused);

    currentHud = new UiGameScreen(&ui.resources);
    setPaused(true);
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(currentHud->find(1071)->hidden);
    EXPECT_FALSE(currentHud->find(1072)->hidden);
    setPaused(false);
    EXPECT_FALSE(world.paused);
    EXPECT_FALSE(currentHud->find(1071)->hidden);
    EXPECT_TRUE(currentHud->find(1072)->hidden);

    // Without a world neither pausing nor the cancel action does anything.
    gameWorld = nullptr;
    setPaused(true);
    EXPECT_FALSE(currentHud->find(1071)->hidden);
    auto* bulldozer = dynamic_cast<UiButton*>(currentHud->find(1028));
    ASSERT_NE(bulldozer, nullptr);
    EXPECT_FALSE(bulldozer->isSelected()); // released when the screen is made
    bulldozer->setSelected(true);
    pressEscape();
    EXPECT_TRUE(currentHud->bulldozerOn());

    // With a bulldozer rectangle under way Escape takes the rectangle back, marks and all, and keeps the
    // tool; the next Escape puts the tool away.
    gameWorld = &world;
    world.setBulldozer(true);
    world.bulldozeDragOn = world.bulldozeAreaOn = true;
    world.bulldozePaths = {{3, 4}, {4, 4}};
    pressEscape();
    EXPECT_FALSE(world.bulldozeAreaOn);
    EXPECT_EQ(world.bulldozeMarkCount(), 0);
    EXPECT_TRUE(currentHud->bulldozerOn());
    EXPECT_TRUE(world.bulldozerMode());
    world.bulldozeDragOn = false;
    pressEscape();
    EXPECT_FALSE(currentHud->bulldozerOn());
    EXPECT_FALSE(world.bulldozerMode());
    gameWorld = nullptr;
    destroyHud();
}

TEST(InGameControls, UndoneEditsBookTheirRefunds) {
    // An undone purchase returns its money into its own category; an undone sale takes its money back.
    const struct {
        World::UndoRefund refund;
        int category;
        double booked, cash;
    } cases[] = {{{120, 0, 0, 0}, 6, 120, 1120},
                 {{0, 300, 0, 0}, 7, 300, 1300},
                 {{0, 0, 50, 0}, 9, 50, 1050},
                 {{0, 0, 0, -80}, 5, -80, 920}};
    for (const auto& c : cases) {
        ZooSim sim;
        sim.start(1000, 37);
        bookUndoRefund(sim, c.refund);
        EXPECT_DOUBLE_EQ(sim.months.back().amounts[c.category], c.booked) << c.category;
        EXPECT_DOUBLE_EQ(sim.cash, c.cash) << c.category;
    }
    // Nothing undone books nothing; without a world the action does nothing.
    ZooSim sim;
    sim.start(1000, 37);
    bookUndoRefund(sim, {});
    EXPECT_DOUBLE_EQ(sim.cash, 1000);
    gameWorld = nullptr;
    undoLastEdit();
}

TEST(InGameControls, ResearchStatisticsGoBackToTheTypeFiles) {
    World world(nullptr);
    world.animals.types.resize(2);
    world.animals.types[0].csickchance = 4;
    world.animals.types[1].cnumberanimalsmax = 12;
    gameWorld = &world;
    reapplyResearch(); // the first call keeps the values the types have now
    world.animals.types[0].csickchance = 99;
    world.animals.types[1].cnumberanimalsmax = 1;
    world.animals.types[1].ctimedeath = 7;
    reapplyResearch();
    EXPECT_EQ(world.animals.types[0].csickchance, 4);
    EXPECT_EQ(world.animals.types[1].cnumberanimalsmax, 12);
    EXPECT_EQ(world.animals.types[1].ctimedeath, Animals::Type{}.ctimedeath);
    // Reloaded types (another count) are captured again.
    world.animals.types.resize(3);
    world.animals.types[2].csickchance = 33;
    reapplyResearch();
    EXPECT_EQ(world.animals.types[2].csickchance, 33);
    gameWorld = nullptr;
}

} // namespace

} // namespace kx1
