#pragma once
// Small operations of a running game that the frame loop, the hooks and the tools share.

#include "world/World.h"

namespace kx1 {

class ResourceManager;
class ScenarioManager;
class UiLayout;
class ZooSim;

// The cancel action on the map (a right press): cancels what the world is doing, else puts the bulldozer
// away, else drops the chosen item.
void pressEscape();
// The goal popups and the end of a popup's pause, for the tools that drive the game without the simulation
// step.
void pollGoals();
// The arithmetic of the research modifiers: mode 0 adds, 1 replaces, 2 adds b percent of a; others keep a.
int modifierValue(int a, int b, int mode);

// The Undo action: takes back the world's last edit and books its refunds.
void undoLastEdit();
// Books what an undone edit gave back: purchases return their money (construction 6, animals 7, staff 9),
// a sale's amount is booked as income of category 5.
void bookUndoRefund(ZooSim& sim, const World::UndoRefund& refund);
// Finishes and books the pending terrain stroke when it can be paid, else reverts it and tells the player.
void settleTerraformCost(ResourceManager* resources);
// Sets the research-affected animal statistics back to what the type files gave and applies every
// research program again.
void reapplyResearch();
// The freeform picker's description and preview of the chosen map.
void showFreeformDetails(UiLayout* layout, ScenarioManager* scenarios, ResourceManager* resources);

} // namespace kx1
