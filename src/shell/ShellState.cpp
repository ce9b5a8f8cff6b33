/*
 * Holds the single ShellState object and binds one reference to each of its members, so that other
 * code can use plain names such as currentHud. It also loads, swaps and releases the game cursors
 * kept in that state.
 */
#include "shell/ShellState.h"

#include "foundation/ResourceManager.h"
#include "render/Window.h"

namespace kx1 {

namespace {

ShellState state;

} // namespace

ShellState& shellState() {
    return state;
}

// These refer to the members themselves, not to copies. ShellState::reset assigns over the same
// object, so the references stay valid after it.
ScreenState& screenState = state.screenState;
UiLayout*& currentLayout = state.currentLayout;
World*& gameWorld = state.gameWorld;
ScenarioManager*& scenarioManager = state.scenarioManager;
UiOptions*& optionsWindow = state.optionsWindow;
UiGameScreen*& currentHud = state.currentHud;
ResourceManager*& shellResources = state.shellResources;
ZooSim& zooSim = state.zooSim;
float& simSpeed = state.simSpeed;
bool& fastForwardWasOn = state.fastForwardWasOn;
std::vector<int>& queuedActions = state.queuedActions;
std::vector<int>& queuedPanels = state.queuedPanels;
std::function<void(int)>& queuedPanelHandler = state.queuedPanelHandler;
int& queuedPanelWait = state.queuedPanelWait;
std::string& pendingScenario = state.pendingScenario;
bool& saveQuestionOwed = state.saveQuestionOwed;
std::string& currentGameName = state.currentGameName;
int& screenshotRequest = state.screenshotRequest;
int& scenarioResult = state.scenarioResult;
bool& dialogPaused = state.dialogPaused;
bool& pausedByPopup = state.pausedByPopup;
std::vector<uint8_t>& savedFingerprint = state.savedFingerprint;
bool& startFingerprintOwed = state.startFingerprintOwed;
bool& clockResetRequested = state.clockResetRequested;
bool& spritePruning = state.spritePruning;
bool& audioPausedWhileHidden = state.audioPausedWhileHidden;
bool& launchAcknowledged = state.launchAcknowledged;
bool& labStarted = state.labStarted;
bool& showDiagOverlay = state.showDiagOverlay;
bool& widescreen = state.widescreen;
bool& timedUnlocks = state.timedUnlocks;
int& minimumMessageInterval = state.minimumMessageInterval;
SDL_Cursor*& arrowCursor = state.arrowCursor;
SDL_Cursor*& toolCursor = state.toolCursor;
SDL_Cursor*& placeCursor = state.placeCursor;
std::function<void(int size)>& cursorLoader = state.cursorLoader;

void loadCursors(ResourceManager* resources, Window* window, int size) {
    // The old cursors are kept until the new arrow is set, because SDL falls back to its default
    // cursor when the one in use is freed.
    SDL_Cursor* old[3] = {arrowCursor, toolCursor, placeCursor};
    arrowCursor = resources->loadCursor(9, 1, 2, size);
    toolCursor = resources->loadCursor(16, 2, 29, size);
    placeCursor = resources->loadCursor(13, 16, 23, size);
    if (window)
        window->cursor = arrowCursor;
    SDL_SetCursor(arrowCursor);
    for (SDL_Cursor* cursor : old)
        if (cursor)
            SDL_FreeCursor(cursor);
}

void releaseCursors() {
    for (SDL_Cursor** cursor : {&toolCursor, &placeCursor}) {
        if (*cursor)
            SDL_FreeCursor(*cursor);
        *cursor = nullptr;
    }
    // Only the pointer is dropped: loadCursors gave the same arrow to the window, and freeing it
    // here as well would destroy it twice.
    arrowCursor = nullptr;
    // This also destroys whatever the loader captured. Calling an empty std::function throws, so a
    // caller has to test it first.
    cursorLoader = nullptr;
}

} // namespace kx1
