#pragma once
// The tank laboratory: a bench for tank walls and tank water, run on the zoo the default sequence's opening
// left. It draws every tank-wall and water piece into two contact sheets, prepares a patch of ground near the
// chain-link exhibit, builds one or two tanks there and photographs them; with its objects switch it furnishes
// the first tank and watches animals, a marine specialist, a filter and a maintenance worker in it.

#include "checks/panelshots/DefaultSequence.h"

#include <string>

namespace kx1 {

// The wall-type names of the switch's value: A, or A and B joined by a comma (B is A without one).
std::pair<std::string, std::string> tankLabTypes(const std::string& value);
// Raise, distance and second column of the column switch's value; the distance is at least 2.
struct TankLabColumn {
    int raise = 0, distance = 2, second = 0;
};
TankLabColumn tankLabColumn(const char* value);

// The whole mode; its exit code: 1 when a wall type is no tank wall of the game, no patch of ground was found, a
// file it was told to write is missing or one of its own verdicts failed (those of the opening before it do not
// count here).
int runTankLab(PanelShots& ps, const SequenceState& state);

// The objects part, on the laboratory's spot; answers whether its verdict passed (true when it had none).
bool runTankLabObjects(PanelShots& ps, int sx, int sy);

} // namespace kx1
