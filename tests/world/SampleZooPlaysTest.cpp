// The sample game's small zoo: its exhibit has a gate and a walk beside its see-through fence, from which
// viewing areas look into it, the step books the guests' viewing time in the exhibit, and in an hour of play
// guests come in, use the hut and watch the animals.

#include "../animals/AnimalFixtures.h"
#include "SampleZooFixture.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"
#include "zoo/Economy.h"
#include "zoo/ZooSim.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace kx1 {
namespace {

// The program-wide economy put back as it was when the test ends.
struct SavedEconomy {
    Economy saved = economy;
    ~SavedEconomy() { economy = saved; }
};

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

TEST(SampleZooPlays, InAnHourGuestsComeInUseTheHutAndWatchThePen) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    for (const std::string& key : game.resources.list("", ".pal"))
        game.resources.palletManager().setLocation(key, game.resources.locate(key));
    game.resources.loadPalettes(&game.progress, 100);
    SavedEconomy savedEconomy;
    // A game start reads the zoo's economy: the sample's admission chances.
    ZooSim::loadEconomy(&game.resources, "");
    // The small map as the game starts it: its design makes the pen a finished exhibit.
    World world(&game.resources);
    Fences::Exhibit& pen = sampletest::startSmallZoo(world);
    int hut = -1;
    for (size_t i = 0; i < world.objects.objects.size(); ++i)
        if (world.objects.objects[i].typeName == "samplehut")
            hut = int(i);
    ASSERT_GE(hut, 0);
    // The pen's keeper: an animal that stays sick with no keeper at work in its exhibit is taken away.
    const int keeperType = world.staff.typeIndex("staff/keeper/keeper.ai");
    ASSERT_GE(keeperType, 0);
    const int keeper = world.staff.hire(keeperType, 16.5f, 20.5f, world.map, world.fences, 0);
    ASSERT_NE(world.staff.member(keeper), nullptr);
    world.staff.member(keeper)->exhibits = {pen.id};

    // An hour in one-second steps, the most guests in the zoo at once, those seen at the hut and those seen
    // watching the pen.
    size_t most = 0;
    std::set<int> atHut, watching;
    std::set<std::string> thoughts;
    for (int i = 0; i < 3600; ++i) {
        world.update(nullptr, 1.0f, 1.0f);
        most = std::max(most, world.guests.guests.size());
        for (const Guests::Guest& g : world.guests.guests) {
            thoughts.insert(g.thoughts.begin(), g.thoughts.end());
            if (g.state == 5 && g.building == hut)
                atHut.insert(g.id);
            if (g.state == 2 && g.exhibit == pen.id && g.viewUntil > 0)
                watching.insert(g.id);
        }
    }
    EXPECT_EQ(world.animals.members.size(), 2u) << "the pen's animals were taken away";
    EXPECT_GE(world.guests.nextId, 100) << "guests admitted in the hour";
    EXPECT_GE(most, 10u);
    EXPECT_FALSE(world.guests.guests.empty());
    // Taken in at the hut: its users counted, what they bought paid.
    EXPECT_GE(atHut.size(), 5u);
    EXPECT_GT(world.objects.objects[size_t(hut)].usersTotal, 0);
    EXPECT_GT(world.objects.objects[size_t(hut)].income, 0.0);
    // Watching from the walk: the pen's viewing time grows by what they watched.
    EXPECT_GE(watching.size(), 20u);
    EXPECT_GT(pen.viewingDays, 10.0);
    // What they thought reads as text in the guest window: the sample has a text for every thought they had.
    EXPECT_GE(thoughts.size(), 3u);
    EXPECT_EQ(thoughts.count(""), 0u);

    // The world picture of the hour's end over the walk and the pen, with the guests on it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    world.draw(renderer);
    world.centerOn(16.0f, 19.0f);
    world.draw(renderer);
    SDL_RenderPresent(renderer);
    const std::filesystem::path folder = KX1_TEST_ARTIFACTS;
    std::filesystem::create_directories(folder);
    EXPECT_EQ(IMG_SavePNG(target, (folder / "sample-zoo-guests.png").string().c_str()), 0) << SDL_GetError();
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

} // namespace
} // namespace kx1
