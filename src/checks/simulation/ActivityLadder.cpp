// The activity suite's tank work sections: a marine specialist sent into the ladder tank through each of its
// four walls, male and female, must climb in by the ladder facing it, play the climb forward up and backward
// down, hold still in a zero-time step and keep its climb across a save; a maintenance worker sees to a broken
// pump before the litter at its feet, and the pump's clocks and costs come back from both save formats; a show
// tank built against the ladder tank forms one marine portal that opens and shuts at its own art's pace.

#include "assets/Animation.h"
#include "checks/simulation/ActivityPolish.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace kx1 {

namespace activity {

namespace {

// One way into the tank: the wall edge that gets the gate, and the centre of the tile outside it,
// where the specialist is hired. The edges belong to the 4 x 4 tank that tankDrawingChecks builds
// from tile (36, 30), so moving that tank means changing these numbers too.
struct Side {
    Fences::Edge wall;
    float x, y; // the hire point just outside the wall
};

// In order the top, right, bottom and left walls; the index is the side number in the verdict
// texts. For the right wall, edge {0, 40, 31} is the left edge of tile (40, 31), and the hire
// point (40.5, 31.5) is that tile's centre.
const Side kSides[4] = {
    {{1, 37, 30}, 37.5f, 29.5f},
    {{0, 40, 31}, 40.5f, 31.5f},
    {{1, 37, 34}, 37.5f, 34.5f},
    {{0, 36, 31}, 35.5f, 31.5f},
};

// The exhibit the member is inside: the tank it works in, else the exhibit it stands in; -1 for none.
int insideOf(const Staff::Member& m) {
    return m.tank >= 0 ? m.tank : m.inExhibit;
}

// Tests presence and not order: the phases may have come in any sequence. An empty list gives
// true.
bool holdsAll(const std::set<int>& seen, std::initializer_list<int> jobs) {
    return std::all_of(jobs.begin(), jobs.end(), [&](int j) { return seen.count(j) > 0; });
}

// The climb frame the drawing must show: forward going up, backward going down.
bool drawsClimbFrame(World& w, int id) {
    Staff::Member* m = w.staff.member(id);
    if (!m)
        return false;
    // The whole member is saved, so the two fields changed for the drawing, and whatever the draw
    // itself may touch, are put back in one assignment.
    const Staff::Member copy = *m;
    // Outside any tank, so that the ordinary pass draws it whichever part of the climb it is on.
    m->inExhibit = -1;
    m->tank = -1;
    std::vector<Fences::Drawable> items;
    w.staff.draw(w.renderer, w.map, items, nullptr);
    *m = copy;
    const Animation* climb = w.staff.animation(*m, "climb");
    if (!climb)
        return false;
    // An animation that declares no frames counts as one, which keeps count - 1 from going
    // negative below.
    const int count = std::max(climb->maxFrames, 1);
    // A frame time of 0 or 1 is taken as 1 ms, so the division below is never by zero.
    const float frameMs = climb->frameTime < 2 ? 1.0f : float(climb->frameTime);
    // animTime is in seconds. With ten frames of 100 ms and animTime 0.35 the quotient is 3.5, so
    // frame 3 is expected, or 9 - 3 = 6 when climbing in reverse. The min holds the last frame
    // instead of wrapping round.
    int expected = std::min(count - 1, int(m->animTime * 1000.0f / frameMs));
    if (m->climbReverse)
        expected = count - 1 - expected;
    int shown = 0;
    for (const Fences::Drawable& d : items) {
        if (d.animation != climb)
            continue;
        if (d.frame != expected)
            return false;
        ++shown;
    }
    // Requires at least one drawable with the climb art, so a specialist that is not drawn at all
    // fails as well.
    return shown > 0;
}

} // namespace

void ladderSaveFixture(ActivityRun& run) {
    World& w = run.world;
    Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank);
    // The drawing section set this to 2 to stand in for animals; from here on a real one takes
    // their place.
    if (tank)
        tank->extraAnimals = 0;
    const int type = w.animals.typeIndex("animals/dolphin.ai");
    const int id = type >= 0 ? w.animals.adopt(type, false, 37.5f, 31.5f, &w.map, &w.fenceAnswers, true, -1) : -1;
    run.check("ladder save fixture has a real marine animal", id >= 0);
    // Looked up again after the adoption instead of reusing the earlier pointer, and the count is
    // taken from the animals really in the tank.
    if ((tank = w.fences.exhibit(run.ladderTank)))
        tank->animalCount = w.animals.countIn(run.ladderTank);
}

// Plays eight full visits, two sexes by four walls, each from a fresh hire to a clean tank. The
// per-step findings are gathered in flags and judged once at the end of a visit; the save round
// trips happen in the first visit alone, as they are the same for the others and reload the world.
void ladderChecks(ActivityRun& run) {
    World& w = run.world;
    std::set<int> savedJobs;
    for (int sex = 0; sex < 2; ++sex)
        for (int n = 0; n < 4; ++n) {
            const bool firstRun = sex == 0 && n == 0;
            w.staff.clear();
            // Clears whatever piles lie on the tank's tiles, so a visit does not start with
            // leftovers of the one before.
            if (const Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank))
                w.piles.removeCovered({tank->tiles.begin(), tank->tiles.end()});
            w.fences.moveGate(kSides[n].wall);
            // Dirty water gives the specialist its reason to go in; the visit counts as finished
            // when purity is back at 100.
            if (Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank))
                tank->purity = 30;
            const int id = w.staff.hire(run.trainerType, kSides[n].x, kSides[n].y, w.map, w.fences, 0);
            Staff::Member* m = id >= 0 ? w.staff.member(id) : nullptr;
            if (!m) {
                run.check("specialist hired for ladder side " + std::to_string(n), false);
                continue;
            }
            m->female = sex == 1;
            w.staff.assign(id, run.ladderTank, w.fences);
            bool climbed = false, done = false, faceKept = true, playKept = true, pauseKept = true;
            std::set<int> seen;
            // 6000 steps of 0.05 s are 300 simulated seconds. A specialist that gets stuck then
            // fails its verdicts instead of hanging the suite.
            for (int step = 0; step < 6000 && !done; ++step) {
                w.staff.update(0.05f, w.map, w.fences);
                // The pointer is fetched by id again after each update, because the staff list may
                // have changed; a vanished member ends the visit with done still false.
                if (!(m = w.staff.member(id)))
                    break;
                if (m->climbing) {
                    climbed = true;
                    const int job = m->visitPhase;
                    seen.insert(job);
                    // Heading and frame are judged in these four phases. Other climbing phases are
                    // still recorded in seen and still take the pause test below.
                    if (job == 20 || job == 26 || job == 29 || job == 30) {
                        // The cosine between the heading and the ladder's direction: a ladder is a fraction of
                        // a tile long, so the direction is taken at unit length.
                        const float dx = m->climbToX - m->climbFromX, dy = m->climbToY - m->climbFromY;
                        const float length = std::hypot(dx, dy);
                        // The dot product over the ladder's length is the cosine for a unit
                        // heading. Going down backward, the body faces against its movement, so
                        // the sign is turned: movement (0.3, 0) with heading (-1, 0) gives -0.3 /
                        // 0.3 * -1 = 1. The limit of 0.9 allows about 26 degrees; a ladder without
                        // length yields 0 and fails.
                        const float along =
                            length > 1e-4f ? (dx * m->dirX + dy * m->dirY) / length * (m->climbReverse ? -1.0f : 1.0f)
                                           : 0.0f;
                        faceKept = faceKept && along > 0.9f;
                        playKept = playKept && drawsClimbFrame(w, id);
                        m = w.staff.member(id);
                    }
                    const float height = m->elevation, clock = m->animTime;
                    // A step of no time must leave height and clock exactly as they were, hence
                    // the comparison without a tolerance.
                    w.staff.update(0, w.map, w.fences);
                    if (!(m = w.staff.member(id)))
                        break;
                    pauseKept = pauseKept && m->elevation == height && m->animTime == clock;
                    if (firstRun && !savedJobs.count(job)) {
                        // Marked before saving, so a phase that lasts many steps is saved once.
                        savedJobs.insert(job);
                        run.saveRoundTrip("specialist ladder phase " + std::to_string(job));
                        // The round trip loads the files into this same world, so pointers taken
                        // before it are no longer usable.
                        m = w.staff.member(id);
                        const Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank);
                        run.check("an interrupted specialist keeps its climb across a save (#285, 0x454aaf)",
                                  m && m->climbing && m->visitPhase == job && insideOf(*m) == run.ladderTank &&
                                      m->showTank < 0 && m->task == Staff::Visit);
                        if (!m || !tank)
                            break;
                        continue;
                    }
                }
                // Before its first climb the specialist is outside the tank too, so the end of the
                // visit is looked for only once a climb has been seen.
                if (m->climbing || climbed) {
                    const Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank);
                    done = insideOf(*m) < 0 && !m->climbing && m->task == Staff::None && holdsAll(seen, {20, 26, 29}) &&
                           tank && tank->purity >= 100;
                }
            }
            const Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank);
            const std::string who = std::string(sex ? "female" : "male") + " side " + std::to_string(n);
            run.check(who + " completes entry, submerged work and exit",
                      climbed && done && holdsAll(seen, {30, 20, 26, 29}) && tank && tank->purity >= 100);
            // The flags start out true and are only ever cleared, so without climbed a visit that
            // never reached the ladder would pass.
            run.check(who + " faces the ladder on ascent and descent", faceKept && climbed);
            run.check(who + " plays ascent forward and descent backward", playKept && climbed);
            run.check(who + " pauses during climbing", pauseKept && climbed);
        }
}

void pumpChecks(ActivityRun& run) {
    World& w = run.world;
    Fences& fences = w.fences;
    w.staff.clear();
    fences.defaultFilterPath = "scenery/other/filter1.ai";
    bool placed = false;
    // Takes the first tile, row by row, for which filterFits reports no objection (0).
    for (int y = 20; y <= 39 && !placed; ++y)
        for (int x = 28; x <= 45 && !placed; ++x)
            if (fences.filterFits(x, y, w.map, nullptr) == 0)
                placed = fences.placeFilter(x, y, w.map);
    run.check("maintenance save fixture has a real pump", placed);
    if (!placed) {
        w.staff.clear();
        return;
    }
    // The new pump is the last in the list. It is kept as an index and not a reference, since the
    // save round trip below reloads the list.
    const size_t pump = fences.filters.size() - 1;
    {
        Fences::Filter& f = fences.filters[pump];
        // The five values differ from one another, so two fields swapped in a file would show.
        f.health = 1.0f;
        f.decayClock = 17.0f;
        f.cleanClock = 23.0f;
        f.lastMonthUpkeep = 50.0;
        f.monthUpkeep = 100.0;
        f.totalUpkeep = 350.0;
    }
    const float startingHealth = float(fences.filterType(fences.filters[pump].type).startingHealth);

    const int type = w.staff.typeIndex("staff/maint.ai");
    int id = -1;
    // Tries tile after tile until a hire succeeds. If none does, m stays null, both loops are
    // skipped and the final verdict fails.
    for (int y = 26; y <= 37 && id < 0 && type >= 0; ++y)
        for (int x = 30; x <= 44 && id < 0; ++x)
            id = w.staff.hire(type, float(x) + 0.5f, float(y) + 0.5f, w.map, fences, 0);
    Staff::Member* m = id >= 0 ? w.staff.member(id) : nullptr;
    if (m) {
        fences.filters[pump].health = 0; // broken
        const int litter = w.piles.add(2, -1, m->x, m->y);
        // Up to 10 simulated seconds, stopping at the first task the worker takes, since that
        // choice is what is judged.
        for (int i = 0; i < 200 && m && m->task == Staff::None; ++i) {
            w.staff.update(0.05f, w.map, fences);
            m = w.staff.member(id);
        }
        run.check("a broken pump is seen to before litter at the worker's feet (0x439cd0, 0x615c29)",
                  m && m->task == Staff::ServiceFilter && m->filter == int(pump));
        if (m) {
            // Task, pump, route and timers are cleared together, so the worker chooses its next
            // job from a clean idle state.
            m->task = Staff::None;
            m->filter = -1;
            m->route.clear();
            m->routeIndex = 0;
            m->workCheck = m->idleTime = m->rerouteTime = 0;
        }
        w.piles.remove(litter);
        fences.filters[pump].health = 1.0f; // worn, not broken
        // Comes after the litter is gone and the health is changed, so the jobs are reset against
        // the new state.
        w.staff.resetJobs(w.map, fences);
    }
    bool saved = false, repaired = false;
    for (int i = 0; i < 6000 && m && !repaired; ++i) {
        w.staff.update(0.05f, w.map, fences);
        m = w.staff.member(id);
        // The route is used up, so the worker has arrived and the save falls in the middle of the
        // service.
        if (m && m->task == Staff::ServiceFilter && m->routeIndex >= m->route.size() && !saved) {
            run.saveRoundTrip("maintenance servicing pump");
            saved = true;
            // The round trip saves the second format from what the first one loaded, so a value
            // lost in either shows here. Small whole numbers are exact in floating point, so == is
            // fit for them.
            const bool kept = pump < fences.filters.size() && fences.filters[pump].decayClock == 17.0f &&
                              fences.filters[pump].cleanClock == 23.0f &&
                              fences.filters[pump].lastMonthUpkeep == 50.0 &&
                              fences.filters[pump].monthUpkeep == 100.0 && fences.filters[pump].totalUpkeep == 350.0;
            run.check("pump clocks and costs survive both save formats", kept);
            m = w.staff.member(id);
        }
        repaired = pump < fences.filters.size() && fences.filters[pump].health == startingHealth;
    }
    run.check("maintenance resumes after reload and repairs the pump", saved && repaired);
    w.staff.clear();
}

void portalChecks(ActivityRun& run) {
    World& w = run.world;
    Fences& fences = w.fences;
    const int wall = fences.typeIndex("tankwal3");
    // Its left wall lies on the edges {0, 40, 30} to {0, 40, 33}, which are also the right wall of
    // the ladder tank, so the two tanks touch.
    const int showTank = wall >= 0 ? buildTank(w, wall, 40, 30) : -1;
    int portals = 0;
    bool timingKept = true, endsKept = true;
    for (auto& [edge, piece] : fences.pieces) {
        const FenceType* type = fences.portalType(edge);
        int show = -1, holding = -1;
        if (!type || showTank < 0 || !fences.showPortal(edge, &show, &holding) || show != showTank ||
            holding != run.ladderTank)
            continue;
        ++portals;
        const Animation* art = type->portalArt;
        if (!art) {
            // A portal without its art cannot show its timing.
            timingKept = endsKept = false;
            continue;
        }
        // Art with fewer than two frames has nowhere to move to, so its last position is 0.
        const float last = art->maxFrames >= 2 ? float(art->maxFrames - 1) : 0.0f;
        const float f = float(art->frameTime);
        const Fences::Edge at = edge;
        const auto position = [&] { return fences.pieces.at(at).openFrame; };
        fences.pieces.at(at).openFrame = 0;
        // The frame time is in milliseconds and the step in seconds: at 100 ms the step is 0.11 s,
        // which must open the portal by 1.1 frames, give or take 0.02.
        fences.updatePortals(f * 0.0011f, [](const Fences::Edge&) { return true; });
        timingKept = timingKept && std::fabs(position() - std::min(1.1f, last)) <= 0.02f;
        // A very long step must stop exactly on the last frame and not run past it; the one below
        // must likewise stop at 0.
        fences.updatePortals(100, [](const Fences::Edge&) { return true; });
        const bool open = position() == last;
        fences.updatePortals(f * 0.0011f, [](const Fences::Edge&) { return false; });
        timingKept = timingKept && std::fabs(position() - std::max(last - 1.1f, 0.0f)) <= 0.02f;
        fences.updatePortals(100, [](const Fences::Edge&) { return false; });
        endsKept = endsKept && position() == 0 && open;
    }
    run.check("adjacent home and show tanks form a marine portal", portals == 1);
    // Repeats portals == 1 because the flags start true and would pass if no portal had been
    // found.
    run.check("marine portal opens and closes at its original frame timing", portals == 1 && timingKept);
    run.check("marine portal holds its fully open and closed frames", portals == 1 && endsKept);
}

} // namespace activity

} // namespace kx1
