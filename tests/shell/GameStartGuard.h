#pragma once
// Puts back what a game start changes: the game's name, result and queues in the shell's state, the goals with their
// callbacks, the cost modifiers, the toolkit's press hooks, the rename cheats, the catalogue's per-game state and the
// research progress, the remembered scenario and the pickers' pointers into a program that has gone.

#include "foundation/ItemCatalog.h"
#include "shell/GameStart.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"

namespace kx1 {

namespace testkit {

class GameStartGuard {
public:
    GameStartGuard() = default;
    ~GameStartGuard() {
        currentGameName.clear();
        scenarioResult = 0;
        pausedByPopup = false;
        queuedActions.clear();
        queuedPanels.clear();
        queuedPanelHandler = nullptr;
        goals = Goals();
        costModifiers.clear();
        worldInputRefreshRequested = false;
        UiButton::pressHook = nullptr;
        UiListBox::selectHook = nullptr;
        RenameCheats::setHooks({});
        RenameCheats::resetRun();
        ItemCatalog::instance()->overrides.clear();
        ItemCatalog::instance()->scenario = false;
        ItemCatalog::instance()->unlockLevel = 0;
        ItemCatalog::instance()->untimed = false;
        Research::instance().resetProgress();
        rememberedScenario = -1;
        forgetPickerElements();
        menuResources = nullptr;
    }
    GameStartGuard(const GameStartGuard&) = delete;
    GameStartGuard& operator=(const GameStartGuard&) = delete;
};

} // namespace testkit

} // namespace kx1
