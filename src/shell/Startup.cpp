#include "shell/Startup.h"

#include "assets/HdArtTools.h"
#include "assets/ResourceAssets.h"
#include "checks/Checks.h"
#include "checks/timing/GameBench.h"
#include "checks/timing/HudChecks.h"
#include "foundation/Config.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/MemoryDumpLog.h"
#include "foundation/MemoryTracker.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "foundation/SampleProfiler.h"
#include "gamescreen/UiOptions.h"
#include "gamescreen/UiUpdate.h"
#include "lab/Lab.h"
#include "mods/Mods.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileReplace.h"
#include "platform/LargeBlocks.h"
#include "render/ArtScaler.h"
#include "render/Audio.h"
#include "render/D3D11.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/GpuFsr.h"
#include "render/SoundManager.h"
#include "render/Window.h"
#include "save/SaveGame.h"
#include "shell/DevConsole.h"
#include "shell/DiagOverlay.h"
#include "shell/FolderChooser.h"
#include "shell/FrameLoop.h"
#include "shell/HdArtLinks.h"
#include "shell/InputCollect.h"
#include "shell/LoadingScreen.h"
#include "shell/Screens.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "shell/StartupChecks.h"
#include "ui/FontManager.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "updates/Updater.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>

namespace kx1 {

namespace {

std::string versionSuffix() {
    if (Updater::testRelease())
        return " (test release: no updates)";
    if (!Updater::officialRelease())
        return " (a build of one's own)";
    return "";
}

// The CPU art scaler's mode for the display's art upscaling, unless the card does it.
int scalerModeFor(int artKind, bool onCard) {
    if (artKind == Display::MmpxKind)
        return ArtScaler::Mmpx;
    if ((artKind == Display::Fsr || artKind == Display::Stylized) && !onCard)
        return ArtScaler::Fsr;
    return ArtScaler::Off;
}

// The image resources the shown images of the tree load at their first draw, in the tree's order.
void collectPendingPictures(const UiElement& element, std::vector<std::string>& names) {
    for (const auto& child : element.children) {
        if (child->hidden)
            continue;
        if (auto* image = dynamic_cast<const UiImage*>(child.get()))
            if (std::string name = image->pendingTextureName(); !name.empty())
                names.push_back(name);
        collectPendingPictures(*child, names);
    }
}

} // namespace

std::string modVeto(const std::string& mod) {
    if (gameWorld && (currentHud || labStarted))
        return gameWorld->customContentInUse(mod);
    return {};
}

Engine::Engine(int argc, char** argv) : argc_(argc), argv_(argv), commandLine_(argc, argv) {}

Engine::~Engine() {
    loop_.reset();
    // The start screen's options window is made by each start-up and is the engine's to free.
    delete optionsWindow;
    optionsWindow = nullptr;
    // Nothing may reach the resources or the renderer once they are gone.
    SoundManager::instance().clear();
    SoundManager::instance().setResources(nullptr);
    UiButton::clickHook = nullptr;
    devConsole.handler = nullptr;
    Display::cursorSizeChanged = nullptr;
    inputHooks = {};
    platform::setInAppFileChooser(nullptr);
    shellResources = nullptr;
    releaseCursors();
    releaseUiSmoothTarget();
}

Engine::PreloadWait::~PreloadWait() {
    waitForPreload();
}

int Engine::runTool(const std::string& option, const std::function<int()>& tool) {
    try {
        return tool();
    } catch (const std::exception& e) {
        SDL_Log("%s: %s", option.c_str(), e.what());
        return 1;
    }
}

std::optional<int> Engine::startUp() {
    const CommandLine& cl = commandLine_;
    SDL_SetMainReady();
    // A tool asked for without its values would otherwise start the game in its place.
    if (const std::string problem = cl.missingToolValue(); !problem.empty()) {
        SDL_Log("[Startup] %s", problem.c_str());
        return 1;
    }
    installHdArtLinks();

    bool labHost = false;
    for (const std::string& a : cl.args) {
        if (a == "--lab-host") {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            labHost = true;
        }
    }
    // A tool's run ends on the end signals as any program does (its blocks hold them back while the settings
    // file carries a value they put back); SDL's own handlers would turn them into a quit event that no tool reads.
    if (cl.mapTool())
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // (The Windows build picks its audio driver here; SDL's own choice is right on this platform.)
    platform::mapLargeBlocks();

    MemoryTracker::instance();
    SDL_Log("Memory tracking initialized");
    if (!Paths::init())
        return 1;
    // The working folder is the game folder from here on; the paths a user gave the tools stay theirs.
    commandLine_.toolPath = Paths::userPath;

    const std::string settingsPath = Paths::configFile();
    std::string settingsProblem;
    config_ = kx1::readRunSettings(settingsPath, &settingsProblem);
    const Config& config = *config_;
    if (!settingsProblem.empty()) {
        SDL_Log("[Settings] %s %s: this run uses the default settings and leaves the file as it is",
                settingsPath.c_str(), settingsProblem.c_str());
        Paths::messageBox("Your settings file " + settingsPath + " " + settingsProblem +
                              ", so KX1-Engine plays on its default settings this time and leaves the file as it "
                              "is.\n\nSettings changed in this run are not kept.",
                          platform::kBoxIconWarning);
    } else if (platform::existsReadOnly(settingsPath)) {
        SDL_Log("[Settings] %s is read-only: settings changed in this run are not kept", settingsPath.c_str());
    }
    SDL_Log("KX1-Engine %s%s", Updater::version(), versionSuffix().c_str());

    if (cl.checkUpdate())
        return runTool("--check-update", [&] { return Updater::checkCommandLine(cl.installUpdate()); });

    configuredUiScale = valueOr([&] { return config.uiScale(); }, 0.0f);
    widescreen = valueOr([&] { return config.widescreen(); }, false);
    timedUnlocks = valueOr([&] { return config.timedUnlocks(); }, true);
    ExtraFlags::allunlocked = !timedUnlocks;
    minimumMessageInterval = valueOr([&] { return config.minimumMessageInterval(); }, 0);
    loadExtras();

    if (!labHost && !cl.has("--update-ui-checks"))
        Updater::startCheck();

    resources_ = std::make_unique<ResourceManager>(config_.get());
    ResourceManager* rm = resources_.get();
    HdArt::setResources(rm);

    if (auto path = cl.value("--import-mod"))
        return importModTool(*path);

    SoundManager::instance().setResources(rm);
    UiButton::clickHook = [] { SoundManager::instance().play("sounds/uiclick", 0); };
    devConsole.handler = [rm](const std::vector<std::string>& words) { return handleCommand(words, rm); };

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, labHost ? "opengl" : Display::chooseRenderDriver());
    // The loading picture is enlarged while the renderer starts, with the settings the art scaler will
    // take; should they turn out otherwise, the loading screen enlarges it as usual.
    auto enlargeLoadingPicture = [&] {
        const int mode = scalerModeFor(Display::artUpscaleSetting(), false);
        const int factor = ArtScaler::runFactorFor(mode, valueOr([&] { return config.artUpscaleFactor(); }, 0));
        if (factor > 1)
            rm->prepareLoadingPicture(mode, factor, valueOr([&] { return config.artSharpness(); }, 0.2f));
    };
    window_ = std::make_unique<Window>("KX1-Engine", valueOr([&] { return config.screenWidth(); }, 800),
                                       valueOr([&] { return config.screenHeight(); }, 600), enlargeLoadingPicture);
    Window* w = window_.get();
    SDL_Renderer* renderer = w->renderer;
    Display::load(w->window, renderer);
    Display::noteRenderer(renderer);
    D3D11::enableOwnUploads(renderer);
    int artKind = Display::startupArtUpscale();
    readUserSettings();
    inputHooks.geometryChanged = [](SDL_Window* window) { Window::geometryChanged(window); };
    inputHooks.setWindowMode = [](SDL_Window* window, int mode) { Window::setMode(window, mode); };
    inputHooks.toggleDiagOverlay = [] { showDiagOverlay = !showDiagOverlay; };
    // A window someone looks at can show the program's own file chooser; a headless run has no one to ask.
    if (Window::showsFrames())
        platform::setInAppFileChooser(
            [w, rm](const platform::FileDialog& dialog) { return FolderChooser(w->renderer, rm, dialog).run(); });
    UiOptions::overlayShown = [] { return showDiagOverlay; };
    UiOptions::setOverlayShown = [](bool on) { showDiagOverlay = on; };
    // The update window's checks end with the options window's, on a copy of the settings file.
    runOptionsChecksHook = hudcheck::runOptionsChecksOnACopy;
    installDiagOverlay();

    std::optional<std::string> embed = cl.value("--embed");
    if (embed && !Embed::attach(w->window, *embed))
        SDL_Log("[Embed] couldn't go into window %s", embed->c_str());
    for (const std::string& a : cl.args)
        if (a == "--lab-host")
            hideLabHostWindow(w->window);
    // An embedded window keeps its place, also when it could not go into the other window.
    if (!Embed::active() && !embed && cl.restoresGeometry())
        Window::restoreGeometry(&w->window);

    float sharpness = valueOr([&] { return config.artSharpness(); }, 0.2f);
    bool onCard = GpuFsr::init(renderer, sharpness);
    ArtScaler::init(scalerModeFor(artKind, onCard), valueOr([&] { return config.artUpscaleFactor(); }, 0), sharpness);

    loadCursors(rm, w, Display::cursorSize());
    cursorLoader = [rm, w](int size) { loadCursors(rm, w, size); };
    Display::cursorSizeChanged = [](int size) {
        if (cursorLoader)
            cursorLoader(size);
    };

    if (cl.anyStartsWith("--hd-"))
        SDL_HideWindow(w->window);

    loadingProgress = showLoadingScreen(*w, config, *rm);
    Mods::markApplied();

    if (auto folder = cl.updateUiChecks()) {
        SDL_HideWindow(w->window);
        return runTool("--update-ui-checks", [&] { return runUpdateUiChecks(renderer, rm, *folder); });
    }
    if (auto code = hdTool())
        return code;

    preloadThread(rm);
    if (std::getenv("KX_DUMP_CATALOG")) {
        return runTool("KX_DUMP_CATALOG", [&] {
            ItemCatalog::instance()->build(rm, false);
            Research::instance().load(rm, false);
            return 0;
        });
    }

    // Objects of an earlier run in the same process are replaced.
    delete scenarioManager;
    scenarioManager = new ScenarioManager(rm);
    scenarioManager->loadScenarios();
    scenarioManager->loadFreeformMaps();
    delete gameWorld;
    gameWorld = new World(rm);
    gameWorld->mapDesignLoader = SaveGame::loadMapDesign;
    labStarted = cl.has("--lab") || cl.has("--lab-host");
    Mods::setVeto(modVeto);

    if (std::getenv("KX_CHECK_PREVIEWS")) {
        checkPreviews();
        return 0;
    }

    const std::string stateFile = Paths::userScenariosFile();
    if (!scenarioManager->database.loadState(stateFile)) {
        SDL_Log("No save found, creating default save file.");
        scenarioManager->database.saveState(stateFile);
    }
    scenarioManager->syncWithDatabase();
    scenarioManager->sortScenarios();

    rm->setTextHook(uiFile("startup.lyt"), patchStartupLayout);
    delete optionsWindow;
    optionsWindow = new UiOptions(rm);
    shellResources = rm;

    screenState = ScreenState::Menu;
    deleteCurrentLayout();
    currentLayout = buildLayout("startup.lyt", rm);
    if (currentLayout) {
        hookMainMenu(currentLayout, rm);
        // Its pictures are read and enlarged while start-up goes on to its first frame.
        std::vector<std::string> pictures;
        collectPendingPictures(*currentLayout, pictures);
        rm->prepareTextures(pictures);
    }

    update_ = std::make_unique<UiUpdate>(rm);
    UiUpdate* update = update_.get();
    optionsWindow->updateHook = [update] { return update; };
    optionsWindow->onOpenUpdateWindow = [update] {
        update->open = true;
        update->refreshWindow();
    };

    if (auto lab = cl.lab()) {
        CommandHandler handler;
        if (lab->host) {
            handler = [renderer](const std::vector<std::string>& words) {
                if (!words.empty() && words[0] == "camerarendercheck")
                    return runCameraRenderChecks(renderer);
                return devConsole.handler ? devConsole.handler(words) : std::string();
            };
        }
        return runTool(lab->host ? "--lab-host" : "--lab", [&] {
            return runLab(w->window, renderer, rm, scenarioManager, gameWorld, lab->map, lab->port, handler);
        });
    }
    if (auto code = mapTool())
        return code;

    bench_ = std::make_unique<GameBench>();
    if (auto code = benchmark())
        return code;

    // Without its start screen the window would stay black: the player is told what is missing instead.
    if (screenState == ScreenState::Menu) {
        std::string problem = kx1::startScreenProblem(rm);
        if (!problem.empty()) {
            SDL_Log("[Startup] can't build the start screen: %s", problem.c_str());
            Paths::messageBox("KX1-Engine can't show its start screen: " + problem + ".\n\nThe game's files in " +
                                  Paths::gameFolder() +
                                  " look damaged or incomplete: repair or reinstall Kestrelia, or name another copy "
                                  "in the environment variable KX1_GAME_DIR.",
                              platform::kBoxIconError);
            deleteCurrentLayout();
            return 1;
        }
    }

    SampleProfiler::start();
    loop_ = std::make_unique<FrameLoop>(*w, *rm, *update, *bench_, argc_, argv_);
    return std::nullopt;
}

int Engine::shutDown() {
    SDL_Log("Writing final memory report...");
    MemoryTracker::instance().printTable();
    delete scenarioManager;
    scenarioManager = nullptr;
    delete gameWorld;
    gameWorld = nullptr;
    deleteCurrentLayout();
    // The art stores' textures go while the renderer still exists.
    SoundManager::instance().clear();
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    MemoryDumpLog::instance().shutdown();
    // A finished benchmark whose checks file holds a failure ends the program with 1.
    return bench_ && bench_->failed ? 1 : 0;
}

void Engine::checkPreviews() {
    Animals& animals = gameWorld->animals;
    animals.loadTypes(resources_.get());
    for (size_t i = 0; i < animals.types.size(); ++i) {
        const char* name = animals.types[i].file.c_str();
        if (!animals.previewArt(static_cast<int>(i), 0))
            SDL_Log("[PREVIEW] none: %s %s", name, "male");
        if (!animals.previewArt(static_cast<int>(i), 1))
            SDL_Log("[PREVIEW] none: %s %s", name, "female");
    }
    SDL_Log("[PREVIEW] checked %d", static_cast<int>(animals.types.size()));
}

int runEngine(int argc, char** argv) {
    Audio::loadAhead();
    Mods::installLinks();
    FontManager::installFactory();
    installResourceAssets();
    try {
        Engine engine(argc, argv);
        if (std::optional<int> code = engine.startUp())
            return *code;
        engine.loop().run();
        return engine.shutDown();
    } catch (const std::exception& e) {
        SDL_Log("[Startup] %s", e.what());
        return 1;
    }
}

} // namespace kx1
