// Switching mods while the program runs: the running zoo is saved to a checkpoint, everything built from the
// old game data goes, the data is read again with the new mods, and the zoo comes back from the checkpoint.
// When it cannot come back intact, the old switches are put back and the zoo rebuilt from the same checkpoint.

#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "mods/Mods.h"
#include "mods/ModsScreen.h"
#include "platform/Dialogs.h"
#include "render/HdArt.h"
#include "render/Shaders.h"
#include "render/SoundManager.h"
#include "save/SaveGame.h"
#include "shell/GameStart.h"
#include "shell/HudWiring.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kBlocked = 0xff5ad2ff;
constexpr uint32_t kCheckpointFailed = 0xff5064ff;
constexpr int kStatusMs = 4000;
constexpr int kModsList = 50002;
constexpr int kClosedPage = 8;

// What the switch keeps of the running program while everything built from the game data is rebuilt.
struct Snapshot {
    bool inGame = false;
    bool paused = false;
    bool optionsOpen = false;
    int optionsPage = kClosedPage;
    int modsFirst = 0; // the Mods page's first shown mod
    ScreenState screenState = ScreenState::Menu;
    int modsListRow = 0;
    std::vector<Research::Branch> research;
    double cash = 0;
    std::array<size_t, 6> counts{};
    std::map<int32_t, std::pair<std::string, std::string>> guestLinks; // guest id: type name, favourite species
    std::string checkpoint;
    // The zoo the player last saved or loaded: the checkpoint's load is not one of theirs.
    std::vector<uint8_t> savedFingerprint;
    // The program's options window's hooks, set by start-up; its replacement takes them over.
    std::function<UiUpdate*()> updateHook;
    std::function<void(int, int)> onTooltipTiming;
    std::function<void()> onResetWindows;
    std::function<void()> onOpenUpdateWindow;
};

UiOptions* optionsInUse() {
    return currentHud ? currentHud->optionsWindow : optionsWindow;
}

// The switches were put back without a rebuild: the art, the shaders and an open options window show them.
void showRevertedSwitches() {
    HdArt::rescan();
    Shaders::scan();
    if (UiOptions* options = optionsInUse(); options && options->isOpen())
        options->rewire();
}

std::array<size_t, 6> worldCounts(const World& w) {
    return {w.animals.members.size(), w.staff.members.size(), w.guests.guests.size(),
            w.objects.objects.size(), w.fences.pieces.size(), w.fences.exhibits.size()};
}

Snapshot takeSnapshot() {
    Snapshot s;
    s.inGame = screenState == ScreenState::Game && currentHud;
    s.paused = gameWorld && gameWorld->paused;
    s.savedFingerprint = savedFingerprint;
    if (UiOptions* options = optionsInUse(); options && options->isOpen()) {
        s.optionsOpen = true;
        s.optionsPage = options->shownPage();
        s.modsFirst = options->modsFirst;
    }
    s.screenState = screenState;
    if (currentLayout)
        if (auto* list = dynamic_cast<UiListBox*>(currentLayout->findElement(kModsList)))
            s.modsListRow = list->selected();
    s.research = Research::instance().branches;
    s.cash = zooSim.cash;
    if (s.inGame && gameWorld) {
        s.counts = worldCounts(*gameWorld);
        const World& w = *gameWorld;
        for (const Guests::Guest& g : w.guests.guests) {
            std::string type, favourite;
            if (g.type >= 0 && size_t(g.type) < w.guests.types.size())
                type = w.guests.types[size_t(g.type)].name;
            if (g.favouriteAnimal >= 0 && size_t(g.favouriteAnimal) < w.animals.types.size())
                favourite = w.animals.types[size_t(g.favouriteAnimal)].file;
            s.guestLinks[g.id] = {type, favourite};
        }
    }
    if (optionsWindow) {
        s.updateHook = optionsWindow->updateHook;
        s.onTooltipTiming = optionsWindow->onTooltipTiming;
        s.onResetWindows = optionsWindow->onResetWindows;
        s.onOpenUpdateWindow = optionsWindow->onOpenUpdateWindow;
    }
    return s;
}

// Saves the running zoo with its own books and name under a fresh name in "mod-sessions"; empty on failure.
// The checkpoint must name the zoo's map again, or it could not be loaded back.
std::string writeCheckpoint() {
    const fs::path folder = fs::path(Paths::userFolder()) / "mod-sessions";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        return {};
    const fs::path file = folder / ("runtime-" + std::to_string(SDL_GetPerformanceCounter()) + ".kx1save");
    if (fs::exists(fs::symlink_status(file, ec)))
        return {};
    const std::string path = file.string();
    if (!SaveGame::save(path, *gameWorld, zooSim, *currentHud, currentGameName) ||
        SaveGame::readScenarioOf(path) != currentGameName) {
        fs::remove(file, ec);
        return {};
    }
    return path;
}

// A load deletes a World (the one made before it on success, its own on failure), and a World's end detaches
// the process-wide art stores from the resources: the zoo left would be drawn without its ground and paths.
void attachArtStores(ResourceManager* rm) {
    SpriteDatabase::instance().initialise(rm);
    SpriteManager::instance().initialise(rm);
}

void tearDown() {
    destroyHud();
    queuedActions.clear();
    delete prebuiltHud;
    prebuiltHud = nullptr;
    if (optionsWindow)
        optionsWindow->close();
    delete optionsWindow;
    optionsWindow = nullptr;
    deleteCurrentLayout();
    delete gameWorld;
    gameWorld = nullptr;
    SoundManager::instance().clear();
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    forgetPickerElements();
}

void showMainMenu(ResourceManager* rm) {
    deleteCurrentLayout();
    if (IniReader* ini = rm->getIniReader(uiFile("startup.lyt"))) {
        currentLayout = new UiLayout(ini, rm);
        hookMainMenu(currentLayout, rm);
    }
    screenState = ScreenState::Menu;
}

// Research progress of the running game, matched by names into the new tree.
void restoreResearch(const std::vector<Research::Branch>& old) {
    for (Research::Branch& branch : Research::instance().branches)
        for (const Research::Branch& was : old) {
            if (was.name != branch.name)
                continue;
            branch.fundingLevel = was.fundingLevel;
            for (Research::Category& category : branch.categories)
                for (const Research::Category& wasCategory : was.categories) {
                    if (wasCategory.name != category.name)
                        continue;
                    for (ResearchProgram& program : category.programs)
                        for (const ResearchProgram& wasProgram : wasCategory.programs)
                            if (wasProgram.name == program.name) {
                                program.progress = wasProgram.progress;
                                program.done = wasProgram.done;
                                program.granted = wasProgram.granted;
                            }
                }
            break;
        }
}

// Type indices may differ under the new data: guests are linked again to their types by name.
void relinkGuests(const Snapshot& s) {
    World& w = *gameWorld;
    for (Guests::Guest& g : w.guests.guests) {
        auto link = s.guestLinks.find(g.id);
        if (link == s.guestLinks.end())
            continue;
        for (size_t t = 0; t < w.guests.types.size(); ++t)
            if (w.guests.types[t].name == link->second.first) {
                g.type = int32_t(t);
                break;
            }
        g.favouriteAnimal = -1;
        if (!link->second.second.empty())
            for (size_t t = 0; t < w.animals.types.size(); ++t)
                if (w.animals.types[t].file == link->second.second) {
                    g.favouriteAnimal = int32_t(t);
                    break;
                }
    }
}

bool rebuild(ResourceManager* rm, const Snapshot& s) {
    rm->reload();
    ItemCatalog::instance()->build(rm, true);
    Research::instance().load(rm, true);

    delete scenarioManager;
    scenarioManager = new ScenarioManager(rm);
    scenarioManager->loadScenarios();
    scenarioManager->loadFreeformMaps();
    scenarioManager->database.loadState(Paths::userScenariosFile());
    scenarioManager->syncWithDatabase();
    scenarioManager->sortScenarios();

    gameWorld = new World(rm);
    gameWorld->mapDesignLoader = SaveGame::loadMapDesign;
    optionsWindow = new UiOptions(rm);
    optionsWindow->updateHook = s.updateHook;
    optionsWindow->onTooltipTiming = s.onTooltipTiming;
    optionsWindow->onResetWindows = s.onResetWindows;
    optionsWindow->onOpenUpdateWindow = s.onOpenUpdateWindow;

    if (s.inGame) {
        if (!loadSavedZoo(rm, s.checkpoint) || !currentHud)
            return false;
        screenState = ScreenState::Game;
        restoreResearch(s.research);
        reapplyResearch();
        relinkGuests(s);
        setPaused(s.paused);
        savedFingerprint = s.savedFingerprint;
        if (worldCounts(*gameWorld) != s.counts || std::fabs(zooSim.cash - s.cash) > 0.01)
            return false;
        Mods::markApplied();
        if (s.optionsOpen && currentHud->optionsWindow) {
            currentHud->optionsWindow->modsFirst = s.modsFirst;
            currentHud->optionsWindow->open(true, s.optionsPage);
        }
        return true;
    }

    Mods::markApplied();
    if (s.screenState == ScreenState::ModsScreen) {
        deleteCurrentLayout();
        currentLayout = buildModsScreen(rm, uiFile("scenario.lyt"));
        if (currentLayout) {
            if (auto* list = dynamic_cast<UiListBox*>(currentLayout->findElement(kModsList)))
                list->setSelected(s.modsListRow);
            showModDetails(currentLayout, rm);
        }
        screenState = ScreenState::ModsScreen;
        return true;
    }
    showMainMenu(rm);
    if (s.optionsOpen) {
        optionsWindow->modsFirst = s.modsFirst;
        optionsWindow->open(false, s.optionsPage);
    }
    return true;
}

} // namespace

bool applyLiveMods(ResourceManager* rm) {
    Mods::loadSwitches();

    // Switching mods on is never refused; a running mod switched off may be.
    std::string reason;
    const std::vector<Mod> mods = Mods::list();
    for (const std::string& folder : Mods::activeFolders()) {
        bool stillOn = false;
        for (const Mod& m : mods)
            if (m.folder == folder && m.enabled && Mods::loadModsFlag)
                stillOn = true;
        if (stillOn)
            continue;
        reason = Mods::offReason(folder);
        if (!reason.empty())
            break;
    }
    if (!reason.empty()) {
        Mods::revertSwitches();
        showRevertedSwitches();
        if (currentHud)
            currentHud->showStatus(reason, kBlocked, kStatusMs);
        SDL_Log("[Mods] switch blocked: %s", reason.c_str());
        return false;
    }

    ItemCatalog::instance()->build(rm, false);
    Research::instance().load(rm, false);
    Snapshot snapshot = takeSnapshot();

    if (snapshot.inGame) {
        snapshot.checkpoint = writeCheckpoint();
        if (snapshot.checkpoint.empty()) {
            Mods::revertSwitches();
            showRevertedSwitches();
            currentHud->showStatus("The mod change could not preserve this zoo; your switches were restored.",
                                   kCheckpointFailed, kStatusMs);
            SDL_Log("[Mods] live switch rolled back: checkpoint failed");
            return false;
        }
    }

    tearDown();
    bool result = rebuild(rm, snapshot);
    if (!result) {
        SDL_Log("[Mods] could not restore zoo: rolling back selection");
        tearDown();
        Mods::revertSwitches();
        if (!rebuild(rm, snapshot)) {
            platform::messageBox("Mod change failed", "The zoo checkpoint is kept at " + snapshot.checkpoint,
                                 platform::kBoxOk | platform::kBoxIconError);
            destroyHud();
            queuedActions.clear();
            showMainMenu(rm);
            attachArtStores(rm);
            return false;
        }
    }

    attachArtStores(rm);
    Mods::markApplied();
    if (currentHud)
        currentHud->showStatus(result ? "Mod switches applied."
                                      : "Mod change cancelled; previous switches and zoo restored.",
                               result ? kWhite : kBlocked, kStatusMs);
    if (!snapshot.checkpoint.empty()) {
        std::error_code ec;
        fs::remove(snapshot.checkpoint, ec);
    }
    SDL_Log("[Mods] live switch %s; zoo preserved, no process restart", result ? "applied" : "rolled back");
    return result;
}

} // namespace kx1
