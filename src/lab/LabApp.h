#pragma once
// The one object of a Lab run: it borrows the program's World, resources and window, owns the host server,
// the lab zoo's goals and everything the Lab keeps while it runs. Private to src/lab.

#include "../../re/lab/lab_api.h"
#include "foundation/Json.h"
#include "lab/ExeImage.h"
#include "lab/GhidraBridge.h"
#include "lab/KnowledgeBase.h"
#include "lab/Lab.h"
#include "lab/LabGameData.h"
#include "lab/LabHost.h"
#include "lab/LabPanels.h"
#include "lab/LabSelection.h"
#include "lab/LabTracingState.h"
#include "lab/LabViews.h"
#include "lab/LabWindow.h"
#include "objects/Fences.h"
#include "zoo/Goals.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {

// One lab script of the repository's scripts folder.
struct LabScript {
    std::filesystem::path path;
    std::string name;  // the file name without its extension
    std::string about; // what its lab_about returns
    std::vector<int> addresses;
};

// The repository root: the first folder holding re/lab/lab_api.h, from the current folder, the folder the
// program was started in or the program's folder and up to seven of their ancestors; empty when there is none.
std::filesystem::path findRepository();
// The scripts of root/re/lab/scripts, sorted by name.
std::vector<LabScript> listScripts(const std::filesystem::path& root);
// A file's bytes; empty when it can't be read.
std::string readWholeFile(const std::filesystem::path& path);

// A request member read with the Lab's lenient rules: the wrong kind gives the default.
std::string stringMember(const Json& request, const std::string& key, const std::string& fallback = "");
double numberMember(const Json& request, const std::string& key, double fallback);
// A number member as an integer, clamped in floating point first so that any double (1e300, infinity)
// lands inside [low, high]; not a number gives the default.
int intMember(const Json& request, const std::string& key, int fallback, int low, int high);
// A double as an int, saturated at the int range; NaN gives the fallback.
int saturateInt(double value, int fallback = 0);
bool flagMember(const Json& request, const std::string& key);

struct LabWatch {
    std::string label;
    double value = 0;
    std::string where;
};

struct LabCheck {
    std::string what;
    bool lastOk = false;
    int times = 0;
    int fails = 0;
};

struct LabObject {
    std::string type;
    float x = 0, y = 0;
};

// A program that a lab script started, with the reader of its output.
struct LabProcess {
    int pid = -1;   // -1 once its end has been seen
    int group = -1; // its process group, which the programs it starts share
    std::thread reader;
    std::mutex lock;
    std::condition_variable readerEnded;
    std::deque<std::string> pending; // guarded by lock
    bool readerDone = false;         // guarded by lock: the output pipe has ended
    std::atomic<bool> stopReader{false};
    std::string name;
    int exitCode = -1;
    int shownLines = 0;
};

// The words of an argument text split as a shell would split them, without a shell: blanks separate, double
// quotes group and a backslash keeps the next character. Nothing in the text is run or expanded.
std::vector<std::string> splitArguments(const std::string& text);

// A script's name is a plain file stem: letters, digits and underscores only.
bool isScriptStem(const std::string& name);
// The stem of a new script for a function of the base game: its name when that is a plain stem, else
// "fn_" and the address in lower-case hex.
std::string newScriptStem(uint32_t address, const std::string& name);
// The source of a new script for a function: a zebra in the lab exhibit, its happiness watched and plotted
// for 120 steps. The name and summary are made safe for the comment and the string literal they go in.
std::string newScriptText(uint32_t address, const std::string& name, const std::string& summary);
// Starts the code editor (the KX1_EDITOR setting, "code" when unset) at the file and line; when it can't be
// started, opens the file with the desktop's program for it.
void openInEditor(const std::filesystem::path& file, int line);

// One problem of the compiler's output.
struct BuildProblem {
    int line = 0;
    int col = 0;
    std::string kind; // "fatal error", "error" or "warning"
    std::string code; // the warning's option, such as -Wunused-variable; may be empty
    std::string message;
};
// The problems of the compiler's output lines: those of the form file:line:col: kind: message.
std::vector<BuildProblem> buildProblems(const std::vector<std::string>& lines);
// The seconds of a build as the log shows them: "%f" cut to its first four characters.
std::string buildSeconds(double seconds);
// Deletes the numbered script libraries (name_n.so) of root/build/lab that earlier runs left.
void removeOldLibraries(const std::filesystem::path& root);
// The steps per second of a setting's text or a request's number: clamped to 0.25..120, 4 when no number.
float stepsPerSecondOf(double value);
float stepsPerSecondOf(const char* text);

struct TerrainInfo {
    std::string name;
    std::string icon;
    int cost = 0;
    int water = 0;
};

// A terrain file's section name made readable: "ttShortGrass" gives "Short Grass".
std::string terrainLabel(const std::string& section);

class LabApp : public Lab, public LabSelectionState {
public:
    LabApp(SDL_Window* window, SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios,
           World* world);
    ~LabApp();
    LabApp(const LabApp&) = delete;
    LabApp& operator=(const LabApp&) = delete;

    int runHost(const std::string& map, int port);
    int run(const std::string& map);
    // The in-process window: Ghidra's "Show in Lab" file, the arrangement of the windows and the toolbar.
    void pollSelectFile();
    void drawPanels();
    void drawToolbar(float height);
    // The panels: scripts and the binary's functions, the log and the code tabs, and the inspector.
    void drawProjectPanel(const SDL_Rect& place);
    void drawOutputPanel(const SDL_Rect& place);
    void drawInspector(const SDL_Rect& place);
    void drawCodeView(bool assembly);
    void drawCallsAndUses();
    // The hint column beside a decompiled answer: what its offsets and numbers could be.
    void drawKnownInCode(const std::shared_ptr<const Json>& answer);
    // The functions of a Ghidra answer's list, each a row that selects it.
    void drawCallList(const std::string& title, const Json& list);
    // Loads the knowledge base again and selects the selected address again.
    void reloadKnowledge();

    // The Lab log: the program log, the app (as a "log" message) and the Lab's own list of lines.
    void logLine(const std::string& text);
    // A log line that the app also gets as a "note" message.
    void note(const std::string& text);
    void sendLine(const std::string& text);
    bool connected() const { return host && host->connected(); }

    // Performs one request of the app.
    void dispatch(const Json& request);
    // Advances the lab zoo by that many simulated seconds, in slices of at most 0.1 s.
    void skipAhead(double seconds);
    // One slice of the lab zoo's own time: the World, the clock and the goals.
    void advanceWorld(float seconds);
    // Makes the World the lab zoo on the map; false when the map could not be made.
    bool setupZoo(const std::string& map);
    void sendScripts();

    std::vector<std::string> logSnapshot();

    // The lab zoo: set up from a request, the site of the lab exhibit and its ground.
    bool loadZoo(const std::string& request, bool flat);
    void levelArea(int x, int y, int w, int h);
    void makeFlat();
    void setupGoals();
    // The lab goal value of one scenario goal.
    int goalValue(const Goals::Goal& goal);
    void hookScripts();
    void clearExhibit();
    std::string terrainName(int type);
    void selectFunction(uint32_t address);
    void sendEngineScripts();

    // The selection and its edits: details, the outline, actions, fields, pins, removal, the tool handed to
    // the world and the watched animals.
    std::string selectionJson();
    void sendOutline();
    void act(const std::string& action, const std::string& arg);
    void setSelectedField(const std::string& field, const Json& value);
    void applyPins();
    void removeSelected();
    void applyTool();
    bool selectionPoint(float& x, float& y);
    void sampleWatches();
    void sendWatch();

    // Lab scripts: building one into a numbered library, taking the build's result, and the run.
    void buildScript(int index);
    void finishBuild();
    // Loads the latest library and calls its lab_start.
    void loadScript();
    void stepScript();
    // One automatic step when the interval since the last one has passed.
    void autoStep(uint32_t now);
    void unloadScript();
    // Writes a new script for a function of the base game (unless it exists), lists it, selects it and
    // opens it in the editor.
    void newScript(const KnowledgeFunction& function);
    // Tracing is on exactly while an app is connected and a trace mode or a breakpoint asks for it.
    void updateTraceSwitch();

    // The Lab interface.
    void log(const char* format, ...) override;
    void watch(const char* name, double value, const char* where) override;
    void plot(const char* name, double value) override;
    void expect(const char* what, bool ok) override;
    void view(const char* kind, const char* name) override;
    void focusAnimal(int animalId) override;
    void focusAt(float x, float y) override;
    int exhibit(int width, int height, const char* fence) override;
    int animal(const char* species, bool female) override;
    int object(const char* type, float dx, float dy) override;
    int lastMessage() override;
    void runEngine(float seconds) override;
    double get(int animalId, const char* field) override;
    void set(int animalId, const char* field, double value) override;
    int suitability(int animalId) override;
    int aiValue(const char* species, const char* subtype, const char* key, int* found) override;
    uint32_t exeU32(int address) override;
    float exeF32(int address) override;
    double exeF64(int address) override;
    const char* text(int textId) override;
    int fieldOffset(const char* structName, const char* fieldName) override;
    int startProcess(const char* program, const char* arguments, const char* folder) override;
    bool pollProcess(int handle) override;
    int processExitCode(int handle) override;
    void killProcess(int handle) override;
    const char* exePath() override;
    bool makeFolder(const char* path) override;
    bool removeFolder(const char* path) override;
    bool writeFile(const char* path, const char* text) override;
    bool pathExists(const char* path) override;
    int countFiles(const char* folder, const char* extension) override;
    bool createMod(const char* folder, const char* name, const char* author, const char* about) override;
    void setModsFolder(const char* folder) override;
    const char* modsFolder() override;

    std::vector<std::unique_ptr<LabProcess>> processes;
    std::deque<std::string> keptStrings;

    SDL_Window* window;
    SDL_Renderer* renderer;
    ResourceManager* resources;
    ScenarioManager* scenarios;
    World* world;
    std::filesystem::path repoRoot;
    ExeImage exeImage;
    KnowledgeBase knowledge;
    std::vector<LabScript> scripts;
    int selectedScript = -1;
    int selectedKnown = -1;
    uint32_t selectedAddress = 0;
    int selectedStruct = -1;
    std::array<char, 64> filterText{}; // the Binary tab's filter box
    std::string viewKind = "scene";
    std::string viewName;
    std::vector<LabWatch> watches;
    std::vector<LabCheck> checks;
    std::map<std::string, std::vector<float>> plots;
    std::deque<std::string> textStrings;
    int exhibitX = 0, exhibitY = 0, exhibitWidth = 0, exhibitHeight = 0;
    int exhibitFence = -1;
    int lastPlaceResult = 0;
    int groundHeight = 4;
    std::vector<Fences::Edge> labFences;
    std::vector<int> labAnimals;
    std::vector<LabObject> labObjects;
    std::map<int, TerrainInfo> terrainTypes;
    std::set<int> disabledElements;
    bool hoverValid = false;
    bool ownsScriptHooks = false; // the engine scripts' hooks point at this object
    int hoverTileX = 0, hoverTileY = 0;
    std::mutex logLock;
    std::deque<std::string> logLines;
    bool logChanged = true;
    std::unique_ptr<LabHost> host;
    bool frameWanted = false;
    int viewportWidth = 0;
    int viewportHeight = 0;
    bool quit = false;
    bool running = false;
    bool autoRun = false;
    bool playing = false;
    int stepCount = 0;
    float stepsPerSecond = 4;
    uint32_t lastStepTicks = 0;
    std::string scriptName;
    CommandHandler console;
    std::string mapName;
    std::string mapTitle;
    std::string scenarioFile;
    bool flat = false;
    int loadCount = 0;
    std::vector<std::string> speciesQueue;
    LabAnimalTypeCheckRun animalTypeCheckRun;
    float speed = 1;
    double clock = 0;
    uint32_t lastAdvanceTicks = 0;
    Goals labGoals;
    bool stopSkip = false;
    std::string traceMode = "selected";
    std::set<std::string> breakpoints;
    bool stepEach = false;
    bool stepNext = false;
    int stepDepth = -1;
    // The loaded script and the build worker.
    void* scriptLibrary = nullptr;
    void (*startEntry)(Lab*) = nullptr;
    bool (*stepEntry)(Lab*, int) = nullptr;
    std::atomic<int> buildState{0}; // 0 idle, 1 building, 2 succeeded, 3 failed
    std::thread buildThread;
    int buildCounter = 0;
    std::string libraryPath;
    std::mutex buildOutputLock;
    std::vector<std::string> buildOutput; // guarded by buildOutputLock
    std::vector<Json> rebuildCommands;
    bool collectSteps = false;
    std::deque<std::string> collectedSteps;
    int droppedSteps = 0;
    std::vector<Json> heldRequests;
    LabViews views;
    LabTracing tracing; // the trace pause, route searches, mouse tools and overlays
    // The in-process window and its client of the Ghidra bridge.
    LabWindowState windowState;
    LabPanelState panels;
    std::unique_ptr<GhidraBridge> ghidra;

    static constexpr size_t kMaxLogLines = 5000;
    static constexpr size_t kMaxRebuildCommands = 4000;
};

} // namespace kx1
