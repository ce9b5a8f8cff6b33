#include "shell/InGame.h"

#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/GameClock.h"
#include "shell/InputCollect.h"
#include "shell/ShellState.h"
#include "shell/UiScale.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

void setPaused(bool paused) {
    if (gameWorld)
        gameWorld->paused = paused;
    // The pause and resume buttons swap.
    if (currentHud) {
        currentHud->setPausedLook(paused);
        if (UiElement* pause = currentHud->find(UiAction::Pause))
            pause->hidden = paused;
        if (UiElement* resume = currentHud->find(UiAction::Resume))
            resume->hidden = !paused;
    }
}

float syncGameSpeed() {
    if (fastForwardWasOn && !ExtraFlags::fastforward) {
        simSpeed = 1.0f;
        gameClock.accumulator = 0;
    }
    fastForwardWasOn = ExtraFlags::fastforward;
    if (currentHud)
        currentHud->setGameSpeed(static_cast<int>(simSpeed));
    return simSpeed;
}

int gameInput(SDL_Renderer* renderer, ResourceManager*, const std::vector<Input>& inputs) {
    if (!currentHud)
        return UiAction::Nothing;
    int action = currentHud->input(toLayoutSpace(inputs, uiTransform(renderer)));
    return action == 0 ? UiAction::Nothing : action;
}

void drawHud(SDL_Renderer* renderer, ResourceManager* resources) {
    if (!currentHud)
        return;
    // The game screen and its dialog in the layouts' space, as the dialog over the options window is drawn.
    UiTransform t = uiTransform(renderer);
    int w = 0, h = 0;
    uiOutputSize(renderer, w, h);
    drawAtUiScale(renderer, resources, t.scale, [&](SDL_Renderer* r) {
        if (widescreen) {
            SDL_Rect area{0, 0, static_cast<int>(std::lround(w / t.scale)), static_cast<int>(std::lround(h / t.scale))};
            currentHud->draw(r, &area);
            currentHud->drawDialog(r, area);
        } else {
            drawInCentredArea(r, t, [&] {
                currentHud->draw(r);
                currentHud->drawDialog(r, SDL_Rect{0, 0, 800, 600});
            });
        }
    });
}
void drawBuildModeStatus(SDL_Renderer*) {}
void updateZoomButtons(World*) {}

bool loadSavedZoo(ResourceManager*, const std::string& path) {
    SDL_Log("[Save] load rejected: %s: %s", path.c_str(), "loading saved zoos is not part of this build yet");
    return false;
}

bool saveRunningZoo(const std::string&) {
    return false;
}

void saveFromMenu() {}
void scenarioComplete(ResourceManager*, int) {}
void applyLiveMods(ResourceManager*) {}

std::vector<std::pair<int, int>> zooAdvice(const Guests::Census&, int, int) {
    return {};
}

std::string formatMoney(double amount, bool separators) {
    // Rounded to whole dollars and held to the 64-bit range, so a large zoo's money never wraps.
    std::string digits = ZooSim::groupedNumber(std::round(amount));
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (!separators)
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return (negative ? "-$" : "$") + digits;
}

void updateCashText() {}

} // namespace kx1
