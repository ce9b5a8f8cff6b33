#pragma once
// Whole saved zoos inside the saved games: the own stream's encoder and decoder, the combined .zoo's parts,
// the item unlock flags a load leaves for its caller.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

class ItemCatalog;
class UiGameScreen;
class World;
class ZooSim;

namespace SaveGame {

// The first four bytes of an own stream ("S1XK") and of a base-game archive ("XKDW"), read as a u32.
constexpr uint32_t streamMagic = 0x4B583153;
constexpr uint32_t archiveMagic = 0x57444B58;

// The own stream of the running zoo, its header naming the scenario given. Without the view the camera, zoom,
// turn and pause are written as zeros: the zoo's content alone, which `fingerprint` compares.
std::vector<uint8_t> zooStream(World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario,
                               bool withView = true);
// Decodes an own stream into staged objects. Without books or a game screen their sections are read and
// dropped. False for a damaged stream: the world and the books then hold a partial state, while the game screen,
// the running research, the goals and the program-wide zoom are as they were.
bool decodeZoo(const std::vector<uint8_t>& bytes, World& world, ZooSim* sim, UiGameScreen* screen);

// The combined file: the base-game archive, the own stream and the 36-byte footer that finds the own stream.
std::vector<uint8_t> combinedZoo(const std::vector<uint8_t>& archive, const std::vector<uint8_t>& own);

// The item unlock flags of the zoo that was loaded last, by item file; `present` only when the stream held
// them. A load empties the table first, and a failed load leaves it empty.
struct PendingUnlocks {
    std::map<std::string, bool> flags;
    bool present = false;
};
PendingUnlocks& pendingUnlocks();
// Whether the zoo that was loaded last was saved paused; false for a stream older than the flag, and a load
// sets it false first. The world loads unpaused: the caller decides whether to pause it.
bool& savedPaused();
// Gives the catalogue's items the table's flags (nothing when the table is not present); the number of
// items whose state changed.
int applyPendingUnlocks(ItemCatalog& catalog);

} // namespace SaveGame

} // namespace kx1
