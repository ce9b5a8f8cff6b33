#pragma once
// The default sequence's blocks and the state they hand on to each other in the running zoo: the opening
// block finds the walkable ground, builds a chain-link exhibit and a tank and picks the point where later
// blocks lay paths; the tank blocks and the tank laboratory work on that exhibit and tank.

#include "checks/PanelShots.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx1 {

struct SequenceState {
    // Width x height bytes, 1 for each tile that can be walked to from the entrance.
    std::vector<uint8_t> reach;
    PanelShots::TilePoint chainLink;         // corner tile of the 3 x 3 chain-link exhibit; -1, -1 when none was built
    PanelShots::TilePoint tank;              // corner tile of the 2 x 2 tank; -1, -1 when none was built
    PanelShots::TilePoint pathPoint{16, 38}; // where the later blocks lay and test paths

    // Fences and staff: whether the staff blocks hired their worker and keeper, and the test tank and its
    // marine specialist that stay in the zoo for the later blocks (-1 when none).
    bool staffHired = false;
    int testTank = -1;
    int marineSpecialist = -1;
};

// The opening block: the first panels, views and prices, then the exhibit and the tank that later blocks use.
void runOpeningBlock(PanelShots& ps, SequenceState& state);
// The tank blocks on the opening's tank: its looks and pointer picks, a glass tank, the tank's panel and prices,
// a filter, and deleting the tank.
void runTankBlocks(PanelShots& ps, SequenceState& state);

// Fences and staff: the fence placement, drag and gate blocks; then the ambient birds, the staff hired by the
// chain-link exhibit, their windows, their work, the console, routes and the helicopter base. The staff blocks
// skip all but the birds when there is no room for two staff or a hired member is missing.
void runFenceBlocks(PanelShots& ps, SequenceState& state);
void runStaffBlocks(PanelShots& ps, SequenceState& state);
// The fence drag with the drag modes off follows the pointer: at least 10 pieces, along x first, one bend.
bool lShape(size_t pieces, int turns, bool firstAlongX, bool lastAlongX);

} // namespace kx1
