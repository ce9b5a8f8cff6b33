#include "shell/PanelShotsShell.h"

#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "save/SaveGame.h"
#include "shell/DevConsole.h"
#include "shell/GameStart.h"
#include "shell/HudTexts.h"
#include "shell/HudWiring.h"
#include "shell/InGame.h"
#include "shell/InGameControls.h"
#include "shell/InWorldInput.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "shell/StartingCash.h"
#include "shell/ToolResults.h"
#include "ui/UiScale.h"

#include <cmath>

namespace kx1 {

PanelShotsShell panelShotsShell() {
    PanelShotsShell s;
    s.prebuildHud = prebuildHud;
    s.createHud = createHud;
    s.hud = [] { return currentHud; };
    s.world = [] { return gameWorld; };
    s.zooSim = [] { return &zooSim; };
    s.setCurrentMap = [](const std::string& name) { currentGameName = name; };
    s.drawHud = drawHud;
    // As the frame loop draws them after the HUD: the build-mode status line, the options window and, over
    // it, the dialog that is open.
    s.drawOverlays = [](SDL_Renderer* renderer, ResourceManager* resources) {
        drawBuildModeStatus(renderer);
        // The developer console over everything while it is open, as the frame loop draws it.
        if (devConsole.isOpen()) {
            int cw = 0, ch = 0;
            uiOutputSize(renderer, cw, ch);
            devConsole.draw(renderer, resources, cw, ch);
        }
        if (!currentHud || !currentHud->optionsWindow)
            return;
        currentHud->optionsWindow->draw(renderer);
        if (!currentHud->optionsWindow->isOpen() || !currentHud->dialogOpen())
            return;
        int w = 0, h = 0;
        uiOutputSize(renderer, w, h);
        const UiTransform t = uiTransform(renderer);
        drawAtUiScale(renderer, resources, t.scale, [&](SDL_Renderer* r) {
            if (widescreen)
                currentHud->drawDialog(r, SDL_Rect{0, 0, static_cast<int>(std::lround(w / t.scale)),
                                                   static_cast<int>(std::lround(h / t.scale))});
            else
                drawInCentredArea(r, t, [&] { currentHud->drawDialog(r, SDL_Rect{0, 0, 800, 600}); });
        });
    };
    s.setPaused = setPaused;
    s.clearQueuedActions = [] { queuedActions.clear(); };
    s.pollGoals = pollGoals;
    s.worldInputs = worldInputs;
    s.handleToolResult = handleToolResult;
    s.handleCommand = handleCommand;
    s.setLastMouse = [](int x, int y) { worldMousePosition = SDL_Point{x, y}; };
    s.syncSpeed = syncGameSpeed;
    s.scenarioList = [] { return scenarioList; };
    s.showScenarioPage = showScenarioPage;
    s.widescreen = widescreen;
    s.widescreenSetting = &widescreen;
    s.clockSwitch = &forceClockDisplay;
    addScenarioServices(s);
    // The game's own saving, without the save button's status line (it would stand in the scene's pictures).
    s.saveRunningZoo = [](const std::string& path) {
        return currentHud && gameWorld && SaveGame::save(path, *gameWorld, zooSim, *currentHud, currentGameName);
    };
    s.releaseHeldPause = [] { pausedByPopup = false; };
    s.setupGoals = setupGoals;
    s.zooAdvice = zooAdvice;
    s.settleTerraformCost = settleTerraformCost;
    s.updateZoomButtons = [] { updateZoomButtons(gameWorld); };
    s.startingCash = [] {
        loadCashLimits();
        return PanelShotsShell::CashState{startingCash, minCash, maxCash, cashIncrement};
    };
    s.setStartingCash = setStartingCash;
    s.stepStartingCash = stepStartingCash;
    s.currentMap = [] { return currentGameName; };
    s.applyResearch = applyModifier;
    s.popupPause = [] { return pausedByPopup; };
    s.pressEscape = pressEscape;
    s.toggleConsole = [] { devConsole.toggle(); };
    s.printConsole = [](const std::string& text) { devConsole.print(text); };
    s.setRenameHooks = setRenameHooks;
    s.gameInput = gameInput;
    s.takeScreenshot = takeScreenshot;
    s.screenshotRequest = &screenshotRequest;
    // The question is asked as of a zoo with changes to lose: the harness's own saves and loads are not the
    // player's.
    s.askSaveFirst = [](ResourceManager* resources, int action) {
        savedFingerprint.clear();
        return askSaveFirst(resources, action);
    };
    s.saveFirstPath = &saveFirstPath;
    s.saveFromMenu = [](const std::string& path) { saveFromMenu(path); };
    s.meterPercent = meterPercent;
    return s;
}

} // namespace kx1
