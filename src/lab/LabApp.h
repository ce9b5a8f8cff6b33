#pragma once
// The one object of a Lab run: it borrows the program's World, resources and window, owns the host server,
// the lab zoo's goals and everything the Lab keeps while it runs. Private to src/lab.

#include "foundation/Json.h"
#include "lab/ExeImage.h"
#include "lab/Lab.h"
#include "lab/LabHost.h"
#include "zoo/Goals.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

// One lab script of the repository's scripts folder.
struct LabScript {
    std::filesystem::path path;
    std::string name;  // the file name without its extension
    std::string about; // what its lab_about returns
    std::vector<int> addresses;
};

// The repository root: the first folder holding re/lab/lab_api.h, from the current folder or the program's
// folder and up to seven of their ancestors; empty when there is none.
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

class LabApp {
public:
    LabApp(SDL_Window* window, SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios,
           World* world);
    ~LabApp();
    LabApp(const LabApp&) = delete;
    LabApp& operator=(const LabApp&) = delete;

    int runHost(const std::string& map, int port);
    int run(const std::string& map);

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

    SDL_Window* window;
    SDL_Renderer* renderer;
    ResourceManager* resources;
    ScenarioManager* scenarios;
    World* world;
    std::filesystem::path repoRoot;
    ExeImage exeImage;
    std::vector<LabScript> scripts;
    int selectedScript = -1;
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
    float speed = 1;
    double clock = 0;
    uint32_t lastAdvanceTicks = 0;
    Goals labGoals;
    bool stopSkip = false;
    std::string traceMode = "selected";
    std::set<std::string> breakpoints;
    std::vector<Json> rebuildCommands;
    bool collectSteps = false;
    std::deque<std::string> collectedSteps;
    int droppedSteps = 0;
    std::vector<Json> heldRequests;

    static constexpr size_t kMaxLogLines = 5000;
    static constexpr size_t kMaxRebuildCommands = 4000;
};

} // namespace kx1
