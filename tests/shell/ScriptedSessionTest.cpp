// A scripted session on the sample game in the running program: synthetic mouse presses lay a path, a ring
// of fence that closes off an exhibit (named with the Return key), a building and an adopted animal; the
// books show each cost and the frame is saved as a picture. The world's own mouse tools are stood in for by
// a small tool that runs the world's building operations at the tile under the press.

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

struct Session {
    std::string tool;
    int pathCost = 0, fenceCost = 0, buildingCost = 0, animalCost = 0, presses = 0;
    int exhibit = -1, animal = -1, buildings = 0;

    World::ToolResult press(World& world, int px, int py) {
        World::ToolResult result;
        WorldRenderer::Pick at = world.screenToTile(px, py);
        if (!at.found)
            return result;
        ++presses;
        const int tx = static_cast<int>(std::floor(at.x)), ty = static_cast<int>(std::floor(at.y));
        if (tool == "path") {
            world.selectPath("gravel", catalogueCost("paths/gravel/gravel.ai"));
            result.cost = world.layPathTile(tx, ty, true);
            pathCost += result.cost;
        } else if (tool == "fence") {
            // A ring round the 3 x 3 tiles whose corner is under the press.
            const int type = world.fences.typeIndex("samplefence");
            for (int i = 0; i < 3; ++i) {
                const Fences::Edge ring[4] = {Fences::Edge::between(tx + i, ty - 1, tx + i, ty),
                                              Fences::Edge::between(tx + i, ty + 2, tx + i, ty + 3),
                                              Fences::Edge::between(tx - 1, ty + i, tx, ty + i),
                                              Fences::Edge::between(tx + 2, ty + i, tx + 3, ty + i)};
                for (const Fences::Edge& edge : ring) {
                    result.cost += world.fences.layCost(edge, type);
                    world.fences.place(edge, type, 1, world.map);
                }
            }
            std::vector<int> fresh;
            world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
            result.newExhibits.assign(fresh.begin(), fresh.end());
            if (!fresh.empty())
                exhibit = fresh.front();
            fenceCost += result.cost;
        } else if (tool == "building") {
            // The first building of the catalogue that has art.
            for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
                if (item.category == "building" && world.objects.add(item.file, tx + 0.5f, ty + 0.5f, 0)) {
                    result.cost = buildingCost = item.cost;
                    result.buildingPlaced = true;
                    ++buildings;
                    break;
                }
        } else if (tool == "animal") {
            int type = 0;
            for (size_t i = 0; i < world.animals.types.size(); ++i)
                if (world.animals.types[i].file.find("fox") != std::string::npos)
                    type = static_cast<int>(i);
            animal = world.animals.adopt(type, false, tx + 0.5f, ty + 0.5f, &world.map, &world.fenceAnswers, false, 0);
            if (animal >= 0)
                result.animalCost = animalCost = catalogueCost("animals/fox/fox.ai");
        }
        return result;
    }
};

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

    Session session;
    inWorldHooks().mouseDown = [&session](World& w, int x, int y) { return session.press(w, x, y); };
    exhibitNameCounter = 1;
    auto tileAt = [&world](float x, float y) {
        const WorldMap::Tile* tile = world.map.tile(static_cast<int>(x), static_cast<int>(y));
        return world.worldToScreen(x, y, tile ? static_cast<float>(tile->corner[0]) : 0.0f);
    };
    auto pressTile = [&](float x, float y) {
        World::ScreenPoint p = tileAt(x, y);
        ASSERT_TRUE(p.ok);
        testkit::pushClick(run, p.x, p.y);
        ASSERT_TRUE(run.frame());
    };

    session.tool = "path";
    for (int x = 10; x <= 16; ++x)
        pressTile(x + 0.5f, 22.5f);
    session.tool = "fence";
    pressTile(19.5f, 12.5f);
    ASSERT_TRUE(currentHud->dialogOpen()); // the new exhibit's name
    EXPECT_EQ(currentHud->dialog.text.substr(currentHud->dialog.text.size() - 2), " 1");
    pushKey(run, SDLK_RETURN);
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.frame());
    EXPECT_FALSE(currentHud->dialogOpen());
    session.tool = "building";
    pressTile(12.5f, 19.5f);
    session.tool = "animal";
    pressTile(20.5f, 13.5f);
    ASSERT_TRUE(run.frame());

    EXPECT_EQ(session.presses, 10);
    EXPECT_GT(session.pathCost, 0);
    EXPECT_GT(session.fenceCost, 0);
    ASSERT_GE(session.exhibit, 0);
    const Fences::Exhibit* exhibit = world.fences.exhibit(session.exhibit);
    ASSERT_TRUE(exhibit);
    EXPECT_TRUE(exhibit->enclosed);
    EXPECT_GE(session.animal, 0);
    EXPECT_EQ(session.buildings, 1);
    const ZooSim::Month& month = zooSim.months.back();
    // Construction: the path, the fence and the building, and what finishing the exhibit cost.
    EXPECT_GE(-month.amounts[6], session.pathCost + session.fenceCost + session.buildingCost);
    EXPECT_DOUBLE_EQ(month.amounts[7], -session.animalCost);
    EXPECT_DOUBLE_EQ(zooSim.cash, 50000 + month.amounts[6] + month.amounts[7]);
    SDL_Log("[Session] path %d, fence %d, building %d, animal %d, construction booked %.0f", session.pathCost,
            session.fenceCost, session.buildingCost, session.animalCost, -month.amounts[6]);

    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    EngineRun::saveArtifact(shot, "scripted-session.png");
    SDL_FreeSurface(shot);

    inWorldHooks() = {};
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
