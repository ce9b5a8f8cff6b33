#include "lab/LabApp.h"
#include "lab/LabTracing.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace kx1 {

namespace {

// Reads standard input until it ends; the app closing it (or ending) ends the host.
void watchStandardInput(std::shared_ptr<std::atomic<bool>> closed) {
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    *closed = true;
}

} // namespace

int LabApp::runHost(const std::string& map, int port) {
    repoRoot = findRepository();
    if (repoRoot.empty()) {
        SDL_Log("[Lab] can't find the repo (re/lab/lab_api.h) from here");
        return 1;
    }
    removeOldLibraries(repoRoot);
    host.reset();
    host = std::make_unique<LabHost>(port);
    if (!host->listening) {
        host.reset();
        SDL_Log("[Lab] port %d is taken: is another Lab engine running?", port);
        return 1;
    }
    // Frames are drawn in window pixels.
    if (renderer) {
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        RenderScale::state(renderer).current.scaleX = 1;
        RenderScale::state(renderer).current.scaleY = 1;
    }

    // The flag outlives this run: the watcher is never joined and may still wait for input at the end.
    auto stdinClosed = std::make_shared<std::atomic<bool>>(false);
    std::thread(watchStandardInput, stdinClosed).detach();

    knowledge.load(repoRoot);
    scripts = listScripts(repoRoot);
    const char* exe = std::getenv("KX1_EXE");
    exeImage.load(exe && *exe ? exe : "C:/Program Files/Kestrelia/zoo.exe");
    hookScripts();
    setupZoo(map);
    world->paused = true;
    labtrace::installHooks(*this);

    SDL_Log("[Lab] host on 127.0.0.1:%d", port);
    std::printf("KX1LAB READY %d\n", port);
    std::fflush(stdout);

    uint32_t lastState = 0, lastFrame = 0;
    while (!quit) {
        if (*stdinClosed)
            break;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                quit = true;
        if (host->connectedEvent.exchange(false)) {
            logLine("Lab app connected");
            sendScripts();
            // Frames go out only when this app asks for one ("frame"): a wish of an app that left goes with it.
            frameWanted = false;
        }
        updateTraceSwitch();
        if (!heldRequests.empty()) {
            std::vector<Json> held = std::move(heldRequests);
            heldRequests.clear();
            for (const Json& r : held)
                dispatch(r);
        }
        for (const Json& r : host->takeInbox())
            dispatch(r);
        // The species check goes on one species a pass while an app is there to hear it.
        if (!speciesQueue.empty() && connected()) {
            static const Json speciesStep = Json::parse(R"({"cmd":"speciesCheck","step":true})");
            dispatch(speciesStep);
        }
        if (buildState == 2 || buildState == 3)
            finishBuild();
        autoStep(SDL_GetTicks());
        uint32_t tick = SDL_GetTicks();
        float dt = lastAdvanceTicks == 0 ? 0.0f : std::min((tick - lastAdvanceTicks) / 1000.0f, 0.1f);
        lastAdvanceTicks = tick;
        if (playing) {
            dt *= speed;
            while (dt > 0.0001f && playing) {
                advanceWorld(std::min(dt, 0.1f));
                dt -= 0.1f;
            }
        } else {
            world->renderer.zoom = programZoom();
        }
        if (watchRowsChanged && tick - watchSentTicks > 300)
            sendWatch();
        if (tick - lastState >= 150 && connected()) {
            lastState = tick;
            sendState(*this);
        }
        if (frameWanted && viewportWidth > 0 && connected() && tick - lastFrame >= 16) {
            frameWanted = false;
            lastFrame = tick;
            sendFrame(*this);
        } else {
            SDL_Delay(4);
        }
    }

    labtrace::removeHooks();
    // The build thread logs through the host: it ends before the host goes.
    if (buildThread.joinable())
        buildThread.join();
    unloadScript();
    host.reset();
    return 0;
}

void LabApp::advanceWorld(float seconds) {
    world->update(nullptr, seconds, -1);
    clock += seconds;
    labGoals.update(seconds);
    applyPins();
    sampleWatches();
}

} // namespace kx1
