// What the game screen's own options window hands back: the tooltip timing and the reset of the windows'
// saved positions.

#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"

#include <algorithm>

namespace kx1 {

void UiGameScreen::wireOptionsCallbacks() {
    if (!optionsWindow)
        return;
    optionsWindow->onTooltipTiming = [this](int delay, int duration) {
        tooltipDelay = delay;
        tooltipDuration = std::max(duration, 500);
    };
    optionsWindow->onResetWindows = [this] {
        for (Panel& panel : panels)
            if (panel.hasPosition) {
                panel.hasPosition = false;
                writeSetting("Windows", std::string(1, 'w').append(std::to_string(panel.id)), "");
            }
    };
}

} // namespace kx1
