// The show management check, first half: it runs the show start check, then buys marine plants, highlights and
// bulldozes an object under water, links a second home tank, moves the show platform automatically and with
// the gate tool, runs a show gathered from two homes, moves an active platform and drops food from a diver.

#include "checks/shows/ShowManagementParts.h"

#include <SDL.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

// Builds a tank next to existing ones and answers the exhibit at its corner tile (x, y). Unlike a
// plain fence run, each new piece takes a tag of its own from the run's counter.
int ShowManagementRun::buildTank(int x, int y, int w, int h, const std::string& fenceType) {
    Fences& fences = world.fences;
    const int type = fences.typeIndex(fenceType);
    // An edge that already carries a piece keeps it and uses up no tag, so a tank built against
    // another one shares its wall instead of replacing it.
    auto lay = [&](const Fences::Edge& edge) {
        if (!fences.at(edge))
            fences.place(edge, type, tag++, world.map);
    };
    for (int i = 0; i < w; ++i) {
        lay({1, x + i, y});
        lay({1, x + i, y + h});
    }
    for (int j = 0; j < h; ++j) {
        lay({0, x, y + j});
        lay({0, x + w, y + j});
    }
    std::vector<int> fresh;
    fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        fences.finishExhibit(id, "Management test", world.map);
    return fences.exhibitAt(x, y);
}

// Tank 1 can stand on either side of a piece, so both fields are compared. Gates leading into
// another exhibit are included.
std::vector<Fences::Edge> ShowManagementRun::showGates() const {
    std::vector<Fences::Edge> out;
    for (const auto& [edge, piece] : world.fences.pieces)
        if (piece.isGate && (piece.tank == 1 || piece.otherTank == 1))
            out.push_back(edge);
    return out;
}

// Answers the tile inside the tank first and the one across the fence second. The edge must border
// the tank: when the near tile is not in it, the far tile is taken as inside without a test.
std::pair<std::pair<int, int>, std::pair<int, int>> ShowManagementRun::insideAndBank(const Fences::Edge& edge,
                                                                                     int tank) const {
    const std::pair<int, int> near = edge.nearTile(), far = edge.farTile();
    if (world.fences.exhibitAt(near.first, near.second) == tank)
        return {near, far};
    return {far, near};
}

namespace {

bool within(float a, float b, float limit) {
    return std::fabs(a - b) <= limit;
}

// The first gate of the show tank whose bank lies in no exhibit; counts the gates into other exhibits before it.
bool findPlatform(ShowManagementRun& run, Fences::Edge& platform, int* passedOver) {
    // The order of the fence map decides which gate comes first. The platform is written only on
    // success, and the counter is added to, not reset, so the caller starts it at 0.
    for (const auto& [edge, piece] : run.world.fences.pieces) {
        if (!piece.isGate || run.world.fences.exhibitOf(edge) != 1)
            continue;
        const auto [inside, bank] = run.insideAndBank(edge, 1);
        if (run.world.fences.exhibitAt(bank.first, bank.second) >= 0) {
            if (passedOver)
                ++*passedOver;
            continue;
        }
        platform = edge;
        return true;
    }
    return false;
}

// Sets the specialist's two gate points to tile centres: an inside tile (51, 27) gives 51.5, 27.5.
// The edge must belong to tank 1.
void setPlatformPoints(ShowManagementRun& run, Staff::Member& m, const Fences::Edge& edge) {
    const auto [inside, bank] = run.insideAndBank(edge, 1);
    m.gateInX = float(inside.first) + 0.5f;
    m.gateInY = float(inside.second) + 0.5f;
    m.gateOutX = float(bank.first) + 0.5f;
    m.gateOutY = float(bank.second) + 0.5f;
}

// Moves the mouse before pressing, so the hover state belongs to the point that is pressed. The
// button is not released here; callers that need a release send it themselves.
void click(World& world, const World::ScreenPoint& p) {
    world.mouseMove(p.x, p.y);
    world.mouseDown(p.x, p.y);
}

// Tries the same plant on land and in the home tank, and judges both by the number of objects.
// Both checks compare with the count taken at the start, so a plant wrongly sold on land fails the
// second one too.
void buyPlants(ShowManagementRun& run) {
    World& world = run.world;
    world.selectObject("scenery/foliage/britstar.ai", 125, 0);
    const size_t before = world.objects.objects.size();
    click(world, world.worldToScreen(20.5f, 20.5f, 0.0f));
    run.report.record(world.objects.objects.size() == before, "marine foliage cannot be bought on dry land");
    const Fences::Exhibit* home = world.fences.exhibit(2);
    // The point is projected at the height of the tank floor; at height 0 it could fall on another
    // spot of the screen.
    click(world, world.worldToScreen(32.5f, 28.5f, home ? float(home->floorHeight) : 0.0f));
    run.report.record(world.objects.objects.size() == before + 1,
                      "marine foliage can be bought on a filled tank floor");
    // Drops the selection so that later clicks buy nothing more.
    world.selectObject("", 0, 0);
}

// Looks an object up by id, because its place in the list can shift when others are removed.
// Answers -1 when it is gone.
int objectIndex(const World& world, int id) {
    for (size_t i = 0; i < world.objects.objects.size(); ++i)
        if (world.objects.objects[i].id == id)
            return int(i);
    return -1;
}

// Takes the newest object, which is the plant when the purchase before worked. In each of four
// views it looks for a pixel that picks the object, hovers there with the bulldozer, and in the
// last view clicks to demolish.
void highlightAndDemolish(ShowManagementRun& run) {
    World& world = run.world;
    const int id = world.objects.objects.empty() ? -1 : world.objects.objects.back().id;
    const Fences::Exhibit* home = world.fences.exhibit(2);
    const float floor = home ? float(home->floorHeight) : 0.0f;
    bool highlight = true, demolish = true, clicked = false;
    for (int view = 0; view < 4; ++view) {
        const int index = objectIndex(world, id);
        if (index < 0) {
            highlight = false;
            break;
        }
        const PlacedObjects::Object& o = world.objects.objects[size_t(index)];
        // Picking works in the renderer's coordinates and the mouse in those of the world. The
        // search therefore yields an offset from the object's base point, which is added to the
        // mouse position below.
        const WorldRenderer::Screen r = world.renderer.worldToScreen(o.x, o.y, floor);
        bool found = false;
        int fx = 0, fy = 0;
        // Tries up to 61 columns by 32 rows, mostly above the base point, and stops at the first
        // pixel that picks this object. What is drawn in front can hide some of them, so no fixed
        // pixel would do for all views.
        for (int dy = -24; dy <= 7 && !found; ++dy)
            for (int dx = -30; dx <= 30 && !found; ++dx)
                if (world.objects.pick(r.x + dx, r.y + dy, world.renderer, world.map) == index) {
                    found = true;
                    fx = dx;
                    fy = dy;
                }
        highlight = highlight && found;
        if (found) {
            World::ScreenPoint p = world.worldToScreen(o.x, o.y, floor);
            p.x += fx;
            p.y += fy;
            // Counted before the click: losing a wall piece along with the object must fail the
            // check.
            const size_t pieces = world.fences.pieces.size();
            // The tool is switched on before the mouse moves, so the hover is worked out for the
            // bulldozer.
            world.setBulldozer(true);
            world.mouseMove(p.x, p.y);
            highlight = highlight && world.hoveredObject == index;
            // Only the last view demolishes, since the three before it still need the object.
            if (view == 3) {
                // This fault turns the tool off just before the click, so the object stays and the
                // demolition check has to fail.
                if (run.faults.bulldozerLeavesObject)
                    world.setBulldozer(false);
                world.mouseDown(p.x, p.y);
                world.mouseUp(p.x, p.y);
                clicked = true;
                demolish = demolish && objectIndex(world, id) < 0 && world.fences.pieces.size() == pieces;
            }
            world.setBulldozer(false);
        }
        world.rotateView(1);
    }
    run.report.record(highlight, "underwater object highlights at its visible pixels in four views");
    // Passes only after a click that took the object away and left every tank wall standing.
    run.report.record(clicked && demolish, "demolition removes the highlighted object without removing tank walls");
}

// Adds a second home tank over x 42 to 51 and y 14 to 23, and checks that show tank 1 has portals
// to it and to home tank 2. Its id is kept in the run for the later stages.
void secondHome(ShowManagementRun& run) {
    World& world = run.world;
    run.home2 = run.buildTank(42, 14, 10, 10, "tankwal2");
    // Raises the new walls step by step until they reach the top of the show tank's, or until the
    // fences refuse.
    if (run.home2 >= 0)
        while (run.wallTop(1) > run.wallTop(run.home2) && world.fences.canAdjustTankWalls(run.home2, 1))
            world.fences.adjustTankWalls(run.home2, 1);
    advanceWorld(world, 5.0);
    world.shows.refresh();
    run.links = world.shows.portals(1);
    // The exchange empties the list of refusals while it is logged, so old entries do not show up
    // again.
    for (const std::string& text : std::exchange(world.fences.refusals, {}))
        SDL_Log("[ShowCheck] fill refused: %s", text.c_str());
    const Fences::Exhibit* e = world.fences.exhibit(run.home2);
    const Fences::Exhibit* show = world.fences.exhibit(1);
    if (e && show)
        SDL_Log("[ShowCheck] home2 %d tank %d filling %d water %d top %.2f / show top %.2f water %d, links %zu",
                run.home2, int(e->isTank), int(e->filled), Fences::waterDepth(*e) / 2, double(run.wallTop(run.home2)),
                double(run.wallTop(1)), Fences::waterDepth(*show) / 2, run.links.size());
    else
        SDL_Log("[ShowCheck] home2 %d: no exhibit", run.home2);
    bool toHome = false, toHome2 = false;
    for (const Shows::Portal& p : run.links) {
        toHome = toHome || p.home == 2;
        toHome2 = toHome2 || p.home == run.home2;
    }
    // The id is tested as well, since a failed build leaves it negative and a portal without a
    // home could otherwise seem to match.
    run.report.record(run.home2 >= 0 && toHome && toHome2, "one show tank links two separate home tanks");
}

// Checks the show platform three ways: where it went by itself after the second home was linked,
// whether the gate tool can move it, and what happens when a grandstand blocks its bank.
void platformMoves(ShowManagementRun& run) {
    World& world = run.world;
    Fences& fences = world.fences;
    {
        const std::vector<Fences::Edge> gates = run.showGates();
        bool ok = gates.size() == 1;
        if (ok) {
            const auto [nx, ny] = gates[0].nearTile();
            const auto [fx, fy] = gates[0].farTile();
            // Exactly one side of the gate may lie in an exhibit. A gate between two tanks has
            // exhibits on both sides and fails.
            ok = (fences.exhibitAt(nx, ny) >= 0) != (fences.exhibitAt(fx, fy) >= 0);
        }
        run.report.record(ok, "platform automatically relocates to an open bank when another tank connects");
    }
    const Fences::Edge* chosen = nullptr;
    Fences::Edge edge{};
    for (const auto& [e, piece] : fences.pieces)
        if (piece.tank == 1 && fences.canMoveGate(e)) {
            // The edge is copied because the click below changes the fences; the pointer refers to
            // this copy and only marks that one was found.
            edge = e;
            chosen = &edge;
            break;
        }
    bool autoOk = false, manualOk = false;
    if (!chosen) {
        run.report.record(false, "the fence gate tool manually relocates a tank platform");
    } else {
        world.gateTool = true;
        world.setBulldozer(false);
        const float top = run.wallTop(1);
        // Aims at the middle of the edge at the height of the wall top. A piece of side 1 runs
        // along x, so edge (46, 24) is hit at 46.5, 24; the other side is halved along y instead.
        const World::ScreenPoint p = edge.side == 1 ? world.worldToScreen(float(edge.x) + 0.5f, float(edge.y), top)
                                                    : world.worldToScreen(float(edge.x), float(edge.y) + 0.5f, top);
        click(world, p);
        world.mouseUp(p.x, p.y);
        world.gateTool = false;
        const Fences::Piece* piece = fences.at(edge);
        // The blocked bank is tried only when the gate really arrived. Otherwise both flags stay
        // false and the two checks at the end fail too.
        if (run.report.record(piece && piece->isGate, "the fence gate tool manually relocates a tank platform")) {
            const auto near = edge.nearTile();
            const auto bank = fences.exhibitAt(near.first, near.second) == 1 ? edge.farTile() : near;
            const size_t before = world.objects.objects.size();
            if (world.objects.add("scenery/building/gstand.ai", float(bank.first) + 0.5f, float(bank.second) + 0.5f,
                                  0) &&
                world.objects.objects.size() > before) {
                // The stand has to be in the index before the shows are refreshed, since the
                // refresh is what moves the platform away from it.
                world.rebuildIndex();
                world.shows.refresh();
                const Fences::Piece* now = fences.at(edge);
                const std::vector<Fences::Edge> gates = run.showGates();
                // The gate must have left the blocked edge, exactly one must remain, and its bank
                // must be free.
                autoOk = !(now && now->isGate) && gates.size() == 1;
                for (const Fences::Edge& g : gates) {
                    const auto [inside, b] = run.insideAndBank(g, 1);
                    autoOk = autoOk && run.bankFree(b.first, b.second);
                }
                // Asked while the stand is still there. It was the last object added, so the last
                // index removes it again.
                manualOk = !fences.canMoveGate(edge);
                world.objects.remove(int(world.objects.objects.size()) - 1);
                world.rebuildIndex();
                world.shows.refresh();
            }
        }
    }
    run.report.record(autoOk, "automatic platform relocation avoids a building obstructing its bank");
    run.report.record(manualOk, "manual platform relocation rejects an obstructed bank");
}

// Starts over with one orca in each home tank, a one-trick script and a specialist, then runs a
// whole show. The ids of the three are kept in the run, and the stages after this one use the
// specialist.
void twoHomeShow(ShowManagementRun& run) {
    World& world = run.world;
    Animals& animals = world.animals;
    animals.clear();
    world.staff.clear();
    world.guests.clear();
    const int orca = animals.typeIndex("animals/orca.ai");
    run.orcaA = animals.adopt(orca, false, 34.5f, 31.5f, &world.map, &world.fenceAnswers, false, -1);
    run.orcaB = animals.adopt(orca, true, 47.5f, 19.5f, &world.map, &world.fenceAnswers, false, -1);
    run.trainer = world.staff.hire(world.staff.typeIndex("staff/trainer.ai"), 54.5f, 24.5f, world.map, world.fences, 0);
    if (Staff::Member* m = world.staff.member(run.trainer))
        m->idleTime = m->workCheck = 100000.0f;
    Shows& shows = world.shows;
    shows.setSpecies(1, "animals/orca.ai");
    if (Shows::TankShow* s = shows.tank(1)) {
        s->script.clear();
        shows.addTrick(1, "finswim");
        // Fetched again after the trick was added, in case the earlier pointer no longer holds.
        s = shows.tank(1);
        if (s)
            s->frequency = -1;
    }
    std::string reason;
    const bool started = shows.start(1, reason);
    run.report.out << "MULTI-HOME start: " << reason << '\n';
    const Shows::TankShow* s = shows.tank(1);
    run.report.record(started && s && s->performers.size() == 2, "performers are gathered from both home tanks");
    const int c0 = s ? s->completed : 0;
    // Gives the show at most 8000 steps and stops once the counter has changed and the state is
    // back at 0. Running out of steps is no error here; the check below then fails.
    for (int i = 0; i < 8000; ++i) {
        s = shows.tank(1);
        if (s && s->completed != c0 && s->state == 0)
            break;
        // Set again before every step, so that needs building up over the long run do not decide
        // how the show ends.
        for (Animals::Member& a : animals.members) {
            a.happiness = 100;
            a.hunger = 0;
            a.energy = 0;
        }
        showWorldStep(world);
    }
    s = shows.tank(1);
    const Animals::Member* a = animals.member(run.orcaA);
    const Animals::Member* b = animals.member(run.orcaB);
    // The counter must have risen by exactly one, so a second show in the same run fails as well.
    // Each orca must be back in the tank it was adopted into, not just in either home.
    run.report.record(a && b && s && s->completed == c0 + 1 && s->state == 0 && a->exhibit == 2 &&
                          b->exhibit == run.home2,
                      "performers complete the show and return to their own home tank");
}

// Sets up a running show by hand with the specialist on the platform, blocks the bank behind it
// and runs one update. The specialist must come down on the new bank. The caller has made sure
// that the specialist exists.
void activePlatform(ShowManagementRun& run) {
    World& world = run.world;
    Staff::Member* m = world.staff.member(run.trainer);
    int passed = 0;
    Fences::Edge platform{};
    const bool found = findPlatform(run, platform, &passed);
    if (found)
        setPlatformPoints(run, *m, platform);
    // The old bank is remembered now, because the gate points can change when the platform moves.
    const float ox = m->gateOutX, oy = m->gateOutY;
    if (Shows::TankShow* s = world.shows.tank(1)) {
        s->state = 2;
        s->specialist = run.trainer;
        s->performers.clear();
    }
    // Places the specialist inside the tank at the gate, raised by one, as the show's state above
    // requires.
    m->tank = 1;
    m->showTank = 1;
    m->visitPhase = 2;
    m->elevation = 1.0f;
    m->x = m->gateInX;
    m->y = m->gateInY;
    const size_t before = world.objects.objects.size();
    int blocker = -1;
    if (world.objects.add("scenery/building/gstand.ai", ox, oy, 0) && world.objects.objects.size() > before)
        blocker = world.objects.objects.back().id;
    // The order matters: the index takes in the stand, the refresh moves the platform, and the
    // update then lets the show react to the move.
    world.rebuildIndex();
    world.shows.refresh();
    world.shows.update(0.05f);
    m = world.staff.member(run.trainer);
    const Shows::TankShow* s = world.shows.tank(1);
    const int phase = s ? s->state : -1;
    // Cutting off the fraction turns a position into its tile: 52.5 stands on tile 52.
    const int tx = int(m->x), ty = int(m->y);
    const bool freeHere = run.bankFree(tx, ty), freeOld = run.bankFree(int(ox), int(oy));
    std::ostringstream line;
    line << "PLATFORM MOVE portal gates passed over " << passed << ", blocker " << blocker << " old " << int(ox) << ","
         << int(oy) << " phase " << phase << " showTank " << m->showTank << " z " << m->elevation << " at " << tx << ","
         << ty << " in " << world.fences.exhibitAt(tx, ty) << " blocked " << (freeHere ? 0 : 1) << " old blocked "
         << (freeOld ? 0 : 1) << " gates";
    for (const Fences::Edge& g : run.showGates())
        line << " " << int(g.side) << ":" << g.x << "," << g.y;
    line << " trainer in " << int(m->gateInX) << "," << int(m->gateInY) << " job " << m->task;
    run.report.out << line.str() << '\n';
    const float dist = std::hypot(m->x - ox, m->y - oy);
    // All must hold: the show has stopped, the specialist is free of it, on the ground, outside
    // any exhibit and on a free tile. The distance rules out having stayed on the old bank.
    run.report.record(blocker >= 0 && phase == 0 && m->showTank < 0 && m->elevation == 0 && dist > 0.1f &&
                          world.fences.exhibitAt(tx, ty) < 0 && freeHere,
                      "moving an active show platform releases its specialist onto the new clear bank");
    // The stand is found by its id and removed, so that the next stage starts with a clear bank.
    if (blocker >= 0) {
        const int index = objectIndex(world, blocker);
        if (index >= 0)
            world.objects.remove(index);
    }
    world.rebuildIndex();
    world.shows.refresh();
}

// Uses the same specialist first as a diver whose ladder moves away, then as a feeder in both
// kinds of tank. Each case writes the visit state by hand and runs a single visit step.
void diverAndFeeding(ShowManagementRun& run) {
    World& world = run.world;
    Fences& fences = world.fences;
    Staff::Member* m = world.staff.member(run.trainer);
    Fences::Edge platform{};
    // The gate points are taken from the platform before it moves, so the diver holds outdated
    // ones when the step runs.
    if (findPlatform(run, platform, nullptr))
        setPlatformPoints(run, *m, platform);
    bool moved = false;
    for (const auto& [e, piece] : fences.pieces)
        if (piece.tank == 1 && fences.canMoveGate(e)) {
            // The key is copied and the loop left right after the move, because moving a gate
            // changes the map being walked.
            const Fences::Edge edge = e;
            fences.moveGate(edge);
            moved = true;
            break;
        }
    m = world.staff.member(run.trainer);
    m->tank = 1;
    m->visitExhibit = 1;
    m->task = Staff::Visit;
    m->inTank = 3;
    m->visitPhase = 24;
    // Stays at -1 when no platform is found, a spot that the position test below is not meant to
    // match.
    float bankX = -1, bankY = -1;
    if (findPlatform(run, platform, nullptr)) {
        const auto [inside, bank] = run.insideAndBank(platform, 1);
        bankX = float(bank.first) + 0.5f;
        bankY = float(bank.second) + 0.5f;
    }
    world.staff.visitStep(*m, world.map, fences);
    m = world.staff.member(run.trainer);
    // The step may already have planned new work, so a visit is accepted as long as it leads to
    // another exhibit. The position must be the new bank to within 0.01.
    run.report.record(moved && m->tank < 0 && m->inTank == 0 &&
                          (m->task == Staff::None || (m->task == Staff::Visit && m->visitExhibit != 1)) &&
                          within(m->x, bankX, 0.01f) && within(m->y, bankY, 0.01f),
                      "a working diver safely leaves a relocated ladder before replanning");

    world.piles.clear();
    const double cost0 = world.staff.keeperSpending;
    // Puts the specialist at the point of a visit where food is dropped, with the drop spot given,
    // so that only the exhibit differs between the two calls.
    auto feed = [&](int exhibit, float x, float y) {
        Staff::Member* k = world.staff.member(run.trainer);
        k->visitExhibit = exhibit;
        k->task = Staff::Visit;
        k->visitPhase = 2;
        k->dropX = x;
        k->dropY = y;
        world.staff.visitStep(*k, world.map, fences);
    };
    feed(1, 47.5f, 29.5f);
    // Both the pile and the money are checked: food that is refused must not be paid for either.
    run.report.record(world.piles.foodIn(1) == 0 && world.staff.keeperSpending == cost0,
                      "specialists cannot leave ordinary food piles in show tanks");
    // The same steps in a home tank must leave food, which shows that the refusal above came from
    // the show tank and not from the setup.
    feed(2, 34.5f, 31.5f);
    run.report.record(world.piles.foodIn(2) > 0, "specialists still feed animals in home tanks");
}

} // namespace

// Runs the stages in a fixed order on a map that must have no exhibits. The show start check comes
// first and has to leave the show tank as exhibit 1 and the home tank as exhibit 2, since the
// stages use these numbers directly. Each stage builds on the ones before: the plant bought is the
// one demolished, and the second home is used by the show.
std::string showManagementCheck(World& world, const ShowManagementFaults& faults) {
    if (!world.fences.exhibits.empty())
        return kShowNeedsBlankMap;
    ShowManagementRun run(world, faults);
    run.report.out << showStartCheck(world);
    if (!world.fences.exhibit(1) || !world.fences.exhibit(2))
        return run.report.text();
    PausedFlagGuard paused(world);

    // Ends whatever show the start check left behind, and clears guests and food, so the stages
    // count only their own.
    world.shows.cancel(1, "Management fixture");
    world.guests.clear();
    world.piles.clear();
    buyPlants(run);
    highlightAndDemolish(run);
    secondHome(run);
    platformMoves(run);
    twoHomeShow(run);
    // Both stages use the specialist without a null test, so they are left out when hiring failed.
    if (world.staff.member(run.trainer)) {
        activePlatform(run);
        diverAndFeeding(run);
    }
    // Without doors on the first grandstand the run ends after its FAIL line, without the summary.
    showManagementStands(run);
    return run.report.text();
}

} // namespace kx1
