// Turning a chosen scenario or freeform map into a running game, and the goal callbacks.

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "shell/GoalValues.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <SDL.h>

#include <memory>

namespace kx1 {

namespace {

std::unique_ptr<IniReader> openScenario(ResourceManager* resources, const std::string& file) {
    return std::unique_ptr<IniReader>(resources ? resources->getIniReader(file) : nullptr);
}

bool isScenarioName(const std::string& name) {
    return name.size() >= 9 && name.compare(0, 9, "scenario/") == 0;
}

int monthsElapsedNow() {
    if (zooSim.months.empty())
        return 0;
    return zooSim.months.back().month + 12 * zooSim.months.back().year - 11;
}

} // namespace

int scenarioStartingCash(ResourceManager* resources, const std::string& file) {
    std::unique_ptr<IniReader> scn = openScenario(resources, file);
    return scn ? scn->getIntOr("start", "setcash", 75000) : 75000;
}

int expansionFilter(int expansion) {
    return expansion >= 0 && expansion <= 3 ? expansion : 0;
}

bool startScenario(ResourceManager* rm, const ScenarioManager::Scenario& scenario) {
    const std::string& file = scenario.file;
    const bool loaded = gameWorld && gameWorld->loadFreeform(file);
    currentGameName = "scenario:" + file;
    createHud(rm, gameWorld, scenarioStartingCash(rm, file));
    startGoals(rm, file, false);
    return loaded;
}

bool startFreeform(ResourceManager* rm, const ScenarioManager::FreeformMap& map) {
    SDL_Log("Starting Freeform: %s", map.title.c_str());
    const bool loaded = gameWorld && gameWorld->loadFreeform(map.file);
    currentGameName = map.file;
    SaveGame::rememberLastFile("");
    createHud(rm, gameWorld, startingCash);
    startGoals(rm, map.file, false);
    return loaded;
}

void setupGoals(ResourceManager* resources) {
    Goals::Hooks hooks;
    hooks.goalValue = goalValue;
    hooks.goalSupported = goalSupported;
    hooks.dialogOpen = [] { return currentHud && currentHud->dialogOpen(); };
    hooks.cash = [](int amount, int mode) {
        if (mode == 2)
            zooSim.cash = amount;
        else if (mode == 1)
            zooSim.cash += amount;
        else
            zooSim.earn(2, amount);
    };
    hooks.unlock = applyUnlocks;
    hooks.monthsElapsed = monthsElapsedNow;
    hooks.scenarioOver = [](int result) {
        SDL_Log("[Goals] the scenario is over: %s", result == 1 ? "won" : "lost");
        scenarioResult = result;
    };
    (void)resources;
    goals.setHooks(std::move(hooks));
}

void startGoals(ResourceManager* resources, const std::string& name, bool resume) {
    setupGoals(resources);
    ItemCatalog* catalogue = ItemCatalog::instance();
    catalogue->overrides.clear();
    catalogue->scenario = isScenarioName(name);
    for (int id : {7077, 7078, 7079, 9111})
        if (const ItemCatalog::Item* item = catalogue->findById(id))
            catalogue->setUnlocked(*item, false);
    goals.load(resources, name, resume);
    const int count = readSettingInt("user", "unlockCount", 0);
    for (int i = 0; i < count; ++i)
        if (const ItemCatalog::Item* item =
                catalogue->findById(readSettingInt("user", "unlockEntity" + std::to_string(i), 0)))
            catalogue->setUnlocked(*item, true);
    if (currentHud)
        currentHud->refreshBuyLists();
}

} // namespace kx1
