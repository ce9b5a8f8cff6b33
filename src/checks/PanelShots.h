#pragma once
// The panel-shot harness: the program's driver for unattended runs. It loads a freeform map, makes the game
// screen and runs one mode, chosen by environment switches in a fixed order; every mode writes its pictures
// and report files into the output folder and answers the exit code. The primitives below are what every
// mode uses: timing marks and verdicts, screenshots, synthetic input, element queries, world probes and
// builders.

#include "checks/CheckKit.h"
#include "ui/Input.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;
struct ResearchProgram;
class UiGameScreen;
class UiLayout;
class UiListBox;
class ZooSim;

// What the harness needs of the shell, which sits above it: given with each run by the caller.
struct PanelShotsShell {
    std::function<void(ResourceManager*)> prebuildHud;
    std::function<void(ResourceManager*, World*, int cash)> createHud;
    std::function<UiGameScreen*()> hud;                    // the running game's screen, or null
    std::function<World*()> world;                         // the program-wide world, replaced by loads
    std::function<ZooSim*()> zooSim;                       // the program-wide books
    std::function<void(const std::string&)> setCurrentMap; // the running game's map name
    // One in-game HUD frame; then the build-mode status line, the options window and its dialog.
    std::function<void(SDL_Renderer*, ResourceManager*)> drawHud;
    std::function<void(SDL_Renderer*, ResourceManager*)> drawOverlays;
    std::function<void(bool)> setPaused;
    std::function<void()> clearQueuedActions;
    std::function<void()> pollGoals; // the frame loop's goal pop-ups and their pause
    std::function<void(SDL_Renderer*, ResourceManager*, const std::vector<Input>&)> worldInputs;
    std::function<void(const World::ToolResult&, ResourceManager*)> handleToolResult;
    std::function<std::string(const std::vector<std::string>&, ResourceManager*)> handleCommand;
    std::function<void(int, int)> setLastMouse; // where the build-mode status line is drawn
    std::function<float()> syncSpeed;           // the fast-forward switch's speed rules; answers the game speed
    // The shell's own settings, which the date-strip suites change and put back; null when not given.
    bool* widescreenSetting = nullptr;
    bool* clockSwitch = nullptr;
    // The scenario picker's list box (null while no picker was filled) and its description page.
    std::function<UiListBox*()> scenarioList;
    std::function<void(UiLayout*, ScenarioManager*, ResourceManager*)> showScenarioPage;
    bool widescreen = false; // the world's view covers the whole window

    // Scenario checks and saved-zoo views: game starts and ends, saves, and the shell's scenario state.
    std::function<bool(ResourceManager*, const ScenarioManager::Scenario&)> startScenario;
    std::function<void(ResourceManager*, int result)> scenarioComplete;
    std::function<void(ResourceManager*, const std::string& name, bool resume)> startGoals;
    std::function<bool(ResourceManager*, const std::string& path)> loadSavedZoo;
    // The running zoo saved to a path with the game's own saving, without the save button's status line
    // (false without a game screen).
    std::function<bool(const std::string& path)> saveRunningZoo;
    std::function<void(UiLayout*, ScenarioManager*)> populateScenarioList;
    std::function<void()> forgetScenarioList; // the picker's list, description and picture elements
    std::function<int(int level)> unlockLevel;
    std::vector<int>* queuedActions = nullptr;
    std::string* pendingScenario = nullptr;
    std::string* currentGameName = nullptr;
    int* scenarioListRow = nullptr; // the scenario picker's remembered row
    // The live scene's hold of a goal pop-up's pause let go.
    std::function<void()> releaseHeldPause;
    // The finance mode's reach into the running game: its goals, the status bar's advice and the
    // settling of a terrain stroke's price.
    std::function<void(ResourceManager*)> setupGoals;
    std::function<std::vector<std::pair<int, int>>(const Guests::Census&, int, int)> zooAdvice;
    std::function<void(ResourceManager*)> settleTerraformCost;
    // The default sequence's opening: the zoom buttons' greyed states refreshed from the view, and the map
    // picker's starting cash (its value and limits, read after the limits are loaded; set; one arrow step).
    struct CashState {
        int value = 0, least = 0, most = 0, increment = 0;
    };
    std::function<void()> updateZoomButtons;
    std::function<CashState()> startingCash;
    std::function<void(int)> setStartingCash;
    std::function<void(UiLayout*, int)> stepStartingCash;
    // Unattended modes and fixture zoos: the running game's map name, which saved zoos record.
    std::function<std::string()> currentMap;
    // The default sequence's concessions and goals: a research project's statistics change applied, and
    // whether the world's pause belongs to a goal pop-up that the goal polling will let go.
    std::function<void(ResearchProgram*)> applyResearch;
    std::function<bool()> popupPause;
    // The default sequence's paths, walkways and animals: the map's right-click handler (cancels the world's
    // action, else puts the bulldozer away, else drops the chosen item).
    std::function<void()> pressEscape;
    // The default sequence's staff blocks: the developer console opened or closed, and a line printed in it.
    std::function<void()> toggleConsole;
    std::function<void(const std::string&)> printConsole;
    // Hand-off modes: the rename cheats' hooks bound to the resources before the parity suite runs.
    std::function<void(ResourceManager*)> setRenameHooks;
    // The default sequence's closing blocks: one frame of the game screen's and the world's input (window
    // positions; answers the action), a screenshot that answers the path it wrote ("" when none) and the Snap
    // Shot button's request, leaving the game asking to save first with the file that Yes saves to, saving from
    // the game menu to a path, and the HUD's guest meter formula.
    std::function<int(SDL_Renderer*, ResourceManager*, const std::vector<Input>&)> gameInput;
    std::function<std::string(SDL_Renderer*, ResourceManager*)> takeScreenshot;
    int* screenshotRequest = nullptr;
    std::function<bool(ResourceManager*, int action)> askSaveFirst;
    std::string* saveFirstPath = nullptr;
    std::function<void(const std::string& path)> saveFromMenu;
    std::function<int(int value, int count)> meterPercent;
};

class PanelShots {
public:
    // One row of the first panel pass: the panel, how it is opened (see the pass) and the picture's name.
    struct PanelRow {
        int panel;
        const char* argument;
        const char* shot;
    };
    // One list of the catalogue pages: the panel and its category ("" for the staff list).
    struct CatalogRow {
        int panel;
        const char* category;
    };
    // A tile point.
    struct TilePoint {
        int x = -1, y = -1;
        bool operator==(const TilePoint&) const = default;
    };
    struct ScreenPointF {
        float x = 0, y = 0;
    };
    struct ZooCounts {
        int64_t animals = 0, staff = 0, guests = 0, objects = 0, exhibits = 0, months = 0;
        double cash = 0;
        double monthTotal = 0;
        int year = 0, month = 0, day = 0;
    };

    static const std::vector<PanelRow>& panelTable();
    static const std::vector<CatalogRow>& catalogTable();
    // "cp_" + the category ("staff" for none) + "_" + the page with at least two digits.
    static std::string catalogShotName(const std::string& category, int page);
    // The scroll positions of a list's pages: 0, 5, 10, ... up to and ending at `last`.
    static std::vector<int> catalogPositions(int last);

    PanelShots(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
               std::string outDir, PanelShotsShell shell);
    ~PanelShots();
    PanelShots(const PanelShots&) = delete;
    PanelShots& operator=(const PanelShots&) = delete;

    // The whole run: set-up, the map, the game screen and the chosen mode; the exit code.
    int run(const std::string& mapName);

    // Clock, marks and verdicts.
    double elapsedMs() const;
    void mark(const char* text);
    void report(const char* text, bool ok);
    void report(const std::string& text, bool ok) { report(text.c_str(), ok); }
    // Opens the timing file "timings.txt" in the output folder; false when it cannot be written.
    bool openTimings();
    // Closes the timing file after the default sequence's "N ok, M FAILED" line.
    void closeTimings();
    bool check(const std::string& text, bool ok) { return modeReport.check(text, ok); }
    void fail(const std::string& text) { modeReport.fail(text); }
    bool noteIfFailed(bool ok, const std::string& text);
    int verdicts() const { return verdictCount_; }
    int verdictFailures() const { return verdictFailures_; }

    // Pictures. `shot` answers whether the file was written; a shot that failed is logged and counts as a
    // failed verdict of the run.
    bool shot(const char* name);
    bool shootLayout(const char* name, UiLayout* layout);
    std::vector<int> bulldozeShot(const char* name);
    static double memoryMb();

    // Input to the game screen.
    int click(int id);
    void pressButton(int id);
    void pressAt(int x, int y);
    void pressEnter();
    void typeText(int kind, int keyCode, const char* text);
    void dismissDialogs();
    void readDialogs(std::vector<std::string>* texts);
    void selectRadio(int id);
    // The exhibit list's row of that exhibit chosen (no row when it is not listed); the exhibit window follows.
    void selectRow(int value);
    bool selectBuyItem(const char* file);
    // The scenario picker's row of that record chosen and its page shown on `scenarioPicker`; false when the
    // record is not in the list or the picker has no list box.
    bool selectScenario(const ScenarioManager::Scenario* scenario);
    UiLayout* scenarioPicker = nullptr;
    // The named goal met (every match) and every other pending goal of trigger rule 5 parked unmet, then one
    // goals check with its dialogs answered yes.
    void meetGoalByHand(const std::string& name);
    std::string console(const std::string& line);
    // Input to the world.
    void viewAt(float x, float y);
    void clickTile(int x, int y);

    // Element queries.
    bool isShown(int id) const;
    int elementX(int id) const;
    bool isHidden(int id) const;
    bool isDisabled(int id) const;
    bool isVisible(int id) const;
    bool isChecked(int id) const;
    std::string uiText(int id) const;
    std::string textOf(int id) const;
    std::string tabStates() const;
    int guestsInZoo() const;
    // The first scenario of the list whose file is the given one; null when none.
    const ScenarioManager::Scenario* findScenario(const char* file) const;
    // The state of the first goal of that name read from the scenario file; -1 when there is none.
    static int findGoal(const char* name, const std::string& scenarioFile);
    // The goals' measured value of a goal with these rules and first and second argument; -1 without the hook.
    static int goalValue(int rule, int ruleB, int target, int target2);
    bool manInZoo() const;
    bool staffClimbing(int id) const;

    // Screen points of tiles, and whether they pick back.
    World::ScreenPoint tileToScreen(int x, int y) const;
    World::ScreenPoint tileToScreenAt(int x, int y, float h) const;
    World::ScreenPoint tileToScreenMean(int x, int y) const;
    World::ScreenPoint tileCentreOnScreen(float x, float y) const;
    World::ScreenPoint tileCentreOnScreenI(int x, int y) const;
    bool cornerVisible(int x, int y) const;
    bool tileVisible(int x, int y) const;

    // Geometry.
    static bool insideQuad(const TilePoint (&quad)[4], int x, int y);
    static bool wellInside(const std::vector<ScreenPointF>& polygon, float x, float y);
    static std::vector<ScreenPointF> convexHull(std::vector<ScreenPointF> points);
    std::vector<ScreenPointF> columnOutline(int x, int y, float base, float raise) const;
    static int ridgeHeight(int base, int start, int x);
    // The world alone, centred on (x + 4, y + 2) at that height, read back as ARGB8888 rows of 4 x w bytes;
    // false (and no pixels) when the read-back failed.
    bool renderView(float x, float y, float height, std::vector<uint32_t>& pixels, int& w, int& h);

    // Ground.
    bool tilesMeetLevel(int x1, int y1, int x2, int y2) const;
    bool canStep(int x1, int y1, int x2, int y2) const;
    // The reach map from the start tile: -2 unreached, -1 the start, else the index of the parent tile.
    void buildReachMap(int sx, int sy);
    bool reachable(int x, int y) const;
    const std::vector<int>& reachMap() const { return reach_; }
    const std::vector<TilePoint>& reachedTiles() const { return reached_; }

    // Zoo summaries.
    ZooCounts zooCounts() const;
    std::string describeZoo() const;

    // Builders.
    bool placeObject(const std::string& file, float x, float y);
    // Near the entrance, where a ring tile round the footprint is in the reach map; the new id or -1.
    int placeBuilding(const std::string& file);
    // On flat free ground inside the wall with a ring of path round it and up to four guests at its doors.
    int placeWithPathRing(const std::string& file);
    // Beside a path tile of the list (from `first` on), by water when asked, its door on the path; logged.
    bool placeForAudit(const std::string& file, bool nearWater, size_t first, const std::vector<TilePoint>& paths);
    struct AuditEntry {
        std::string file;
        float x, y;
    };
    std::vector<AuditEntry> audited;  // what `placeForAudit` placed
    std::vector<TilePoint> laidPaths; // the ring paths `placeWithPathRing` laid
    std::vector<int> buildings;       // the ids the building primitives placed
    // A dung pile dropped by the exhibit's last animal is cleared by the staff within 3000 steps.
    bool dungCleared(int exhibit);
    TilePoint findFreeSpot(int n, int ax, int ay, const std::vector<uint8_t>& allowed);
    int layTank(int x, int y, const char* name, int fenceType);
    void drawPath(int x0, int y0, int x1, int y1);
    std::string pathPreview(int x0, int y, int baseHeight) const;
    void dragFence(const char* fenceType, std::vector<TilePoint>& points);
    struct ColumnTile {
        int x, y, amount;
    };
    void raiseColumn(const std::vector<ColumnTile>& tiles, float base, bool raise);

    // Drivers.
    void play(int n);
    double runUntilUsed(int objectId, const std::function<void()>& hook);

    // The harness's state, read and written by its modes.
    SDL_Renderer* renderer;
    ResourceManager* resources;
    ScenarioManager* scenarios;
    World* world; // re-read from the shell after every step that replaces the zoo
    std::string outDir;
    PanelShotsShell shell;
    CheckReport modeReport; // the report file of a mode that writes one
    int tankTag = 1;        // the running tag of `layTank`
    std::string pathRecord; // what `drawPath` pressed
    int pathOriginX = 0, pathOriginY = 0;
    int playedSteps = 0;                // steps that `play` ran
    std::string currentMode = "set-up"; // named when something escapes it

    UiGameScreen* hud() const { return shell.hud ? shell.hud() : nullptr; }
    void followWorld() {
        if (shell.world && shell.world())
            world = shell.world();
    }

    // The live-scene mode: a scene script played on the zoo; and the interface hook of the script's "ui" lines,
    // which answers whether it could do what the line asks.
    int liveScene();
    bool uiCommand(const std::string& line);
    // Lighting diagnostics: the bench runner, the lighting checks on the loaded map and the review film that
    // follows them; the mode's exit code.
    int lightingBench();
    int lightingChecks();
    int lightingReview();

    // Hand-offs to the other check suites, the mod menu check and the celebration checks: the modes' entries
    // (exit codes); the year of the celebration baseline zoo played with the celebrations on or off, summed up
    // ("" without the baseline), over `steps` half-second steps.
    int handOffMode(const std::string& variable);
    int modMenuCheck();
    int celebrationChecks();
    int everythingZoo();
    std::string yearSummary(bool celebrations, int steps = 8760);
    bool baselineSaved = false;
    std::string baselinePath;

private:
    void sendToHud(const std::vector<Input>& events);
    void setGameViewport();
    void presentFrame();
    bool saveOutput(const std::string& path, bool png);
    int firstPanelPass(bool& stopped);
    int entranceReport();
    int catalogPages();
    int defaultSequence();
    void flatLab();
    // The HUD clock checks (true) or the speed HUD checks on the loaded zoo; the mode's exit code.
    int hudChecks(bool clock);
    // The finance check suite on the loaded zoo, the game screen and the program's books.
    int financeChecks();

    // Scenario checks and saved-zoo views: the modes' entries (exit codes) and their parts.
    int scenarioChecks();
    int scenarioPageMode();
    int viewSaveMode();
    void scenarioCatalogFirst(const ScenarioManager::Scenario* smallZoo, const ScenarioManager::Scenario* tutorial1);
    void scenarioCatalogSecond(const ScenarioManager::Scenario* smallZoo, const ScenarioManager::Scenario* tutorial1);
    void runTutorial(const char* file, const char* name, int expectedPopups);
    void viewTerrainProbe(int terrain);
    void viewExhibit(const std::string& value);
    void viewTour(float zoom);

    uint64_t start_ = 0;
    std::FILE* timings_ = nullptr;
    int verdictCount_ = 0, verdictFailures_ = 0;
    std::vector<std::string> failureList_;
    std::vector<int> reach_;
    std::vector<TilePoint> reached_;

    // Unattended modes and fixture zoos: the soak, the freeform tour, the flyer, audit and maul modes and the
    // fixture builders chosen by the variable that is set; each answers its exit code.
    int soakMode();
    int freeformTour();
    int flyerShots();
    int auditWorld();
    int maulSave();
    int fixtureZoo(const char* variable);
};

// The shell's entry: the exit code of the run. Anything a mode throws is logged with the mode's name and
// fails the run.
// A left press at (x, y) on the game screen, as the harness's clicks send it.
Input leftPress(int x, int y);

int runPanelShots(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                  const std::string& folder, const std::string& map, const PanelShotsShell& shell);

} // namespace kx1
