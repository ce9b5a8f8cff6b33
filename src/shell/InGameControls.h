#pragma once
// Small operations of a running game that the frame loop, the hooks and the tools share.

namespace kx1 {

// The cancel action on the map (a right press): cancels what the world is doing, else puts the bulldozer
// away, else drops the chosen item.
void pressEscape();
// The goal popups and the end of a popup's pause, for the tools that drive the game without the simulation
// step.
void pollGoals();
// The arithmetic of the research modifiers: mode 0 adds, 1 replaces, 2 adds b percent of a; others keep a.
int modifierValue(int a, int b, int mode);

} // namespace kx1
