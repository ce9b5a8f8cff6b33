// Turning a chosen scenario or freeform map into a running game.

#include "shell/GameStart.h"

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "shell/InGame.h"
#include "shell/RenameZoo.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "world/World.h"
#include "zoo/Celebrations.h"
#include "zoo/Economy.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooRating.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <ctime>
#include <memory>

namespace kx1 {

bool worldInputRefreshRequested = false;

namespace {

std::unique_ptr<IniReader> openScenario(ResourceManager* resources, const std::string& file) {
    return std::unique_ptr<IniReader>(resources ? resources->getIniReader(file) : nullptr);
}

bool isScenarioName(const std::string& name) {
    return name.size() >= 9 && name.compare(0, 9, "scenario/") == 0;
}

void setDisabled(int id, bool disabled) {
    if (UiElement* element = currentHud ? currentHud->find(id) : nullptr)
        element->setDisabled(disabled);
}

} // namespace

int scenarioStartingCash(ResourceManager* resources, const std::string& file) {
    std::unique_ptr<IniReader> scn = openScenario(resources, file);
    return scn ? scn->getIntOr("start", "setcash", 75000) : 75000;
}

int expansionFilter(int expansion) {
    return expansion >= 0 && expansion <= 3 ? expansion : 0;
}

void resetScenarioZoo(World* world, IniReader* scn) {
    if (!world)
        return;
    const int reset = scn ? scn->getIntOr("start", "reset", 0) : 0;
    const int resetDate = scn && reset <= 0 ? scn->getIntOr("start", "resetdate", 0) : 0;
    if (reset > 0 || resetDate > 0) {
        ZooSim::Month fresh;
        if (!zooSim.months.empty()) {
            fresh.month = zooSim.months.back().month;
            fresh.year = zooSim.months.back().year;
        }
        zooSim.months = {fresh};
        zooSim.importedMonthLists.clear();
        zooSim.importedMonthValues.clear();
        zooSim.changed = true;
        // Buildings, filters and guests count their use from now on.
        const double now = zooSim.dayClock();
        for (PlacedObjects::Object& o : world->objects.objects) {
            o.placedAt = now;
            o.usersThisMonth = o.usersTotal = o.savedState = 0;
            o.usersLastMonth = 0;
        }
        for (Fences::Filter& f : world->fences.filters) {
            f.placedDay = f.servicedDay = now;
            f.monthNumber = 1;
            f.lastMonthUpkeep = f.monthUpkeep = f.totalUpkeep = 0;
        }
        for (Guests::Guest& g : world->guests.guests)
            g.arrived = world->guests.time;
    }
    if (reset > 0 || (scn && scn->getIntOr("start", "resetguests", 0) > 0))
        world->guests.clear();
    if (reset > 0 || (scn && scn->getIntOr("start", "resetanimals", 0) > 0))
        for (size_t type = 0; type < world->animals.types.size(); ++type)
            world->animals.adoptedOfType[int(type)] = 0;
    if (scn && scn->getIntOr("start", "resetfences", 0) > 0)
        for (auto& [edge, piece] : world->fences.pieces) {
            if (piece.type >= 0 && size_t(piece.type) < world->fences.types.size())
                piece.life = float(world->fences.types[size_t(piece.type)].life);
            piece.decayPeriod = 0;
        }
}

// The scenario's zoo starts its clock as a new game's: month 0 of year 1, day 0.
void restartScenarioClock() {
    if (zooSim.months.empty())
        zooSim.months.push_back(ZooSim::Month{0, 1, {}});
    zooSim.months.back().month = 0;
    zooSim.months.back().year = 1;
    zooSim.dayCount = 0;
    zooSim.dayOfMonth = 0;
    zooSim.changed = true;
}

namespace {

// The zoo status window shows the zoo's name: a new zoo takes the name its picker shows.
void nameNewZoo(const std::string& name) {
    if (!currentHud || name.empty())
        return;
    UiGameScreen::ScenarioPage page = currentHud->scenarioPage();
    page.name = name;
    currentHud->setScenarioPage(page);
}

// Every world step copies the program-wide zoom into the view, so a new zoo takes its start view's zoom there;
// otherwise it would open at the zoom the zoo before was left at.
void keepStartZoom(bool loaded) {
    if (loaded)
        programZoom() = gameWorld->renderer.zoom;
}

// A new game runs from its start, whatever pause the zoo before was left in: the world, the pause and play buttons
// and the held pauses of dialogs and popups agree. A popup of the game's own start may pause it again. Left before
// anything changed, it is not worth a save question.
void startRunning() {
    pausedByPopup = false;
    dialogPaused = false;
    setPaused(false);
    startFingerprintOwed = true;
}

} // namespace

bool startScenario(ResourceManager* rm, const ScenarioManager::Scenario& scenario) {
    const std::string& file = scenario.file;
    const bool loaded = gameWorld && gameWorld->loadMap(file);
    keepStartZoom(loaded);
    currentGameName = "scenario:" + file;
    int cash = 75000;
    bool cashSet = false;
    if (std::unique_ptr<IniReader> scn = openScenario(rm, file)) {
        cashSet = !scn->get("start", "setcash", "").empty();
        cash = scn->getIntOr("start", "setcash", 75000);
    }
    createHud(rm, gameWorld, cash);
    startRunning();
    nameNewZoo(scenario.name);
    if (loaded && gameWorld->carriesSavedState()) {
        // The scenario's goals are loaded later; the import must not write into the goals of a game before.
        Goals* running = activeGoals;
        activeGoals = nullptr;
        if (!SaveGame::importOriginal(*gameWorld, zooSim, currentHud))
            SDL_Log("[Scenario] %s: its zoo's units couldn't be put back: %s", file.c_str(),
                    SaveGame::lastError().c_str());
        activeGoals = running;
        std::unique_ptr<IniReader> scn = openScenario(rm, file);
        if (scn)
            resetScenarioZoo(gameWorld, scn.get());
        if (cashSet) {
            zooSim.cash = cash;
            zooSim.changed = true;
        }
        restartScenarioClock();
    }
    if (std::unique_ptr<IniReader> scn = openScenario(rm, file))
        if (currentHud)
            currentHud->setFilter(15, expansionFilter(scn->getIntOr("desc", "expansion", 0)));
    applyExpansionSettings(rm, file);
    startGoals(rm, file, false);
    return loaded;
}

bool startFreeform(ResourceManager* rm, const ScenarioManager::FreeformMap& map) {
    SDL_Log("Starting Freeform: %s", map.title.c_str());
    const bool loaded = gameWorld && gameWorld->loadFreeform(map.file);
    keepStartZoom(loaded);
    currentGameName = map.file;
    createHud(rm, gameWorld, startingCash);
    startRunning();
    nameNewZoo(map.title);
    startGoals(rm, map.file, false);
    return loaded;
}

void applyExpansionSettings(ResourceManager* rm, const std::string& file) {
    ZooSim::loadEconomy(rm, file);
    if (currentHud) {
        UiGameScreen::ScenarioPage page = currentHud->scenarioPage();
        const double low = economy.cMinAdultAdmissionPrice, high = economy.cMaxAdultAdmissionPrice;
        const double clamped = float(page.admission) < float(low)    ? low
                               : float(page.admission) > float(high) ? high
                                                                     : page.admission;
        if (clamped != page.admission) {
            page.admission = clamped;
            currentHud->setScenarioPage(page);
        }
        currentHud->lockedFilterChoices.clear();
    }
    std::unique_ptr<IniReader> scn = openScenario(rm, file);
    if (!scn)
        return;
    const int nameId = scn->getIntOr("desc", "name", 0);
    const int expansion = scn->getIntOr("desc", "expansion", 0);
    if (!currentHud)
        return;
    if ((nameId >= 16000 && nameId <= 16015) || nameId == 16022) {
        currentHud->setFilter(15, 1);
        currentHud->lockedFilterChoices = {2, 3};
        return;
    }
    if (scn->getIntOr("desc", "expansionLocked", 0) != 0) {
        currentHud->setFilter(15, expansionFilter(scn->getIntOr("desc", "defaultExpansion", expansion)));
        for (int choice : {2, 3})
            if (choice != expansion)
                currentHud->lockedFilterChoices.insert(choice);
    }
}

void startGoals(ResourceManager* resources, const std::string& name, bool resume) {
    activeGoals = &goals;
    // A way out that a finished scenario queued belongs to that game.
    saveQuestionOwed = false;
    setupGoals(resources);
    Research::instance().resetProgress();
    reapplyResearch();
    worldInputRefreshRequested = true;
    setRenameHooks(resources);
    if (gameWorld) {
        gameWorld->staff.costHook = [](const std::string&, double amount) { return scaledCost(amount); };
        // The keepers pay for food at the scenario's prices.
        gameWorld->staff.foodPriceHook = [](const std::string&, int price) {
            return static_cast<int>(std::lround(scaledCost(price)));
        };
    }
    // Zoo rating: rated on the first frame, no escape penalty carried over.
    zooRating().startGame();

    ItemCatalog* catalogue = ItemCatalog::instance();
    catalogue->overrides.clear();
    catalogue->scenario = isScenarioName(name);
    // With every item unlocked, a freeform game offers each item that has a month, whatever its start hides.
    catalogue->untimed = ExtraFlags::allunlocked;
    for (int id : {7077, 7078, 7079, 9111})
        if (const ItemCatalog::Item* item = catalogue->findById(id))
            catalogue->setUnlocked(*item, false);

    if (gameWorld) {
        Ambient& flyers = gameWorld->ambient;
        flyers.christmasDone = flyers.septemberDone = false;
        Celebrations::reset();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) {
            RenameCheats::Zoo zoo = renameZoo(gameWorld);
            RenameCheats::halloween(zoo, local.tm_mday, local.tm_mon + 1);
        }
        flyers.halloweenCheatFired = [] { return RenameCheats::halloweenFired(); };
        flyers.unlockHook = [](int32_t itemId, bool on) {
            const ItemCatalog::Item* item = ItemCatalog::instance()->findById(itemId);
            if (item && ItemCatalog::instance()->setUnlocked(*item, on) && currentHud)
                currentHud->refreshBuyLists();
        };
    }
    if (currentHud) {
        setDisabled(4107, !isScenarioName(name));
        setDisabled(3111, false);
    }

    goals.load(resources, name, resume);

    if (currentHud) {
        currentHud->setScenarioButton("");
        // The scenario button brings back the panel that gave it its caption (the goals window has its own
        // button, 4107).
        currentHud->onScenarioButton = [] { goals.reopenPanel(); };
        // The last dialog answered: a caption update the goals held back is shown and the goals checked.
        currentHud->onDialogsDone = [] {
            if (goals.followPending)
                goals.poll();
        };
    }
    const int count = readSettingInt("user", "unlockCount", 0);
    for (int i = 0; i < count; ++i)
        if (const ItemCatalog::Item* item =
                catalogue->findById(readSettingInt("user", "unlockEntity" + std::to_string(i), 0)))
            catalogue->setUnlocked(*item, true);
    if (currentHud) {
        currentHud->refreshBuyLists();
        refreshAwards();
    }
}

} // namespace kx1
