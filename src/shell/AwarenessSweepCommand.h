#pragma once
// The console's "awareness" word: the animals' awareness report, and the catalogue awareness sweep's
// scripts by sub-word (sweep, review, status, backup, restore), with the sweep's per-step tick.

#include "animals/AwarenessSweep.h"

#include <string>
#include <vector>

namespace kx1 {

class World;

// The running game as the sweep sees it; its sentences go to `said` when given, else to the console.
AwarenessSweep::Zoo awarenessZoo(World& world, std::vector<std::string>* said);

std::string awarenessCommand(const std::vector<std::string>& words);
// Runs the sweep's tick once a simulation step while it is switched on.
void awarenessSweepStep(float dt);

} // namespace kx1
