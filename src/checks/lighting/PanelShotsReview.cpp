// The harness's lighting review film: its frame function (the world and the HUD in the game viewport, with the
// options window and the dialog over it while that window is open) and the options window on its Graphics page.

#include "checks/PanelShots.h"
#include "checks/lighting/LightingReviewFilm.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"

namespace kx1 {

int PanelShots::lightingReview() {
    currentMode = "KX_LIGHTING_VIDEO";
    const std::function<void()> drawReviewFrame = [this] {
        setGameViewport();
        world->setViewport(world->uiRect, world->uiScale);
        world->draw(renderer);
        if (shell.drawHud)
            shell.drawHud(renderer, resources);
        if (hud() && hud()->optionsOpen() && shell.drawOverlays)
            shell.drawOverlays(renderer, resources);
    };
    const std::function<void(bool)> showOptions = [this](bool open) {
        UiOptions* options = hud() ? hud()->optionsWindow : nullptr;
        if (!options)
            return;
        if (open) {
            options->open(true, 2);
        } else {
            options->requestClose();
            options->input(std::vector<Input>{});
        }
    };
    return runLightingReview(*world, resources, renderer, drawReviewFrame, showOptions);
}

} // namespace kx1
