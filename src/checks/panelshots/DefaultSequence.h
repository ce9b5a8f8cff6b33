#pragma once
// The default sequence's blocks and the state they hand on to each other in the running zoo: the opening
// block finds the walkable ground, builds a chain-link exhibit and a tank and picks the point where later
// blocks lay paths; the tank blocks and the tank laboratory work on that exhibit and tank.

#include "checks/PanelShots.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class UiGameScreen;

struct SequenceState {
    // Width x height bytes, 1 for each tile that can be walked to from the entrance.
    std::vector<uint8_t> reach;
    PanelShots::TilePoint chainLink;         // corner tile of the 3 x 3 chain-link exhibit; -1, -1 when none was built
    PanelShots::TilePoint tank;              // corner tile of the 2 x 2 tank; -1, -1 when none was built
    PanelShots::TilePoint pathPoint{16, 38}; // where the later blocks lay and test paths

    // Sections, buildings and lists: the hot dog stand placed beside a path, which the building, concession
    // and list blocks start from; -1 when none fitted.
    int hotDogStand = -1;
    // Paths, walkways and animals: the L path's corner tile; the adopted zebras, their exhibit and its spots.
    PanelShots::TilePoint pathGround;
    int zebraType = -1;
    int zebra1 = -1, zebra2 = -1;
    int animalExhibit = -1;
    std::vector<PanelShots::TilePoint> animalSpots;
    // Fences and staff: whether the staff blocks hired their worker and keeper, and the test tank and its
    // marine specialist that stay in the zoo for the later blocks (-1 when none).
    bool staffHired = false;
    int testTank = -1;
    int marineSpecialist = -1;

    // The closing blocks: the long play's test animal and its exhibit, the escapes' test edge with the type its
    // piece had when found and the bear they let loose, and the tank named "Test Tank" that the saving block
    // looks up for the tank contents (-1 when none).
    int testAnimal = -1;
    int testExhibit = -1;
    bool hasTestEdge = false;
    Fences::Edge testEdge{};
    int testEdgeType = -1;
    int bear = -1;
    int endTank = -1;
};

// A picture of the game screen with `hint` beside a cursor resting at (x, y) long enough for it to show; the
// hint and the resting cursor are cleared after it.
void hintShot(PanelShots& ps, UiGameScreen& hud, const std::string& hint, int x, int y, const char* name);

// The opening block: the first panels, views and prices, then the exhibit and the tank that later blocks use.
void runOpeningBlock(PanelShots& ps, SequenceState& state);
// The tank blocks on the opening's tank: its looks and pointer picks, a glass tank, the tank's panel and prices,
// a filter, and deleting the tank.
void runTankBlocks(PanelShots& ps, SequenceState& state);

// Sections, buildings and lists: a section merged onto the zebras' exhibit, gates, keepers and guests, and the
// hot dog stand; then (only with the stand) its prices and the guest panels, the concessions, rides, a guide,
// litter and compost; then the list windows, messages, goals and awards.
void runSectionBlock(PanelShots& ps, SequenceState& state);
void runBuildingBlocks(PanelShots& ps, SequenceState& state);
void runListBlock(PanelShots& ps, SequenceState& state);
// A verdict text formatted into a buffer of `capacity` bytes, as the blocks' fixed texts are: cut to
// capacity - 1 characters, never past the buffer.
std::string boundedText(size_t capacity, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Paths, walkways and animals: a path dragged, right clicks and the bulldozer over a rock and a path; walkways,
// stairs, bends and a worker on a deck, research funding, a sound and the animal types; adopting zebras and the
// exhibit's advice; the animal panels, an acacia, and a wall bulldozed and put back.
void runPathBlock(PanelShots& ps, SequenceState& state);
void runWalkwayBlock(PanelShots& ps, SequenceState& state);
void runAnimalBlock(PanelShots& ps, SequenceState& state);
// Fences and staff: the fence placement, drag and gate blocks; then the ambient birds, the staff hired by the
// chain-link exhibit, their windows, their work, the console, routes and the helicopter base. The staff blocks
// skip all but the birds when there is no room for two staff or a hired member is missing.
void runFenceBlocks(PanelShots& ps, SequenceState& state);
void runStaffBlocks(PanelShots& ps, SequenceState& state);
// The fence drag with the drag modes off follows the pointer: at least 10 pieces, along x first, one bend.
bool lShape(size_t pieces, int turns, bool firstAlongX, bool lastAlongX);

// The closing blocks, in their order: a window closed with a tool held, Snap Shot, Undo, hiding and the terrain
// tool; ten minutes of play and the test animal's shelter, houses by fences and water; escapes and predators
// (only with a test animal); fence replacement, likenesses, a lion's hunt and old age (likewise); saving,
// loading and the game menu; the test tank's contents, its shark and filter, and the guest meter.
void runCloseBlock(PanelShots& ps, SequenceState& state);
void runLongPlayBlock(PanelShots& ps, SequenceState& state);
void runEscapeBlock(PanelShots& ps, SequenceState& state);
void runOldAgeBlock(PanelShots& ps, SequenceState& state);
void runSaveBlock(PanelShots& ps, SequenceState& state);
void runTankEndBlock(PanelShots& ps, SequenceState& state);

} // namespace kx1
