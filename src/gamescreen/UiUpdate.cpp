#include "gamescreen/UiUpdate.h"

#include <stdexcept>

namespace kx1 {

UiUpdate::UiUpdate(ResourceManager* resources) : resources_(resources) {}

bool UiUpdate::input(const std::vector<Input>&, UiLayout*) {
    return false;
}

void UiUpdate::draw(SDL_Renderer*, UiLayout*) {}
void UiUpdate::refreshStatus(UiLayout*) {}
void UiUpdate::openWindow() {}
void UiUpdate::resetPress() {}

std::string UiUpdate::addStatusSections(const std::string& layoutText) {
    return layoutText;
}

int runUpdateUiChecks(SDL_Renderer*, ResourceManager*, const std::string&) {
    throw std::runtime_error("the update window's checks are not part of this build yet");
}

} // namespace kx1
