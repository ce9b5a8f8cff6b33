// Land joins: a tank and the land exhibits whose edge tiles lie level with its wall top form one home for
// animals that live both under water and on land. Nothing is stored; groups are worked out from the fence
// pieces each time they are asked for.

#include "animals/Animals.h"
#include "animals/TileShape.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kx1 {

// The edge divides tile (x-1, y) from (x, y) on side 0, and (x, y-1) from (x, y) otherwise. Both
// results are reset to -1 first and filled in just before returning true, so after a refusal the
// caller never sees half an answer.
bool landJoin(const FenceQueries& fences, const FenceEdge& edge, const WorldMap& map, int& tank, int& land) {
    tank = -1;
    land = -1;
    int ax = edge.side == 0 ? edge.x - 1 : edge.x;
    int ay = edge.side == 0 ? edge.y : edge.y - 1;
    int a = fences.exhibitAt(ax, ay);
    int b = fences.exhibitAt(edge.x, edge.y);
    if (a < 0 || b < 0 || a == b)
        return false;
    std::optional<FenceQueries::Exhibit> ea = fences.exhibit(a);
    std::optional<FenceQueries::Exhibit> eb = fences.exhibit(b);
    if (!ea || !eb || ea->isTank == eb->isTank)
        return false;
    bool aIsTank = ea->isTank;
    const FenceQueries::Exhibit& t = aIsTank ? *ea : *eb;
    const FenceQueries::Exhibit& l = aIsTank ? *eb : *ea;
    // A show tank never joins, and the land side must be a finished enclosure, neither open nor
    // provisional.
    if (t.isShowTank || !l.enclosed || l.provisional)
        return false;
    // The tile tested is the one on the land side of the edge. It must be dry, nearly flat and
    // within a quarter unit of the wall top: a top of 3.0 joins a tile of height 3, one of 3.5
    // does not.
    const WorldMap::Tile* tile = aIsTank ? map.tile(edge.x, edge.y) : map.tile(ax, ay);
    if (!tile || isWaterTerrain(tile->terrain) || cornerSpread(*tile) > 1)
        return false;
    if (std::fabs(t.wallTop - static_cast<float>(tileHeight(*tile))) > 0.25f)
        return false;
    tank = aIsTank ? a : b;
    land = aIsTank ? b : a;
    return true;
}

namespace {

// How many join edges tie each land exhibit to the tank.
std::map<int, int> joinCounts(const FenceQueries& fences, int tank, const WorldMap& map) {
    std::map<int, int> counts;
    for (const FenceEdge& edge : fences.wallsOf(tank)) {
        int joinedTank = -1, land = -1;
        if (landJoin(fences, edge, map, joinedTank, land) && joinedTank == tank)
            ++counts[land];
    }
    return counts;
}

bool isTank(const FenceQueries& fences, int exhibit) {
    std::optional<FenceQueries::Exhibit> e = fences.exhibit(exhibit);
    return e && e->isTank;
}

} // namespace

// A land exhibit is its own group; a tank takes the id of the land exhibit it shares most join
// edges with, or its own id when it has none. The map runs in rising id order and the comparison
// is strict, so with two edges each to lands 4 and 7 the group is 4.
int joinedGroup(const FenceQueries& fences, int exhibit, const WorldMap& map) {
    if (!isTank(fences, exhibit))
        return exhibit;
    int best = exhibit, most = 0;
    for (const auto& [land, count] : joinCounts(fences, exhibit, map))
        if (count > most) {
            most = count;
            best = land;
        }
    return best;
}

// Tanks count as members when they resolve to the same group, so a tank touching two lands belongs
// to one of them alone.
std::set<int> joinedExhibits(const FenceQueries& fences, int exhibit, const WorldMap& map) {
    int group = joinedGroup(fences, exhibit, map);
    std::set<int> out{group};
    for (int id : fences.exhibitIds())
        if (isTank(fences, id) && joinedGroup(fences, id, map) == group)
            out.insert(id);
    return out;
}

// Unlike joinedGroup, this lists all the lands a tank touches, in rising id order.
std::vector<int> landJoinedExhibits(const FenceQueries& fences, int tank, const WorldMap& map) {
    std::vector<int> out;
    if (!isTank(fences, tank))
        return out;
    for (const auto& [land, count] : joinCounts(fences, tank, map))
        out.push_back(land);
    return out;
}

int Animals::bestJoinedExhibit(int exhibit, int type, const WorldMap& map, const FenceQueries& fences) const {
    std::vector<int> lands = landJoinedExhibits(fences, exhibit, map);
    if (lands.empty())
        return exhibit;
    int best = lands.front();
    // Scores matter just when there is a choice and a scorer is set; equal scores keep the lower
    // id.
    if (lands.size() > 1 && habitatScore) {
        float bestScore = habitatScore(best, type);
        for (size_t i = 1; i < lands.size(); ++i) {
            float score = habitatScore(lands[i], type);
            if (score > bestScore) {
                bestScore = score;
                best = lands[i];
            }
        }
    }
    return best;
}

bool Animals::staysIn(int x, int y, const Type& type, int exhibit, const WorldMap& map,
                      const FenceQueries& fences) const {
    const WorldMap::Tile* tile = map.tile(x, y);
    if (!tile)
        return false;
    int here = fences.exhibitAt(x, y);
    // A negative exhibit means the animal has no home, so any tile inside the zoo will do.
    if (exhibit < 0) {
        if (!fences.insideZoo(x, y))
            return false;
    } else if (here != exhibit) {
        // Leaving the home exhibit's own tiles takes an animal that lives both under water and on
        // land, and the tile must belong to the same joined group.
        bool amphibious = type.cunderwater && !type.conlyunderwater;
        if (!amphibious || here < 0 || !joinedExhibits(fences, exhibit, map).count(here))
            return false;
    }
    if (!type.cswims && isWaterTerrain(tile->terrain))
        return false;
    // Block value 1 is tolerated for underwater animals on a tank tile; other non-zero values
    // refuse the tile.
    int block = blockAt ? blockAt(x, y) : 0;
    if (block != 0 && !(type.cunderwater && block == 1 && isTank(fences, here)))
        return false;
    return true;
}

// For editing, the asked exhibit comes first and the others follow only if it is a tank. Otherwise
// the whole group comes back in id order.
std::vector<int> Animals::siblings(int exhibit, bool edit, const WorldMap& map, const FenceQueries& fences) const {
    if (exhibit < 0)
        return {};
    std::set<int> joined = joinedExhibits(fences, exhibit, map);
    if (!edit) {
        joined.insert(exhibit);
        return {joined.begin(), joined.end()};
    }
    std::vector<int> out{exhibit};
    if (isTank(fences, exhibit))
        for (int id : joined)
            if (id != exhibit)
                out.push_back(id);
    return out;
}

} // namespace kx1
