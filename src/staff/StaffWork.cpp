// The maintenance work list and how members choose work: posting worn and broken fences, dirty and broken
// filters, full bins, litter and dung outside exhibits; the search of a maintenance worker down the list,
// urgent first then nearest, with take-overs by nearer workers; and the rules of exhibit assignment.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"
#include "objects/PlacedObjects.h"
#include "staff/Staff.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Keeps a shared list of maintenance jobs in step with the world and gives members their next
// task. noteJobs compares fences, filters, bins and piles with what it remembered last time and
// posts only changes through postJob; findWork then removes stale jobs, ranks the rest for one
// worker and takes the first it can reach. takeJob keeps both sides of the link, Job::worker and
// Member::job, in agreement. The keeper kinds and guides branch off early in findWork to their own
// searches. assign, mayServe, caresFor and keepersAt answer which exhibits a keeper kind may be
// given, has work in or is already visiting.
const char kTraceFile[] = "src/Staff";

bool keeperLike(int kind) {
    return kind == Staff::Keeper || kind == Staff::Scientist || kind == Staff::Marine;
}

int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

// A filter whose type isn't in the table gets the default type, so callers can read its health
// limit and footprint without a check.
const Fences::FilterType& filterType(const Fences& fences, const Fences::Filter& f) {
    auto it = fences.filterTypes.find(f.type);
    return it != fences.filterTypes.end() ? it->second : fences.defaultFilterType;
}

bool listed(const std::vector<Staff::Tile>& tiles, int x, int y) {
    return std::find(tiles.begin(), tiles.end(), Staff::Tile{x, y}) != tiles.end();
}

const PlacedObjects::Object* objectWithId(const PlacedObjects* objects, int id) {
    if (objects)
        for (const PlacedObjects::Object& o : objects->objects)
            if (o.id == id)
                return &o;
    return nullptr;
}

bool holdsAnimals(const Fences::Exhibit& e) {
    return e.animalCount + e.extraAnimals > 0;
}
// Outside tanks the counted animals decide: with 3 animals of which 2 are dinosaurs, both this and
// holdsDinosaurs are true; with 3 of 3 only the latter is. With no counted animals, extraAnimals
// and the dinosaurs flag decide. A tank with counted animals fails both tests, which is how assign
// turns Keeper and Scientist away from it.
bool holdsOthers(const Fences::Exhibit& e) {
    return (!e.isTank && e.dinosaurCount < e.animalCount) || (e.animalCount == 0 && e.extraAnimals > 0 && !e.dinosaurs);
}
bool holdsDinosaurs(const Fences::Exhibit& e) {
    return (!e.isTank && e.dinosaurCount > 0) || (e.animalCount == 0 && e.extraAnimals > 0 && e.dinosaurs);
}

// A filled holding tank joined to the show tank by a show portal that holds animals.
bool portalTankWithAnimals(const Fences& fences, const Fences::Exhibit& show) {
    if (!show.isShowTank)
        return false;
    for (const auto& [edge, piece] : fences.pieces) {
        if (piece.tank < 0 || piece.otherTank < 0 || !fences.validType(piece.type) ||
            !fences.types[size_t(piece.type)].showFence)
            continue;
        // The portal may name the show tank on either side, so the other side is taken; a portal
        // between two different tanks gives -1 and is passed over by the null test below.
        int other = piece.tank == show.id ? piece.otherTank : piece.otherTank == show.id ? piece.tank : -1;
        const Fences::Exhibit* holding = fences.exhibit(other);
        if (holding && holding->isTank && !holding->isShowTank && holding->filled && holdsAnimals(*holding))
            return true;
    }
    return false;
}

// One job as seen by the searching worker. For ServiceFilter, object is an index into
// fences.filters; for bins and piles it is an id. holder is the other worker who would lose the
// job, or null when there is none.
struct Candidate {
    bool urgent = false;
    int kind = 0;
    Fences::Edge edge{0, -1, -1};
    int object = -1;
    int x = 0, y = 0;
    int64_t dist2 = 0;
    Staff::Member* holder = nullptr;
    int job = 0;
};

} // namespace

void Staff::postJob(int kind, int x, int y, int object, Fences::Edge edge, bool urgent) {
    Job j;
    j.id = nextJobId++;
    j.kind = kind;
    j.x = x;
    j.y = y;
    j.object = object;
    j.edge = edge;
    j.urgent = urgent;
    // Urgent jobs go to the front, so the newest urgent one comes first. The sort in findWork is
    // stable, so this order settles ties in distance.
    if (urgent)
        jobs.insert(jobs.begin(), j);
    else
        jobs.push_back(j);
}

// Posts a job when something gets worse, not on each call while it stays bad. The remembered state
// is what prevents duplicates, so anything that empties the job list must also clear it, as
// resetJobs does.
void Staff::noteJobs(const WorldMap& map, const Fences& fences) {
    // Forgetting mended fences lets the same edge post again the next time it wears.
    std::erase_if(fenceLevels, [&](const auto& entry) { return !fences.worn(entry.first); });
    for (const auto& [edge, piece] : fences.pieces) {
        if (!fences.worn(edge))
            continue;
        const int h = fences.broken(edge) ? 1 : 0;
        auto level = fenceLevels.find(edge);
        // Level 1 means worn and 2 broken. A fence noted as worn that then breaks has 1 against h
        // + 1 = 2, so a second, urgent job is posted; a third call finds 2 >= 2 and skips it.
        if ((level == fenceLevels.end() ? 0 : level->second) >= h + 1)
            continue;
        const bool electric = fences.validType(piece.type) && fences.types[size_t(piece.type)].electrified;
        const Tile t = fenceWorkTile(edge, piece, map, fences);
        // An electrified fence is urgent as soon as it is worn; others only when broken.
        postJob(FixFence, t.x, t.y, -1, edge, h == 1 || electric);
        fenceLevels[edge] = h + 1;
    }

    std::map<std::pair<int32_t, int32_t>, int32_t> filterStates;
    for (const Fences::Filter& f : fences.filters) {
        const Fences::FilterType& type = filterType(fences, f);
        // State 2 is health at or below zero, 1 is at or below the type's decayed health, 0 is
        // above it. A job is posted on the way up only: 0 to 1 normal, 0 or 1 to 2 urgent. Falling
        // from 2 to 1 posts nothing, while reaching 0 lets the filter post afresh.
        const int state = f.health <= 0 ? 2 : f.health <= float(type.decayedHealth) ? 1 : 0;
        auto old = filterLevels.find({f.x, f.y});
        const int s = old == filterLevels.end() ? 0 : old->second;
        if (state == 1 && s == 0)
            postJob(ServiceFilter, f.x, f.y, -1, {0, -1, -1}, false);
        else if (state == 2 && s < 2)
            postJob(ServiceFilter, f.x, f.y, -1, {0, -1, -1}, true);
        filterStates[{f.x, f.y}] = state;
    }
    // Replacing the whole map also drops filters that no longer exist, so a new one on the same
    // tile starts from state 0.
    filterLevels = std::move(filterStates);

    if (objects) {
        // Only bins above 12 are carried into the new set. One that was emptied leaves it and can
        // post again once it fills past 12.
        std::set<int32_t> bins;
        for (const PlacedObjects::Object& o : objects->objects) {
            if (!o.fillLevels || o.fillAmount <= 12)
                continue;
            bins.insert(o.id);
            if (!binsSeen.count(o.id))
                postJob(EmptyBin, floorTile(o.x), floorTile(o.y), o.id, {0, -1, -1}, false);
        }
        binsSeen = std::move(bins);
    }

    if (piles) {
        std::set<int32_t> seen;
        for (const Piles::Pile& p : piles->piles) {
            if (p.kind == Piles::Food)
                continue;
            seen.insert(p.id);
            if (p.kind == Piles::Dung && p.exhibit < 0 && !pilesSeen.count(p.id))
                postJob(BagDung, floorTile(p.x), floorTile(p.y), p.id, {0, -1, -1}, false);
        }
        // Litter takes a second pass so that dung found in the same call stands ahead of it in the
        // list. pilesSeen is replaced only after both passes, since this one still needs the old
        // ids to tell new piles from known ones.
        for (const Piles::Pile& p : piles->piles)
            if (p.kind == Piles::Trash && p.exhibit < 0 && !pilesSeen.count(p.id))
                postJob(SweepLitter, floorTile(p.x), floorTile(p.y), p.id, {0, -1, -1}, false);
        pilesSeen = std::move(seen);
    }
}

// Members lose their job ids along with the list, as those ids would no longer match anything.
// With the remembered states cleared too, noteJobs posts everything that needs work at this
// moment.
void Staff::resetJobs(const WorldMap& map, const Fences& fences) {
    for (Member& m : members)
        m.job = -1;
    jobs.clear();
    pilesSeen.clear();
    binsSeen.clear();
    fenceLevels.clear();
    filterLevels.clear();
    noteJobs(map, fences);
}

// Matches a filter's own x and y, not the rest of its footprint. The index holds only as long as
// the filter list is unchanged; -1 means there is none.
int Staff::filterAt(const Fences& fences, int x, int y) {
    for (size_t i = 0; i < fences.filters.size(); ++i)
        if (fences.filters[i].x == x && fences.filters[i].y == y)
            return static_cast<int>(i);
    return -1;
}

// Picks the side of the fence to work from: the piece's own tile a, or b across the edge. It moves
// to b only if a is outside the zoo, in an exhibit or not walkable, and b is either free of all
// three or at least walkable where a is not.
Staff::Tile Staff::fenceWorkTile(const Fences::Edge& edge, const Fences::Piece& piece, const WorldMap& map,
                                 const Fences& fences) {
    const Tile a{piece.tileX, piece.tileY};
    Tile b;
    // On side 1 the edge lies between rows edge.y - 1 and edge.y: with edge.y = 7, a piece on row
    // 7 gets row 6 and one on row 6 gets row 7. Otherwise the same holds for columns.
    if (edge.side == 1)
        b = {a.x, a.y == edge.y ? edge.y - 1 : edge.y};
    else
        b = {a.x == edge.x ? edge.x - 1 : edge.x, a.y};
    const int ae = fences.exhibitAt(a.x, a.y);
    const bool aWalk = walkable(a.x, a.y, map, fences, ae);
    const bool bWalk = walkable(b.x, b.y, map, fences, fences.exhibitAt(b.x, b.y));
    const bool aPoor = !fences.insideZoo(a.x, a.y) || ae >= 0 || !aWalk;
    const bool bGood = fences.insideZoo(b.x, b.y) && fences.exhibitAt(b.x, b.y) < 0 && bWalk;
    return aPoor && (bGood || (!aWalk && bWalk)) ? b : a;
}

// Call this after the route is found: findWork's callers of it have already set m's route, and
// only the holder's is cleared here. The member's task fields are set by the caller afterwards.
void Staff::takeJob(Member& m, int jobId, Member* holder) {
    if (holder && holder != &m) {
        LabTrace::step(kTraceFile, __LINE__, "Staff::findWork", "0x4a1ee2",
                       "Nearer than the worker that had it: taken over, the other drops its job", {});
        if (holder->job == jobId)
            holder->job = -1;
        for (Job& j : jobs)
            if (j.id == jobId)
                j.worker = -1;
        dropJob(*holder);
    }
    // A member holds one job at a time, so a different one it still had leaves the list. findWork
    // works from copies in its candidates, so erasing here doesn't disturb them.
    if (m.job >= 0 && m.job != jobId) {
        const int old = m.job;
        std::erase_if(jobs, [old](const Job& j) { return j.id == old; });
    }
    m.job = jobId;
    for (Job& j : jobs)
        if (j.id == jobId) {
            j.worker = m.id;
            break;
        }
}

// Puts the member back to idle but leaves Member::job alone; takeJob clears that link itself
// before calling here.
void Staff::dropJob(Member& m) {
    m.task = None;
    m.route.clear();
    m.fence = {0, -1, -1};
    m.routeIndex = 0;
    m.filter = -1;
    m.anim = "idle";
    m.animTime = 0;
    m.idleTime = 0;
    m.workCheck = 0;
    m.statusText = 10506;
    m.placeName.clear();
}

bool Staff::findWork(Member& m, const WorldMap& map, Fences& fences) {
    LabTrace::Scope scope(kTraceFile, __LINE__, "Staff::findWork", "", "Finding work");
    const Type* t = typeOf(m);
    if (!t)
        return false;
    // Catching comes first for these two kinds; their ordinary rounds are looked at only when it
    // yields nothing.
    if ((t->kind == Keeper || t->kind == Scientist) && catchWork(m, map, fences))
        return true;
    if (keeperLike(t->kind))
        return keeperWork(m, map, fences, -1);
    if (t->kind == Guide)
        return tourWork(m, map, fences);
    if (t->kind != Maintenance)
        return false;

    noteJobs(map, fences);
    // Drops jobs whose cause has gone: a mended fence, a filter back above its decayed health, a
    // pile that can't be found, a bin at 12 or less. Unknown kinds count as stale.
    std::erase_if(jobs, [&](const Job& j) {
        bool stale = true;
        switch (j.kind) {
        case FixFence:
            stale = !fences.worn(j.edge);
            break;
        case ServiceFilter: {
            const int f = filterAt(fences, j.x, j.y);
            stale = f < 0 || fences.filters[size_t(f)].health >
                                 float(filterType(fences, fences.filters[size_t(f)]).decayedHealth);
            break;
        }
        case SweepLitter:
        case BagDung:
            stale = !piles || !piles->find(j.object);
            break;
        case EmptyBin: {
            const PlacedObjects::Object* o = objectWithId(objects, j.object);
            stale = !o || !o->fillLevels || o->fillAmount <= 12;
            break;
        }
        default:
            break;
        }
        if (stale)
            if (Member* w = member(j.worker); w && w->job == j.id)
                w->job = -1;
        return stale;
    });

    const int mx = floorTile(m.x), my = floorTile(m.y);
    std::vector<Candidate> candidates;
    for (const Job& j : jobs) {
        const bool duty = j.kind == EmptyBin                           ? m.dutyBins
                          : j.kind == SweepLitter || j.kind == BagDung ? m.dutyLitter
                          : j.kind == FixFence                         ? m.dutyFences
                          : j.kind == ServiceFilter                    ? m.dutyFilters
                                                                       : false;
        if (!duty || listed(m.unreachable, j.x, j.y))
            continue;
        Candidate c;
        c.urgent = j.urgent;
        c.kind = j.kind;
        c.edge = j.edge;
        c.x = j.x;
        c.y = j.y;
        // Straight-line tile distance squared, not route length; 64-bit products keep large
        // differences from overflowing.
        c.dist2 = int64_t(mx - j.x) * (mx - j.x) + int64_t(my - j.y) * (my - j.y);
        c.job = j.id;
        Member* holder = j.worker >= 0 && j.worker != m.id ? member(j.worker) : nullptr;
        if (holder) {
            const bool working = holder->task == j.kind && holder->routeIndex >= holder->route.size();
            const int hx = floorTile(holder->x), hy = floorTile(holder->y);
            const int64_t hd = int64_t(hx - j.x) * (hx - j.x) + int64_t(hy - j.y) * (hy - j.y);
            // A job changes hands only if its holder hasn't yet arrived and this member is
            // strictly nearer. At offset (3, 4) against the holder's (5, 0) both are 25, so the
            // holder keeps it, which stops two equals from trading a job back and forth.
            if (working || c.dist2 >= hd)
                continue;
            c.holder = holder;
        }
        c.object = j.kind == ServiceFilter ? filterAt(fences, j.x, j.y) : j.object;
        candidates.push_back(c);
    }
    // Urgency outweighs any distance: an urgent job at squared distance 100 comes before a normal
    // one at 4.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.urgent != b.urgent)
            return a.urgent;
        return a.dist2 < b.dist2;
    });
    LabTrace::step(
        kTraceFile, __LINE__, "Staff::findWork", "0x439cd0",
        "Maintenance: the work list, urgent first, then the nearest (squared tiles)",
        {{"jobs", int(candidates.size())},
         {"nearest", candidates.empty() ? std::string("none") : std::string(staffTaskName(candidates[0].kind))},
         {"urgent", candidates.empty() ? 0 : int(candidates[0].urgent)},
         {"distance", candidates.empty() ? 0.0f : std::sqrt(float(candidates[0].dist2))}});

    auto markUnreachable = [&](int x, int y) {
        if (!listed(m.unreachable, x, y))
            m.unreachable.push_back({x, y});
    };
    for (const Candidate& c : candidates) {
        switch (c.kind) {
        case FixFence: {
            const float ex = c.edge.side == 1 ? float(c.edge.x) + 0.5f : float(c.edge.x);
            const float ey = c.edge.side == 1 ? float(c.edge.y) : float(c.edge.y) + 0.5f;
            // The worker stands halfway between the tile's centre and the middle of the fence. For
            // side 1, edge (4, 7) and tile (4, 7), that is between (4.5, 7.5) and (4.5, 7), so
            // (4.5, 7.25).
            const float gx = (float(c.x) + 0.5f + ex) / 2, gy = (float(c.y) + 0.5f + ey) / 2;
            // The route is sought before takeJob, so a failed search takes nothing from the
            // present holder. A failed tile joins the member's unreachable list, and later
            // searches skip jobs there while it stays listed.
            if (!findPath(m, c.x, c.y, map, fences, gx, gy)) {
                markUnreachable(c.x, c.y);
                continue;
            }
            if (c.urgent)
                LabTrace::step(kTraceFile, __LINE__, "Staff::findWork", "0x439cd0",
                               "A worn fence's own side: before any other work",
                               {{"distance", std::sqrt(float(c.dist2))}});
            takeJob(m, c.job, c.holder);
            m.task = FixFence;
            m.fence = c.edge;
            m.filter = -1;
            m.statusText = 10509;
            return true;
        }
        case ServiceFilter: {
            if (c.object < 0)
                continue;
            const Fences::Filter& f = fences.filters[size_t(c.object)];
            const Fences::FilterType& type = filterType(fences, f);
            // Collects the tiles bordering the footprint without the corners: a 2 by 2 filter has
            // 2 above, 4 at the sides and 2 below. The walkable ones are tried nearest first until
            // one gives a route.
            std::vector<Tile> around;
            for (int x = f.x; x < f.x + type.footprintX; ++x)
                around.push_back({x, f.y - 1});
            for (int y = f.y; y < f.y + type.footprintY; ++y) {
                around.push_back({f.x - 1, y});
                around.push_back({f.x + type.footprintX, y});
            }
            for (int x = f.x; x < f.x + type.footprintX; ++x)
                around.push_back({x, f.y + type.footprintY});
            std::erase_if(around, [&](const Tile& a) { return !walkable(a.x, a.y, map, fences, -1); });
            std::stable_sort(around.begin(), around.end(), [&](const Tile& a, const Tile& b) {
                return int64_t(a.x - mx) * (a.x - mx) + int64_t(a.y - my) * (a.y - my) <
                       int64_t(b.x - mx) * (b.x - mx) + int64_t(b.y - my) * (b.y - my);
            });
            bool reached = false;
            for (const Tile& a : around)
                if (findPath(m, a.x, a.y, map, fences, float(a.x) + 0.5f, float(a.y) + 0.5f)) {
                    reached = true;
                    break;
                }
            if (!reached) {
                markUnreachable(c.x, c.y);
                continue;
            }
            const int filter = c.object;
            takeJob(m, c.job, c.holder);
            m.task = ServiceFilter;
            m.filter = filter;
            m.fence = {0, -1, -1};
            m.statusText = 10515;
            return true;
        }
        case SweepLitter:
        case BagDung: {
            const Piles::Pile* p = piles ? piles->find(c.object) : nullptr;
            if (!p)
                continue;
            if (!findPath(m, c.x, c.y, map, fences, p->x, p->y)) {
                markUnreachable(c.x, c.y);
                continue;
            }
            takeJob(m, c.job, c.holder);
            m.task = c.kind;
            m.target = c.object;
            m.statusText = c.kind == BagDung ? 10504 : 10500;
            return true;
        }
        case EmptyBin: {
            bool reached = goTo(m, c.x, c.y, map, fences);
            if (!reached) {
                markUnreachable(c.x, c.y);
                static const int offsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
                // One neighbour of the bin is drawn and tried, not all four. If that fails as
                // well, the next candidate gets its turn.
                const int k = drawBetween(0, 3);
                const int nx = c.x + offsets[k][0], ny = c.y + offsets[k][1];
                reached = goTo(m, nx, ny, map, fences);
                if (!reached) {
                    if (!listed(m.unreachable, nx, ny)) {
                        LabTrace::step(kTraceFile, __LINE__, "Staff::findWork", "0x4271a1",
                                       "Couldn't reach the trash can's tile or the neighbour tried: both on its list",
                                       {{"x", nx}, {"y", ny}});
                        m.unreachable.push_back({nx, ny});
                    }
                    continue;
                }
            }
            takeJob(m, c.job, c.holder);
            m.task = EmptyBin;
            m.target = c.object;
            m.statusText = 10502;
            return true;
        }
        default:
            break;
        }
    }
    return false;
}

// Returns 0 when the exhibit was added, but also when an id is unknown or the kind takes no
// exhibits; other values name the reason for refusal. A Guide is accepted for any exhibit, without
// the animal tests.
int Staff::assign(int memberId, int exhibitId, const Fences& fences) {
    Member* m = member(memberId);
    const Fences::Exhibit* e = fences.exhibit(exhibitId);
    const Type* t = m ? typeOf(*m) : nullptr;
    if (!m || !e || !t)
        return 0;
    auto add = [&] {
        // Adding twice leaves a single entry, though workCheck is reset either way.
        if (std::find(m->exhibits.begin(), m->exhibits.end(), exhibitId) == m->exhibits.end())
            m->exhibits.push_back(exhibitId);
        m->workCheck = 0;
        return 0;
    };
    if (t->kind == Guide)
        return add();
    if (!keeperLike(t->kind))
        return 0;
    bool animalsThere = holdsAnimals(*e);
    if (t->kind == Keeper && animalsThere && !holdsOthers(*e))
        return 10320;
    if (t->kind == Scientist && animalsThere && !holdsDinosaurs(*e))
        return 10324;
    if (t->kind == Marine) {
        if (!e->isTank)
            return 10328;
        // A Marine may take a show tank that is itself empty as long as a filled holding tank
        // joined to it has animals.
        animalsThere = animalsThere || portalTankWithAnimals(fences, *e);
    }
    if (!animalsThere)
        return 10329;
    return add();
}

// Returns 0 when there is something to do, 1 for an exhibit of fewer than two tiles and 2 when
// nothing is found or the kind doesn't fit. Kinds other than the keeper ones also get 0, so
// pickHabitat checks the kind before asking.
int Staff::mayServe(const Member& m, const Fences::Exhibit& exhibit) {
    const Type* t = typeOf(m);
    if (!t || !keeperLike(t->kind))
        return 0;
    if (exhibit.tiles.size() < 2)
        return 1;
    const bool marine = t->kind == Marine;
    // Tanks are for Marine and all other exhibits for Keeper and Scientist, so from here on a tank
    // implies a Marine.
    if (exhibit.isTank != marine)
        return 2;
    if (animals)
        for (const Animals::Member& a : animals->members)
            if (a.exhibit == exhibit.id && !a.crated && caresFor(m, a.type))
                return 0;
    if (dungIn(m, exhibit))
        return 0;
    if (!exhibit.isTank)
        return 2;
    if (exhibit.purity < float(t->cleanTankThreshold))
        return 0;
    // A show tank counts as work even with no animal to care for, no dung and water above the
    // limit.
    if (exhibit.isShowTank)
        return marine ? 0 : 2;
    return 2;
}

// Each species belongs to one keeper kind: 9551 to Scientist, 9552 to Marine and any other value
// to Keeper. Without animal data, or with an index out of range, nobody cares for it.
bool Staff::caresFor(const Member& m, int species) const {
    const Type* t = typeOf(m);
    if (!animals || !t || species < 0 || size_t(species) >= animals->types.size())
        return false;
    const int k = animals->types[size_t(species)].ckeeper;
    return k == 9551 ? t->kind == Scientist : k == 9552 ? t->kind == Marine : t->kind == Keeper;
}

// Counts the keeper kinds on a visit to the exhibit, leaving out exceptId so that a member can ask
// about its colleagues. inside is the part of count already in there, so it never exceeds count.
void Staff::keepersAt(int exhibit, int exceptId, const Fences& fences, int& inside, int& count) const {
    inside = count = 0;
    const Fences::Exhibit* e = fences.exhibit(exhibit);
    for (const Member& m : members) {
        const Type* t = typeOf(m);
        if (m.id == exceptId || !t || !keeperLike(t->kind) || m.task != Visit || m.visitExhibit != exhibit)
            continue;
        const int p = m.visitPhase;
        if (p == 6 || p == 24 || p == 26 || p == 27 || p == 29)
            continue;
        ++count;
        // In a tank the member's tank field decides, with phases 0 and 30 left out; elsewhere, or
        // if the exhibit isn't found, the tile it stands on does, with only phase 0 left out.
        if (e && e->isTank ? m.tank == exhibit && p != 0 && p != 30
                           : p != 0 && fences.exhibitAt(floorTile(m.x), floorTile(m.y)) == exhibit)
            ++inside;
    }
}

} // namespace kx1
