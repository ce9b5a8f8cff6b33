#include "lab/Lab.h"

#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "world/EngineScripts.h"

#include <signal.h>
#include <sys/wait.h>

namespace kx1 {

int runLab(SDL_Window* window, SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios,
           World* world, const std::string& map, int port, const CommandHandler& handler) {
    LabApp app(window, renderer, resources, scenarios, world);
    app.console = handler;
    return port >= 1 ? app.runHost(map, port) : app.run(map);
}

void hideLabHostWindow(SDL_Window* window) {
    if (window)
        SDL_SetWindowPosition(window, -20000, -20000);
}

LabApp::LabApp(SDL_Window* window, SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios,
               World* world)
    : window(window), renderer(renderer), resources(resources), scenarios(scenarios), world(world) {}

LabApp::~LabApp() {
    // The engine scripts' hooks must not outlive the object they call.
    if (ownsScriptHooks) {
        EngineScripts::onRun = nullptr;
        EngineScripts::onSay = nullptr;
    }
    // A build still running is waited for (its result is not taken): it logs through this object.
    if (buildThread.joinable())
        buildThread.join();
    unloadScript();
    // Programs a script started and left running end with the Lab, and so do the programs they started.
    for (std::unique_ptr<LabProcess>& p : processes) {
        if (p->group > 0)
            kill(-p->group, SIGKILL);
        if (p->pid > 0) {
            kill(p->pid, SIGKILL);
            waitpid(p->pid, nullptr, 0);
        }
        p->stopReader = true;
        if (p->reader.joinable())
            p->reader.join();
    }
}

void LabApp::logLine(const std::string& text) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "[Lab] %s", text.c_str());
    if (host)
        host->sendLine("{\"t\":\"log\",\"text\":" + jsonString(text) + "}");
    std::lock_guard<std::mutex> lock(logLock);
    logLines.push_back(text);
    if (logLines.size() > kMaxLogLines)
        logLines.pop_front();
    logChanged = true;
}

void LabApp::note(const std::string& text) {
    logLine(text);
    sendLine("{\"t\":\"note\",\"text\":" + jsonString(text) + "}");
}

void LabApp::sendLine(const std::string& text) {
    if (host)
        host->sendLine(text);
}

std::vector<std::string> LabApp::logSnapshot() {
    std::lock_guard<std::mutex> lock(logLock);
    return {logLines.begin(), logLines.end()};
}

} // namespace kx1
