#pragma once
// The program-wide state of the shell, through which start-up, the frame loop, the screens and the game
// start reach each other. Main thread only.

#include "ui/Input.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

class ResourceManager;
class ScenarioManager;
class UiGameScreen;
class UiLayout;
class UiOptions;
class Window;
class World;

extern ScreenState screenState;
// The layout of the screen that is showing, with the reader it was built from; null in the game.
extern UiLayout* currentLayout;
extern World* gameWorld;
extern ScenarioManager* scenarioManager;
extern UiOptions* optionsWindow;
// The game screen of the running game; null outside a game.
extern UiGameScreen* currentHud;
// The one ResourceManager, for code that has no other way to reach it; set once the options window exists.
extern ResourceManager* shellResources;
// The zoo's books.
extern ZooSim zooSim;

extern float simSpeed;
extern bool fastForwardWasOn;
// Actions that hooks and dialogs queue for a later frame; one is taken per frame.
extern std::vector<int> queuedActions;
// Element ids handed to `queuedPanelHandler` once the element can be used.
extern std::vector<int> queuedPanels;
extern std::function<void(int)> queuedPanelHandler;
extern int queuedPanelWait;
extern std::string pendingScenario;
extern std::string currentGameName;
extern int screenshotRequest; // 0 none, 1 without the game screen, 2 with it
extern int scenarioResult;
extern bool dialogPaused;
extern bool pausedByPopup;
extern bool clockResetRequested;
extern bool spritePruning;
extern bool audioPausedWhileHidden;
extern bool launchAcknowledged;
extern bool labStarted;

// The diagnostic overlay is on (F3).
extern bool showDiagOverlay;

// Settings copied at start-up.
extern bool widescreen;
extern bool timedUnlocks;
extern int minimumMessageInterval;

// The three game cursors: the arrow and two tool cursors.
extern SDL_Cursor* arrowCursor;
extern SDL_Cursor* toolCursor;
extern SDL_Cursor* placeCursor;
// Loads the cursors again at a new size (set at start-up; the display settings call it).
extern std::function<void(int size)> cursorLoader;

// Loads the three cursors at the size, makes the arrow the window's and SDL's cursor and destroys the
// previous three.
void loadCursors(ResourceManager* resources, Window* window, int size);
// Destroys the tool cursors before the window goes (the window destroys the arrow).
void releaseCursors();

// Deletes the current layout (and its reader).
void deleteCurrentLayout();
