// The tile search of a goal's gift of an animal and its adoption.

#include "shell/GiveAnimal.h"

#include "world/World.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace kx1 {

namespace {

using TileSet = std::set<std::pair<int, int>>;

// Floor rather than a plain cast keeps negative positions on their own tile: -0.5 belongs to tile
// -1, while a cast would give 0.
std::pair<int, int> tileOf(float x, float y) {
    return {int(std::floor(x)), int(std::floor(y))};
}

// Tiles on which a placed object, an animal, a staff member or a guest stands; what the player holds is
// not standing anywhere.
TileSet occupiedTiles(const World& world) {
    TileSet taken;
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (o.id != world.heldObjectId)
            taken.insert(tileOf(o.x, o.y));
    for (const Animals::Member& a : world.animals.members)
        taken.insert(tileOf(a.x, a.y));
    for (const Staff::Member& s : world.staff.members)
        taken.insert(tileOf(s.x, s.y));
    for (const Guests::Guest& g : world.guests.guests)
        if (g.id != world.guests.held)
            taken.insert(tileOf(g.x, g.y));
    return taken;
}

// 0 to 3: a flat tile without a path, no quarter cells taken, and not a full block without edge avoidance.
int tileScore(const World& world, int x, int y) {
    // The tile pointer is used unchecked, so a caller must pass coordinates that candidate() has
    // already accepted.
    const WorldMap::Tile* tile = world.map.tile(x, y);
    int score = 0;
    const auto& c = tile->corner;
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3] && world.map.pathAt(x, y) < 0)
        ++score;
    const uint8_t corners = world.index.cornersAt(x, y);
    if (corners == 0)
        ++score;
    if (!(corners == 15 && !world.index.avoidsEdgeAt(x, y)))
        ++score;
    return score;
}

// Hard requirements for a tile, as opposed to the preferences that tileScore() weighs. The null
// test comes first, so the search may ask about coordinates off the map.
bool candidate(const World& world, const TileSet& taken, int x, int y) {
    const WorldMap::Tile* tile = world.map.tile(x, y);
    if (!tile || !world.fences.insideZoo(x, y) || world.fences.exhibitAt(x, y) >= 0)
        return false;
    if (tile->terrain == 9 || tile->terrain == 10)
        return false;
    return !taken.count({x, y});
}

} // namespace

bool giveAnimal(World* world, int speciesId, int kind) {
    if (!world)
        return false;
    int typeIndex = -1;
    for (size_t i = 0; i < world->animals.types.size(); ++i)
        if (world->animals.types[i].nameId == speciesId) {
            typeIndex = int(i);
            break;
        }
    if (typeIndex < 0)
        return false;
    // A negative coordinate means the entrance is not known yet, so it is looked up before the
    // search is centred on it.
    if (world->guests.entranceX < 0 || world->guests.entranceY < 0)
        world->findEntrance();
    const int ex = world->guests.entranceX, ey = world->guests.entranceY;

    const TileSet taken = occupiedTiles(*world);
    int bestX = 0, bestY = 0, bestScore = -1;
    // Each r is a diamond ring where |dx| + |dy| = r: for r = 3 and dx = -1 the two signs give dy
    // = 2 and -2. Rings grow outwards and only a strictly better score replaces the best, so among
    // equal tiles the one found first, on the nearest ring, wins.
    for (int r = 3; r <= 20 && bestScore < 3; ++r)
        for (int dx = -r; dx <= r && bestScore < 3; ++dx)
            for (int sign : {1, -1}) {
                const int x = ex + dx, y = ey + sign * (r - std::abs(dx));
                if (!candidate(*world, taken, x, y))
                    continue;
                const int score = tileScore(*world, x, y);
                if (score > bestScore) {
                    bestScore = score;
                    bestX = x;
                    bestY = y;
                    // This leaves only the sign loop; the bestScore < 3 conditions end the two
                    // outer ones.
                    if (score == 3)
                        break;
                }
            }
    if (bestScore < 0)
        return false;

    // Adding 0.5 puts the animal in the middle of its tile.
    const int id = world->animals.adopt(typeIndex, kind == 1, float(bestX) + 0.5f, float(bestY) + 0.5f, &world->map,
                                        &world->fenceAnswers, true, -1);
    if (id < 0)
        return false;
    // A young animal is adopted as a non-female first and turned into a baby afterwards, since
    // that needs the member's id.
    if (kind == 2)
        if (Animals::Member* animal = world->animals.member(id)) {
            animal->baby = true;
            animal->growth = 0;
        }
    world->animals.box(id);
    return true;
}

} // namespace kx1
