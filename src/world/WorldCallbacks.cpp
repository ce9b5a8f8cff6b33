// The questions the zoo systems ask each other and the World through their hooks, installed at every map
// load, and the index that the placed objects and the water filters make.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightingAssets.h"
#include "render/SoundManager.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

// The overlap of [a0, a1] and [b0, b1]; negative when they are apart.
float overlap(float a0, float a1, float b0, float b1) {
    // Intervals that only touch give 0, which is why callers compare against 0.01 rather than 0:
    // [0, 1] with [0.5, 2] gives 0.5, [0, 1] with [1, 2] gives 0.
    return std::min(a1, b1) - std::max(a0, b0);
}

// Rounds down before the lookup, so -0.5 belongs to tile -1; a plain cast would put it on tile 0.
bool holds(const Fences::Exhibit& e, float x, float y) {
    return e.tiles.count({int(std::floor(x)), int(std::floor(y))}) != 0;
}

// Gives a pile the type path under which its characteristics are looked up. Food depends on the
// pile's name, dung has one special name, and other kinds count as trash.
std::string pileTypePath(const Piles::Pile& pile) {
    switch (pile.kind) {
    case Piles::Food:
        return foodItemPath(pile.name);
    case Piles::Dung:
        return pile.name == "dinopoo" ? "scenery/other/dinopoo.ai" : "scenery/other/poo.ai";
    default:
        return "scenery/other/trash.ai";
    }
}

} // namespace

// The footprint in half tiles as it lies on the map: at least 1 each way, with the sides swapped
// when the facing turns it. A 2 by 4 object that is turned comes back as 4 by 2.
std::pair<int, int> World::footprintOf(const PlacedObjects::Object& object) {
    auto [fx, fy] = objectFootprint(index, object.subtype, object.typeName, resources);
    fx = std::max(fx, 1);
    fy = std::max(fy, 1);
    if (WorldMap::footprintTurned(object.facing))
        std::swap(fx, fy);
    return {fx, fy};
}

// A quarter of a size in half tiles is half the extent in tiles. Size 2 at 10.5 reaches from 10 to
// 11 and covers tile 10 with an overlap of 1, while tile 11 is only touched and doesn't count.
bool World::footprintCovers(const PlacedObjects::Object& object, int x, int y) {
    auto [fx, fy] = footprintOf(object);
    const float u = float(fx) / 4, v = float(fy) / 4;
    return overlap(object.x - u, object.x + u, float(x), float(x + 1)) > 0.01f &&
           overlap(object.y - v, object.y + v, float(y), float(y + 1)) > 0.01f;
}

// The id of the tank at this point, or -1 where there is no exhibit or the exhibit is not a tank.
int World::tankAtPoint(float x, float y) const {
    // Converting infinity or NaN to int is undefined, so such points are turned away first.
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    const int id = fences.exhibitAt(int(std::floor(x)), int(std::floor(y)));
    const Fences::Exhibit* e = id >= 0 ? fences.exhibit(id) : nullptr;
    return e && e->isTank ? id : -1;
}

// Lifts surface and underwater things to the tank's water; other objects, and those outside a
// tank, keep the height passed in. The definition's characteristics are consulted only when
// neither flag on the object decides it.
float World::restingHeight(const PlacedObjects::Object& object, float height) {
    if (!object.surface && !object.underwaterArt && !characteristics(object.definitionPath()).csurface)
        return height;
    const Fences::Exhibit* tank = fences.exhibit(tankAtPoint(object.x, object.y));
    if (!tank)
        return height;
    // A surface at or below -1e8 counts as not set. The level is then worked out from the floor
    // plus half the water depth: floor 2 and depth 6 give 5.
    if (tank->waterSurface > -1e8f)
        return tank->waterSurface;
    return float(tank->floorHeight + Fences::waterDepth(*tank) / 2);
}

// Falls back to the path itself when there are no resources, no definition, no cnameid or an empty
// string, so a caller gets something to show for a named type.
std::string World::typeDisplayName(const std::string& typePath) {
    int nameId = 0;
    if (resources)
        if (std::unique_ptr<IniReader> ini{resources->getIniReader(typePath)})
            nameId = ini->getIntOr("characteristics/integers", "cnameid", 0);
    std::string text = nameId != 0 && resources ? resources->getString(uint32_t(nameId)) : std::string();
    return text.empty() ? typePath : text;
}

// Returns the name of the first thing in the exhibit that doesn't belong under water, looking
// through objects, piles, animals, staff and guests in that order. Empty means nothing blocks, or
// that there is no such exhibit. Because empty carries that meaning, a blocker without a name must
// still return some text.
std::string World::tankBlocker(int id) {
    const Fences::Exhibit* e = fences.exhibit(id);
    if (!e)
        return {};
    for (const PlacedObjects::Object& o : objects.objects) {
        if (o.entityClass == "fences")
            continue;
        // Only the tiles under the footprint's rectangle can be covered.
        auto [fx, fy] = footprintOf(o);
        const float u = float(fx) / 4, v = float(fy) / 4;
        if (!std::isfinite(o.x) || !std::isfinite(o.y))
            continue;
        // The range may include a tile that the footprint only touches: size 2 at 10.5 gives tiles
        // 10 and 11. footprintCovers then drops tile 11.
        const int x0 = int(std::floor(o.x - u)), x1 = int(std::floor(o.x + u));
        const int y0 = int(std::floor(o.y - v)), y1 = int(std::floor(o.y + v));
        bool inside = false;
        for (int ty = y0; ty <= y1 && !inside; ++ty)
            for (int tx = x0; tx <= x1 && !inside; ++tx)
                inside = e->tiles.count({tx, ty}) && footprintCovers(o, tx, ty);
        if (!inside)
            continue;
        const std::string path = o.definitionPath();
        const Characteristics& c = characteristics(path);
        // Underwater and surface types may stay when the tank is filled, so they don't block.
        if (c.cunderwater || c.csurface)
            continue;
        // Types marked cistransient are passed over. The definition is opened only for objects
        // that would otherwise block.
        int transient = 0;
        if (resources)
            if (std::unique_ptr<IniReader> ini{resources->getIniReader(path)})
                transient = ini->getIntOr("characteristics/integers", "cistransient", 0);
        if (transient == 0)
            return typeDisplayName(path);
    }
    for (const Piles::Pile& p : piles.piles) {
        // Piles are tested by the tile of their centre, not by a footprint as the objects above
        // are.
        if (!holds(*e, p.x, p.y))
            continue;
        const std::string path = pileTypePath(p);
        const Characteristics& c = characteristics(path);
        if (!c.cunderwater && !c.csurface)
            return typeDisplayName(path);
    }
    for (const Animals::Member& m : animals.members) {
        if (!holds(*e, m.x, m.y))
            continue;
        const bool known = m.type >= 0 && size_t(m.type) < animals.types.size();
        const Animals::Type* t = known ? &animals.types[size_t(m.type)] : nullptr;
        // Swimming and underwater species may stay, but an egg blocks whatever its species. An
        // animal of an unknown type blocks too.
        if (!m.egg && t && (t->cswims || t->cunderwater))
            continue;
        // Something stands here even when its species has no name to show.
        if (t && !t->speciesName.empty())
            return t->speciesName;
        return t && !t->file.empty() ? t->file : std::string("?");
    }
    for (const Staff::Member& m : staff.members) {
        if (!holds(*e, m.x, m.y))
            continue;
        const Staff::Type* t =
            m.type >= 0 && size_t(m.type) < staff.types.size() ? &staff.types[size_t(m.type)] : nullptr;
        // Staff whose type works underwater don't block. A member with an unknown type does, under
        // the name "?".
        if (t && t->underwater)
            continue;
        return t ? typeDisplayName(t->path) : std::string("?");
    }
    for (const Guests::Guest& g : guests.guests) {
        // Hidden guests don't count as standing in the exhibit.
        if (g.hidden || !holds(*e, g.x, g.y))
            continue;
        const Guests::Type* t =
            g.type >= 0 && size_t(g.type) < guests.types.size() ? &guests.types[size_t(g.type)] : nullptr;
        // Tries the string resource first, then the type's own name, then "?".
        std::string name = t && t->nameId != 0 && resources ? resources->getString(uint32_t(t->nameId)) : std::string();
        if (name.empty())
            name = t && !t->name.empty() ? t->name : std::string("?");
        return name;
    }
    return {};
}

// True when an animal stands in the exhibit, apart from the one being held and those in crates. An
// unknown exhibit counts as empty.
bool World::tankOccupied(int id) const {
    const Fences::Exhibit* e = fences.exhibit(id);
    if (!e)
        return false;
    for (const Animals::Member& m : animals.members)
        if (m.id != animals.held && !m.crated && holds(*e, m.x, m.y))
            return true;
    return false;
}

// The greatest depth that the contents of an exhibit ask for: the largest of what its objects,
// food piles and animals need, or 0 when it is empty or unknown. Objects count by the tile of
// their centre here, unlike in tankBlocker, which tests the whole footprint.
int World::tankContentHeight(int id) {
    const Fences::Exhibit* e = fences.exhibit(id);
    if (!e)
        return 0;
    int depth = 0;
    for (const PlacedObjects::Object& o : objects.objects)
        if (o.entityClass != "fences" && holds(*e, o.x, o.y))
            depth = std::max(depth, characteristics(o.definitionPath()).cdepth);
    for (const Piles::Pile& p : piles.piles)
        if (p.kind == Piles::Food && holds(*e, p.x, p.y))
            depth = std::max(depth, characteristics(pileTypePath(p)).cdepth);
    for (const Animals::Member& m : animals.members) {
        // The type index is checked before use; an animal of an unknown type adds nothing.
        if (!holds(*e, m.x, m.y) || m.type < 0 || size_t(m.type) >= animals.types.size())
            continue;
        const Animals::Type& t = animals.types[size_t(m.type)];
        // Babies have their own flag for being tall, which picks the walkable rule tested against
        // obstacles below.
        const bool tall = m.baby ? t.babyTall : t.ctall;
        // Starts at the species' own depth and can only rise. With a depth of 2 on a tile covered
        // by an object 5 high that it can't walk on, the need becomes 5; if it can walk there, it
        // stays 2.
        int need = t.cdepth;
        const int tx = int(std::floor(m.x)), ty = int(std::floor(m.y));
        for (const PlacedObjects::Object& o : objects.objects) {
            if (o.entityClass == "fences" || !footprintCovers(o, tx, ty))
                continue;
            const Characteristics& c = characteristics(o.definitionPath());
            // A rampaging animal breaks through what may be knocked down.
            if (c.cheight > need && !(tall ? c.walkablebytall : c.walkable) && !(c.crubbleable && m.rampaging))
                need = c.cheight;
        }
        depth = std::max(depth, need);
    }
    return depth;
}

// Tells whether an object lies across a fence edge. Edges with side 1 run along x at height
// edge.y; the others run along y at edge.x.
bool World::edgeBlocked(const Fences::Edge& edge) {
    for (const PlacedObjects::Object& o : objects.objects) {
        // Reads the raw footprint instead of calling footprintOf, which raises sizes to at least
        // 1. An object without a footprint must be able to drop out here.
        auto [fx, fy] = objectFootprint(index, o.subtype, o.typeName, resources);
        if (fx < 1 || fy < 1)
            continue;
        if (WorldMap::footprintTurned(o.facing))
            std::swap(fx, fy);
        const float u = float(fx) / 4, v = float(fy) / 4;
        // Along the edge's line the object must reach past both sides; across it, overlap the edge's length.
        float along0 = o.x - u, along1 = o.x + u, across0 = o.y - v, across1 = o.y + v;
        // For edges running along y the two axes trade places, so a single test below serves both
        // directions.
        if (edge.side != 1) {
            std::swap(along0, across0);
            std::swap(along1, across1);
        }
        const float line = float(edge.side == 1 ? edge.y : edge.x);
        const float start = float(edge.side == 1 ? edge.x : edge.y);
        if (across0 + 0.01f < line && line < across1 - 0.01f && overlap(along0, along1, start, start + 1) > 0.01f)
            return true;
    }
    return false;
}

bool World::gateOutsideBlocked(int x, int y) const {
    // The map test comes first, so the later questions are put only for tiles that exist. Land
    // outside the zoo counts as blocked as well. The last test reads the index, so its answer is
    // as current as the latest rebuildIndex.
    return !map.tile(x, y) || !fences.insideZoo(x, y) || map.isWater(x, y) || index.blockAt(x, y) != 0;
}

// Copies what the viewing areas need out of the fences, objects and guests into viewingZoo, then
// has the staff's viewing areas rebuilt from it. The copy is a snapshot: later changes don't show
// until the next rebuild.
void World::rebuildViewingAreas() {
    ViewingAreas::Zoo& view = viewingZoo;
    // Starts from an empty zoo so nothing from the previous rebuild lingers. This clears the two
    // lookup hooks too, and they are set again further down.
    view = ViewingAreas::Zoo{};
    for (const Fences::Exhibit& e : fences.exhibits) {
        // Exhibits that aren't closed in are left out and so get no viewing areas from this
        // rebuild.
        if (!e.enclosed)
            continue;
        ViewingAreas::Zoo::Exhibit x;
        x.id = e.id;
        x.tiles.assign(e.tiles.begin(), e.tiles.end());
        x.tank = e.isTank;
        x.purity = e.purity;
        x.wallHeight = e.wallHeight;
        view.exhibits.push_back(std::move(x));
    }
    // Every type is pushed in order, unfiltered, because the pieces below refer to their type by
    // its position in this list.
    for (const FenceType& t : fences.types)
        view.types.push_back({t.seeThrough, t.tankWall, t.height, t.gateSeeThrough, t.gateHeight, t.path});
    // The key is ordered side, y, x, not x before y.
    for (const auto& [edge, p] : fences.pieces)
        view.pieces[{int32_t(edge.side), edge.y, edge.x}] = {p.type, p.tileX, p.tileY, p.facing, p.tank, p.isGate};
    for (const PlacedObjects::Object& o : objects.objects)
        view.objects.push_back({o.definitionPath(), o.typeName, o.entityClass, o.x, o.y, o.facing, false});
    view.exhibitAt = [this](int x, int y) { return fences.exhibitAt(x, y); };
    view.insideZoo = [this](int x, int y) { return fences.insideZoo(x, y); };
    staff.viewingAreas.rebuild(map, view);
    std::vector<ViewingAreas::Zoo::Guest> standing;
    // A guest's building is passed on only in state 5; in other states it becomes -1, even if the
    // field holds something.
    for (const Guests::Guest& g : guests.guests)
        standing.push_back({g.x, g.y, g.hidden, g.state == 5 ? g.building : -1});
    // Guests are counted after the rebuild, so the counts go to the new areas.
    staff.viewingAreas.countGuests(standing);
}

// Joins the zoo systems without their knowing each other: each gets small functions that ask the
// World or a sibling. Most capture this, so they are valid only while this World stays alive at
// the same address. Installing again replaces the earlier functions.
void World::installLoadHooks() {
    // A missing catalogue or an unknown item is passed over silently.
    ambient.unlockHook = [](int32_t item, bool on) {
        if (ItemCatalog* catalog = ItemCatalog::instance())
            if (const ItemCatalog::Item* found = catalog->findById(item))
                catalog->setUnlocked(*found, on);
    };
    fences.tankBlocker = [this](int tank) { return tankBlocker(tank); };
    fences.lightingDefinition = [](const std::string& type) { return LightingAssets::findDefinition(type) != nullptr; };
    fences.tankOccupied = [this](int tank) { return tankOccupied(tank); };
    fences.tankContentHeight = [this](int tank) { return tankContentHeight(tank); };
    fences.edgeBlocked = [this](const Fences::Edge& edge) { return edgeBlocked(edge); };
    fences.gateOutsideBlocked = [this](int x, int y) { return gateOutsideBlocked(x, y); };
    // Gate positions are judged by the keepers' own access rules.
    fences.accessStep = [this](int exhibit, int x0, int y0, int x1, int y1, int& cost) {
        return staff.accessStep(exhibit, x0, y0, x1, y1, map, fences, cost);
    };
    fences.gateReachable = [this](int exhibit, int x, int y) {
        return staff.gateReachable(exhibit, x, y, map, fences);
    };

    // Set first, because the animals and the piles take their own tankAt from it on the next
    // lines.
    objects.tankAt = [this](float x, float y) { return tankAtPoint(x, y); };
    animals.tankAt = objects.tankAt;
    piles.tankAt = objects.tankAt;
    objects.tankHeight = [this](const PlacedObjects::Object& o, float height) { return restingHeight(o, height); };
    objects.isGate = [this](const std::string& type) { return fences.isGate(type); };
    // Half the water depth with its fraction kept, so a depth of 5 gives 2.5. Without an exhibit
    // the level is 0.
    animals.tankWaterLevel = [this](int tank) {
        const Fences::Exhibit* e = fences.exhibit(tank);
        return e ? float(Fences::waterDepth(*e)) * 0.5f : 0.0f;
    };
    animals.setTankPurity = [this](int tank, float percent) { fences.setPurity(tank, percent); };
    // Where there is no exhibit the water counts as fully pure, at 100.
    animals.tankPurity = [this](int tank) {
        const Fences::Exhibit* e = fences.exhibit(tank);
        return e ? e->purity : 100.0f;
    };
    animals.tankDepth = [this](int tank) {
        const Fences::Exhibit* e = fences.exhibit(tank);
        return e ? Fences::waterDepth(*e) / 2 : 0;
    };
    animals.blockAt = [this](int x, int y) { return int(index.blockAt(x, y)); };
    // Rebuilt when the animals' clock has gone back or on by a second since the last time.
    animals.viewAreas = [this, refreshed = -1.0](int exhibit) mutable {
        if (animals.now < refreshed || animals.now >= refreshed + 1) {
            rebuildViewingAreas();
            refreshed = animals.now;
        }
        std::vector<Animals::ViewArea> out;
        // areasOf gives positions in the areas list, valid until the next rebuild. The tiles are
        // copied out, so the caller's result doesn't depend on that list.
        for (int i : staff.viewingAreas.areasOf(exhibit)) {
            const ViewingAreas::Area& a = staff.viewingAreas.areas[size_t(i)];
            Animals::ViewArea v;
            for (const auto& [x, y] : a.tiles)
                v.tiles.push_back({x, y});
            for (const auto& [x, y] : a.visible)
                v.seenTiles.push_back({x, y});
            v.guests = a.guests;
            out.push_back(std::move(v));
        }
        return out;
    };

    // The animal itself is ignored: what gets wrecked depends on the tile alone.
    animals.rubbleAt = [this](int x, int y, const Animals::Member&) { return rubbleTile(x, y); };
    // keepersAt fills two numbers, and only the one for keepers inside is passed on.
    animals.keepersAt = [this](int exhibit) {
        int inside = 0, count = 0;
        staff.keepersAt(exhibit, -1, fences, inside, count);
        return inside;
    };
    // The guests of a building are those whose building is its place in the object list.
    animals.guestsInside = [this](int id) {
        int n = 0;
        for (size_t i = 0; i < objects.objects.size(); ++i)
            if (objects.objects[i].id == id)
                for (const Guests::Guest& g : guests.guests)
                    n += g.building == int(i) ? 1 : 0;
        return n;
    };
    animals.playSoundAt = [](const std::string& path, float dx, float dy, int attenuation) {
        SoundManager::instance().playAt(path, dx, dy, attenuation);
    };
    // Each admitted guest: the flyers learn whether the trio stands in the zoo, then the date rules run.
    guests.onAdmitted = [this] {
        ambient.trioSeen = animals.trioPresent;
        ambient.holidays(map);
    };
    piles.isShowTank = [this](int exhibit) {
        const Fences::Exhibit* e = fences.exhibit(exhibit);
        return e && e->isShowTank;
    };

    // The entrance search asks the fences what lies inside the zoo and in exhibits, and which mods' gates
    // count as the entrance.
    insideZoo = [this](int x, int y) { return fences.insideZoo(x, y); };
    exhibitAt = [this](int x, int y) { return fences.exhibitAt(x, y); };
    isModGate = [this](const std::string& type) { return fences.isGate(type); };
    // The viewing areas' view of the fences; every rebuild sets it again with the rest of what it shows.
    viewingZoo.exhibitAt = exhibitAt;
    // Taken from the members assigned just above, so it has to come after them.
    viewingZoo.insideZoo = insideZoo;
}

// Gathers what stands in the way of changing this tile's terrain. Things on the tile can forbid
// water or demand that it stay, and the two are set independently. Animals, staff and visible
// guests set blocked instead.
TerrainTool::OnTile World::terrainOnTile(int x, int y) {
    TerrainTool::OnTile on;
    // A type that can't be in water clears allowWater, and one that lives only in water sets
    // keepWater. The flags move one way only, so one thing is enough and the order of the checks
    // doesn't matter.
    auto weigh = [&](const std::string& typePath) {
        const Characteristics& c = characteristics(typePath);
        if (!c.cswims)
            on.allowWater = 0;
        if (c.conlyswims)
            on.keepWater = 1;
    };
    // The object being held is left out, so it doesn't restrict the ground beneath it.
    for (const PlacedObjects::Object& o : objects.objects)
        if (o.entityClass != "fences" && !(heldObjectId != 0 && o.id == heldObjectId) && footprintCovers(o, x, y))
            weigh(o.definitionPath());
    if (const std::string path = pathNameAt(x, y); !path.empty())
        weigh("paths/" + path + ".ai");
    for (const Piles::Pile& p : piles.piles)
        if (int(std::floor(p.x)) == x && int(std::floor(p.y)) == y)
            weigh(pileTypePath(p));
    // The tile's four edges: side 1 at y and y + 1, side 0 at x and x + 1. A fence type made only
    // for water keeps the water on both tiles it borders.
    for (const Fences::Edge& edge :
         {Fences::Edge{1, x, y}, Fences::Edge{1, x, y + 1}, Fences::Edge{0, x, y}, Fences::Edge{0, x + 1, y}})
        if (const Fences::Piece* piece = fences.at(edge))
            if (piece->type >= 0 && size_t(piece->type) < fences.types.size() &&
                characteristics(fences.types[size_t(piece->type)].path).conlyswims)
                on.keepWater = 1;
    auto onTile = [x, y](float ux, float uy) { return int(std::floor(ux)) == x && int(std::floor(uy)) == y; };
    for (const Animals::Member& m : animals.members) {
        if (m.id == animals.held)
            continue;
        const Animals::Type* t =
            m.type >= 0 && size_t(m.type) < animals.types.size() ? &animals.types[size_t(m.type)] : nullptr;
        // Half the animal's extent in tiles, from a footprint of at least 1. An animal of an
        // unknown type is treated as size 1, which gives 0.25.
        const float u = t ? float(std::max(t->cfootprintx, 1)) / 4 : 0.25f;
        const float v = t ? float(std::max(t->cfootprinty, 1)) / 4 : 0.25f;
        // Either the centre or the footprint is enough, so a large animal blocks neighbouring
        // tiles too. Staff and guests below count only by the tile they stand on.
        if (onTile(m.x, m.y) || (m.x + u > float(x) + 0.01f && m.x - u < float(x + 1) - 0.01f &&
                                 m.y + v > float(y) + 0.01f && m.y - v < float(y + 1) - 0.01f))
            on.blocked = 1;
    }
    for (const Staff::Member& m : staff.members)
        if (onTile(m.x, m.y))
            on.blocked = 1;
    for (const Guests::Guest& g : guests.guests)
        if (!g.hidden && onTile(g.x, g.y))
            on.blocked = 1;
    return on;
}

// Builds the index anew from the placed objects and the filters. Code that adds or removes either
// has to call this before relying on index.blockAt, which the gate checks and the animals read.
void World::rebuildIndex() {
    ProfileScope scope("index rebuild");
    std::vector<WorldIndex::Placed> placed;
    placed.reserve(objects.objects.size());
    for (const PlacedObjects::Object& o : objects.objects)
        placed.push_back({o.subtype, o.typeName, o.entityClass, o.x, o.y, o.facing, false});
    std::vector<WorldIndex::Filter> filters;
    filters.reserve(fences.filters.size());
    for (const Fences::Filter& f : fences.filters) {
        // A filter without a type takes the default path, and a type that isn't listed takes the
        // default type's footprint, so each filter gets an entry.
        const std::string& type = f.type.empty() ? fences.defaultFilterPath : f.type;
        auto known = fences.filterTypes.find(type);
        const Fences::FilterType& t = known != fences.filterTypes.end() ? known->second : fences.defaultFilterType;
        filters.push_back({f.x, f.y, t.footprintX, t.footprintY});
    }
    index.build(map, placed, filters, resources);
    index.clearUnits();
    indexCountdown = 1.0f;
}

// Picks out the buildings whose type the fences regard as a gate and lets the fences search for
// the entrance among them. The list is passed even when it is empty. The index is rebuilt after
// that search.
void World::syncFenceBuildings() {
    std::vector<Fences::GateBuilding> gates;
    for (const PlacedObjects::Object& o : objects.objects)
        if (o.entityClass == "building" && fences.isGate(o.typeName))
            gates.push_back({o.typeName, o.x, o.y, o.facing});
    fences.findEntrance(gates);
    rebuildIndex();
}

} // namespace kx1
