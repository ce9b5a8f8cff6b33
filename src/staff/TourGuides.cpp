// Tour guides: a trip to a viewing area of an exhibit where guests stand, the group that gathers round the
// guide on the way, the bonus a guide gives guests on the tiles it stands on, and whether it is talking.

#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "staff/Staff.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

const char kTraceFile[] = "src/Staff";

// Floors instead of truncating, so -0.5 belongs to tile -1; a plain cast would put it on tile 0.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

} // namespace

// The checks all return before this method writes the group, task or goal, so a guide that finds
// no trip goes on with what it had.
bool Staff::tourWork(Member& m, const WorldMap& map, Fences& fences) {
    if (!guests)
        return false;
    LabTrace::Scope scope(kTraceFile, __LINE__, "Staff::tourWork", "0x58ce7e", "A tour guide picks a trip");
    // The member's own exhibits are taken unfiltered; only an empty list falls back to the
    // enclosed, non-provisional exhibits with animals. If the one drawn is gone or has no animals,
    // the attempt ends without a second draw.
    std::vector<int> candidates = m.exhibits;
    if (candidates.empty())
        for (const Fences::Exhibit& e : fences.exhibits)
            if (e.enclosed && !e.provisional && e.animalCount > 0)
                candidates.push_back(e.id);
    if (candidates.empty())
        return false;
    const int chosen = candidates[size_t(drawBetween(0, int(candidates.size()) - 1))];
    const Fences::Exhibit* e = fences.exhibit(chosen);
    if (!e || e->animalCount < 1)
        return false;
    if (refreshViewingAreas)
        refreshViewingAreas();
    const std::vector<int> all = viewingAreas.areasOf(chosen);
    std::vector<int> kept;
    for (int i : all) {
        const ViewingAreas::Area& a = viewingAreas.areas[size_t(i)];
        // tileOf draws an index from 0 to size - 1, so an area without tiles must not get past
        // this filter.
        if (a.guests > 0 && !a.tiles.empty() && !a.visible.empty())
            kept.push_back(i);
    }
    LabTrace::step(kTraceFile, __LINE__, "Staff::tourWork", "0x58ae2c", "Its viewing areas with guests at them",
                   {{"areas", int(all.size())}, {"with guests", int(kept.size())}});
    if (kept.empty())
        return false;
    auto tileOf = [&](const ViewingAreas::Area& a) { return a.tiles[size_t(drawBetween(0, int(a.tiles.size()) - 1))]; };
    int area;
    // Even odds between the nearest area and a random one. Nearness is measured to one random tile
    // of each area, and the destination tile is drawn again below, so it may be another tile than
    // the one measured.
    if (drawBetween(0, 1) == 1) {
        const int gx = floorTile(m.x), gy = floorTile(m.y);
        int64_t best = 0;
        area = -1;
        for (int i : kept) {
            const auto [x, y] = tileOf(viewingAreas.areas[size_t(i)]);
            const int64_t d = int64_t(x - gx) * (x - gx) + int64_t(y - gy) * (y - gy);
            if (area < 0 || d < best) {
                best = d;
                area = i;
            }
        }
        LabTrace::step(kTraceFile, __LINE__, "Staff::tourWork", "0x58b46e", "The nearest of them",
                       {{"squared tiles", float(best)}});
    } else {
        area = kept[size_t(drawBetween(0, int(kept.size()) - 1))];
        LabTrace::step(kTraceFile, __LINE__, "Staff::tourWork", "0x428741", "One of them at random", {});
    }
    const auto [tx, ty] = tileOf(viewingAreas.areas[size_t(area)]);
    if (!findPath(m, tx, ty, map, fences, float(tx) + 0.5f, float(ty) + 0.5f))
        return false;
    if (releaseGroupHook)
        releaseGroupHook(m.id);
    m.group.clear();
    m.task = Tour;
    m.visitExhibit = chosen;
    m.goalX = tx;
    m.goalY = ty;
    m.talking = false;
    m.statusText = 10400;
    const Fences::Exhibit* again = fences.exhibit(chosen);
    m.placeName = again ? again->name : std::string();
    // Comes last because joining passes on visitExhibit, goalX and goalY.
    gatherGroup(m, map, fences);
    return true;
}

// Drops the guests that no longer qualify first, so that their places can be offered to others
// nearby.
void Staff::gatherGroup(Member& m, const WorldMap&, Fences&) {
    const Type* t = typeOf(m);
    if (!guests || !t)
        return;
    std::erase_if(m.group, [&](int id) {
        const Guests::Guest* g = guests->guest(id);
        return !g || g->tourGuide != m.id || g->leaving || g->building >= 0 || g->state == 4 || g->state == 6;
    });
    if (int(m.group.size()) >= t->maxGroupSize)
        return;
    const int gx = floorTile(m.x), gy = floorTile(m.y);
    struct Near {
        int id, x, y;
        bool female;
    };
    std::vector<Near> near;
    for (const Guests::Guest& g : guests->guests) {
        const int x = floorTile(g.x), y = floorTile(g.y);
        // A square, not a circle: a crowdRadius of 2 covers 5 by 5 tiles around the guide.
        if (std::abs(x - gx) > t->crowdRadius || std::abs(y - gy) > t->crowdRadius)
            continue;
        const bool female =
            g.type >= 0 && size_t(g.type) < guests->types.size() && guests->types[size_t(g.type)].female;
        near.push_back({g.id, x, y, female});
    }
    // The order matters because chance builds up along it and places can run out; guests on the
    // same tile keep their order in guests->guests.
    std::stable_sort(near.begin(), near.end(),
                     [](const Near& a, const Near& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    int chance = t->followChance;
    for (const Near& g : near) {
        if (int(m.group.size()) >= t->maxGroupSize)
            break;
        // The raise stays for the guests that follow: with followChance 20 and a female guide, two
        // male guests in a row face 35 and then 50, so rolls of 0 to 34 and 0 to 49 pass.
        chance += m.female && !g.female ? 15 : !m.female && g.female ? 10 : 0;
        const int roll = drawBetween(0, 99);
        if (roll < chance && joinGroupHook && joinGroupHook(g.id, m.id, m.visitExhibit, m.goalX, m.goalY))
            m.group.push_back(g.id);
    }
}

// Bonuses do not add up: the first guide in member order standing on one of the tiles decides, and
// a held guide is passed over.
int Staff::guideBonus(const std::vector<std::pair<int, int>>& tiles) const {
    for (const Member& m : members) {
        const Type* t = typeOf(m);
        if (!t || t->kind != Guide || m.id == heldId)
            continue;
        const std::pair<int, int> at{floorTile(m.x), floorTile(m.y)};
        if (std::find(tiles.begin(), tiles.end(), at) != tiles.end())
            return t->tourBonus;
    }
    return 0;
}

// False for an unknown id, and during a trip until talking is set, since tourWork starts with it
// cleared.
bool Staff::guiding(int id) const {
    for (const Member& m : members)
        if (m.id == id)
            return m.task == Tour && m.talking;
    return false;
}

} // namespace kx1
