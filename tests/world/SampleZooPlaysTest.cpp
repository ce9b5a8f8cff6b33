// The sample game's small zoo: its exhibit has a gate and a walk beside its see-through fence, from which
// viewing areas look into it, and the step books the guests' viewing time in the exhibit.

#include "../animals/AnimalFixtures.h"
#include "SampleZooFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

TEST(SampleZooPlays, TheExhibitHasItsGateAndViewingAreasOnTheWalk) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    const Fences::Exhibit& pen = sampletest::openSmallZoo(world);
    // The one gate is the west piece by the walk at row 20.
    int gates = 0;
    for (const auto& [edge, piece] : world.fences.pieces)
        gates += piece.isGate;
    EXPECT_EQ(gates, 1);
    ASSERT_TRUE(world.fences.at({0, 18, 20}));
    EXPECT_TRUE(world.fences.at({0, 18, 20})->isGate);

    world.rebuildViewingAreas();
    const std::vector<int> areas = world.staff.viewingAreas.areasOf(pen.id);
    // The walk's twelve tiles (rows 16 to 27 of column 17) in runs of four, each seeing into the pen.
    ASSERT_EQ(areas.size(), 3u);
    for (int a : areas) {
        const ViewingAreas::Area& area = world.staff.viewingAreas.areas[size_t(a)];
        EXPECT_EQ(area.tiles.size(), 4u);
        EXPECT_FALSE(area.visible.empty());
        for (const auto& [x, y] : area.tiles)
            EXPECT_EQ(x, 17);
    }
}

TEST(SampleZooPlays, AStepBooksTheGuestsViewingTimeInZooDays) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    Fences::Exhibit& pen = sampletest::openSmallZoo(world);
    EXPECT_TRUE(std::isnan(pen.openedAt));
    world.guests.time = 30;
    // 24 game seconds watched (two zoo days of 12 seconds) and a donation of 5, and a tally for no exhibit.
    world.guests.exhibitIncome[pen.id] = {24.0, 5.0};
    world.guests.exhibitIncome[12345] = {60.0, 1.0};
    world.guestsAfterUpdate(0);
    EXPECT_DOUBLE_EQ(pen.viewingDays, 2.0);
    EXPECT_DOUBLE_EQ(pen.monthIncome, 5.0);
    EXPECT_DOUBLE_EQ(pen.totalIncome, 5.0);
    EXPECT_DOUBLE_EQ(pen.openedAt, 30.0);
    EXPECT_TRUE(world.guests.exhibitIncome.empty());
    // The stamp is set once.
    world.guests.time = 90;
    world.guestsAfterUpdate(0);
    EXPECT_DOUBLE_EQ(pen.openedAt, 30.0);
}

} // namespace
} // namespace kx1
