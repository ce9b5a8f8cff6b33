#include "gamescreen/UiGameScreen.h"

#include "foundation/Extras.h"

namespace kx1 {

UiGameScreen::UiGameScreen(ResourceManager* resources) : resources_(resources) {}

UiGameScreen::~UiGameScreen() = default;

UiElement* UiGameScreen::find(int) const {
    return nullptr;
}

bool UiGameScreen::isPanelOpen(int) const {
    return false;
}

void UiGameScreen::openHelp(int) {}

bool UiGameScreen::closeTopmost() {
    return false;
}

void UiGameScreen::toggleGameMenu() {}

bool UiGameScreen::bulldozerOn() const {
    return false;
}

void UiGameScreen::bulldozerOff() {}

bool UiGameScreen::optionsOpen() const {
    return false;
}

void UiGameScreen::rotateSelection(int) {}

void UiGameScreen::askYesNoCancel(const std::string&, std::function<void()>, std::function<void()>) {}

void UiGameScreen::postMessage(const std::string& text, int kind, int targetKind, int targetId) {
    messages.push_back({text, kind, targetKind, targetId});
}

void UiGameScreen::setGameSpeed(int speed) {
    shownSpeed = (speed == 2 || speed == 5) && ExtraFlags::fastforward ? speed : 1;
}

void UiGameScreen::refreshBuyLists() {}

void UiGameScreen::drawDialog(SDL_Renderer*, const SDL_Rect&) {}

void UiGameScreen::draw(SDL_Renderer*) {}

} // namespace kx1
