// The shell's services of the scenario checks and the saved-zoo views: starting and ending scenarios, saves,
// the goals of a game start and the scenario picker's state.

#include "shell/InGame.h"
#include "shell/PanelShotsShell.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"

namespace kx1 {

void addScenarioServices(PanelShotsShell& s) {
    s.startScenario = startScenario;
    s.scenarioComplete = scenarioComplete;
    s.startGoals = startGoals;
    s.loadSavedZoo = [](ResourceManager* rm, const std::string& path) { return loadSavedZoo(rm, path); };
    s.saveRunningZoo = saveRunningZoo;
    s.populateScenarioList = populateScenarioList;
    s.forgetScenarioList = forgetPickerElements;
    s.unlockLevel = unlockLevel;
    s.queuedActions = &queuedActions;
    s.pendingScenario = &pendingScenario;
    s.currentGameName = &currentGameName;
    s.scenarioListRow = &rememberedScenario;
}

} // namespace kx1
