// The harness's modes of the date-strip suites: the HUD clock checks and the speed HUD checks, run on the
// loaded zoo with the window hidden.

#include "checks/PanelShots.h"
#include "checks/timing/HudChecks.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kx1 {

int PanelShots::hudChecks(bool clock) {
    currentMode = clock ? "KX_HUD_CLOCK_CHECKS" : "KX_SPEED_HUD_CHECKS";
    if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        SDL_HideWindow(window);
    // The clock checks look at a calendar some way into the game.
    if (clock)
        if (ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr)
            for (int i = 0; i < 16; ++i)
                sim->update(12.0);
    // A test's way of losing one picture after it was taken, to see the checks that read it fail.
    const char* dropped = std::getenv("KX_CHECKS_DROP_SHOT");
    auto take = [this, dropped](const char* name) {
        shot(name);
        if (dropped && std::string(dropped) == name) {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::path(outDir) / (std::string(name) + ".png"), ec);
        }
    };
    auto setPaused = [this](bool paused) {
        if (shell.setPaused)
            shell.setPaused(paused);
    };
    const hudcheck::HudSettings settings{shell.widescreenSetting, shell.clockSwitch};
    const int shotFailures = verdictFailures();
    const int code = clock ? runHudClockChecks(world, hud(), resources, renderer, outDir, settings, take, setPaused)
                           : runSpeedHudChecks(world, hud(), resources, renderer, outDir, settings, take, setPaused,
                                               shell.syncSpeed);
    // A picture that could not be taken fails the run too.
    return code != 0 || verdictFailures() > shotFailures ? 1 : 0;
}

} // namespace kx1
