#pragma once
// The shell's services that the panel-shot harness drives the game through.

#include "checks/PanelShots.h"

namespace kx1 {

// The harness's view of the running shell: its game screen, world, books, drawing and input routes.
PanelShotsShell panelShotsShell();
// The scenario checks' and saved-zoo views' share of it.
void addScenarioServices(PanelShotsShell& shell);

} // namespace kx1
