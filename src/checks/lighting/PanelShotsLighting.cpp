// The harness's lighting modes: the bench runner with its frame callback, and the lighting checks followed by
// the Graphics page's picture.

#include "checks/PanelShots.h"
#include "checks/lighting/LightingBench.h"
#include "checks/lighting/LightingChecks.h"
#include "checks/lighting/ShadowChecks.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"

#include <cstdlib>

namespace kx1 {

int PanelShots::lightingBench() {
    currentMode = "KX_LIGHTING_BENCH";
    // One whole frame of the world and the HUD in the game viewport, not presented.
    const std::function<void()> drawFrame = [this] {
        setGameViewport();
        world->setViewport(world->uiRect, world->uiScale);
        world->draw(renderer);
        if (shell.drawHud)
            shell.drawHud(renderer, resources);
    };
    return runLightingBench(*world, resources, renderer, outDir, drawFrame);
}

int PanelShots::lightingChecks() {
    currentMode = "KX_LIGHTING_CHECKS";
    setGameViewport();
    const SDL_Rect viewport = world->uiRect;
    const std::function<void(const char*)> take = [this](const char* name) { shot(name); };
    const int result = runLightingChecks(*world, resources, renderer, outDir, take, viewport);
    followWorld();

    // The Graphics page over the lit zoo at midnight.
    featureFlags().daynight = true;
    world->lighting.hourOverride = 0;
    UiOptions* options = hud() ? hud()->optionsWindow : nullptr;
    if (options)
        options->open(true, 2);
    const bool shotWritten = shot("lighting_graphics_option");
    if (options)
        options->requestClose();
    world->lighting.hourOverride = -1;
    featureFlags().daynight = false;
    if (result != 0)
        return result;
    if (!shotWritten)
        return 1; // a picture the run was asked for is missing
    if (std::getenv("KX_LIGHTING_VIDEO"))
        return lightingReview();
    if (std::getenv("KX_SHADOW_CHECKS")) {
        if (options)
            options->input(std::vector<Input>{});
        return runShadowChecks(*world, resources, renderer, outDir, take);
    }
    return 0;
}

} // namespace kx1
