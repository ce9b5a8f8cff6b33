#pragma once
// What the animal code asks of the fences: which exhibit holds a tile, what kind of exhibit it is, what stands
// on a tile edge and which pieces wall a tank. The fence system answers through this interface, so the animal
// code needs nothing of its records but these answers.

#include <compare>
#include <optional>
#include <utility>
#include <vector>

namespace kx1 {

// A tile edge: side 1 lies between tiles (x, y - 1) and (x, y), side 0 between (x - 1, y) and (x, y). Edges
// order by side, then y, then x.
struct FenceEdge {
    int side = 0;
    int x = -1;
    int y = -1;

    friend bool operator==(const FenceEdge&, const FenceEdge&) = default;
    friend auto operator<=>(const FenceEdge& a, const FenceEdge& b) {
        if (auto c = a.side <=> b.side; c != 0)
            return c;
        if (auto c = a.y <=> b.y; c != 0)
            return c;
        return a.x <=> b.x;
    }
};

// The edge between two neighbouring tiles.
inline FenceEdge edgeBetween(int x0, int y0, int x1, int y1) {
    if (x0 == x1)
        return {1, x0, y0 > y1 ? y0 : y1};
    return {0, x0 > x1 ? x0 : x1, y0};
}

class FenceQueries {
public:
    struct Exhibit {
        bool isTank = false;
        bool isShowTank = false;
        bool enclosed = false;
        bool provisional = false;
        float wallTop = 0;  // a tank's wall top in height steps
        int waterDepth = 0; // a tank's water depth in half height units, 0 when empty
        bool salt = true;   // a tank of salt water
        bool filled = true; // a tank holding water
    };
    struct Piece {
        bool gate = false;
        bool broken = false; // a gate never counts as broken
        int firstTank = -1;  // the tanks the piece walls, -1 none
        int secondTank = -1;
    };

    virtual ~FenceQueries() = default;
    // The exhibit holding the tile, -1 when none.
    virtual int exhibitAt(int x, int y) const = 0;
    virtual std::optional<Exhibit> exhibit(int id) const = 0;
    // Every exhibit id, ascending.
    virtual std::vector<int> exhibitIds() const = 0;
    // The piece standing on the edge, none when nothing stands there.
    virtual std::optional<Piece> at(const FenceEdge& edge) const = 0;
    virtual bool insideZoo(int x, int y) const = 0;
    // The edges of every piece whose first or second tank is the tank.
    virtual std::vector<FenceEdge> wallsOf(int tank) const = 0;
    // Whether an animal gets over or through what stands on the edge; an edge without a standing piece lets
    // everyone through.
    virtual bool passable(const FenceEdge& edge, bool /*climber*/, bool /*jumper*/, int /*bashStrength*/,
                          int /*crushes*/) const {
        std::optional<Piece> piece = at(edge);
        return !piece || piece->broken;
    }
    // The tiles of the exhibit, ordered by x, then y; empty when there is no such exhibit.
    virtual std::vector<std::pair<int, int>> tilesOf(int /*exhibit*/) const { return {}; }
    // Whether the piece on the edge is electrified and working.
    virtual bool live(const FenceEdge&) const { return false; }
    // Whether the edge is the portal between a show tank and a holding tank, with the two tanks.
    virtual bool showPortal(const FenceEdge& /*edge*/, int* /*showTank*/, int* /*holdingTank*/) const { return false; }
};

} // namespace kx1
