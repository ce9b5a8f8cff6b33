#include "gamescreen/UiOptions.h"

#include "foundation/HookList.h"

namespace kx1 {

float optionsDragScale = 0.0f;

UiOptions::UiOptions(ResourceManager*) {}

void UiOptions::open(bool, int) {}

void UiOptions::close() {
    openPage = -1;
}

void UiOptions::draw(SDL_Renderer*) {}

int UiOptions::input(const std::vector<Input>&) {
    optionsDragScale = 0.0f;
    return 0;
}

void UiOptions::showPageIfOpen(int page) {
    if (isOpen())
        openPage = page;
}

void UiOptions::listHooks(HookList& out, const std::string& instance) const {
    out.owner("UiOptions@" + instance);
    KX1_HOOK(out, updateHook);
    KX1_HOOK(out, onTooltipTiming);
    KX1_HOOK(out, onResetWindows);
}

} // namespace kx1
