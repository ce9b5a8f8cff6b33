// The in-process Lab: the program's window becomes the workbench, Dear ImGui windows around the lab zoo.

#include "lab/LabWindow.h"

#include "animals/Pathfinder.h"
#include "foundation/LabTrace.h"
#include "foundation/Paths.h"
#include "lab/LabApp.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// A float because drawToolbar hands it to ImGui as a height; labLayout casts it to int for the
// pixel rectangles.
constexpr float kToolbarHeight = 34;
constexpr int kProjectWidth = 300;
constexpr int kInspectorWidth = 360;
constexpr int kOutputHeight = 240;
constexpr ImGuiWindowFlags kBarFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar |
                                       ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoCollapse;

// The world's clock, shared by every run of the window in this program.
uint32_t worldTick = 0;
// False until the first played frame, which then starts the clock and passes the world 0 seconds,
// not all the time since SDL started.
bool worldTickSet = false;

// ImGui applies both settings to the next Begin only, so this must be called just before the
// window it's meant for. ImGuiCond_Always sets them again each frame, which keeps the panels in
// step with a resized window.
void placeWindow(const SDL_Rect& r) {
    ImGui::SetNextWindowPos(ImVec2(float(r.x), float(r.y)), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(float(r.w), float(r.h)), ImGuiCond_Always);
}

// A see-through box over the scene's top left corner. Its contents depend on viewKind and
// AlwaysAutoResize fits its size to them, so only a position is set.
void drawViewControl(LabApp& app, int x, int y) {
    ImGui::SetNextWindowPos(ImVec2(float(x), float(y)), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("##viewctl", nullptr, kBarFlags | ImGuiWindowFlags_AlwaysAutoResize);
    if (app.viewKind == "scene") {
        ImGui::TextUnformatted("Scene  (drag to pan, wheel to zoom)");
        if (ImGui::SmallButton("Rotate"))
            app.world->rotateView(1);
        ImGui::SameLine();
        // The exhibit's first tile plus half its size is its middle: 50 with a width of 8 gives
        // 54. With the size of 0 that loadZoo leaves, it's the site's first tile.
        if (ImGui::SmallButton("To the lab exhibit"))
            app.world->centerOn(app.exhibitX + app.exhibitWidth / 2.0f, app.exhibitY + app.exhibitHeight / 2.0f);
    } else if (app.viewKind == "heightmap") {
        ImGui::TextUnformatted("Terrain: the whole map from above - each tile its ground, lit by its height; paths, "
                               "objects (lab exhibit green, its animals red)");
    } else {
        ImGui::Text("%s: %s", app.viewKind.c_str(), app.viewName.c_str());
        ImGui::SetNextItemWidth(260);
        const char* hint = app.viewKind == "animal" ? "a species: zebra" : "an animation: animals/zebra/m/walk/walk";
        // EnterReturnsTrue makes this true only on Enter, so a half-typed name loads nothing.
        // ImGui edits viewNameBox in place and keeps to its 128 bytes, the closing zero included.
        if (ImGui::InputTextWithHint("##what", hint, app.views.viewNameBox.data(), app.views.viewNameBox.size(),
                                     ImGuiInputTextFlags_EnterReturnsTrue)) {
            // A copy, so that the pointer given to view() stays good even if viewKind is assigned
            // during the call.
            const std::string kind = app.viewKind;
            app.view(kind.c_str(), app.views.viewNameBox.data());
        }
        // Wraps within the four facings: 3 goes back to 0.
        if (ImGui::SmallButton("Turn"))
            app.views.artFacing = (app.views.artFacing + 1) % 4;
        ImGui::SameLine();
        ImGui::SetNextItemWidth(120);
        ImGui::SliderFloat("zoom", &app.views.artZoom, 1, 6, "%.1f");
    }
    // ImGui wants one End for each Begin, whatever Begin answered.
    ImGui::End();
}

// The view in the scene's rectangle, drawn as the app's frames draw it.
void drawWindowScene(LabApp& app) {
    // The rectangle that drawPanels stored earlier in the same frame. It's empty when the window
    // is too small to leave the scene any room, and then nothing is drawn.
    const SDL_Rect& r = app.windowState.sceneRect;
    if (r.w < 1 || r.h < 1)
        return;
    // The world's viewport is put back after drawScene, so whatever the drawing sets there doesn't
    // leak into the rest of the frame.
    const SDL_Rect saved = app.world->viewport;
    app.views.sceneRect = r;
    drawScene(app);
    app.world->viewport = saved;
}

// The frame as it stands, as a BMP in the shots folder; an empty picture when it can't be read back.
void writeShot(SDL_Renderer* renderer, const std::string& path) {
    // Without a usable output size no file is written at all.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    // The surface and the read below must name the same pixel format; the surface's own pitch puts
    // each row in its place.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot)
        return;
    RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    SDL_SaveBMP(shot, path.c_str());
    SDL_FreeSurface(shot);
}

} // namespace

// Plain arithmetic without clamping. For 1600 x 950: the toolbar is 1600 x 34, the side panels are
// 916 high, the Output panel is 940 x 240 at (300, 710) and the scene 940 x 676 at (300, 34). A
// width of 660 or less leaves the scene no width, which drawWindowScene checks for.
LabLayout labLayout(int width, int height) {
    const int bar = static_cast<int>(kToolbarHeight);
    LabLayout l;
    l.toolbar = {0, 0, width, bar};
    l.project = {0, bar, kProjectWidth, height - bar};
    l.inspector = {width - kInspectorWidth, bar, kInspectorWidth, height - bar};
    l.output = {kProjectWidth, height - kOutputHeight, width - kProjectWidth - kInspectorWidth, kOutputHeight};
    l.scene = {kProjectWidth, bar, width - kProjectWidth - kInspectorWidth, height - bar - kOutputHeight};
    l.viewControlX = kProjectWidth + 8;
    l.viewControlY = bar + 8;
    return l;
}

// The flags are tested in order: without a loaded script no state is shown, a loaded one that no
// longer runs has finished, and only a running one is told apart as running or paused. A paused
// script "walk" at step 12 reads "walk  step 12  paused".
std::string labRunStatus(const std::string& scriptName, int step, bool loaded, bool running, bool autoRun) {
    const char* state = !loaded ? "" : !running ? "  finished" : autoRun ? "  running" : "  paused";
    return (scriptName.empty() ? std::string("(no script)") : scriptName) + "  step " + std::to_string(step) + state;
}

// Only the two art kinds have a default; "scene" and "heightmap" pass an empty name through.
std::string labViewName(const std::string& kind, const std::string& current) {
    if (current.empty() && kind == "animal")
        return "zebra";
    if (current.empty() && kind == "sprite")
        return "animals/zebra/m/walk/walk";
    return current;
}

// The factors are each other's inverse, so a step up and a step down cancel out (1 to 1.25 to 1)
// except where the clamp cuts in: 3.5 up gives 4, not 4.375.
float wheelZoom(float zoom, bool up) {
    return std::clamp(zoom * (up ? 1.25f : 0.8f), 0.25f, 4.0f);
}

// Must run between ImGui's NewFrame and Render. The layout is worked out afresh from the display
// size each frame, and sceneRect is stored here for drawWindowScene, which comes later in the same
// frame.
void LabApp::drawPanels() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    const LabLayout l = labLayout(static_cast<int>(size.x), static_cast<int>(size.y));
    // Only the position matters here, since drawToolbar sets the size again; the other panels are
    // given their rectangles.
    placeWindow(l.toolbar);
    drawToolbar(kToolbarHeight);
    drawProjectPanel(l.project);
    drawInspector(l.inspector);
    drawOutputPanel(l.output);
    windowState.sceneRect = l.scene;
    drawViewControl(*this, l.viewControlX, l.viewControlY);
}

void LabApp::drawToolbar(float height) {
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x, height), ImGuiCond_Always);
    ImGui::Begin("##toolbar", nullptr, kBarFlags);
    // State 1 is a build under way; run() hands states 2 and 3 to finishBuild.
    const bool building = buildState == 1;
    // Needs a chosen script (a negative index means none) and holds back a second build while one
    // is under way.
    ImGui::BeginDisabled(selectedScript < 0 || building);
    if (ImGui::Button(building ? "Building..." : "Build & Run"))
        buildScript(selectedScript);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!running);
    if (ImGui::Button("Step"))
        stepScript();
    ImGui::SameLine();
    if (ImGui::Button(autoRun ? "Pause" : "Auto"))
        autoRun = !autoRun;
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Depends on the loaded library and not on running, so a script that has finished can still be
    // unloaded.
    ImGui::BeginDisabled(!scriptLibrary);
    if (ImGui::Button("Stop"))
        unloadScript();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110);
    // The logarithmic scale leaves room for fine choices among the slow speeds in a range as wide
    // as 0.5 to 60.
    ImGui::SliderFloat("steps/s", &stepsPerSecond, 0.5f, 60.0f, "%.1f", ImGuiSliderFlags_Logarithmic);
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    if (ImGui::Button(playing ? "Pause world" : "Play world")) {
        // The two flags are opposites and change together: run() reads playing to decide whether
        // to update the world.
        playing = !playing;
        world->paused = !playing;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("|  View:");
    for (const char* kind : {"scene", "heightmap", "sprite", "animal"}) {
        ImGui::SameLine();
        // True on a click, also on the kind already shown, which then asks for the same view
        // again.
        if (ImGui::RadioButton(kind, viewKind == kind)) {
            const std::string name = labViewName(kind, viewName);
            view(kind, name.c_str());
        }
    }
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    // Unformatted, so a percent sign in a script's name isn't taken as a format.
    ImGui::TextUnformatted(labRunStatus(scriptName, stepCount, scriptLibrary != nullptr, running, autoRun).c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    if (ghidra && ghidra->connected()) {
        ImGui::TextColored(ImVec4(0.45f, 0.9f, 0.5f, 1), "Ghidra: %s", ghidra->status().c_str());
    } else {
        ImGui::TextColored(ImVec4(0.9f, 0.7f, 0.35f, 1), "Ghidra: not connected");
        // Asks about the item drawn last, so it must directly follow the text it explains.
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("In Ghidra, with zoo.exe open: Tools > kx1-engine > Start Lab bridge.\nUntil then the "
                              "Lab shows saved copies of what it's fetched before.");
    }
    ImGui::End();
}

// Watches the file by its write time. The first time seen is only recorded, so a request left over
// from an earlier session doesn't change the selection; each later change is acted on once.
void LabApp::pollSelectFile() {
    const fs::path file = repoRoot / "re" / "private" / "lab_select.txt";
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(file, ec);
    // A missing or unreadable file sets ec and is passed over quietly until the next poll.
    if (ec || (windowState.selectFileTime && *windowState.selectFileTime == written))
        return;
    const bool first = !windowState.selectFileTime;
    windowState.selectFileTime = written;
    if (first)
        return;
    const std::string text = readWholeFile(file);
    if (text.empty())
        return;
    // Base 16 takes the address with or without "0x" and stops at the first other character, such
    // as a line end.
    selectFunction(static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16)));
    if (window)
        SDL_RaiseWindow(window);
}

// Answers 1 before touching the window when the repo, the window or the renderer is missing, else
// 0 once the loop has ended. The set-up goes from window to ImGui to lab data to zoo, and the
// environment variables are read last because they act on the script list and the knowledge loaded
// before.
int LabApp::run(const std::string& map) {
    repoRoot = findRepository();
    if (repoRoot.empty()) {
        SDL_Log("[Lab] can't find the repo (re/lab/lab_api.h) from here");
        return 1;
    }
    if (!window || !renderer) {
        SDL_Log("[Lab] the Lab window needs the program's window");
        return 1;
    }

    SDL_SetWindowTitle(window, "KX1 Lab");
    SDL_SetWindowSize(window, 1600, 950);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // The interface draws in window pixels.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    // RenderScale keeps its own record of the scale, so that is set to 1 along with the renderer's
    // logical size.
    RenderScale::state(renderer).current.scaleX = 1;
    RenderScale::state(renderer).current.scaleY = 1;

    IMGUI_CHECKVERSION();
    // The context must exist before GetIO and before the two backends start.
    ImGui::CreateContext();
    // Null keeps ImGui from writing its layout file; the layout is computed here each frame.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);

    removeOldLibraries(repoRoot);
    knowledge.load(repoRoot);
    scripts = listScripts(repoRoot);
    // Ends the old bridge before a new one opens the same folder; assignment alone would have both
    // alive for a moment.
    ghidra.reset();
    ghidra = std::make_unique<GhidraBridge>(repoRoot / "re" / "private" / "ghidra");
    if (!ghidra->cacheProblem().empty())
        logLine(ghidra->cacheProblem() + "; going on without saved copies");
    const char* exe = std::getenv("KX1_EXE");
    // An empty variable counts as unset. A file that can't be loaded is logged and the Lab goes on
    // without it.
    const std::string exePath = exe && *exe ? exe : "C:/Program Files/Kestrelia/zoo.exe";
    if (!exeImage.load(exePath))
        logLine("zoo.exe not found at " + exePath + " (set KX1_EXE): exeU32 etc. read 0");
    logLine("KX1 Lab: " + std::to_string(knowledge.functions.size()) + " functions, " +
            std::to_string(knowledge.structs.size()) + " structs from re/knowledge.json; " +
            std::to_string(scripts.size()) + " scripts");
    hookScripts();
    setupZoo(map);
    world->paused = true;
    logLine("Pick a script and press Build & Run (or double-click it).");

    const uint32_t startTick = SDL_GetTicks();
    uint32_t lastShot = startTick;
    int shotCount = 0;
    // Milliseconds until the window closes by itself, which happens only when a shots folder is
    // set.
    uint32_t limit = 40000;
    std::string shots;
    if (const char* name = std::getenv("KX_LAB_RUN"); name && *name)
        for (size_t i = 0; i < scripts.size(); ++i)
            if (scripts[i].name == name) {
                selectedScript = static_cast<int>(i);
                buildScript(selectedScript);
            }
    if (const char* address = std::getenv("KX_LAB_SELECT"); address && *address)
        selectFunction(static_cast<uint32_t>(std::strtoul(address, nullptr, 16)));
    if (const std::string folder = Paths::userPathFromEnv("KX_LAB_SHOTS").value_or(""); !folder.empty()) {
        shots = folder;
        std::error_code ec;
        fs::create_directories(shots, ec);
    }
    // The clamp comes before the cast, since a negative number would turn into a huge unsigned
    // one. "12" gives 12000 ms.
    if (const char* seconds = std::getenv("KX_LAB_SECONDS"); seconds && *seconds)
        limit = static_cast<uint32_t>(std::max(0L, std::strtol(seconds, nullptr, 10))) * 1000u;
    if (const char* tab = std::getenv("KX_LAB_TAB"); tab && *tab)
        windowState.openTab = tab;
    stepsPerSecond = stepsPerSecondOf(std::getenv("KX_LAB_SPS"));

    uint32_t lastPoll = 0;
    bool keepRunning = true;
    while (keepRunning) {
        const uint32_t frameStart = SDL_GetTicks();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // ImGui sees each event first. Its WantCaptureMouse keeps clicks and wheel turns over
            // a panel from also reaching the scene.
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT)
                keepRunning = false;
            const bool sceneMouse = viewKind == "scene" && !ImGui::GetIO().WantCaptureMouse;
            if (sceneMouse && e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                windowState.dragging = true;
                windowState.dragLastX = e.button.x;
                windowState.dragLastY = e.button.y;
            } else if (sceneMouse && e.type == SDL_MOUSEWHEEL) {
                programZoom() = wheelZoom(programZoom(), e.wheel.y > 0);
            }
            // Release and motion are handled wherever the pointer is, so a drag begun on the scene
            // goes on over a panel and still ends there.
            if (e.type == SDL_MOUSEBUTTONUP) {
                windowState.dragging = false;
            } else if (e.type == SDL_MOUSEMOTION && windowState.dragging) {
                const float zoom = std::max(programZoom(), 0.1f);
                auto [cx, cy] = world->getCamera();
                // The camera moves against the pointer, so the land follows the hand. Dividing by
                // the zoom turns screen pixels into world pixels: at zoom 2 a drag of 10 moves it
                // by 5. The floor of 0.1 rules out a division by zero.
                cx -= static_cast<int>((e.motion.x - windowState.dragLastX) / zoom);
                cy -= static_cast<int>((e.motion.y - windowState.dragLastY) / zoom);
                world->setCamera(cx, cy);
                windowState.dragLastX = e.motion.x;
                windowState.dragLastY = e.motion.y;
            }
        }
        // One reading of the clock serves the script, the world, the file watch and the shots of
        // this frame.
        const uint32_t tick = SDL_GetTicks();
        if (buildState == 2 || buildState == 3)
            finishBuild();
        autoStep(tick);
        if (playing) {
            if (!worldTickSet) {
                worldTick = tick;
                worldTickSet = true;
            }
            // The cap keeps the world from leaping ahead. worldTick stands still during a pause,
            // so after ten seconds paused the first step is 0.1 s, not 10.
            world->update(nullptr, std::min((tick - worldTick) / 1000.0f, 0.1f), -1);
            worldTick = tick;
        } else {
            // The world isn't updated while paused, so the zoom is passed on here to let the wheel
            // work then too.
            world->renderer.zoom = programZoom();
        }
        if (tick - lastPoll > 400) {
            lastPoll = tick;
            pollSelectFile();
        }

        // The backends go before ImGui::NewFrame, which uses the display size and input they
        // supply.
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        drawPanels();
        ImGui::Render();
        // ImGui::Render only builds the draw lists. The scene is drawn now and the lists after it,
        // which puts the panels on top.
        drawWindowScene(*this);
        // Viewport, clip and scale are put back to the whole window, or the panels would be cut
        // and scaled like the scene.
        RenderScale::setViewport(renderer, nullptr);
        RenderScale::setClipRect(renderer, nullptr);
        RenderScale::setScale(renderer, 1, 1);
        RenderScale::reapply(renderer);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());

        // The first shot comes 4 seconds after the start and the others at least 4 seconds apart.
        if (!shots.empty() && tick - lastShot >= 4000) {
            lastShot = tick;
            ++shotCount;
            // Taken before the present, after which the back buffer's contents are no longer
            // certain.
            writeShot(renderer, shots + "/lab" + std::to_string(shotCount) + ".bmp");
        }
        RenderScale::renderPresent(renderer);
        if (!shots.empty() && tick - startTick > limit)
            keepRunning = false;
        // About 60 frames a second.
        const uint32_t spent = SDL_GetTicks() - frameStart;
        // Also keeps the unsigned subtraction from wrapping after a slow frame.
        if (spent < 16)
            SDL_Delay(16 - spent);
    }

    // These hooks are static and would outlast the window. They're cleared before unloadScript, so
    // none can still call into a library that's gone.
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    Pathfinder::searchFilter = nullptr;
    Pathfinder::searchCallback = nullptr;
    unloadScript();
    // Destroying a std::thread that is still joinable ends the program, so a build under way is
    // waited for.
    if (buildThread.joinable())
        buildThread.join();
    ghidra.reset();
    // Shut down in the reverse order of the set-up, the context last.
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return 0;
}

} // namespace kx1
