/*
 * Passes the pause state, the game speed and each frame's drawing on to the current game screen.
 * The functions share gameWorld, currentHud and simSpeed, and the drawing runs in scaled layout
 * units.
 */
#include "shell/InGame.h"

#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/HudTexts.h"
#include "shell/InputCollect.h"
#include "shell/ShellState.h"
#include "ui/GameClock.h"
#include "ui/UiScale.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

void setPaused(bool paused) {
    if (!gameWorld || !currentHud)
        return;
    gameWorld->paused = paused;
    // The pause and resume buttons swap.
    currentHud->setPausedLook(paused);
    if (UiElement* pause = currentHud->find(UiAction::Pause))
        pause->hidden = paused;
    if (UiElement* resume = currentHud->find(UiAction::Resume))
        resume->hidden = !paused;
}

float syncGameSpeed() {
    // Only the change from on to off resets the speed, found by comparing with the value kept from
    // the last call. A speed of 5 then falls to 1 and the gathered time is dropped.
    if (fastForwardWasOn && !ExtraFlags::fastforward) {
        simSpeed = 1.0f;
        gameClock.accumulator = 0;
    }
    fastForwardWasOn = ExtraFlags::fastforward;
    if (currentHud)
        currentHud->setGameSpeed(static_cast<int>(simSpeed));
    return simSpeed;
}

void drawHud(SDL_Renderer* renderer, ResourceManager* resources) {
    if (!currentHud)
        return;
    updateDateText();
    // The game screen and its dialog in the layouts' space, as the dialog over the options window is drawn.
    UiTransform t = uiTransform(renderer);
    int w = 0, h = 0;
    uiOutputSize(renderer, w, h);
    currentHud->interfaceOriginX = widescreen ? 0.0f : t.offsetX;
    drawAtUiScale(renderer, resources, t.scale, [&](SDL_Renderer* r) {
        if (widescreen) {
            // The window size is turned into layout units: 1920 by 1080 at scale 1.5 gives an area
            // of 1280 by 720. The dialog and the list window are drawn after the screen and so lie
            // above it.
            SDL_Rect area{0, 0, static_cast<int>(std::lround(w / t.scale)), static_cast<int>(std::lround(h / t.scale))};
            currentHud->draw(r, &area);
            currentHud->drawDialog(r, area);
            currentHud->drawListWindow(r, area);
        } else {
            drawInCentredArea(r, t, [&] {
                currentHud->draw(r);
                currentHud->drawDialog(r, SDL_Rect{0, 0, 800, 600});
                currentHud->drawListWindow(r, SDL_Rect{0, 0, 800, 600});
            });
        }
    });
}

} // namespace kx1
