// Bulldozing placed objects with a refund, and wrecking them into linked rubble pieces without one.

#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "world/World.h"
#include "world/WorldMouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

// Snaps a coordinate to the centre line that an object of this size may take; size counts half
// tiles. Size 1 goes to the nearer quarter of the tile, so 3.2 gives 3.25 and 3.7 gives 3.75. Size
// 2 is one whole tile and centres on it, so 3.2 gives 3.5. Size 4 spans two tiles and centres on
// the line between them, so 3.2 gives 3.0.
float snapToFootprint(float v, int size) {
    const float f = std::floor(v);
    if (size == 1)
        return v - f < 0.5f ? f + 0.25f : f + 0.75f;
    return (size / 2) % 2 != 0 ? f + 0.5f : f;
}

// Null when there is no catalogue as well as when the lookup finds nothing, so callers test a
// single pointer.
const ItemCatalog::Item* catalogueItemNamed(const std::string& name) {
    const ItemCatalog* catalog = ItemCatalog::instance();
    return catalog ? catalog->find(name) : nullptr;
}

// Pays back 80% of the path's catalogue cost, 80 for a cost of 100. A path the catalogue doesn't
// list gives 0.
float pathRefund(const std::string& pathName) {
    const ItemCatalog::Item* item = catalogueItemNamed("paths/" + pathName + ".ai");
    return item ? float(item->cost) * 0.8f : 0.0f;
}

// Prices an object by its id in wrecks, without changing anything. Rubble of a known item pays
// half that item's cost, an intact object 80% of its own: for a cost of 500, that is 250 against
// 400. The half is paid once for the whole group, because bulldozing one piece takes the linked
// ones with it.
float World::bulldozeRefund(const PlacedObjects::Object& object) const {
    const ItemCatalog* catalog = ItemCatalog::instance();
    const auto wreck = wrecks.find(object.id);
    if (wreck != wrecks.end() && wreck->second.item != 0) {
        const ItemCatalog::Item* item = catalog ? catalog->findById(wreck->second.item) : nullptr;
        if (!item)
            return 1.0f;
        const float half = float(item->cost) * 0.5f;
        // Rubble of an item that cost nothing still yields 0.1 rather than 0.
        return half == 0 ? 0.1f : half;
    }
    // Linked rubble that carries no item number has no cost to halve, so it pays a flat 1. An
    // entry with neither an item nor pieces falls through to the ordinary 80%.
    if (wreck != wrecks.end() && !wreck->second.pieces.empty())
        return 1.0f;
    const ItemCatalog::Item* item = catalog ? catalog->find(object.definitionPath()) : nullptr;
    return item ? float(item->cost) * 0.8f : 0.0f;
}

// Removes the object at this position in the list along with the rubble linked to it, and returns
// the refund; an index out of range removes nothing and returns 0. Removal shifts the positions
// behind it, so indices that a caller kept from before the call are stale afterwards.
float World::bulldozeObject(int index) {
    if (index < 0 || size_t(index) >= objects.objects.size())
        return 0;
    // Copied by value because the list entry is gone after the removal, while the undo step, the
    // linked group and the animals' reaction still need its data.
    const PlacedObjects::Object snapshot = objects.objects[size_t(index)];
    const float refund = bulldozeRefund(snapshot);
    UndoStep step;
    step.kind = ObjectRemoved;
    step.id = snapshot.id;
    step.object = snapshot;
    step.money = refund;
    pushUndo(std::move(step));
    const int exhibit = fences.exhibitAt(int(std::floor(snapshot.x)), int(std::floor(snapshot.y)));
    if (LabTrace::enabled)
        LabTrace::step("src/World", 0, "World::bulldozeObject", "", "Bulldozes scenery: 80% back",
                       {{"object", snapshot.definitionPath()}, {"refund", refund}, {"exhibit", exhibit}});
    // The animals' state is captured while the object still stands, and react is called with the
    // same exhibit once it is gone. Keep the removal between the two calls.
    animals.takeSnapshot(exhibit, map, fenceAnswers, 1);
    // Guests remember a building by its list position, so they are told while this index still
    // means this object.
    guests.buildingRemoved(index);
    objects.remove(index);
    // Looks up the group by the copied id, which works although the object itself has already left
    // the list.
    removeObjectGroup(snapshot);
    animals.markDirty(-1);
    animals.react(exhibit, 1, snapshot.definitionPath(), -1, true, map, fenceAnswers);
    rebuildIndex();
    toolMessage.clear();
    dragCost = -1;
    return refund;
}

// Removes the other pieces of a wreck and returns how many went. It relies on linkRubblePieces
// having stored the complete group under the id of each piece, so whichever piece was hit leads to
// the rest. An object without a wrecks entry has no group and gives 0.
int World::removeObjectGroup(const PlacedObjects::Object& object) {
    int removed = 0;
    const auto wreck = wrecks.find(object.id);
    if (wreck == wrecks.end())
        return 0;
    const std::vector<int> group = wreck->second.pieces;
    for (int id : group) {
        // The group lists the hit piece too, and bulldozeObject has already recorded and removed
        // that one.
        if (id == object.id)
            continue;
        // Searched afresh for each id, since the removal before it may have shifted the positions.
        // Pieces that are no longer placed are skipped.
        auto it = std::find_if(objects.objects.begin(), objects.objects.end(),
                               [id](const PlacedObjects::Object& o) { return o.id == id; });
        if (it == objects.objects.end())
            continue;
        // Each piece gets an undo step of its own, with no money set; the refund for the group
        // sits in the step that bulldozeObject pushed.
        UndoStep step;
        step.kind = ObjectRemoved;
        step.id = id;
        step.object = *it;
        pushUndo(std::move(step));
        const int index = int(it - objects.objects.begin());
        guests.buildingRemoved(index);
        objects.remove(index);
        ++removed;
    }
    return removed;
}

// Removes an object and its linked pieces much as bulldozeObject does, but pays no refund and
// records no undo step. An index out of range does nothing.
void World::takeBackPlacement(int index) {
    if (index < 0 || size_t(index) >= objects.objects.size())
        return;
    const PlacedObjects::Object snapshot = objects.objects[size_t(index)];
    const int exhibit = fences.exhibitAt(int(std::floor(snapshot.x)), int(std::floor(snapshot.y)));
    animals.takeSnapshot(exhibit, map, fenceAnswers, 1);
    guests.buildingRemoved(index);
    objects.remove(index);
    if (const auto wreck = wrecks.find(snapshot.id); wreck != wrecks.end()) {
        // The object's own id may be in this list as well. It was removed above, so the search
        // doesn't find it and moves on.
        for (int id : wreck->second.pieces) {
            auto it = std::find_if(objects.objects.begin(), objects.objects.end(),
                                   [id](const PlacedObjects::Object& o) { return o.id == id; });
            if (it == objects.objects.end())
                continue;
            const int member = int(it - objects.objects.begin());
            guests.buildingRemoved(member);
            objects.remove(member);
        }
    }
    animals.markDirty(-1);
    animals.react(exhibit, 1, snapshot.definitionPath(), -1, true, map, fenceAnswers);
    toolMessage.clear();
    dragCost = -1;
}

// Bulldozes what is currently held, an object before a filter, and returns the refund. The held
// marks are cleared on each way out, even when the object or filter could not be found, so a
// second call finds nothing held and returns 0.
float World::bulldozeHovered() {
    float refund = 0;
    if (heldObjectId != 0) {
        const int id = heldObjectId;
        auto it = std::find_if(objects.objects.begin(), objects.objects.end(),
                               [id](const PlacedObjects::Object& o) { return o.id == id; });
        if (it != objects.objects.end())
            refund = bulldozeObject(int(it - objects.objects.begin()));
    } else if (heldFilterX >= 0) {
        for (size_t i = 0; i < fences.filters.size(); ++i) {
            const Fences::Filter& f = fences.filters[i];
            if (f.x != heldFilterX || f.y != heldFilterY)
                continue;
            auto type = fences.filterTypes.find(f.type);
            const Fences::FilterType& t = type != fences.filterTypes.end() ? type->second : fences.defaultFilterType;
            // A filter pays 80% of its price while healthy, half of that once its health is down
            // to decayedHealth, and nothing at zero health or below. A price of 1000 therefore
            // gives 800, 400 or 0.
            refund = f.health <= 0 ? 0.0f : float(t.price) * 0.8f * (f.health <= float(t.decayedHealth) ? 0.5f : 1.0f);
            // The erase ends the life of the reference f, so the refund is worked out first and
            // the loop stops right after. The index holds the filters too and has to be rebuilt
            // without this one.
            fences.filters.erase(fences.filters.begin() + long(i));
            rebuildIndex();
            break;
        }
    }
    heldObjectId = 0;
    heldFilterX = heldFilterY = -1;
    return refund;
}

namespace {

// Plays a rubble piece's explosion from its definition, at its point on the screen.
void explosionSound(World& world, const PlacedObjects::Object& piece) {
    if (!world.resources)
        return;
    std::unique_ptr<IniReader> ini(world.resources->getIniReader(piece.definitionPath()));
    if (!ini)
        return;
    const std::string sound = ini->get("characteristics/integers", "cexplosionsound", "");
    const int atten = ini->getIntOr("characteristics/integers", "cexplosionsoundatten", 0);
    float dx = 0, dy = 0;
    // screenOffset fills in dx and dy and its result decides whether to play, so the sound is
    // dropped when it reports false.
    if (!sound.empty() && world.screenOffset(piece.x, piece.y, dx, dy))
        SoundManager::instance().playAt(sound, dx, dy, atten);
}

// Puts the wrecked building's name in place of the first %s of a string resource. Text without a
// placeholder comes back as it is, and without resources the result is empty.
std::string rubbleName(ResourceManager* resources, const std::string& displayName) {
    std::string text = resources ? resources->getString(10512) : std::string();
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, displayName);
    return text;
}

} // namespace

// Wrecks the objects with these ids and returns how many were wrecked, not how many pieces came of
// them. It takes ids rather than positions because the list shrinks and grows during the loop. An
// id that is not placed, or that was already wrecked earlier in the same list, is skipped.
int World::rubbleObjects(const std::vector<int>& ids) {
    int wrecked = 0;
    for (int id : ids) {
        auto it = std::find_if(objects.objects.begin(), objects.objects.end(),
                               [id](const PlacedObjects::Object& o) { return o.id == id; });
        if (it == objects.objects.end())
            continue;
        // Copied, with footprint, item and index read now, because the original is removed before
        // its rubble is laid out from these values.
        const PlacedObjects::Object o = *it;
        const std::string typePath = o.definitionPath();
        auto [w, h] = footprintOf(o);
        const int itemId = objectItemId(o);
        const bool building = o.entityClass == "building";
        const int index = int(it - objects.objects.begin());
        if (building) {
            // Both show hooks may be unset. Without grandstandTank the answer is -1, which means
            // there is no show to cancel.
            const int show = grandstandTank ? grandstandTank(o.id) : -1;
            if (show >= 0 && cancelShow)
                cancelShow(show, std::string());
            const int putOut = guests.buildingRemoved(index);
            if (LabTrace::enabled)
                LabTrace::step("src/World", 0, "World::rubbleObjects", "0x5ae745",
                               "Wrecked: its show over, its guests put out",
                               {{"what", typePath}, {"show", show}, {"guests", putOut}});
        } else {
            guests.buildingRemoved(index);
        }
        objects.remove(index);
        ++wrecked;

        std::vector<int> pieces;
        // Adds one piece with the original's facing, notes its id for linking and sets off its
        // explosion. It counts on add appending at the end, where back() finds the new piece. The
        // returned pointer holds only until the list next changes, so callers use it at once; null
        // means the piece could not be added.
        auto place = [&](const std::string& art, float px, float py) -> PlacedObjects::Object* {
            if (!objects.add("scenery/other/" + art + ".ai", px, py, o.facing))
                return nullptr;
            PlacedObjects::Object& piece = objects.objects.back();
            pieces.push_back(piece.id);
            objects.explode(piece);
            return &piece;
        };
        const bool small = w < 2 || h < 2;
        // Buildings become named building rubble unless their type sets cforcessceneryrubble,
        // which sends them through the scenery branch below.
        if (building && typeInteger(typePath, "cforcessceneryrubble", 0) == 0) {
            std::vector<std::string> arts;
            if (itemId == 8008)
                arts = {"bathrubl"};
            else if (small)
                arts = {"brubls1"};
            else
                arts = {"brubble1", "brubble2", "brubble3", "brubble4"};
            // The step is in half tiles: the small art goes on each half tile, the others on each
            // whole tile.
            const int stepSize = small && itemId != 8008 ? 1 : 2;
            const std::string name = rubbleName(resources, o.displayName);
            // The footprint's low corner. Sizes are in half tiles, so a quarter of w is half the
            // width in tiles. A 4 by 4 building centred on 10, 10 starts at 9, 9, and its pieces
            // land on 9.5 and 10.5 along both axes, four in all.
            const float ox = o.x - float(w) * 0.25f, oy = o.y - float(h) * 0.25f;
            for (int u = 0; u < w; u += stepSize)
                for (int v = 0; v < h; v += stepSize) {
                    float px = ox + float(u) * 0.5f + 0.25f, py = oy + float(v) * 0.5f + 0.25f;
                    if (stepSize == 2) {
                        px = std::floor(px) + 0.5f;
                        py = std::floor(py) + 0.5f;
                    }
                    const std::string& art = arts[size_t(std::rand()) % arts.size()];
                    if (PlacedObjects::Object* piece = place(art, px, py)) {
                        piece->displayName = name;
                        // Sounds for the first piece of each column only: a 4 by 4 building tries
                        // two sounds for its four pieces.
                        if (v == 0)
                            explosionSound(*this, *piece);
                    }
                }
            if (LabTrace::enabled)
                LabTrace::step("src/World", 0, "World::rubbleObjects", "0x611bd6", "Building turned to rubble",
                               {{"what", typePath},
                                {"rubble", arts.size() == 1 ? arts[0] : std::string("brubble1-4")},
                                {"name", name},
                                {"pieces", int(pieces.size())}});
        } else {
            std::string fixed;
            std::vector<std::pair<float, float>> points;
            // Tree rubble is one stump at the object's own centre, whatever its footprint.
            if (typeInteger(typePath, "cusestreerubble", 0) != 0) {
                fixed = "bstump1";
                points.push_back({o.x, o.y});
            } else if (small) {
                fixed = "brubls1";
                points.push_back({o.x, o.y});
            } else {
                // One point at the middle of each whole tile, and at least one per axis. A 4 by 4
                // object at 10, 10 gives 9.5 and 10.5 both ways; an odd size rounds down, so 3
                // gives one point.
                for (int j = 0; j < std::max(h / 2, 1); ++j)
                    for (int k = 0; k < std::max(w / 2, 1); ++k)
                        points.push_back(
                            {o.x - float(w) * 0.25f + float(k) + 0.5f, o.y - float(h) * 0.25f + float(j) + 0.5f});
            }
            bool sounded = false;
            for (const auto& [px, py] : points) {
                // About one point in a hundred stays bare, so an object with a single point can
                // vanish without leaving rubble.
                if (std::rand() % 100 == 0)
                    continue;
                const std::string art = fixed.empty() ? "brubble" + std::to_string(std::rand() % 4 + 1) : fixed;
                if (PlacedObjects::Object* piece = place(art, px, py))
                    if (!sounded) {
                        sounded = true;
                        explosionSound(*this, *piece);
                    }
            }
            if (LabTrace::enabled)
                LabTrace::step("src/World", 0, "World::rubbleObjects", "0x47c2ac", "Turned to rubble",
                               {{"what", typePath},
                                {"rubble", fixed.empty() ? std::string("brubble1-4") : fixed},
                                {"pieces", int(points.size())}});
        }
        // Waits until the pieces are placed, because each one stores the finished list.
        linkRubblePieces(pieces, itemId);
    }
    if (wrecked > 0)
        rebuildIndex();
    return wrecked;
}

// Gives each placed piece the same full group and the number of the item it came from.
// bulldozeRefund reads the item, removeObjectGroup and takeBackPlacement the group.
void World::linkRubblePieces(const std::vector<int>& ids, int itemId) {
    for (const PlacedObjects::Object& o : objects.objects)
        if (std::find(ids.begin(), ids.end(), o.id) != ids.end())
            wrecks[o.id] = {ids, itemId};
}

// Wrecks what overlaps this tile and returns the count. Types are rubbleable unless they set
// crubbleable to 0; fences are left out.
int World::rubbleTile(int x, int y) {
    std::vector<int> ids;
    for (const PlacedObjects::Object& o : objects.objects) {
        if (o.entityClass == "fences")
            continue;
        auto [w, h] = footprintOf(o);
        const float hw = float(w) * 0.25f, hh = float(h) * 0.25f;
        // The 0.01 margin keeps mere contact from counting: an object reaching from 10 to 11 hits
        // tile 10 but not tile 11.
        const bool overlaps = float(x) + 0.01f < o.x + hw && float(x + 1) - 0.01f > o.x - hw &&
                              float(y) + 0.01f < o.y + hh && float(y + 1) - 0.01f > o.y - hh;
        // Ids are gathered first and wrecked after the loop, since wrecking changes the list being
        // walked.
        if (overlaps && typeInteger(o.definitionPath(), "crubbleable", 1) != 0)
            ids.push_back(o.id);
    }
    return rubbleObjects(ids);
}

} // namespace kx1
