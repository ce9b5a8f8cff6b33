#include "shell/InGameControls.h"

#include "gamescreen/UiGameScreen.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/Goals.h"

namespace kx1 {

void pressEscape() {
    if (!gameWorld || !currentHud)
        return;
    bool cancelled = gameWorld->cancelPathDrag();
    if (currentHud->bulldozerOn()) {
        if (!cancelled)
            currentHud->bulldozerOff();
        return;
    }
    if (!cancelled)
        currentHud->dropSelection();
}

void pollGoals() {
    if (goals.followPending && currentHud && !currentHud->dialogOpen())
        goals.poll();
    if (pausedByPopup && currentHud && !currentHud->dialogPauses() && !currentHud->isPanelOpen(38)) {
        pausedByPopup = false;
        if (gameWorld)
            gameWorld->paused = false;
    }
}

int modifierValue(int a, int b, int mode) {
    switch (mode) {
    case 0:
        return a + b;
    case 1:
        return b;
    case 2:
        return a + (a * b) / 100;
    default:
        return a;
    }
}

} // namespace kx1
