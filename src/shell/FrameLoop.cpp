/*
 * Drives the program one frame at a time. A pass can end early, after a mod change, while the
 * embedded window is hidden, or when a still menu needs no redraw; otherwise it collects inputs,
 * which the following steps share and may trim. One action number travels from uiInput through
 * screenUpkeep and queues to dispatch, each step being able to replace it, and only then is the
 * screen drawn and presented. The fields frameStart and gameClock.accumulator carry time between
 * passes, so steps that stall the loop reset both.
 */
#include "shell/FrameLoop.h"

#include "checks/timing/GameBench.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "gamescreen/UiUpdate.h"
#include "mods/Mods.h"
#include "mods/ModsScreen.h"
#include "objects/PlacedObjects.h"
#include "render/Audio.h"
#include "render/Embed.h"
#include "render/Window.h"
#include "shell/Credits.h"
#include "shell/DevConsole.h"
#include "shell/InGame.h"
#include "shell/InputCollect.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "ui/GameClock.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"
#include "updates/Updater.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"
#include "zoo/ScenarioManager.h"

#include <algorithm>

namespace kx1 {

namespace {

constexpr int keyF1 = SDLK_F1;
constexpr int keyF8 = SDLK_F8;
constexpr int keyF9 = SDLK_F9;

bool isKey(const Input& in, int key) {
    return in.category == InputCategory::System && in.kind == InputKind::Key && in.key == key;
}

} // namespace

std::function<uint32_t()> FrameLoop::clock;

// Only frame timing goes through the replaceable clock; the mod poll, the idle test and the
// credits read SDL_GetTicks directly.
uint32_t FrameLoop::ticks() {
    return clock ? clock() : SDL_GetTicks();
}

// previousState starts equal to screenState, so the first frame does not count as a screen change.
FrameLoop::FrameLoop(Window& window, ResourceManager& resources, UiUpdate& update, GameBench& bench, int argc,
                     char** argv)
    : window(window), resources(resources), update(update), bench(bench), argc(argc), argv(argv),
      previousState(screenState), frameStart(ticks()), modsSignature(Mods::runningSignature()) {}

void FrameLoop::run() {
    while (frame()) {
    }
}

bool FrameLoop::modPoll(uint32_t now) {
    // Checks at most every 250 ms, with polled letting the first call through at once. The
    // unsigned subtraction stays right when the tick counter wraps.
    if (polled && now - lastModPoll < 250)
        return false;
    polled = true;
    lastModPoll = now;
    if (Mods::runningSignature() == modsSignature)
        return false;
    applyLiveMods(&resources);
    // Taken after the answer: a refused or rolled-back change has put the old switches back in the file.
    modsSignature = Mods::runningSignature();
    // Applying mods can take a while; without this reset the game clock would try to catch up on
    // that time.
    frameStart = ticks();
    gameClock.accumulator = 0;
    return true;
}

bool FrameLoop::hiddenWhileEmbedded() {
    if (Embed::hidden()) {
        // The flag makes the pause happen once and lets the first visible frame know that it has
        // to resume.
        if (!audioPausedWhileHidden) {
            Audio::pause(-1);
            Audio::pauseMusic();
            audioPausedWhileHidden = true;
        }
        // Hidden frames return before inputEvents, so a quit request has to be noticed here.
        if (Embed::quitRequested()) {
            running = 0;
            return true;
        }
        // Keeps the system's events flowing into SDL's queue without taking them out; they are
        // read once the window shows again.
        SDL_PumpEvents();
        SDL_Delay(50);
        frameStart = ticks();
        gameClock.accumulator = 0;
        return true;
    }
    if (audioPausedWhileHidden) {
        Audio::resume(-1);
        Audio::resumeMusic();
        audioPausedWhileHidden = false;
        frameStart = ticks();
        gameClock.accumulator = 0;
    }
    return false;
}

namespace {

// A still start screen is drawn again this long after the last input (presses and hovers settle), then
// only every kStillRedrawMs, so that texts changed by time still show.
constexpr uint32_t kStillAfterInputMs = 500;
constexpr uint32_t kStillRedrawMs = 250;
constexpr uint32_t kStillPollMs = 5;

} // namespace

bool FrameLoop::idleFrame() {
    if (!idleAllowed)
        return false;
    uint32_t now = SDL_GetTicks();
    // SDL_PeepEvents does not pump by itself. Peeking leaves the events in the queue for
    // collectInput to read in this same frame.
    SDL_PumpEvents();
    // Any event but the end-of-poll marker SDL leaves in the queue.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) > 0 ||
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_POLLSENTINEL + 1, SDL_LASTEVENT) > 0) {
        lastActivity = now;
        return false;
    }
    // Beyond this test less than 250 ms have passed since the last draw, so the subtraction below
    // cannot wrap: 248 ms after it, the sleep is 2 ms instead of 5.
    if (now - lastActivity < kStillAfterInputMs || now - lastDrawn >= kStillRedrawMs)
        return false;
    // SDL polls the game controllers anyway, so a short sleep answers input as fast as waiting would.
    SDL_Delay(std::min<uint32_t>(kStillPollMs, kStillRedrawMs - (now - lastDrawn)));
    return true;
}

// previousState holds the screen the frame began with, so a dispatch that has just entered or left
// the menu fails the test and the next frame is drawn in full.
bool FrameLoop::stillScreen(int action, bool queued) const {
    // Only a window someone looks at: the headless drivers and the embedded and benchmark modes count frames.
    return running > 0 && screenState == ScreenState::Menu && previousState == ScreenState::Menu &&
           (action == UiAction::Nothing || action == 0) && !queued && queuedActions.empty() && !bench.active() &&
           !Embed::active() && !(optionsWindow && optionsWindow->isOpen()) && !UiText::anyEditing() &&
           Window::showsFrames();
}

bool FrameLoop::frame() {
    if (modPoll(SDL_GetTicks()))
        return running > 0;

    if (screenState != previousState) {
        // Each screen starts with a fresh clock at normal speed, so neither leftover time nor a
        // changed speed carries over into the next game.
        gameClock.reset();
        simSpeed = 1.0f;
        frameStart = ticks();
        if (screenState == ScreenState::Game) {
            Audio::fadeOutMusic(6000);
        } else if (previousState == ScreenState::Game) {
            // Leaving a game cuts its sounds; the menu music starts only if no music is active, so
            // a running track is not restarted.
            Audio::stop(-1);
            if (Audio::Sound* music = resources.menuMusicSound(); music && !Audio::musicActive())
                Audio::playMusic(music, -1);
        }
        previousState = screenState;
    }

    // The hidden check comes before the idle check because it also resumes the audio, which a
    // skipped frame would delay.
    if (hiddenWhileEmbedded())
        return running > 0;
    if (idleFrame())
        return running > 0;

    uint32_t now = ticks();
    float realDt = static_cast<float>(now - frameStart) / 1000.0f;
    // Becomes frameStart at the end of the pass, so the time spent drawing and presenting counts
    // towards the next frame's realDt.
    nextFrameStart = now;

    if (Updater::handedOff())
        running = 0;
    if (bench.active() && gameWorld)
        bench.beginFrame(*gameWorld);
    beginFrameProfile();
    window.clear();
    profileMark("clear");
    inputs = collectInput();
    profileMark("input collection");

    if (Embed::active()) {
        for (const Input& in : inputs) {
            if (!isKey(in, keyF8))
                continue;
            spritePruning = !spritePruning;
            PlacedObjects::useSpritePruning(spritePruning);
            SDL_Log("[FrameProfile] sprite pruning %s (Lab reference comparison)", spritePruning ? "on" : "off");
        }
    }
    // Runs before inputEvents, because keys taken by the console must be gone from inputs before
    // Escape and the game keys are looked at.
    if (screenState == ScreenState::Game)
        gameKeys();
    inputEvents();

    // The order sets the priority: the player's click comes first, a finished credits roll may
    // replace it, and a queued action overrides both.
    int action = uiInput();
    action = screenUpkeep(action);
    bool queued = false;
    action = queues(action, queued);
    dispatch(action, queued);
    profileMark("input dispatch");

    if (screenState != ScreenState::Game)
        drawScreen();
    else
        gameFrame(realDt);

    profileMark("rendering");
    if (screenState == ScreenState::Game && gameWorld)
        gameWorld->animals.warmArt();
    if (bench.active() && gameWorld)
        bench.afterDraw(*gameWorld, window.renderer);
    window.present();
    profileMark("present");
    if (bench.active() && gameWorld && bench.update(*gameWorld, gameClock.accumulator, gameClock.overflow))
        running = 0;
    // The launch is acknowledged once, and only after a menu frame has been presented.
    if (!launchAcknowledged && screenState == ScreenState::Menu) {
        Updater::acknowledgeLaunch(argc, argv);
        launchAcknowledged = true;
    }
    frameProfileReport();
    frameStart = nextFrameStart;
    // Taken from SDL_GetTicks and not from ticks, since idleFrame compares it with that clock.
    lastDrawn = SDL_GetTicks();
    if (!inputs.empty())
        lastActivity = lastDrawn;
    // Comes last because it needs the state as dispatch and the benchmark left it.
    idleAllowed = stillScreen(action, queued);
    return running > 0;
}

// F9 works even while a text field is edited; F1 needs a HUD, no edited field and no open options
// window. Both are handled before the console can claim the keyboard.
void FrameLoop::gameKeys() {
    bool editing = UiText::anyEditing();
    for (const Input& in : inputs) {
        if (currentHud && !editing && !currentHud->optionsOpen() && isKey(in, keyF1))
            currentHud->openHelp(-1);
        if (isKey(in, keyF9))
            writeFrameProfileReport();
    }
    // While the console has the keyboard only the mouse's presses, releases and motion go on, and a quit
    // request, which is never dropped.
    if (currentHud && !editing && devConsole.handleInput(inputs))
        dropKeyboardInput(inputs);
}

void FrameLoop::inputEvents() {
    bool editing = UiText::anyEditing();
    for (const Input& in : inputs) {
        if (in.category != InputCategory::System)
            continue;
        if (in.kind == InputKind::Quit) {
            // Only marks the end: the current frame is still drawn and presented before frame
            // returns false.
            running = 0;
        } else if (in.kind == InputKind::Escape && !editing && screenState == ScreenState::Game && currentHud) {
            // An open options window takes Escape itself.
            if (currentHud->optionsOpen())
                continue;
            // One Escape undoes one thing, in this order: the bulldozer (only with the hotkeys
            // extra), a path drag, the topmost window. Only when none of these applies does it
            // toggle the game menu.
            if (ExtraFlags::hotkeys && currentHud->bulldozerOn())
                currentHud->bulldozerOff();
            else if (gameWorld && gameWorld->cancelPathDrag()) {
                // the drag was the thing to cancel
            } else if (!currentHud->closeTopmost()) {
                currentHud->toggleGameMenu();
            }
        } else if (in.kind == InputKind::Key && !editing && screenState == ScreenState::Game &&
                   !(currentHud && currentHud->optionsOpen())) {
            gameKey(in);
        }
    }
}

int FrameLoop::uiInput() {
    if (!currentLayout) {
        // Without a layout the HUD takes the input as it is, in window pixels.
        if (screenState == ScreenState::Game && currentHud)
            return gameInput(window.renderer, &resources, inputs);
        return UiAction::Nothing;
    }
    // Input is mapped with the same transform that drawScreen uses, so clicks land on what is
    // drawn.
    std::vector<Input> ui = toLayoutSpace(inputs, uiTransform(window.renderer));
    bool optionsOpen = optionsWindow && optionsWindow->isOpen();
    // The update window gets the first turn on the menu, and what it takes does not reach the
    // layout beneath.
    if (screenState == ScreenState::Menu && !optionsOpen && update.input(ui, true))
        return UiAction::Nothing;
    // An open options window is modal. It has its own transform, so its input is converted again
    // from window pixels and not from ui.
    if (optionsOpen) {
        int action = optionsWindow->input(toLayoutSpace(inputs, optionsTransform(window.renderer)));
        return action == 0 ? UiAction::Nothing : action;
    }
    return currentLayout->input(ui);
}

int FrameLoop::screenUpkeep(int action) {
    if (screenState == ScreenState::Credits && currentLayout && !creditPages.empty()) {
        uint32_t now = SDL_GetTicks();
        if (SDL_TICKS_PASSED(now, nextCreditPageTime)) {
            // Counted from now and not from the missed deadline, so a long stall does not make
            // several pages flash by.
            nextCreditPageTime = now + creditPageInterval;
            ++creditPageIndex;
            if (creditPageIndex >= creditPages.size())
                action = UiAction::MainMenu;
            else
                showCreditsPage(currentLayout, creditPageIndex);
        }
    }
    if (screenState == ScreenState::ModsScreen && currentLayout)
        updateModsScreen(currentLayout, &resources);
    // Panels belong to a running game; on other screens a panel action leads back to the menu.
    if (screenState != ScreenState::Game && UiAction::isPanel(action))
        action = UiAction::BackToMenu;
    return action;
}

int FrameLoop::queues(int action, bool& queued) {
    if (queuedActions.empty() && !queuedPanels.empty() && queuedPanelHandler && screenState == ScreenState::Game) {
        int id = queuedPanels.front();
        UiElement* element = currentHud ? currentHud->find(id) : nullptr;
        // A visible element without a size has not been laid out yet, so its panel waits up to 30
        // frames and is then handled anyway. A missing or hidden element is not waited for.
        bool unplaced = element && !element->hidden && (element->bounds().w <= 0 || element->bounds().h <= 0);
        if (unplaced && queuedPanelWait < 30) {
            ++queuedPanelWait;
        } else {
            queuedPanelWait = 0;
            // Removed before the handler runs, so a handler that queues more panels does not lose
            // them to this erase.
            queuedPanels.erase(queuedPanels.begin());
            queuedPanelHandler(id);
        }
    }
    if (!pendingScenario.empty() && screenState == ScreenState::Game) {
        std::string name = pendingScenario;
        // Cleared before the search, so a name that matches no scenario is not looked up again
        // every frame.
        pendingScenario.clear();
        if (scenarioManager) {
            for (int i = 0;; ++i) {
                const ScenarioManager::Scenario* s = scenarioManager->getScenario(i);
                if (!s)
                    break;
                if (SDL_strcasecmp(s->name.c_str(), name.c_str()) == 0) {
                    destroyHud();
                    // The waiting panel ids were meant for the HUD that has just been destroyed.
                    queuedPanels.clear();
                    startScenario(&resources, *s);
                    break;
                }
            }
        }
    } else if (!queuedActions.empty()) {
        // One queued action is taken per frame and replaces the player's own. A pending scenario
        // in a game goes first, and the queue then waits a frame.
        action = queuedActions.front();
        queuedActions.erase(queuedActions.begin());
        queued = true;
    }
    return action;
}

void FrameLoop::drawScreen() {
    if (!currentLayout)
        return;
    SDL_Renderer* renderer = window.renderer;
    if (screenState == ScreenState::Menu) {
        // Once the update helper has taken over, the window stays closed while the last frame is drawn.
        if (running > 0 && !Updater::handedOff())
            update.openWindow();
        else
            update.dismiss();
        update.refreshStatus(currentLayout);
    } else {
        update.dismiss();
    }
    UiTransform t = uiTransform(renderer);
    drawAtUiScale(renderer, &resources, t.scale, [&](SDL_Renderer* r) {
        drawInCentredArea(r, t, [&] {
            // The layout is drawn in its own 800 by 600 space; the transform scales and centres it
            // in the window.
            SDL_Rect area{0, 0, 800, 600};
            currentLayout->draw(r, &area);
        });
    });
    if (optionsWindow)
        optionsWindow->draw(renderer);
    // Drawn last to lie on top, and left out while the options window is open, when uiInput gives
    // it no input either.
    if (screenState == ScreenState::Menu && !(optionsWindow && optionsWindow->isOpen()))
        drawAtUiScale(renderer, &resources, t.scale,
                      [&](SDL_Renderer* r) { drawInCentredArea(r, t, [&] { update.draw(r, currentLayout); }); });
}

} // namespace kx1
