// The harness's hand-off modes: the loaded zoo and the game screen passed to a check suite of another area,
// which writes its own reports; the text suites' reports are written here. Every mode closes the timing file.

#include "checks/Checks.h"
#include "checks/HandOffSuites.h"
#include "checks/PanelShots.h"
#include "checks/shows/MarineShowChecks.h"
#include "checks/simulation/BuildingPolish.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

namespace kx1 {

int PanelShots::handOffMode(const std::string& variable) {
    currentMode = variable;
    int code = 1;
    if (variable == "KX_SPEED_CHECKS") {
        code = runSpeedChecks(resources, renderer, outDir);
    } else if (variable == "KX_ACTIVITY_CHECKS") {
        // A refused run answers its refusal in place of a report; it holds no "FAIL " but is no pass.
        bool refused = false;
        code = activityHandOff(
            outDir, [this] { return runCameraRenderChecks(renderer); },
            [this, &refused] {
                std::string text = runActivityPolishChecks(*world, resources, false);
                refused = activityRefused(text);
                return refused ? text + "\n" : text; // a line of its own before the camera lines
            });
        if (refused)
            code = 1;
    } else if (variable == "KX_POLISH_CHECKS") {
        code = polishHandOff(outDir, [this] { return runBuildingPolishChecks(*world, resources, false); });
    } else if (variable == "KX_PARITY_CHECKS") {
        if (shell.setRenameHooks)
            shell.setRenameHooks(resources);
        code = parityHandOff(outDir, [this] { return runParityChecks(*world, resources); });
    } else if (variable == "KX_LIGHTING_GALLERY") {
        code = runLightingGallery(*world, resources, renderer, outDir);
    } else if (variable == "KX_SHOW_ALL") {
        ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
        if (sim && hud())
            code = runShowAllChecks(*world, *hud(), *sim, resources, outDir);
        else
            SDL_Log("[PanelShots] %s needs the program's books and the game screen", variable.c_str());
    } else if (variable == "KX_SHOW_CHECKS") {
        ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
        if (sim && hud())
            code = runMarineShowChecks(*world, *hud(), *sim, outDir, shell.currentMap ? shell.currentMap() : "",
                                       [this](const char* name) { shot(name); });
        else
            SDL_Log("[PanelShots] %s needs the program's books and the game screen", variable.c_str());
    } else {
        SDL_Log("[PanelShots] %s is no hand-off mode", variable.c_str());
    }
    followWorld();
    closeTimings();
    return code;
}

} // namespace kx1
