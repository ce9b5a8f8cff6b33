#include "shell/ShellState.h"

#include "foundation/ResourceManager.h"
#include "render/Window.h"

ScreenState screenState = ScreenState::Menu;
UiLayout* currentLayout = nullptr;
World* gameWorld = nullptr;
ScenarioManager* scenarioManager = nullptr;
UiOptions* optionsWindow = nullptr;
UiGameScreen* currentHud = nullptr;
ResourceManager* shellResources = nullptr;
ZooSim zooSim;

float simSpeed = 1.0f;
bool fastForwardWasOn = false;
std::vector<int> queuedActions;
std::vector<int> queuedPanels;
std::function<void(int)> queuedPanelHandler;
int queuedPanelWait = 0;
std::string pendingScenario;
std::string currentGameName;
int screenshotRequest = 0;
int scenarioResult = 0;
bool dialogPaused = false;
bool pausedByPopup = false;
bool clockResetRequested = false;
bool spritePruning = true;
bool audioPausedWhileHidden = false;
bool launchAcknowledged = false;
bool labStarted = false;

bool showDiagOverlay = false;

bool widescreen = false;
bool timedUnlocks = true;
int minimumMessageInterval = 0;

SDL_Cursor* arrowCursor = nullptr;
SDL_Cursor* toolCursor = nullptr;
SDL_Cursor* placeCursor = nullptr;
std::function<void(int size)> cursorLoader;

void loadCursors(ResourceManager* resources, Window* window, int size) {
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
    arrowCursor = nullptr;
    cursorLoader = nullptr;
}
