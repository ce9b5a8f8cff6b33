// The shell's side of a scenario's end: the question with its answers, and the save question before leaving.

#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "shell/StartingCash.h"
#include "ui/Input.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/ScenarioCompletion.h"

namespace kx1 {

namespace {

// Leaving to the menu after a scenario, and to the scenario picker unless the chain goes on. The save question
// is still owed: the frame loop asks it when it takes the queued 1503, and cancelling it keeps the game running
// and drops the picker.
void leaveAfterScenario(bool continues) {
    queuedActions.push_back(UiAction::ExitToMenu);
    if (!continues)
        queuedActions.push_back(UiAction::ScenarioPicker);
    saveQuestionOwed = true;
}

} // namespace

void scenarioComplete(ResourceManager* resources, int result) {
    if (!currentHud)
        return;
    const ScenarioEnd end = finishScenario(resources, scenarioManager, goals.scenarioFile(), result, applyUnlocks);
    goals.announceAll();
    if (!currentHud)
        return;
    // The scenario's interface locks are lifted: every locked element becomes usable.
    for (int id : currentHud->lockedElements)
        if (UiElement* element = currentHud->find(id))
            element->setDisabled(false);
    currentHud->lockedElements.clear();
    const std::string next = end.next;
    const bool continues = end.continues;
    currentHud->popupYesNo(
        resources ? resources->getString(static_cast<uint32_t>(end.textId)) : std::string(),
        [next] {
            if (!next.empty())
                pendingScenario = next;
            else if (gameWorld && gameWorld->paused)
                setPaused(false);
        },
        [continues] { leaveAfterScenario(continues); }, "ui/event/generic/generic");
}

} // namespace kx1
