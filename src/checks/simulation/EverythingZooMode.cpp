// The harness's everything-zoo mode: the suite on the loaded zoo, its result the run's exit code.

#include "checks/PanelShots.h"
#include "checks/simulation/EverythingZoo.h"

#include <SDL.h>

namespace kx1 {

int PanelShots::everythingZoo() {
    currentMode = "KX_EVERYTHING_ZOO";
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    int code = 1;
    if (sim && hud())
        code = runEverythingZoo(*world, hud(), *sim, resources, outDir,
                                shell.currentMap ? shell.currentMap() : std::string());
    else
        SDL_Log("[PanelShots] the everything zoo needs the program's books and the game screen");
    closeTimings();
    return code;
}

} // namespace kx1
