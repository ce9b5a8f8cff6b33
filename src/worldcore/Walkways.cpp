/*
 * Stores raised decks by tile and works out heights, joins and ramps from their four corner
 * heights. Functions that deal with an edge go through edgeCorners, so the corner order in its
 * table decides how the edges of adjoining tiles compare. Nothing is kept between calls; the deck
 * map belongs to the caller.
 */
#include "worldcore/Walkways.h"

#include <array>

namespace kx1 {

namespace {
// Opposite edges list their corners from the same end: north is 0, 1 and south is 3, 2, both
// running from x to x + 1. walkwayConnects needs this to compare first with first and second with
// second.
constexpr std::array<std::array<int, 2>, 4> kEdgeCorners{{{0, 1}, {1, 2}, {3, 2}, {0, 3}}};
constexpr std::array<int, 4> kDx{0, 1, 0, -1};
constexpr std::array<int, 4> kDy{-1, 0, 1, 0};

// A remainder of a negative number is negative in C++, so 4 is added before the second one: -1
// becomes 3.
int wrap(int dir) {
    return ((dir % 4) + 4) % 4;
}
} // namespace

void setPathTile(WalkwayMap& walkways, int x, int y, const PathTile& deck) {
    walkways[{x, y}] = deck;
}

const PathTile* walkwayAt(const WalkwayMap& walkways, int x, int y) {
    auto it = walkways.find({x, y});
    return it == walkways.end() ? nullptr : &it->second;
}

void edgeCorners(int dir, int& first, int& second) {
    const auto& e = kEdgeCorners[size_t(wrap(dir))];
    first = e[0];
    second = e[1];
}

bool walkwayEdgeHeights(const WalkwayMap& walkways, int x, int y, int dir, int& first, int& second) {
    const PathTile* deck = walkwayAt(walkways, x, y);
    if (!deck)
        return false;
    int a, b;
    edgeCorners(dir, a, b);
    first = deck->corner[size_t(a)];
    second = deck->corner[size_t(b)];
    return true;
}

// Blends along x on the north and south edges, then along y between the two results: corners 0, 0,
// 2, 2 at fy 0.5 give 1. A tile without a deck also gives 0, so test walkwayAt where that matters.
float walkwayHeightAt(const WalkwayMap& walkways, int x, int y, float fx, float fy) {
    const PathTile* deck = walkwayAt(walkways, x, y);
    if (!deck)
        return 0;
    const auto& h = deck->corner;
    return (float(h[0]) * (1 - fx) + float(h[1]) * fx) * (1 - fy) + (float(h[3]) * (1 - fx) + float(h[2]) * fx) * fy;
}

bool walkwayConnects(const WalkwayMap& walkways, int x, int y, int dir) {
    dir = wrap(dir);
    const PathTile* deck = walkwayAt(walkways, x, y);
    const PathTile* next = walkwayAt(walkways, x + kDx[size_t(dir)], y + kDy[size_t(dir)]);
    if (!deck || !next)
        return false;
    // The neighbour's facing edge, in the same corner order: the corners both tiles share in the world.
    int a, b, c, d;
    edgeCorners(dir, a, b);
    edgeCorners(dir + 2, c, d);
    return deck->corner[size_t(a)] == next->corner[size_t(c)] && deck->corner[size_t(b)] == next->corner[size_t(d)];
}

// The two opposite edges share no corner, so all four heights are overwritten: dir 1 puts front in
// corners 1 and 2, back in 0 and 3.
void setRampHeights(int dir, int back, int front, std::array<int32_t, 4>& corner) {
    int a, b, c, d;
    edgeCorners(dir, a, b);
    edgeCorners(dir + 2, c, d);
    corner[size_t(a)] = front;
    corner[size_t(b)] = front;
    corner[size_t(c)] = back;
    corner[size_t(d)] = back;
}

void directionStep(int dir, int& dx, int& dy) {
    dx = kDx[size_t(wrap(dir))];
    dy = kDy[size_t(wrap(dir))];
}

int stepDirection(int x0, int y0, int x1, int y1) {
    if (x1 > x0)
        return 1;
    if (x1 < x0)
        return 3;
    return y1 > y0 ? 2 : 0;
}

bool isBasePathName(const std::string& name) {
    static const char* const names[] = {"path",     "stnepath", "brkpath", "asphpath", "bluepath",
                                        "yellpath", "asipath",  "mexpath", "atlpath",  "dkpath"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

const char* pathShapeName(int shape) {
    switch (shape) {
    case 0:
        return "Bend";
    case 1:
        return "Bend (other way)";
    case 2:
        return "Straight";
    default:
        return "Rectangle";
    }
}

} // namespace kx1
