#pragma once
// The program-wide state of the shell, through which start-up, the frame loop, the screens and the game
// start reach each other. Main thread only.

#include "ui/Input.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class ScenarioManager;
class UiGameScreen;
class UiLayout;
class UiOptions;
class Window;
class World;

// The state lives in one struct; the names below refer to its members.
struct ShellState {
    ScreenState screenState = ScreenState::Menu;
    // The layout of the screen that is showing, with the reader it was built from; null in the game.
    UiLayout* currentLayout = nullptr;
    World* gameWorld = nullptr;
    ScenarioManager* scenarioManager = nullptr;
    UiOptions* optionsWindow = nullptr;
    // The game screen of the running game; null outside a game.
    UiGameScreen* currentHud = nullptr;
    // The one ResourceManager, for code that has no other way to reach it; set once the options window exists.
    ResourceManager* shellResources = nullptr;
    // The zoo's books.
    ZooSim zooSim;

    float simSpeed = 1.0f;
    bool fastForwardWasOn = false;
    // Actions that hooks and dialogs queue for a later frame; one is taken per frame.
    std::vector<int> queuedActions;
    // Element ids handed to `queuedPanelHandler` once the element can be used.
    std::vector<int> queuedPanels;
    std::function<void(int)> queuedPanelHandler;
    int queuedPanelWait = 0;
    std::string pendingScenario;
    // A scenario's end queued its way out (1503, then maybe the picker) with the save question still to ask.
    bool saveQuestionOwed = false;
    std::string currentGameName;
    int screenshotRequest = 0; // 0 none, 1 without the game screen, 2 with it
    int scenarioResult = 0;
    bool dialogPaused = false;
    bool pausedByPopup = false;
    // The fingerprint of the running zoo when it began, or was last saved or loaded; empty while it has none.
    std::vector<uint8_t> savedFingerprint;
    // A new game takes its fingerprint at its first bookkeeping, once its start (the first step, the first rating)
    // has settled.
    bool startFingerprintOwed = false;
    bool clockResetRequested = false;
    bool spritePruning = true;
    bool audioPausedWhileHidden = false;
    bool launchAcknowledged = false;
    bool labStarted = false;

    // The diagnostic overlay is on (F3).
    bool showDiagOverlay = false;

    // Settings copied at start-up.
    bool widescreen = false;
    bool timedUnlocks = true;
    int minimumMessageInterval = 0;

    // The three game cursors: the arrow and two tool cursors.
    SDL_Cursor* arrowCursor = nullptr;
    SDL_Cursor* toolCursor = nullptr;
    SDL_Cursor* placeCursor = nullptr;
    // Loads the cursors again at a new size (set at start-up; the display settings call it).
    std::function<void(int size)> cursorLoader;

    // Every value back to its start (the owners free what the pointers held first).
    void reset() { *this = ShellState(); }
};

ShellState& shellState();

extern ScreenState& screenState;
extern UiLayout*& currentLayout;
extern World*& gameWorld;
extern ScenarioManager*& scenarioManager;
extern UiOptions*& optionsWindow;
extern UiGameScreen*& currentHud;
extern ResourceManager*& shellResources;
extern ZooSim& zooSim;
extern float& simSpeed;
extern bool& fastForwardWasOn;
extern std::vector<int>& queuedActions;
extern std::vector<int>& queuedPanels;
extern std::function<void(int)>& queuedPanelHandler;
extern int& queuedPanelWait;
extern std::string& pendingScenario;
extern bool& saveQuestionOwed;
extern std::string& currentGameName;
extern int& screenshotRequest;
extern int& scenarioResult;
extern bool& dialogPaused;
extern bool& pausedByPopup;
extern std::vector<uint8_t>& savedFingerprint;
extern bool& startFingerprintOwed;
extern bool& clockResetRequested;
extern bool& spritePruning;
extern bool& audioPausedWhileHidden;
extern bool& launchAcknowledged;
extern bool& labStarted;
extern bool& showDiagOverlay;
extern bool& widescreen;
extern bool& timedUnlocks;
extern int& minimumMessageInterval;
extern SDL_Cursor*& arrowCursor;
extern SDL_Cursor*& toolCursor;
extern SDL_Cursor*& placeCursor;
extern std::function<void(int size)>& cursorLoader;

// Loads the three cursors at the size, makes the arrow the window's and SDL's cursor and destroys the
// previous three.
void loadCursors(ResourceManager* resources, Window* window, int size);
// Destroys the tool cursors before the window goes (the window destroys the arrow).
void releaseCursors();

// Deletes the current layout (and its reader).
void deleteCurrentLayout();

} // namespace kx1
