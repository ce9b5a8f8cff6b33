// What stands in an exhibit that does not belong under water, and clearing it out before the exhibit is filled.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

// Finds what does not belong in an exhibit that is to hold water, clears it out and then tries to
// fill the tank. exhibitClutter gathers the ids of unsuitable objects, piles, animals and staff,
// and counts the visible guests. emptyExhibit works through those ids: objects and piles go, while
// animals and staff are moved to a free tile outside, or sold or dropped when there is none. It
// refreshes the animals and the index before it asks whether anything still blocks the fill.
std::string pilePath(const Piles::Pile& pile) {
    switch (pile.kind) {
    case Piles::Food:
        return foodItemPath(pile.name);
    case Piles::Dung:
        return pile.name == "dinopoo" ? "scenery/other/dinopoo.ai" : "scenery/other/poo.ai";
    default:
        return "scenery/other/trash.ai";
    }
}

// Floor rather than a plain cast keeps negative positions on the right tile: -0.5 gives -1, where
// a cast would give 0.
std::pair<int, int> floorTile(float x, float y) {
    return {int(std::floor(x)), int(std::floor(y))};
}

} // namespace

World::Clutter World::exhibitClutter(int exhibitId) {
    Clutter out;
    const Fences::Exhibit* e = fences.exhibit(exhibitId);
    if (!e)
        return out;
    const bool show = e->isShowTank;
    // A type belongs if it is marked for under water or for the surface, and in a show tank it
    // needs cshow as well.
    auto belongs = [&](const std::string& typePath) {
        const Characteristics& c = characteristics(typePath);
        return (c.cunderwater || c.csurface) && (!show || c.cshow);
    };
    for (const PlacedObjects::Object& o : objects.objects) {
        if (o.entityClass == "fences")
            continue;
        for (const auto& [x, y] : e->tiles) {
            if (!footprintCovers(o, x, y))
                continue;
            const std::string path = o.definitionPath();
            int transient = 0;
            // An object whose file sets cistransient to a nonzero value is never listed, whether
            // it belongs or not.
            if (resources)
                if (std::unique_ptr<IniReader> ini{resources->getIniReader(path)})
                    transient = ini->getIntOr("characteristics/integers", "cistransient", 0);
            if (transient == 0 && !belongs(path))
                out.objects.push_back(o.id);
            // The first covered tile settles the matter, so an object standing on four of the
            // tiles is listed once at most.
            break;
        }
    }
    for (const Piles::Pile& p : piles.piles)
        if (e->tiles.count(floorTile(p.x, p.y)) && !belongs(pilePath(p)))
            out.piles.push_back(p.id);
    std::vector<Animals::TilePoint> footprint;
    for (const Animals::Member& m : animals.members) {
        if (m.id == animals.held)
            continue;
        footprint.clear();
        animals.mapFootprint(footprint, m);
        // One footprint tile inside is enough, so an animal straddling the edge counts as inside.
        const bool inside = std::any_of(footprint.begin(), footprint.end(), [&](const Animals::TilePoint& t) {
            return e->tiles.count({t.x, t.y}) != 0;
        });
        if (!inside)
            continue;
        const Animals::Type* type =
            m.type >= 0 && size_t(m.type) < animals.types.size() ? &animals.types[size_t(m.type)] : nullptr;
        const bool water = type && (type->cswims || type->cunderwater || type->csurface);
        // Eggs are listed even for swimming types, and so is an animal whose type index is out of
        // range.
        if (m.egg || !water)
            out.animals.push_back(m.id);
    }
    for (const Staff::Member& s : staff.members) {
        if (!e->tiles.count(floorTile(s.x, s.y)))
            continue;
        const Staff::Type* type = staff.typeOf(s);
        if (!type || !type->underwater || (show && !characteristics(type->path).cshow))
            out.staff.push_back(s.id);
    }
    // Guests are only counted, not listed by id, and emptyExhibit does not move them.
    for (const Guests::Guest& g : guests.guests)
        if (!g.hidden && e->tiles.count(floorTile(g.x, g.y)))
            ++out.guests;
    return out;
}

namespace {

// The first free tile in Manhattan rings `start` to 50 around the exit tile; false when none.
bool freeTileNear(World& world, int ex, int ey, int start, int& fx, int& fy) {
    // A negative ex is how emptyExhibit says it found no tile outside the exhibit.
    if (ex < 0 || start > 50)
        return false;
    std::vector<Animals::TilePoint> footprint;
    auto isFree = [&](int x, int y) {
        const WorldMap::Tile* t = world.map.tile(x, y);
        if (!t || world.terrain.isWater(x, y) || world.fences.exhibitAt(x, y) >= 0 || !world.fences.insideZoo(x, y) ||
            !world.pathNameAt(x, y).empty() || world.index.blockAt(x, y) != 0)
            return false;
        for (const Animals::Member& m : world.animals.members) {
            footprint.clear();
            world.animals.mapFootprint(footprint, m);
            for (const Animals::TilePoint& p : footprint)
                if (p.x == x && p.y == y)
                    return false;
        }
        // Positions are read afresh for each test, so a tile just given to one staff member is
        // refused to the next.
        for (const Staff::Member& s : world.staff.members)
            if (floorTile(s.x, s.y) == std::pair{x, y})
                return false;
        for (const Guests::Guest& g : world.guests.guests)
            if (!g.hidden && floorTile(g.x, g.y) == std::pair{x, y})
                return false;
        return true;
    };
    // Each column offset i gives the two rows that complete a distance of r. With r = 3 and i = 1
    // they are ey - 2 and ey + 2; at i = 3 both are ey, and that tile is tested twice.
    for (int r = start; r <= 50; ++r)
        for (int i = -r; i <= r; ++i)
            for (int y : {ey + std::abs(i) - r, ey + r - std::abs(i)})
                if (isFree(ex + i, y)) {
                    fx = ex + i;
                    fy = y;
                    return true;
                }
    return false;
}

} // namespace

World::EmptyResult World::emptyExhibit(int exhibitId) {
    EmptyResult result;
    const Fences::Exhibit* e = fences.exhibit(exhibitId);
    if (!e)
        return result;
    const Clutter clutter = exhibitClutter(exhibitId);
    // The exit tile is the first neighbour found outside the exhibit. Neighbours with a negative x
    // are passed over, since -1 stands for none found.
    int ex = -1, ey = -1;
    for (const auto& [x, y] : e->tiles) {
        const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : around)
            if (!e->tiles.count({n[0], n[1]}) && n[0] >= 0) {
                ex = n[0];
                ey = n[1];
                break;
            }
        if (ex >= 0)
            break;
    }
    for (int id : clutter.objects) {
        // bulldozeObject takes an index, and removals shift indices, so each id is looked up again
        // just before use.
        auto it = std::find_if(objects.objects.begin(), objects.objects.end(),
                               [id](const PlacedObjects::Object& o) { return o.id == id; });
        if (it != objects.objects.end())
            result.money += bulldozeObject(int(it - objects.objects.begin()));
    }
    for (int id : clutter.piles)
        piles.remove(id);
    for (int id : clutter.animals) {
        animals.box(id);
        int fx = 0, fy = 0;
        // The search for animals starts three tiles from the exit tile, that for staff one tile
        // away; the 0.5 puts them at the tile's centre.
        if (freeTileNear(*this, ex, ey, 3, fx, fy)) {
            animals.moveTo(id, float(fx) + 0.5f, float(fy) + 0.5f);
            continue;
        }
        // The value is taken before the removal, while the id still leads to the animal.
        result.money += float(animals.sellValue(id));
        if (animals.member(id))
            animals.remove(id);
    }
    for (int id : clutter.staff) {
        int fx = 0, fy = 0;
        Staff::Member* s = staff.member(id);
        if (!s)
            continue;
        if (freeTileNear(*this, ex, ey, 1, fx, fy)) {
            s->x = float(fx) + 0.5f;
            s->y = float(fy) + 0.5f;
        } else {
            // s points into this list, so it must not be used once the erase has run.
            staff.members.erase(std::remove_if(staff.members.begin(), staff.members.end(),
                                               [id](const Staff::Member& m) { return m.id == id; }),
                                staff.members.end());
        }
    }
    animals.markDirty(-1);
    animals.relocate(&map, fenceAnswers);
    // Objects, animals and staff have changed by now, so the index is rebuilt before the tank is
    // checked and filled.
    rebuildIndex();
    // Looked up again so that the fill does not rely on e, which was taken before the world was
    // changed.
    const Fences::Exhibit* still = fences.exhibit(exhibitId);
    // With no tankBlocker set the reason is empty, which counts as not blocked.
    result.blocked = fences.tankBlocker ? fences.tankBlocker(exhibitId) : std::string();
    if (still && result.blocked.empty() && fillTank)
        result.filled = fillTank(exhibitId, still->salt);
    return result;
}

} // namespace kx1
