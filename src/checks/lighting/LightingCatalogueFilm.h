#pragma once
// The catalogue film of native lighting: a day cycle of a fixed showcase of lit items, then every buyable item
// with an authored lighting definition at midnight in ten groups of eleven, and last the cosmetic effects
// (electric shocks at a fence, guests' camera flashes). Each of its twelve segments builds its own scene on a
// fresh blank map; the film streams 5040 frames (210 s) like the other review films.

#include "lighting/LightingAssets.h"

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class World;

namespace LightingCatalogueFilm {

constexpr int kFrames = 5040;
constexpr int kGroups = 10;
constexpr int kGroupSize = 11;
constexpr int kBuildFrames = 30; // unwritten frames after each scene is built

// What one frame of the film shows.
struct Frame {
    int segment = 0; // 0 the showcase, 1 to 10 the groups, 11 the effects
    std::string caption;
    double hour = 0; // the forced lighting hour
    int turns = 0;   // quarter turns of the view since the scene was built
};

Frame frame(int index);

// The file stem of a resource name: its last component after '/' or '\', cut at a ':', without the extension
// (from the last '.', unless that is the component's first character; "." and ".." have none).
std::string fileStem(const std::string& name);

// The native item list: for each definition in registry order with an id from 200 to 499 whose object name is
// not "santa", the first catalogue file whose stem is that name; definitions without one add nothing.
std::vector<std::string> nativeItems(const std::vector<LightingAssets::Definition>& definitions,
                                     const std::vector<std::string>& catalogueFiles);

// The items a segment's scene places, in order.
std::vector<std::string> sceneItems(int segment, const std::vector<std::string>& native);

// The item grid: four columns 6 tiles apart, rows from y 32.5; k counts the items placed so far.
struct Spot {
    float x = 0, y = 0;
};
Spot itemSpot(int k);
// Whether the walkway grid has a path on the tile.
bool walkway(int x, int y);

// The effects scene's guest animation for a guest type name and the guest's number in the list.
const char* effectGuestAnimation(const std::string& typeName, int guest);

// Replaces the world's map with the scene of a segment: a blank 100 x 100 map, paused and in map editing at zoom
// 0.85 and the first rotation, its items, walkways, animals, guests and fence, lit at noon for the showcase and at
// midnight otherwise, drawn `kBuildFrames` times.
void buildScene(World& world, int segment, const std::vector<std::string>& native,
                const std::function<void()>& drawFrame);

} // namespace LightingCatalogueFilm

} // namespace kx1
