#pragma once
// Puts back what a game start changes beyond the shell's state: the goals with their callbacks, the cost
// modifiers, the toolkit's press hooks, the rename cheats, the catalogue's per-game state and the research
// progress, the remembered scenario and the pickers' pointers into a program that has gone.

#include "StateGuard.h"
#include "foundation/ItemCatalog.h"
#include "shell/GameStart.h"
#include "shell/Pickers.h"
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
        goals = Goals();
        costModifiers.clear();
        worldInputRefreshRequested = false;
        UiButton::pressHook = nullptr;
        UiListBox::selectHook = nullptr;
        RenameCheats::setHooks({});
        RenameCheats::resetRun();
        ItemCatalog::instance()->overrides.clear();
        ItemCatalog::instance()->scenario = false;
        Research::instance().resetProgress();
        rememberedScenario = -1;
        forgetPickerElements();
        menuResources = nullptr;
    }
    GameStartGuard(const GameStartGuard&) = delete;
    GameStartGuard& operator=(const GameStartGuard&) = delete;

private:
    StateGuard state_;
};

} // namespace testkit

} // namespace kx1
