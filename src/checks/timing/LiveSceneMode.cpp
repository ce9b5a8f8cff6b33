// The harness's live-scene mode: a scene script played against the loaded map, a scenario started by its file
// or a saved zoo, with the harness's pictures, saves and steps, and the interface hook of the script's "ui"
// lines (clicks, panels, window presses, goals, dialogs and fence drags on the game screen).

#include "checks/PanelShots.h"
#include "checks/timing/LiveScene.h"
#include "checks/timing/LiveSceneCommands.h"
#include "gamescreen/UiGameScreen.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <SDL.h>
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace kx1 {

namespace {

// Null means the variable is not set. One that is set but empty is not null and so counts as given
// in the tests below.
const char* env(const char* name) {
    return std::getenv(name);
}

} // namespace

// Runs one "ui" line on the game screen and answers whether it could be carried out. Missing
// numbers stay 0, because the variables start at 0 and a failed read leaves them so. The game
// screen may be absent, so each branch tests `h` before using it.
bool PanelShots::uiCommand(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    UiGameScreen* h = hud();
    if (word == "click") {
        int id = 0;
        in >> id;
        UiElement* e = h ? h->find(id) : nullptr;
        if (!e)
            return false;
        // The element is pressed at its centre: bounds at 100,40 of size 80 by 20 give a press at
        // 140,50.
        const SDL_Rect r = e->bounds();
        pressAt(r.x + r.w / 2, r.y + r.h / 2);
        return true;
    }
    if (word == "panel") {
        int panel = 0;
        in >> panel;
        // The category is the rest of the line, so it may contain blanks. Reading the number
        // leaves the separating blank in the stream, and exactly one is removed.
        std::string category;
        std::getline(in, category);
        if (!category.empty() && category[0] == ' ')
            category.erase(0, 1);
        if (!h)
            return false;
        h->openCategory(panel, category);
        return true;
    }
    if (word == "mouse") {
        int x = 0, y = 0;
        in >> x >> y;
        if (!h)
            return false;
        pressAt(x, y);
        return true;
    }
    if (word == "goals") {
        std::string states;
        for (const Goals::Goal& g : goals.goalList)
            states += g.section + "=" + std::to_string(g.state) + " ";
        // Works without a game screen too: the dialog is then reported as closed with an empty
        // text. The text is cut to its first 60 bytes.
        const bool open = h && h->dialogOpen();
        const std::string text = h ? h->dialogText().substr(0, 60) : std::string();
        SDL_Log("[LiveScene] goals %s| dialog %d '%s'", states.c_str(), open ? 1 : 0, text.c_str());
        return true;
    }
    if (word == "dialogok") {
        // Answering one dialog may bring up the next, so the question is repeated, but at most ten
        // times so that the line always ends. With no dialog open there is nothing to do and the
        // line succeeds.
        for (int i = 0; i < 10 && h && h->dialogOpen(); ++i)
            h->answerDialog(true);
        return true;
    }
    if (word == "lay") {
        std::string type;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        in >> type >> x0 >> y0 >> x1 >> y1;
        x0 = liveSceneTile(x0), y0 = liveSceneTile(y0), x1 = liveSceneTile(x1), y1 = liveSceneTile(y1);
        // followWorld runs before `world` is read, here and in the step below, so that the pointer
        // tested next is up to date.
        followWorld();
        const int index = world ? world->fences.typeIndex(type) : -1;
        if (index < 0)
            return false;
        // The player's fence selection is remembered and put back after the drag, so that the line
        // leaves the tool as it found it.
        const int before = world->fenceType;
        world->selectFence(index);
        // Both screen points are worked out before the button goes down, so they belong to the
        // same view. The drag is then press, move, release, and the results of press and release
        // are handed to the shell as they come.
        const World::ScreenPoint a = world->tileToScreen(x0, y0);
        const World::ScreenPoint b = world->tileToScreen(x1, y1);
        const World::ToolResult down = world->mouseDown(a.x, a.y);
        if (shell.handleToolResult)
            shell.handleToolResult(down, resources);
        world->mouseMove(b.x, b.y);
        const World::ToolResult up = world->mouseUp(b.x, b.y);
        if (shell.handleToolResult)
            shell.handleToolResult(up, resources);
        // Handling the tool results lies between the first test of `world` and this point, so the
        // pointer is refreshed and tested again before the selection is restored. The answer says
        // that the drag was played, not that a fence now stands.
        followWorld();
        if (world)
            world->selectFence(before);
        return true;
    }
    return false;
}

// Prepares the zoo, plays the script and answers the script's result. A scenario comes first, then
// a saved zoo, then the check that a world and its books exist; a failure in any of them answers 1
// before a line is played. Each way out calls closeTimings first.
int PanelShots::liveScene() {
    currentMode = "KX_LIVE_SCENE";
    if (const char* name = env("KX_LIVE_SCENARIO")) {
        const ScenarioManager::Scenario* match = nullptr;
        // getScenario answers null past the last entry, which ends the loop. File names are
        // compared without regard to case, and as the loop does not stop at a match the last one
        // counts.
        for (int i = 0; scenarios && scenarios->getScenario(i); ++i)
            if (strcasecmp(scenarios->getScenario(i)->file.c_str(), name) == 0)
                match = scenarios->getScenario(i);
        const bool started = match && shell.startScenario && shell.startScenario(resources, *match);
        followWorld();
        if (started && env("KX_LIVE_NO_GOALS")) {
            goals.result = 3; // neither running, won nor lost: nothing is evaluated any more
            goals.followPending = false;
            // The goals are stopped before the open dialogs are answered. The cap of 50 ends the
            // loop even if each answer brings another dialog; only then are the held pause and the
            // ordinary pause lifted.
            for (int i = 0; i < 50 && hud() && hud()->dialogOpen(); ++i)
                hud()->answerDialog(true);
            if (shell.releaseHeldPause)
                shell.releaseHeldPause();
            if (shell.setPaused)
                shell.setPaused(false);
        }
        mark((std::string("started scenario ") + name + (started ? " ok" : " FAILED")).c_str());
        if (!started) {
            closeTimings();
            return 1;
        }
    }
    // With both variables set, the save is loaded after the scenario has started.
    if (const char* path = env("KX_LIVE_LOAD")) {
        const bool loaded = shell.loadSavedZoo && shell.loadSavedZoo(resources, path);
        followWorld();
        mark((std::string("loaded save ") + path + (loaded ? " ok" : " FAILED")).c_str());
        if (!loaded) {
            closeTimings();
            return 1;
        }
    }
    // The books are fetched only after the scenario and the save are in place, and this one
    // pointer serves the whole run.
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    if (!world || !sim) {
        SDL_Log("[PanelShots] the live scene needs a zoo and the program's books");
        closeTimings();
        return 1;
    }
    // The hook keeps `this` and stays installed after this function returns, so this object has to
    // live for as long as "ui" lines can be played.
    liveSceneUiHook = [this](const std::string& text) { return uiCommand(text); };
    if (shell.setPaused)
        shell.setPaused(false);

    int count = 0;
    // SDL is asked only for the number of keys. The world is given an array of that size with
    // every key up, so keys held on the real keyboard do not affect the run.
    SDL_GetKeyboardState(&count);
    const std::vector<Uint8> released(static_cast<size_t>(count > 0 ? count : SDL_NUM_SCANCODES), 0);
    const std::function<void(const char*)> capture = [this](const char* name) { shot(name); };
    const std::function<bool(const std::string&)> save = [this](const std::string& name) {
        return hud() && shell.saveRunningZoo && shell.saveRunningZoo((std::filesystem::path(outDir) / name).string());
    };
    // One simulation step in a fixed order: the world takes the day from the books, moves on and
    // sets its light by its own clock, then the books and the goals advance by the same time.
    // `released` is held by reference, so this function object must not be used after liveScene
    // returns.
    const std::function<void(float)> step = [this, sim, &released](float dt) {
        followWorld();
        world->gameDay = world->gameDayClock = sim->dayClock();
        world->update(released.data(), dt, dt);
        world->lighting.chooseHour(world->worldClock);
        sim->update(dt);
        goals.update(dt);
        if (shell.worldInputs)
            shell.worldInputs(renderer, resources, {});
    };
    const char* script = env("KX_LIVE_SCENE");
    const int result = runLiveScene(*world, *sim, script ? script : "", capture, save, step, outDir);
    if (shell.setPaused)
        shell.setPaused(true);
    closeTimings();
    return result;
}

} // namespace kx1
