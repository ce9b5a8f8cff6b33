#include "shell/InGame.h"

#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/GameClock.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

void createHud(ResourceManager* resources, World*, int cash) {
    destroyHud();
    currentHud = new UiGameScreen(resources);
    ZooSim::loadEconomy(resources, "");
    zooSim.start(cash, 0);
}

void destroyHud() {
    delete currentHud;
    currentHud = nullptr;
}

void setPaused(bool paused) {
    if (gameWorld)
        gameWorld->paused = paused;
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

int gameInput(SDL_Renderer*, ResourceManager*, const std::vector<Input>&) {
    return UiAction::Nothing;
}

void drawHud(SDL_Renderer*, ResourceManager*) {}
void drawBuildModeStatus(SDL_Renderer*) {}
void updateZoomButtons(World*) {}
void takeScreenshot(SDL_Renderer*, bool) {}

bool loadSavedZoo(ResourceManager*, const std::string& path) {
    SDL_Log("[Save] load rejected: %s: %s", path.c_str(), "loading saved zoos is not part of this build yet");
    return false;
}

bool saveRunningZoo(const std::string&) {
    return false;
}

void saveFromMenu() {}
void scenarioComplete(ResourceManager*, int) {}
void applyModifier(ResearchProgram*) {}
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
