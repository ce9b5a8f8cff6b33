#pragma once
// The program's start-up, frame loop and shutdown.

#include "shell/CommandLine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kx1 {

class Config;
class FrameLoop;
class ResourceManager;
class UiUpdate;
class Window;
struct GameBench;

// Runs the program with its command line; answers the process's exit code.
int runEngine(int argc, char** argv);

// One run of the program: start-up in its fixed order, the frame loop, shutdown. The objects that live for
// the whole run are destroyed with it, the Window last but one and the settings last.
class Engine {
public:
    Engine(int argc, char** argv);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Start-up; answers the exit code when the program ends here (no game folder, a tool mode), else nothing:
    // the frame loop is ready.
    std::optional<int> startUp();
    // The shutdown after the frame loop has ended; answers the exit code.
    int shutDown();

    FrameLoop& loop() { return *loop_; }
    Window& window() { return *window_; }
    ResourceManager& resources() { return *resources_; }
    float loadingProgress = 0; // the loading job's progress when the loading screen ended

private:
    // Runs a tool; a failure it raises is logged and ends the tool with exit code 1.
    int runTool(const std::string& option, const std::function<int()>& tool);
    int importModTool(const std::string& path);
    std::optional<int> hdTool();
    std::optional<int> mapTool();
    std::optional<int> benchmark();
    void checkPreviews();

    struct PreloadWait {
        ~PreloadWait();
    };

    int argc_;
    char** argv_;
    CommandLine commandLine_;
    std::unique_ptr<Config> config_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ResourceManager> resources_;
    PreloadWait preloadWait_; // the preload thread must be done before the resources go
    std::unique_ptr<UiUpdate> update_;
    std::unique_ptr<GameBench> bench_;
    std::unique_ptr<FrameLoop> loop_;
};

// Why a mod cannot be switched off now (installed with Mods::setVeto): only the content of a running zoo (or
// the Lab's) holds it.
std::string modVeto(const std::string& mod);

// The line that --import-mod prints: one line of JSON, every string escaped.
struct ModImport;
std::string importModLine(const ModImport& result);
// A JSON string of the text: quotes, backslashes and control characters escaped, invalid UTF-8 replaced.
std::string jsonString(const std::string& text);

} // namespace kx1
