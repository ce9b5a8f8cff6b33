// A scripted session on the sample game in the running program, with the world's own tools chosen from the
// game screen's buy lists: synthetic mouse drags lay a path and a ring of fence that closes off an exhibit
// (named with the Return key), a click places a building and another adopts an animal; the books show each
// cost and the frame is saved as a picture.

#include "GameScreenRun.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/ToolResults.h"
#include "ui/UiScrollingRegion.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

using testkit::EngineRun;

void pushKey(EngineRun& run, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_SetModState(static_cast<SDL_Keymod>(mod));
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(run.engine->window().window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
}

void pushMouse(EngineRun& run, Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(run.engine->window().window);
        e.motion.x = p.x;
        e.motion.y = p.y;
    } else {
        e.button.windowID = SDL_GetWindowID(run.engine->window().window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
    }
    SDL_PushEvent(&e);
}

// The game screen's point in window pixels.
SDL_Point toWindow(EngineRun& run, int x, int y) {
    UiTransform t = uiTransform(run.engine->window().renderer);
    if (widescreen)
        t.offsetX = t.offsetY = 0;
    return {static_cast<int>(t.offsetX + x * t.scale), static_cast<int>(t.offsetY + y * t.scale)};
}

// A click on the entry of the shown list of `category` whose file is `file`, the list first scrolled with the
// mouse wheel over it until the entry's cell shows, as a player would; false when it is not listed.
bool clickEntry(EngineRun& run, const std::string& category, const std::string& file) {
    for (const UiGameScreen::ItemList& list : currentHud->itemLists) {
        if (list.category != category || !list.region)
            continue;
        for (size_t i = 0; i < list.entries.size(); ++i)
            if (list.entries[i].file == file) {
                const SDL_Rect box = list.region->bounds();
                const SDL_Point over = toWindow(run, box.x + box.w / 2, box.y + box.h / 2);
                for (int turns = 0; turns < 64; ++turns) {
                    const SDL_Rect shown = list.region->cellRect(static_cast<int>(i));
                    if (shown.y >= box.y && shown.y + shown.h <= box.y + box.h)
                        break;
                    pushMouse(run, SDL_MOUSEMOTION, over);
                    SDL_Event e{};
                    e.type = SDL_MOUSEWHEEL;
                    e.wheel.windowID = SDL_GetWindowID(run.engine->window().window);
                    e.wheel.y = shown.y < box.y ? 1 : -1;
                    e.wheel.preciseY = float(e.wheel.y);
                    e.wheel.mouseX = over.x;
                    e.wheel.mouseY = over.y;
                    SDL_PushEvent(&e);
                    if (!run.frame())
                        return false;
                }
                SDL_Rect cell = list.region->cellRect(static_cast<int>(i));
                testkit::pushClick(run, toWindow(run, cell.x + cell.w / 2, cell.y + cell.h / 2).x,
                                   toWindow(run, cell.x + cell.w / 2, cell.y + cell.h / 2).y);
                return true;
            }
    }
    for (const UiGameScreen::ItemList& list : currentHud->itemLists)
        for (const auto& e : list.entries)
            SDL_Log("[Session] %s lists %s", list.category.c_str(), e.file.c_str());
    return false;
}

int catalogueCost(const std::string& file) {
    const ItemCatalog::Item* item = ItemCatalog::instance()->find(file);
    return item ? item->cost : 0;
}

TEST(ScriptedSession, RealToolsFromTheBuyListsAreBookedAndDrawn) {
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
    exhibitNameCounter = 1;
    ASSERT_TRUE(run.frame());

    // The window pixel whose ground pick is nearest the ground point; the camera centres near it first, clear
    // of the buy windows on the left, and a frame draws it there, as near as the view's limits over the map let it.
    auto ground = [&](float cx, float cy, float x, float y) {
        world.centerOn(cx - 3.0f, cy + 3.0f);
        EXPECT_TRUE(run.frame());
        World::ScreenPoint guess = world.worldToScreen(x, y, 0.0f);
        EXPECT_TRUE(guess.ok);
        SDL_Point best{guess.x, guess.y};
        float bestDistance = 1e9f;
        auto search = [&](SDL_Point from, SDL_Point to, int step) {
            for (int py = from.y; py <= to.y; py += step)
                for (int px = from.x; px <= to.x; px += step) {
                    WorldRenderer::Pick at = world.screenToTile(px, py);
                    const float d = std::hypot(at.x - x, at.y - y);
                    if (at.found && d < bestDistance) {
                        bestDistance = d;
                        best = {px, py};
                    }
                }
        };
        // Coarsely over the heights the ground may have, then finely around the best pixel.
        search({guess.x - 120, guess.y - 240}, {guess.x + 120, guess.y + 120}, 6);
        const SDL_Point coarse = best;
        search({coarse.x - 6, coarse.y - 6}, {coarse.x + 6, coarse.y + 6}, 1);
        EXPECT_LT(bestDistance, 0.1f) << x << "," << y;
        return best;
    };
    auto drag = [&](SDL_Point from, SDL_Point to) {
        pushMouse(run, SDL_MOUSEMOTION, from);
        pushMouse(run, SDL_MOUSEBUTTONDOWN, from);
        ASSERT_TRUE(run.frame());
        pushMouse(run, SDL_MOUSEMOTION, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        ASSERT_TRUE(run.frame());
        pushMouse(run, SDL_MOUSEMOTION, to);
        ASSERT_TRUE(run.frame());
        pushMouse(run, SDL_MOUSEBUTTONUP, to);
        ASSERT_TRUE(run.frame());
    };
    auto clickOn = [&](SDL_Point p) {
        pushMouse(run, SDL_MOUSEMOTION, p);
        ASSERT_TRUE(run.frame());
        testkit::pushClick(run, p.x, p.y);
        ASSERT_TRUE(run.frame());
    };
    auto choose = [&](int toggle, int categoryButton, const std::string& category, const std::string& file) {
        if (!testkit::hudToggleOn(toggle)) {
            ASSERT_TRUE(testkit::clickHud(run, toggle));
            ASSERT_TRUE(run.frame());
            ASSERT_TRUE(run.frame());
        }
        ASSERT_TRUE(testkit::clickHud(run, categoryButton));
        ASSERT_TRUE(run.frame());
        ASSERT_TRUE(run.frame());
        ASSERT_TRUE(clickEntry(run, category, file)) << file;
        ASSERT_TRUE(run.frame());
        ASSERT_TRUE(run.frame());
    };
    const double cash0 = zooSim.cash;

    // A path of 7 tiles along y = 22.
    choose(1002, 3252, "paths", "paths/gravel.ai");
    EXPECT_EQ(currentHud->pathToBuild(), "paths/gravel.ai");
    EXPECT_EQ(world.pathType, "gravel");
    drag(ground(14.5f, 22.5f, 11.5f, 22.5f), ground(14.5f, 22.5f, 17.5f, 22.5f));
    int pathTiles = 0;
    for (int x = 11; x <= 17; ++x)
        pathTiles += world.pathNameAt(x, 22) == "gravel";
    EXPECT_EQ(pathTiles, 7);
    const double pathCost = cash0 - zooSim.cash;
    EXPECT_DOUBLE_EQ(pathCost, 7 * catalogueCost("paths/gravel.ai"));

    // A ring of fence round the 3 x 3 tiles from (19, 12), drawn as a rectangle (Shift+Tab from the bend).
    choose(1002, 3251, "fence", "fences/samplefence/samplefence.ai");
    ASSERT_GE(world.fenceType, 0);
    EXPECT_EQ(world.fences.types[size_t(world.fenceType)].name, "samplefence");
    pushKey(run, SDLK_TAB, KMOD_LSHIFT);
    ASSERT_TRUE(run.frame());
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(world.fenceShape, 3);
    const double beforeFence = zooSim.cash;
    drag(ground(20.5f, 13.5f, 19.0f, 12.0f), ground(20.5f, 13.5f, 22.0f, 15.0f));
    ASSERT_TRUE(currentHud->dialogOpen()); // the new exhibit's name
    EXPECT_EQ(currentHud->dialog.text.substr(currentHud->dialog.text.size() - 2), " 1");
    pushKey(run, SDLK_RETURN);
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.frame());
    EXPECT_FALSE(currentHud->dialogOpen());
    // Twelve pieces, and the gate that the new exhibit is given.
    const double fenceCost = beforeFence - zooSim.cash;
    EXPECT_GT(fenceCost, 0);
    const int exhibit = world.fences.exhibitAt(20, 13);
    ASSERT_GE(exhibit, 0);
    ASSERT_TRUE(world.fences.exhibit(exhibit));
    EXPECT_TRUE(world.fences.exhibit(exhibit)->enclosed);

    // A snack stand west of the path, from the buildings window.
    choose(1005, 3001, "structures", "scenery/building/snack.ai");
    const size_t objectsBefore = world.objects.objects.size();
    const double beforeBuilding = zooSim.cash;
    clickOn(ground(13.0f, 19.0f, 13.0f, 19.0f));
    ASSERT_EQ(world.objects.objects.size(), objectsBefore + 1);
    EXPECT_EQ(world.objects.objects.back().typeName, "snack");
    const double buildingCost = beforeBuilding - zooSim.cash;
    EXPECT_DOUBLE_EQ(buildingCost, catalogueCost("scenery/building/snack.ai"));

    // A fox adopted into the new exhibit.
    choose(1003, 2075, "animals", "animals/fox/fox.ai");
    const size_t animalsBefore = world.animals.members.size();
    const double beforeAnimal = zooSim.cash;
    clickOn(ground(20.5f, 13.5f, 20.5f, 13.5f));
    ASSERT_EQ(world.animals.members.size(), animalsBefore + 1);
    const double animalCost = beforeAnimal - zooSim.cash;
    EXPECT_DOUBLE_EQ(animalCost, catalogueCost("animals/fox/fox.ai"));

    // The books: construction holds the path, the fence and the stand; the animal is booked apart.
    const ZooSim::Month& month = zooSim.months.back();
    EXPECT_DOUBLE_EQ(-month.amounts[6], pathCost + fenceCost + buildingCost);
    EXPECT_DOUBLE_EQ(-month.amounts[7], animalCost);
    EXPECT_DOUBLE_EQ(zooSim.cash, cash0 + month.amounts[6] + month.amounts[7]);
    SDL_Log("[Session] path %.0f, fence %.0f, building %.0f, animal %.0f", pathCost, fenceCost, buildingCost,
            animalCost);
    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    EngineRun::saveArtifact(shot, "scripted-session.png");
    SDL_FreeSurface(shot);

    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
