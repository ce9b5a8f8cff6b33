// Staff coming and going: hiring at a spot, where a member may be put down (the helicopter's base needs
// even, path-free ground), a keeper put down inside an exhibit starting its duties, the hand moving a
// member, picking the member under the pointer, dismissal, the shown activity, and the steps that bring
// loaded members back to what they were doing.

#include "foundation/IdCounter.h"
#include "foundation/ItemCatalog.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "staff/Staff.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"
#include "zoo/RenameCheats.h"

#include <cmath>

namespace kx1 {

namespace {

const char kTraceFile[] = "src/Staff";

int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

} // namespace

// Size in tiles along x and y after turning. A base of width 3 and depth 2 covers 3 by 2 at facing
// 0 or 4 and 2 by 3 at facing 2 or 6; the lowest bit is ignored. An unknown type counts as one
// tile.
std::pair<int, int> Staff::baseFootprint(int typeIndex, int facing) const {
    if (typeIndex < 0 || size_t(typeIndex) >= types.size())
        return {1, 1};
    const Type& t = types[size_t(typeIndex)];
    const int turn = (facing >> 1) & 3;
    return turn == 1 || turn == 3 ? std::pair{t.baseDepth, t.baseWidth} : std::pair{t.baseWidth, t.baseDepth};
}

// Moves a helicopter's centre so that the edges of its footprint fall on tile borders. At x 10.2,
// a width of 3 gives centre 9.5, covering 8 to 11, and a width of 2 gives 10, covering 9 to 11.
// Other staff keep the exact point.
std::pair<float, float> Staff::placementCenter(int typeIndex, float x, float y, int facing) const {
    if (typeIndex < 0 || size_t(typeIndex) >= types.size() || types[size_t(typeIndex)].kind != Helicopter)
        return {x, y};
    const auto [w, d] = baseFootprint(typeIndex, facing);
    const float hw = float(w) / 2, hd = float(d) / 2;
    return {std::floor(x - hw) + hw, std::floor(y - hd) + hd};
}

// Returns 0 for a free spot, 1 if the tile cannot be walked on and 2 if another member stands less
// than 0.35 away on both axes.
int Staff::spotCheck(float x, float y, const WorldMap& map, const Fences& fences, int exhibit) const {
    if (!walkable(floorTile(x), floorTile(y), map, fences, exhibit))
        return 1;
    for (const Member& m : members)
        if (std::fabs(m.x - x) < 0.35f && std::fabs(m.y - y) < 0.35f)
            return 2;
    return 0;
}

// Uses the same answers as spotCheck: 0 is free, 1 is unsuitable ground, 2 is occupied. hire()
// accepts only 0.
int Staff::canPlace(int typeIndex, float x, float y, const WorldMap& map, const Fences& fences, int facing) const {
    const bool valid = typeIndex >= 0 && size_t(typeIndex) < types.size();
    const int kind = valid ? types[size_t(typeIndex)].kind : -1;
    if (kind == Helicopter) {
        const auto [cx, cy] = placementCenter(typeIndex, x, y, facing);
        const auto [w, d] = baseFootprint(typeIndex, facing);
        const int x0 = floorTile(cx - float(w) / 2), y0 = floorTile(cy - float(d) / 2);
        const WorldMap::Tile* first = map.tile(x0, y0);
        if (!first)
            return 1;
        for (int ty = y0; ty < y0 + d; ++ty)
            for (int tx = x0; tx < x0 + w; ++tx) {
                const WorldMap::Tile* tile = map.tile(tx, ty);
                if (!tile || !walkable(tx, ty, map, fences, -1))
                    return 1;
                if (map.pathAt(tx, ty) >= 0)
                    return 2;
                // Every corner of every tile is compared with one corner of the first tile, so the
                // ground must be level across the whole footprint, not just within each tile.
                for (int c = 0; c < 4; ++c)
                    if (tile->corner[size_t(c)] != first->corner[0])
                        return 1;
            }
        // The member in the hand is left out, so a base being moved does not block itself where
        // the new footprint overlaps the old one.
        for (const Member& m : members)
            if (m.id != heldId && m.x >= float(x0) && m.x < float(x0 + w) && m.y >= float(y0) && m.y < float(y0 + d))
                return 2;
        return 0;
    }
    // Keepers and scientists may be put inside an exhibit that is not a tank, so walkability is
    // tested for that exhibit. Everyone else, and these two elsewhere, is tested with -1.
    if (kind == Keeper || kind == Scientist) {
        const int e = fences.exhibitAt(floorTile(x), floorTile(y));
        const Fences::Exhibit* ex = fences.exhibit(e);
        if (ex && !ex->isTank)
            return spotCheck(x, y, map, fences, e);
    }
    return spotCheck(x, y, map, fences, -1);
}

// Checks the spot, fills in a new member and returns its id, or -1 if the type or the spot will
// not do. The position is snapped with the same facing that canPlace used, so the base stands
// exactly on the tiles that were checked.
int Staff::hire(int typeIndex, float x, float y, const WorldMap& map, const Fences& fences, int facing) {
    if (typeIndex < 0 || size_t(typeIndex) >= types.size() || canPlace(typeIndex, x, y, map, fences, facing) != 0)
        return -1;
    const Type& t = types[size_t(typeIndex)];
    const auto [px, py] = placementCenter(typeIndex, x, y, facing);
    Member m;
    m.id = takeNextId(nextId, members);
    m.type = typeIndex;
    if (t.kind == Helicopter)
        m.facing = facing & 7;
    // A random start below the type's interval keeps guides hired together from checking for
    // crowds in step; chaseCheck further down is spread the same way.
    if (t.kind == Guide)
        m.crowdCheck = float(drawBetween(0, t.crowdCheck - 1));
    // The sex is drawn at random only if the type has art for both; otherwise it follows the art
    // there is.
    if (!t.hasFemaleArt)
        m.female = false;
    else if (!t.hasMaleArt)
        m.female = true;
    else
        m.female = drawBetween(0, 1) == 1;
    if (!t.hairPalettes.empty())
        m.hair = drawBetween(0, int(t.hairPalettes.size()) - 1);
    if (!t.skinPalettes.empty())
        m.skin = drawBetween(0, int(t.skinPalettes.size()) - 1);
    // Counts hires per type for the number in the name. fire() does not lower it, so a dismissed
    // member's number is not given out again.
    const int n = ++hiredCount[typeIndex];
    std::string base = t.stem;
    if (resources) {
        const ItemCatalog* catalog = ItemCatalog::instance();
        const ItemCatalog::Item* item = catalog ? catalog->find(t.path) : nullptr;
        base = item ? item->name : resources->getString(uint32_t(t.nameId));
    }
    m.name = base + " " + std::to_string(n);
    RenameCheats::applyNameTable(m.name, t.stem, m.female ? "f" : "m", nullptr, 0);
    m.x = px;
    m.y = py;
    // Starts with a heading that is not zero, because screenDirection works from it even before
    // the first step.
    m.dirX = 0;
    m.dirY = 1.0f;
    m.idleTime = 1.0f;
    m.wandersLeft = 0;
    m.chaseCheck = drawBetween(0, std::max(t.chaseCheck, 1) - 1);
    m.statusText = t.kind == Helicopter ? 10316 : t.kind == Guide ? 10402 : t.kind == Maintenance ? 10506 : 10304;
    members.push_back(std::move(m));
    // The id is read from the list because m has been moved from by now.
    return members.back().id;
}

// Called after a member has been put down. Forgets what it had found unreachable, then starts a
// visit if a keeper, scientist or marine stands in an exhibit it may serve, which is not a tank
// and has nobody else inside. Without a gate on that exhibit no visit begins.
void Staff::placed(int id, const WorldMap& map, Fences& fences) {
    Member* m = member(id);
    const Type* t = m ? typeOf(*m) : nullptr;
    if (!t)
        return;
    m->unreachable.clear();
    m->unreachableClear = 0;
    if (t->kind != Keeper && t->kind != Scientist && t->kind != Marine)
        return;
    const int e = fences.exhibitAt(floorTile(m->x), floorTile(m->y));
    const Fences::Exhibit* ex = fences.exhibit(e);
    if (!ex || ex->isTank || mayServe(*m, *ex) != 0)
        return;
    int inside = 0, count = 0;
    keepersAt(e, m->id, fences, inside, count);
    if (inside > 0)
        return;
    for (const auto& [edge, piece] : fences.pieces) {
        if (!piece.isGate || fences.exhibitOf(edge) != e)
            continue;
        const auto near = edge.nearTile(), far = edge.farTile();
        // A gate edge has a tile on either side. The one lying in the exhibit becomes the inner
        // point and the other the outer point, both at tile centres, which is where the 0.5 comes
        // from.
        const bool nearIn = fences.exhibitAt(near.first, near.second) == e;
        const auto out = nearIn ? far : near, in = nearIn ? near : far;
        m->gateOutX = float(out.first) + 0.5f;
        m->gateOutY = float(out.second) + 0.5f;
        m->gateInX = float(in.first) + 0.5f;
        m->gateInY = float(in.second) + 0.5f;
        m->task = Visit;
        m->visitExhibit = m->inExhibit = e;
        // The member is already inside, so the visit is entered at phase 1 with inExhibit set. All
        // visit fields must be filled before visitStep runs below, since it carries on from them.
        m->visitPhase = 1;
        m->route.clear();
        m->routeIndex = 0;
        m->unreachableAnimals.clear();
        m->statusText = 10303;
        m->placeName = ex->name;
        LabTrace::step(kTraceFile, __LINE__, "Staff::placed", "0x4e76bb",
                       "Put down inside an exhibit: its duties there begin", {{"exhibit", ex->name}});
        if (animals)
            animals->keeperFeeds(e);
        visitStep(*m, map, fences);
        return;
    }
}

// Puts a member somewhere else and ends whatever it was doing: quarry, looping sound, flight,
// route, task, exhibit visit and swimming. It does not test the spot; canPlace does that. The
// facing is kept and decides how a helicopter's base snaps to the tiles.
void Staff::moveTo(int id, float x, float y) {
    Member* m = member(id);
    if (!m)
        return;
    dropTarget(*m);
    // The track has to be stopped before its number is overwritten below, or the sound would play
    // on with no member knowing it.
    if (m->loopTrack >= 0)
        SoundManager::instance().stop(m->loopTrack);
    m->loopTrack = -1;
    m->heliPhase = 0;
    std::tie(m->x, m->y) = placementCenter(m->type, x, y, m->facing);
    m->route.clear();
    m->routeLayers.clear();
    m->routeIndex = 0;
    m->task = None;
    m->inExhibit = m->visitExhibit = -1;
    m->playsLeft = 0;
    m->layer = 0;
    m->anim = "idle";
    m->animTime = 0;
    m->idleTime = 2.0f;
    m->tank = -1;
    m->inTank = 0;
    m->elevation = 0;
    m->underwater = m->climbing = false;
    m->unreachable.clear();
    m->unreachableClear = 0;
}

// Returns the id of the member nearest the pointer among those hit, or -1. Distance is the
// horizontal plus the vertical offset in pixels, and on a tie the earlier member in the list wins.
int Staff::pick(float sx, float sy, const WorldRenderer& view, const WorldMap& map) {
    float best = 1e9f;
    int answer = -1;
    for (const Member& m : members) {
        const Type* t = typeOf(m);
        const WorldRenderer::Screen s = view.worldToScreen(m.x, m.y, height(m, map));
        float d = 0;
        bool hit = false;
        if (t && t->kind == Helicopter) {
            // Away from its slot the helicopter is tested at its flight position first. The base
            // is tried only if that misses, so either part selects the same member.
            if (m.heliPhase != 0) {
                const WorldRenderer::Screen f = view.worldToScreen(m.flightX, m.flightY, m.flightZ);
                if (Animation* a = animation(m, m.anim)) {
                    float l = 0, tp = 0, r = 0, b = 0;
                    if (a->frameBounds(f.x, f.y, CompassDirection(screenDirection(view, m)), &l, &tp, &r, &b) &&
                        sx >= l && sx < r && sy >= tp && sy < b) {
                        hit = true;
                        d = std::fabs(sx - f.x) + std::fabs(sy - f.y);
                    }
                }
            }
            if (!hit && t->baseIdleArt) {
                float l = 0, tp = 0, r = 0, b = 0;
                if (t->baseIdleArt->frameBounds(s.x, s.y, CompassDirection(view.facing(0, -1)), &l, &tp, &r, &b) &&
                    sx >= l && sx < r && sy >= tp && sy < b) {
                    hit = true;
                    d = std::fabs(sx - s.x) + std::fabs(sy - s.y);
                }
            }
        } else if (std::fabs(sx - s.x) <= 9 && sy >= s.y - 32 && sy <= s.y + 4) {
            hit = true;
            d = std::fabs(sx - s.x) + std::fabs(sy - (s.y - 14));
        }
        if (hit && d < best) {
            best = d;
            answer = m.id;
        }
    }
    return answer;
}

// Gives up the member's animal. The animal's staffComing is cleared only if it names this member,
// so a claim by someone else stays. A Catch task ends with it; other tasks go on.
void Staff::dropTarget(Member& m) {
    if (animals)
        if (Animals::Member* a = animals->member(m.animal))
            if (a->staffComing == m.id)
                a->staffComing = -1;
    m.animal = -1;
    if (m.task == Catch)
        m.task = None;
}

// Releases everything that refers to the member before removing it: animal, looping sound, jobs
// and, through the hooks, whatever is tied to its id. The hooks run while the member is still in
// the list.
void Staff::fire(int id) {
    if (Member* m = member(id)) {
        dropTarget(*m);
        if (m->loopTrack >= 0)
            SoundManager::instance().stop(m->loopTrack);
        m->loopTrack = -1;
    }
    for (Job& j : jobs)
        if (j.worker == id)
            j.worker = -1;
    if (specialistRemovedHook)
        specialistRemovedHook(id);
    if (releaseGroupHook)
        releaseGroupHook(id);
    std::erase_if(members, [id](const Member& m) { return m.id == id; });
    if (heldId == id)
        heldId = -1;
}

// Text for what the member is doing, with the first "%s" replaced by placeName. Empty if there is
// no status or no resources.
std::string Staff::activity(const Member& m) const {
    if (m.statusText == 0 || !resources)
        return std::string();
    std::string text = resources->getString(uint32_t(m.statusText));
    if (text.size() > 1)
        if (size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, m.placeName);
    return text;
}

// Brings a loaded member's links back in order. The result is false on every path.
bool Staff::resume(Member& m) {
    const Type* t = typeOf(m);
    // A helicopter loaded from a save made in flight stands parked on its base, its quarry free for others: the
    // flight is not stored whole, and a half-restored one would hold the animal with no way to finish.
    if (t && t->kind == Helicopter) {
        dropTarget(m);
        m.target = -1;
        m.heliPhase = 0;
        m.anim = "idle";
        m.animTime = 0;
        m.loopTrack = -1;
        m.loopFading = m.loopFadeIn = false;
        m.chaseX = m.chaseY = -1.0f;
        return false;
    }
    // A member loaded while catching claims its animal again, so the link holds from both sides.
    // If the animal no longer exists, dropTarget ends the task.
    if (m.task == Catch) {
        Animals::Member* a = animals ? animals->member(m.animal) : nullptr;
        if (a)
            a->staffComing = m.id;
        else
            dropTarget(m);
    }
    return false;
}

// Takes up one of five saved work tasks again; for others the member is left untouched. The job
// link is not restored and starts at -1.
void Staff::restoreTask(Member& m, const SavedTask& saved) {
    const int k = saved.task;
    if (k != FixFence && k != ServiceFilter && k != SweepLitter && k != EmptyBin && k != BagDung)
        return;
    m.task = k;
    m.target = saved.target;
    m.filter = saved.filter;
    m.fence = saved.fence;
    m.statusText = saved.statusText;
    m.goalX = saved.goalX;
    m.goalY = saved.goalY;
    m.job = -1;
    // A member saved while standing at its work gets a route of one point, its own position, so it
    // has no distance left to walk.
    if (saved.standing) {
        m.route = {Point{m.x, m.y}};
        m.routeLayers.clear();
        // A saved route is copied only if its index lies within it; otherwise the member keeps the
        // route it has.
        m.routeIndex = 0;
    } else if (saved.routeIndex < saved.route.size()) {
        m.route = saved.route;
        m.routeLayers = saved.routeLayers;
        m.routeIndex = saved.routeIndex;
        m.layer = saved.layer;
    }
}

// Rebuilds a guide's group from the saved guests, keeping those the hook accepts. The visit
// exhibit and goal are handed to the hook, so they must be restored first. The list passed in must
// not be m.group itself, which is emptied before the loop. Without the hook nothing changes.
void Staff::restoreTour(Member& m, const std::vector<std::pair<int, bool>>& group) {
    if (!rejoinGroupHook)
        return;
    m.group.clear();
    for (const auto& [guest, bonusGiven] : group)
        if (rejoinGroupHook(guest, m.id, m.visitExhibit, m.goalX, m.goalY, bonusGiven))
            m.group.push_back(guest);
}

} // namespace kx1
