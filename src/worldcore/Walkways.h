#pragma once
// Raised walkway decks and the small geometry every user of them shares: a deck's heights at a point and
// along an edge, whether two decks join, ramps, and the names of the path types and drag shapes.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace kx1 {

// One deck: its path type name and its four corner heights in steps, corners 0 (x, y), 1 (x + 1, y),
// 2 (x + 1, y + 1), 3 (x, y + 1).
struct PathTile {
    std::string name;
    std::array<int32_t, 4> corner{};
};

// The decks by tile, ordered by x, then y; a tile has at most one.
using WalkwayMap = std::map<std::pair<int, int>, PathTile>;

// One tile of a planned walkway or bridge.
struct WalkwayPlanTile {
    int32_t x = 0, y = 0;
    std::array<int32_t, 4> corner{};
    uint8_t onGround = 0; // laid as a ground path: the deck lies exactly on the ground
    uint8_t allowed = 0;
};

// One tile a path drag would lay; code 0 may be laid, anything else is a refusal.
struct PathDragTile {
    int x = 0, y = 0;
    int code = 0;
};

void setPathTile(WalkwayMap& walkways, int x, int y, const PathTile& deck);
const PathTile* walkwayAt(const WalkwayMap& walkways, int x, int y);
// The first and second corner of the tile's edge in direction dir (0 north, 1 east, 2 south, 3 west).
void edgeCorners(int dir, int& first, int& second);
bool walkwayEdgeHeights(const WalkwayMap& walkways, int x, int y, int dir, int& first, int& second);
float walkwayHeightAt(const WalkwayMap& walkways, int x, int y, float fx, float fy);
bool walkwayConnects(const WalkwayMap& walkways, int x, int y, int dir);
// A ramp rising toward dir: the edge dir gets the front height, the opposite edge the back height.
void setRampHeights(int dir, int back, int front, std::array<int32_t, 4>& corner);
void directionStep(int dir, int& dx, int& dy);
// The direction of a step between edge neighbours: 1 when x grows, 3 when it shrinks, else 2 or 0.
int stepDirection(int x0, int y0, int x1, int y1);

// The path types that may be raised.
bool isBasePathName(const std::string& name);
const char* pathShapeName(int shape);

} // namespace kx1
