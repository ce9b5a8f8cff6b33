// Saving the running game and loading a saved zoo in its place. A load builds a new world, game screen, books
// and goals off to the side and swaps them in only when every stage succeeded, so a failed load leaves the
// running zoo as it was.

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "platform/Dialogs.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "save/SaveZoo.h"
#include "shell/GameStart.h"
#include "shell/HudWiring.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "ui/GameClock.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace kx1 {

namespace {

constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kRed = 0xff2828ff;
constexpr int kStatusMs = 4000;
constexpr int kSaveButton = 1502;
constexpr int kGameMenu = 5;
// The rating the new books start with, before the save is decoded into them.
constexpr double kStagingRating = 37;

const char kScenarioMark[] = "scenario:";

std::string withoutScenarioMark(const std::string& name) {
    // The search is pinned to position 0, so the mark counts only at the front. sizeof includes
    // the closing zero, hence the - 1: nine characters are cut, and "scenario:a.scn" becomes
    // "a.scn".
    return name.rfind(kScenarioMark, 0) == 0 ? name.substr(sizeof kScenarioMark - 1) : name;
}

bool endsWithScn(const std::string& name) {
    // Without this test the subtraction below would wrap for a short name, and substr would throw.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return tail == ".scn";
}

std::string fileNamePart(const std::string& name) {
    const size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The staging goals run their "start" triggers while the running game still owns the screen, the books and
// the catalogue; these hooks answer without touching any of them.
Goals::Hooks inertGoalHooks() {
    // The answers are neutral ones: 0, false, an empty text, or -1 for no selection. The exception
    // is goalSupported, which accepts every goal.
    Goals::Hooks h;
    h.goalValue = [](const Goals::Goal&) { return 0; };
    h.goalSupported = [](const Goals::Goal&) { return true; };
    h.popup = [](const Goals::Hooks::Popup&) {};
    h.scenarioButton = [](const std::string&) {};
    h.dialogOpen = [] { return false; };
    h.lockElement = [](int, bool) { return false; };
    h.hideElement = [](int, bool) {};
    h.elementShown = [](int) { return false; };
    h.listSelection = [](int) { return -1; };
    h.listText = [](int) { return std::string(); };
    h.queueAction = [](int) {};
    h.cash = [](int, int) {};
    h.messageId = [](int) {};
    h.goalsChanged = [](int) {};
    h.itemsAvailable = [](int, const std::vector<int>&, bool) { return false; };
    h.unlock = [](int) {};
    h.messageWithItem = [](int, int) {};
    h.monthsElapsed = [] { return 0; };
    h.scenarioOver = [](int) {};
    h.speciesCheck = [](int, int) { return false; };
    h.animalAction = [](int, int) {};
    h.enableElement3111 = [](bool) {};
    h.applyModifier = [](bool) {};
    return h;
}

// Logs the time since the previous stage and since the start. Started at 100, a stage at 130 logs
// 30 and 30, and the next at 200 logs 70 and 100.
class StageClock {
public:
    void stage(const char* name) {
        const uint32_t now = SDL_GetTicks();
        SDL_Log("[Save] load stage %s: %u ms (%u ms total)", name, now - last_, now - start_);
        last_ = now;
    }

private:
    // This must stay declared before last_, which is initialised from it; members are set up in
    // the order of their declaration.
    uint32_t start_ = SDL_GetTicks();
    uint32_t last_ = start_;
};

} // namespace

void noteZooSaved() {
    // Clearing first means that without a game screen or world no old fingerprint survives, and
    // the zoo then counts as changed.
    savedFingerprint.clear();
    if (currentHud && gameWorld)
        savedFingerprint = SaveGame::fingerprint(*gameWorld, zooSim, *currentHud, currentGameName);
}

bool zooChangedSinceSave() {
    // With nothing to compare the answer is yes, so a caller never takes an unsaved zoo for a
    // saved one.
    if (!currentHud || !gameWorld || savedFingerprint.empty())
        return true;
    return SaveGame::fingerprint(*gameWorld, zooSim, *currentHud, currentGameName) != savedFingerprint;
}

bool saveRunningZoo(const std::string& given) {
    if (!currentHud || !gameWorld)
        return false;
    const bool fromDialog = given.empty();
    const std::string path = fromDialog ? SaveGame::askSharePath() : given;
    // Still empty after the dialog means no file was chosen. That ends without a status message,
    // but the caller gets false as for a failed save.
    if (path.empty())
        return false;
    const bool saved = SaveGame::save(path, *gameWorld, zooSim, *currentHud, currentGameName);
    SDL_Log("[Save] %s %s", saved ? "saved" : "couldn't save", path.c_str());
    // A path passed in by the caller is not remembered, just one from the dialog.
    if (saved && fromDialog)
        SaveGame::rememberLastFile(path);
    if (saved) {
        noteZooSaved();
        currentHud->showStatus("Zoo saved.", kWhite, kStatusMs);
    } else
        currentHud->showStatus(SaveGame::lastError().empty() ? "The zoo couldn't be saved." : SaveGame::lastError(),
                               kRed, kStatusMs);
    return saved;
}

void saveFromMenu(const std::string& path) {
    if (currentHud)
        if (UiElement* button = currentHud->find(kSaveButton); button && button->isDisabled())
            return;
    // After a failed or cancelled save the menu and options stay open.
    if (!saveRunningZoo(path))
        return;
    if (!currentHud)
        return;
    // The call is a toggle, so it would open a menu that is closed; the state is asked first.
    if (currentHud->isPanelOpen(kGameMenu))
        currentHud->toggleGameMenu();
    if (currentHud->optionsOpen())
        currentHud->optionsWindow->closeRequested = true;
}

// Loads in three steps: build everything aside, decode the save into it, then swap. False covers a
// missing world, a dialog without a choice and a rejected load. The log-only notice silences the
// message on screen, not the log.
bool loadSavedZoo(ResourceManager* rm, const std::string& given, LoadNotice notice) {
    if (!gameWorld)
        return false;
    const std::string path = given.empty() ? SaveGame::askLoadPath() : given;
    if (path.empty())
        return false;
    SDL_Log("[Save] begin loading %s", path.c_str());
    StageClock clock;
    if (rm) {
        ItemCatalog::instance()->build(rm, false);
        Research::instance().load(rm, false);
    }
    clock.stage("catalogue and research ready");

    // Research is one shared object and can't be built aside, so the load works on the live one.
    // This copy and the zoom are what a rejected load puts back, and the copy is taken before
    // progress is reset below.
    const Research::Snapshot research = Research::instance().snapshot();
    const float zoom = programZoom();

    const bool original = SaveGame::isOriginalZoo(path);
    // An original zoo file is its own map. Other saves hold the name of the map they were played
    // on, and the mark in front of that name chooses between the two loaders below.
    const std::string name = original ? path : SaveGame::readScenarioOf(path);
    auto world = std::make_unique<World>(rm);
    world->mapDesignLoader = SaveGame::loadMapDesign;
    const bool mapLoaded =
        name.rfind(kScenarioMark, 0) == 0 ? world->loadMap(withoutScenarioMark(name)) : world->loadFreeform(name);
    clock.stage("map ready");

    auto screen = std::make_unique<UiGameScreen>(rm, "ui/gamescrn.lyt", "ui/main.lyt");
    clock.stage("interface ready");

    ZooSim books;
    books.changed = true;
    books.start(startingCash, kStagingRating);
    // Progress is cleared before decoding, so that nothing of the running zoo's research mixes
    // with what the save brings.
    if (mapLoaded)
        Research::instance().resetProgress();

    std::string goalsFile = withoutScenarioMark(name);
    // A name that is not a scenario file gives way to the scenario named inside the map, provided
    // the resources have it. Otherwise the goals are loaded under the map's own name.
    if (!endsWithScn(goalsFile)) {
        const std::string& named = world->reader.scenarioName;
        if (!named.empty() && rm && rm->exists(named))
            goalsFile = named;
    }
    auto staged = std::make_unique<Goals>();
    staged->setHooks(inertGoalHooks());
    staged->load(rm, goalsFile, false);
    // The decoding writes into the goals that `activeGoals` names: the staging ones until it is done. It is
    // put back whether or not the map loaded, before the staging goals can go.
    Goals* const runningGoals = activeGoals;
    activeGoals = staged.get();

    bool decoded = false;
    if (mapLoaded)
        decoded = original ? SaveGame::importOriginal(*world, books, screen.get())
                           : SaveGame::load(path, world.get(), &books, screen.get());
    clock.stage("save decoded");
    activeGoals = runningGoals;

    if (!mapLoaded || !decoded) {
        Research::instance().restore(research);
        programZoom() = zoom;
        // The save error is used only when the map loaded. Before that no decoding has run, and
        // the text could belong to an earlier attempt.
        std::string message = mapLoaded && !SaveGame::lastError().empty()
                                  ? SaveGame::lastError()
                                  : std::string("That zoo couldn't be loaded. Your current zoo is unchanged.");
        const std::string mapFile = withoutScenarioMark(name);
        std::error_code ec;
        // A map found neither in the resources nor on disk gets its own message:
        // "scenario:maps/a.scn" is reported as missing map a.scn.
        if (!mapLoaded && !mapFile.empty() && !(rm && rm->exists(mapFile)) &&
            !std::filesystem::is_regular_file(mapFile, ec))
            message = "Missing map: " + fileNamePart(mapFile) + ". Enable its mod and try again.";
        SDL_Log("[Save] load rejected: %s: %s", path.c_str(), message.c_str());
        if (notice == LoadNotice::LogOnly)
            return false;
        if (currentHud) {
            currentHud->showStatus(message, kRed, kStatusMs);
        } else {
            // From the start screen there is no zoo that could have stayed as it was.
            const std::string unchanged = " Your current zoo is unchanged.";
            if (size_t at = message.find(unchanged); at != std::string::npos)
                message.erase(at, unchanged.size());
            platform::messageBox("Zoo could not be loaded", message, platform::kBoxOk | platform::kBoxIconError);
        }
        return false;
    }

    // The stored values go with the scenario that the map names, so they are restored only if the
    // goals came from that same file.
    if (original && goalsFile == world->reader.scenarioName)
        staged->restoreOriginal(world->reader.scenarioValues, world->reader.version);
    // Research, scenario page, goal states and awards are copied now, because the screen and the
    // goals are set up anew below. They are put back once that is done.
    const Research::Snapshot restored = Research::instance().snapshot();
    const UiGameScreen::ScenarioPage page = screen->scenarioPage();
    std::vector<int32_t> states;
    states.reserve(staged->goalList.size());
    for (const Goals::Goal& goal : staged->goalList)
        states.push_back(goal.state);
    const std::vector<int32_t> awards = staged->collected;

    // The swap runs to its end without returning to the frame loop. The pauses that the old zoo's dialogs and
    // popups made go with them: lifting them later would run the new zoo.
    destroyHud();
    // The game screen is taken down first, while the world it was created with still exists.
    delete gameWorld;
    gameWorld = world.release();
    dialogPaused = false;
    pausedByPopup = false;
    simSpeed = 1.0f;
    gameClock.accumulator = 0;
    gameClock.overflow = 0;
    gameClock.speed = 1.0f;
    clockResetRequested = true;
    delete prebuiltHud;
    // The decoded screen has to be in place before createHud runs. Ownership passes to the global
    // pointer, as it did for the world.
    prebuiltHud = screen.release();
    createHud(rm, gameWorld, startingCash);
    currentGameName = name;
    startGoals(rm, goalsFile, true);
    zooSim = std::move(books);
    if (currentHud)
        currentHud->setScenarioPage(page);
    if (endsWithScn(goalsFile))
        applyExpansionSettings(rm, goalsFile);
    // The states are matched by position. That works because startGoals read the same goals file
    // as the staging goals; the restore must come after it.
    goals.restore(states);
    goals.collected = awards;
    // Unlocks found while decoding wait until the swap is certain, so a rejected load doesn't
    // touch the catalogue through them. The buy lists are refreshed to show the change.
    if (SaveGame::pendingUnlocks().present && ItemCatalog::instance()) {
        SaveGame::applyPendingUnlocks(*ItemCatalog::instance());
        if (currentHud)
            currentHud->refreshBuyLists();
    }
    if (currentHud) {
        currentHud->awardsWon = awards;
        currentHud->awardsShown = -1;
    }
    // This follows the screen and goal setup, so the saved research has the last word, and it
    // comes before reapplyResearch, which works from it.
    Research::instance().restore(restored);
    programZoom() = gameWorld->renderer.zoom;
    reapplyResearch();
    updateCashText();
    clock.stage("zoo activated");
    // The fingerprint is taken after everything has been put back, so a zoo just loaded counts as
    // unchanged.
    noteZooSaved();
    SDL_Log("[Save] loaded %s", path.c_str());
    if (currentHud)
        currentHud->showStatus("Zoo loaded.", kWhite, kStatusMs);
    return true;
}

} // namespace kx1
