// The harness's frame: set-up before any mode, the map, the game screen, the order in which the switches
// choose a mode, and the common exit.

#include "checks/PanelShots.h"

#include "checks/panelshots/DefaultSequence.h"
#include "checks/panelshots/TankLab.h"
#include "checks/simulation/FinanceChecks.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "objects/PlacedObjects.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace kx1 {

namespace {

// Only the variable's presence counts, not its value: a switch set to "0" is on.
bool switchSet(const char* name) {
    return std::getenv(name) != nullptr;
}

// A mode of the table that this build does not hold yet: it says so and fails the run.
int notInThisBuild(const char* variable, const char* what) {
    SDL_Log("[PanelShots] %s (the %s) is not part of this build", variable, what);
    return 1;
}

struct ModeRow {
    std::vector<const char*> variables; // tested in this order; the first one set chooses the row
    const char* what;
};

// Rows 2 to 22 of the mode table: tested after the game screen is made, before the first panel pass.
const std::vector<ModeRow>& earlyModes() {
    // The row order is the priority: with KX_SOAK and KX_AUDIT_WORLD both set, only the soak runs.
    // A new row also needs its branch in run.
    static const std::vector<ModeRow> rows = {
        {{"KX_SOAK"}, "soak mode"},
        {{"KX_FREEFORM_TOUR"}, "freeform tour"},
        {{"KX_SPEED_HUD_CHECKS"}, "speed-HUD checks"},
        {{"KX_SPEED_CHECKS"}, "speed checks"},
        {{"KX_FLYER_SHOTS"}, "flyer shots"},
        {{"KX_AUDIT_WORLD"}, "world audit"},
        {{"KX_MAUL_SAVE"}, "maul save"},
        {{"KX_LIVE_SCENE"}, "live scene"},
        {{"KX_HUD_CLOCK_CHECKS"}, "HUD clock checks"},
        {{"KX_CELEBRATION_CHECKS"}, "celebration checks"},
        {{"KX_ACTIVITY_CHECKS"}, "activity checks"},
        {{"KX_POLISH_CHECKS"}, "building polish checks"},
        {{"KX_PARITY_CHECKS"}, "parity checks"},
        {{"KX_MODMENU_CHECK"}, "mod menu check"},
        {{"KX_FINANCE_CHECKS"}, "finance checks"},
        {{"KX_LIGHTING_GALLERY"}, "lighting gallery"},
        {{"KX_LIGHTING_BENCH"}, "lighting bench"},
        {{"KX_LIGHTING_CHECKS"}, "lighting checks"},
        {{"KX_SHOW_ALL"}, "show-all checks"},
        {{"KX_TOUR_ZOO", "KX_SHOW_ZOO", "KX_JOIN_ZOO", "KX_WALK_ZOO", "KX_ACCESS_ZOO", "KX_LANDJOIN_ZOO",
          "KX_AMPHIB_ZOO", "KX_ESCAPE_ZOO", "KX_CLIFF_ZOO"},
         "fixture zoo"},
        {{"KX_EVERYTHING_ZOO"}, "everything zoo"},
        {{"KX_SHOW_CHECKS"}, "marine show checks"},
    };
    return rows;
}

// Rows 25 and 26: tested after the first panel pass.
const std::vector<ModeRow>& lateModes() {
    static const std::vector<ModeRow> rows = {
        {{"KX_SCENARIO_PAGE"}, "scenario page mode"},
        {{"KX_VIEW_SAVE"}, "saved-zoo view"},
    };
    return rows;
}

// The pointer answered is a string literal from a static table, so it stays valid after the call.
// Null means that no variable of the row is set.
const char* firstSet(const ModeRow& row) {
    for (const char* v : row.variables)
        if (switchSet(v))
            return v;
    return nullptr;
}

// The map record's display name: its path without folders and extension.
std::string displayName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name is cut at its first dot, not its last: "maps/small.v2.zoo" gives "small".
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The length test comes first because size() - 4 would wrap round for a shorter name, and compare
// throws when its start lies past the end.
bool endsWithGate(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "gate") == 0;
}

bool makeFolder(const std::string& dir) {
    std::error_code ec;
    // The return value is ignored because it is false for a folder that already exists; the error
    // code and the directory test below decide instead.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        SDL_Log("[PanelShots] can't make the output folder %s: %s", dir.c_str(),
                ec ? ec.message().c_str() : "it is not a folder");
        return false;
    }
    return true;
}

} // namespace

PanelShots::PanelShots(SDL_Renderer* r, ResourceManager* rm, ScenarioManager* s, World* w, std::string out,
                       PanelShotsShell sh)
    : renderer(r), resources(rm), scenarios(s), world(w), outDir(std::move(out)), shell(std::move(sh)) {
    // Gives the clock a start for the scenario checks too, which leave run before it sets this
    // again.
    start_ = SDL_GetPerformanceCounter();
}

// Covers a run that ends by an early return or an exception while the timing file is still open.
PanelShots::~PanelShots() {
    if (timings_)
        std::fclose(timings_);
}

// Turns the ground inside the zoo wall into one bare level and clears objects from it, sparing a
// square round the gate. With several buildings whose type name ends in "gate", the last in the
// list sets the centre; with none, it is the middle of the map.
void PanelShots::flatLab() {
    WorldMap& m = world->map;
    float cx = static_cast<float>(m.width) / 2, cy = static_cast<float>(m.height) / 2;
    for (const PlacedObjects::Object& o : world->objects.objects)
        if (o.entityClass == "building" && endsWithGate(o.typeName)) {
            cx = o.x;
            cy = o.y;
        }
    // The gate tile's first corner sets the level for the whole zoo, so the new ground meets the
    // spared square there; 4 stands in when the centre has no tile.
    const WorldMap::Tile* centre = m.tile(static_cast<int>(cx), static_cast<int>(cy));
    const int level = centre ? centre->corner[0] : 4;
    // A square test, strictly under 4 on each axis. With the gate at x = 40, tile 43 has its
    // centre at 43.5, which is 3.5 away, and is spared; tile 44, at 4.5, is flattened.
    auto near = [&](float a, float b) { return std::fabs(a - cx) < 4 && std::fabs(b - cy) < 4; };
    int flattened = 0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!world->fences.insideZoo(x, y) || near(x + 0.5f, y + 0.5f))
                continue;
            WorldMap::Tile* t = m.tile(x, y);
            t->height = level;
            // Height and all four corners get the same value, so no slope is left on the tile.
            t->corner = {level, level, level, level};
            t->terrain = 0;
            t->edges = 0;
            m.setPath(x, y, "");
            ++flattened;
        }
    m.touch();
    int cleared = 0;
    std::vector<PlacedObjects::Object>& objects = world->objects.objects;
    // Walking from the end keeps the lower indexes, still to be visited, valid when an entry is
    // removed.
    for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i) {
        const PlacedObjects::Object& o = objects[static_cast<size_t>(i)];
        // Edge objects stay, whatever their class. Of the others, "objects" and "rubble" go, and
        // any further class, such as "building", goes only when the player built it.
        const bool unpickable =
            o.edgeObject || (o.entityClass != "objects" && o.entityClass != "rubble" && !o.playerBuilt);
        // floor rather than a plain cast, which rounds towards zero: -0.5 would become tile 0
        // instead of -1.
        if (unpickable || near(o.x, o.y) ||
            !world->fences.insideZoo(static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y))))
            continue;
        world->objects.remove(i);
        ++cleared;
    }
    world->rebuildIndex();
    SDL_Log("[FlatLab] %d tiles flat at %d, %d objects cleared", flattened, level, cleared);
}

// Set-up runs from what needs no map to what needs the game screen, and the switches are tested
// between those stages, so a mode's place here decides what exists when it starts. The first mode
// found ends the run with its own exit code; with no switch set, the default sequence follows the
// first panel pass.
int PanelShots::run(const std::string& mapName) {
    verdictCount_ = verdictFailures_ = 0;
    ExtraFlags::optionswindow = true; // the disk button and Escape open the program's own options window
    ItemCatalog::instance()->build(resources, false);
    Research::instance().load(resources, false);
    if (shell.prebuildHud)
        shell.prebuildHud(resources);
    if (world)
        world->edgeScrollAllowed = false;

    // Tested before the map lookup, so this mode runs without mapName having to match any record.
    if (switchSet("KX_SCENARIO_CHECKS"))
        return scenarioChecks();

    // Restarts the clock, so the marks below leave out the time spent building the catalogue and
    // loading the research.
    start_ = SDL_GetPerformanceCounter();
    const ScenarioManager::FreeformMap* record = nullptr;
    // The list ends at the first null record. The loop doesn't stop at a match, so of several
    // records with the same display name the last is taken; without a scenario manager, record
    // stays null and the run fails below.
    for (int i = 0; scenarios && scenarios->getFreeform(i); ++i)
        if (displayName(scenarios->getFreeform(i)->file) == mapName)
            record = scenarios->getFreeform(i);
    if (!record || !world || !world->loadFreeform(record->file)) {
        SDL_Log("[PanelShots] map %s not found", mapName.c_str());
        return 1;
    }
    // Cleared again after the load, so the flag is false whatever the load did to it. Otherwise a
    // resting mouse could move the view during an unattended run.
    world->edgeScrollAllowed = false;
    if (shell.setCurrentMap)
        shell.setCurrentMap(record->file);
    // Flattened before the game screen is made, so the screen and every later mode start from the
    // changed ground.
    if (switchSet("KX_FLAT_LAB"))
        flatLab();

    if (!makeFolder(outDir))
        return 1;
    openTimings();
    mark("map loaded");
    if (shell.createHud)
        shell.createHud(resources, world, 75000);
    // The shell's world pointer is read again after the screen is made, so that the modes don't
    // work on a world that has been replaced.
    followWorld();
    mark("screen built");
    if (!hud()) {
        SDL_Log("[PanelShots] no game screen after it was built");
        return 1;
    }
    if (!makeFolder(outDir))
        return 1;

    for (const ModeRow& row : earlyModes())
        if (const char* v = firstSet(row)) {
            // Copied into a string so that the comparisons below test the text; == on two char
            // pointers would compare addresses.
            const std::string mode = v;
            if (mode == "KX_HUD_CLOCK_CHECKS" || mode == "KX_SPEED_HUD_CHECKS")
                return hudChecks(mode == "KX_HUD_CLOCK_CHECKS");
            if (mode == "KX_FINANCE_CHECKS")
                return financeChecks();
            if (mode == "KX_SPEED_CHECKS" || mode == "KX_ACTIVITY_CHECKS" || mode == "KX_PARITY_CHECKS" ||
                mode == "KX_POLISH_CHECKS" || mode == "KX_LIGHTING_GALLERY" || mode == "KX_SHOW_ALL" ||
                mode == "KX_SHOW_CHECKS")
                return handOffMode(mode);
            if (mode == "KX_MODMENU_CHECK")
                return modMenuCheck();
            if (mode == "KX_CELEBRATION_CHECKS")
                return celebrationChecks();
            if (mode == "KX_EVERYTHING_ZOO")
                return everythingZoo();
            if (mode == "KX_LIVE_SCENE")
                return liveScene();
            if (mode == "KX_LIGHTING_BENCH")
                return lightingBench();
            if (mode == "KX_LIGHTING_CHECKS")
                return lightingChecks();
            if (mode == "KX_SOAK")
                return soakMode();
            if (mode == "KX_FREEFORM_TOUR")
                return freeformTour();
            // Nine variables share this row, so its label is tested rather than the mode name, and
            // v tells the builder which zoo was asked for.
            if (std::string(row.what) == "fixture zoo")
                return fixtureZoo(v);
            if (mode == "KX_FLYER_SHOTS")
                return flyerShots();
            if (mode == "KX_AUDIT_WORLD")
                return auditWorld();
            if (mode == "KX_MAUL_SAVE")
                return maulSave();
            // A row added to the table without a branch above ends here with code 1, instead of
            // running on into the panel pass.
            return notInThisBuild(v, row.what);
        }

    // Kept up to date because runPanelShots names this mode in the log when an exception escapes.
    currentMode = "first panel pass";
    bool stopped = false;
    // When the pass sets stopped, its code is the run's answer and nothing after it is tried.
    const int passCode = firstPanelPass(stopped);
    if (stopped)
        return passCode;
    if (switchSet("KX_CATALOG_PAGES")) {
        currentMode = "KX_CATALOG_PAGES";
        // The bitwise or keeps a failure from either part: a clean set of pages (0) after a failed
        // pass (1) still answers 1.
        return catalogPages() | passCode;
    }
    for (const ModeRow& row : lateModes())
        if (const char* v = firstSet(row)) {
            const std::string mode = v;
            if (mode == "KX_SCENARIO_PAGE")
                return scenarioPageMode();
            if (mode == "KX_VIEW_SAVE")
                return viewSaveMode();
            return notInThisBuild(v, row.what);
        }
    currentMode = "default sequence";
    return defaultSequence() | passCode;
}

int PanelShots::defaultSequence() {
    // The sequence presses switches that the game stores in the settings file: it works on a copy, and the
    // player's file is never written.
    const ScratchSettings settings;
    if (!settings.ok())
        report("the settings file copied aside for the run", false);
    // The topic blocks of the sequence join here as they are built; the switches they test come first. The
    // sheets and the save that KX_DUMP_AMBIENT, KX_STAFF_SHEET and KX_BEAR_SAVE add are written by their blocks,
    // and one that could not be written is a failed verdict.
    SequenceState state;
    // One state object is handed by reference through the blocks, so each sees what earlier ones
    // left in it and in the zoo; moving a block changes what the later ones start from.
    runOpeningBlock(*this, state);
    // The lab needs only the opening block. It returns its own code, so the summary line below is
    // not written for it.
    if (switchSet("KX_TANK_LAB")) {
        currentMode = "KX_TANK_LAB";
        return runTankLab(*this, state);
    }
    runTankBlocks(*this, state);
    runFenceBlocks(*this, state);
    runStaffBlocks(*this, state);
    runPathBlock(*this, state);
    runWalkwayBlock(*this, state);
    runAnimalBlock(*this, state);
    runSectionBlock(*this, state);
    runBuildingBlocks(*this, state);
    runListBlock(*this, state);
    runCloseBlock(*this, state);
    runLongPlayBlock(*this, state);
    runEscapeBlock(*this, state);
    runOldAgeBlock(*this, state);
    runSaveBlock(*this, state);
    runTankEndBlock(*this, state);
    // For example, 120 verdicts with 3 failures read "117 ok, 3 FAILED".
    const std::string summary =
        std::to_string(verdictCount_ - verdictFailures_) + " ok, " + std::to_string(verdictFailures_) + " FAILED";
    SDL_Log("[PanelShots] %s", summary.c_str());
    // The file may be null, since run goes on when openTimings fails. This line has to come before
    // closeTimings.
    if (timings_)
        std::fprintf(timings_, "%s\n", summary.c_str());
    closeTimings();
    return verdictFailures_ > 0 ? 1 : 0;
}

int runPanelShots(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                  const std::string& folder, const std::string& map, const PanelShotsShell& shell) {
    // Made outside the try block so that the handlers can still read currentMode; its destructor
    // runs on every way out.
    PanelShots harness(renderer, resources, scenarios, world, folder, shell);
    try {
        return harness.run(map);
    } catch (const std::exception& e) {
        SDL_Log("[PanelShots] %s stopped: %s", harness.currentMode.c_str(), e.what());
    } catch (...) {
        SDL_Log("[PanelShots] %s stopped by an unknown error", harness.currentMode.c_str());
    }
    // Reached only from the two handlers, so an exception always fails the run.
    return 1;
}

} // namespace kx1
