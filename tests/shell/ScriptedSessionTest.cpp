// A scripted session on the sample game in the running program: the tools are chosen in the game screen's buy
// lists and synthetic mouse events on the map lay a path by a drag, a ring of fence piece by piece that closes
// off an exhibit (named with the Return key), place a building and adopt an animal in the exhibit; the books
// show each cost and the frame is saved as a picture.

#include "GameScreenRun.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/InWorldInput.h"
#include "shell/ShellState.h"
#include "shell/ToolResults.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

using testkit::EngineRun;

int catalogueCost(const std::string& file) {
    const ItemCatalog::Item* item = ItemCatalog::instance()->find(file);
    return item ? item->cost : 0;
}

void pushKey(EngineRun& run, SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(run.engine->window().window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

// One mouse event at a window point: a motion, or a left press or release.
void pushMouse(EngineRun& run, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(run.engine->window().window);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(run.engine->window().window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Chooses an entry of a buy list as the player does: the panel and its category opened, the entry selected.
bool choose(int panel, const std::string& category, const std::string& file) {
    currentHud->openCategory(panel, category);
    if (!currentHud->selectListEntry(panel, file))
        return false;
    currentHud->openCategory(panel, category); // the list keeps the entry: the adoption takes it up
    return currentHud->listSelection(panel) == file;
}

TEST(ScriptedSession, PathFenceExhibitBuildingAndAnimalAreBookedAndDrawn) {
    EngineRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(gameWorld);
    ASSERT_TRUE(gameWorld->loadFreeform("maps/samplesmall.zoo"));
    createHud(&run.engine->resources(), gameWorld, 50000);
    deleteCurrentLayout();
    screenState = ScreenState::Game;
    ASSERT_TRUE(run.frame());
    World& world = *gameWorld;
    world.centerOn(16.0f, 16.0f);
    // The sample map's wall holds only the entrance: the whole map counts as the zoo for the fence.
    world.fences.allInside = true;
    ASSERT_TRUE(run.frame());
    exhibitNameCounter = 1;

    inWorldHooks() = {};
    auto screenAt = [&world](float x, float y) {
        const WorldMap::Tile* tile = world.map.tile(static_cast<int>(x), static_cast<int>(y));
        return world.worldToScreen(x, y, tile ? static_cast<float>(tile->corner[0]) : 0.0f);
    };
    // A point of the map that the open panels leave free.
    auto onMap = [&](World::ScreenPoint p) {
        UiTransform t = uiTransform(run.engine->window().renderer);
        if (widescreen)
            t.offsetX = t.offsetY = 0;
        const float s = t.scale > 0 ? t.scale : 1.0f;
        return p.ok && !currentHud->isOverUi(int((p.x - t.offsetX) / s), int((p.y - t.offsetY) / s));
    };
    auto click = [&](float x, float y) {
        const World::ScreenPoint p = screenAt(x, y);
        ASSERT_TRUE(onMap(p)) << x << "," << y;
        testkit::pushClick(run, p.x, p.y);
        ASSERT_TRUE(run.frame());
    };
    const double cash0 = zooSim.cash;

    // A path dragged along a row of seven tiles.
    ASSERT_TRUE(choose(8, "paths", "paths/gravel/gravel.ai"));
    ASSERT_TRUE(run.frame());
    ASSERT_EQ(world.pathType, "gravel");
    const World::ScreenPoint from = screenAt(10.5f, 22.5f), to = screenAt(16.5f, 22.5f);
    ASSERT_TRUE(onMap(from) && onMap(to));
    pushMouse(run, SDL_MOUSEMOTION, from.x, from.y);
    pushMouse(run, SDL_MOUSEBUTTONDOWN, from.x, from.y);
    ASSERT_TRUE(run.frame());
    pushMouse(run, SDL_MOUSEMOTION, to.x, to.y);
    ASSERT_TRUE(run.frame());
    pushMouse(run, SDL_MOUSEBUTTONUP, to.x, to.y);
    ASSERT_TRUE(run.frame());
    for (int x = 10; x <= 16; ++x)
        EXPECT_EQ(world.pathNameAt(x, 22), "gravel") << x;
    const int pathCost = 7 * catalogueCost("paths/gravel/gravel.ai");

    // A ring of fence round the 3 x 3 tiles from (19, 12), one piece a click just inside each edge.
    ASSERT_TRUE(choose(8, "fence", "fences/samplefence/samplefence.ai"));
    ASSERT_TRUE(run.frame());
    ASSERT_GE(world.fenceType, 0);
    const size_t piecesBefore = world.fences.pieces.size();
    for (int i = 0; i < 3; ++i) {
        click(19.5f + float(i), 12.05f);
        click(19.5f + float(i), 14.95f);
        click(19.05f, 12.5f + float(i));
        click(21.95f, 12.5f + float(i));
    }
    EXPECT_EQ(world.fences.pieces.size(), piecesBefore + 12);
    ASSERT_TRUE(currentHud->dialogOpen()); // the new exhibit's name
    EXPECT_EQ(currentHud->dialog.text.substr(currentHud->dialog.text.size() - 2), " 1");
    pushKey(run, SDLK_RETURN);
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.frame());
    EXPECT_FALSE(currentHud->dialogOpen());
    const int exhibitId = world.fences.exhibitAt(20, 13);
    ASSERT_GE(exhibitId, 0);
    EXPECT_TRUE(world.fences.exhibit(exhibitId)->enclosed);
    const int fenceCost = 12 * world.fences.types[size_t(world.fences.typeIndex("samplefence"))].price;

    // The snack stand beside the path.
    ASSERT_TRUE(choose(3, "shelters", "scenery/building/snack.ai"));
    ASSERT_TRUE(run.frame());
    ASSERT_EQ(world.objectType, "scenery/building/snack.ai");
    const size_t objectsBefore = world.objects.objects.size();
    click(12.5f, 20.5f);
    ASSERT_EQ(world.objects.objects.size(), objectsBefore + 1);
    EXPECT_EQ(world.objects.objects.back().itemId, ItemCatalog::instance()->find("scenery/building/snack.ai")->nameId);
    const int buildingCost = catalogueCost("scenery/building/snack.ai");

    // A fox adopted into the exhibit.
    ASSERT_TRUE(choose(3, "animals", "animals/fox/fox.ai"));
    ASSERT_TRUE(run.frame());
    ASSERT_GE(world.animalType, 0);
    const size_t animalsBefore = world.animals.members.size();
    click(20.5f, 13.5f);
    ASSERT_EQ(world.animals.members.size(), animalsBefore + 1);
    EXPECT_EQ(world.animals.members.back().exhibit, exhibitId);
    const int animalCost = catalogueCost("animals/fox/fox.ai");
    ASSERT_TRUE(run.frame());

    const ZooSim::Month& month = zooSim.months.back();
    // Construction: the path, the fence and the building, and what finishing the exhibit cost.
    EXPECT_GE(-month.amounts[6], pathCost + fenceCost + buildingCost);
    EXPECT_DOUBLE_EQ(month.amounts[7], -animalCost);
    EXPECT_DOUBLE_EQ(zooSim.cash, cash0 + month.amounts[6] + month.amounts[7]);
    SDL_Log("[Session] path %d, fence %d, building %d, animal %d, construction booked %.0f", pathCost, fenceCost,
            buildingCost, animalCost, -month.amounts[6]);

    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    EngineRun::saveArtifact(shot, "scripted-session.png");
    SDL_FreeSurface(shot);

    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
