// Keepers at work: one step of 200 keepers visiting a grid of 40 fed and dunged exhibits, one visit step over
// thousands of targets out of reach, and the draw items of 200 members.

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

// Times keepers on visits and the collecting of their draw items, using two hand-built zoos.
// VisitZoo holds many small pens that can be reached, while UnreachableZoo holds one big pen whose
// targets cannot. Both constructors follow the same order: fences first, then the exhibits found
// from them, then the animals and dung that need exhibit ids and tiles. The staff keep raw
// pointers to the sibling members, so neither zoo may be copied or moved once built. The visit
// benchmarks switch the global staffpaths flag on and put its earlier value back at the end.
struct VisitZoo {
    VisitZoo() {
        map.makeBlank(80, 60, 0);
        fences.width = 80;
        fences.height = 60;
        fences.insideGrid.assign(80 * 60, 1);
        fences.reservedGrid.assign(80 * 60, 0);
        FenceType habitat;
        habitat.name = "habitat";
        fences.types.push_back(habitat);
        // Answers true for whatever fence type is asked about, so the single type added above
        // counts as a habitat fence.
        staff.habitatFenceHook = [](int) { return true; };
        Animals::Type goat;
        goat.keeperFood = "herbchow";
        goat.cost = 400;
        animals.types.push_back(goat);
        staff.animals = &animals;
        staff.piles = &piles;
        Staff::Type keeper;
        keeper.path = "staff/keeper.ai";
        keeper.walkSpeed = speedFromRate(keeper.slowRate);
        // Idle and walk share one key, and the cache entry for that key is filled below with the
        // zoo's own art member. No art file has to exist for it.
        keeper.animations[0]["idle"] = keeper.animations[0]["walk"] = "staff/keeper/idle";
        staff.types.push_back(keeper);
        staff.animationCache["staff/keeper/idle"] = &art;
        // Exhibits of 5 x 5 tiles, eight across and five down, each with a gate on its lower side.
        for (int ex = 0; ex < 8; ++ex)
            for (int ey = 0; ey < 5; ++ey) {
                // Pens start every 9 columns and 11 rows, which leaves 4 free columns and 6 free
                // rows between them. The last pen covers x 65 to 69 and y 46 to 50, inside the 80
                // x 60 map.
                const int x0 = 2 + ex * 9, y0 = 2 + ey * 11, x1 = x0 + 4, y1 = y0 + 4;
                for (int x = x0; x <= x1; ++x) {
                    // An edge is named by the tile it borders, so the far sides use the next
                    // tile's coordinate. The first pen covers tiles 2 to 6 and gets its sides at 2
                    // and 7 on both axes.
                    fences.place({1, x, y0}, 0, 1, map);
                    fences.place({1, x, y1 + 1}, 0, 1, map);
                }
                for (int y = y0; y <= y1; ++y) {
                    fences.place({0, x0, y}, 0, 1, map);
                    fences.place({0, x1 + 1, y}, 0, 1, map);
                }
                // The piece must have been placed before this, since the pointer returned by at()
                // is used without a check.
                fences.at({1, x0, y1 + 1})->isGate = true;
            }
        std::vector<int> ids;
        // Fills ids with the exhibits to be completed by the loop below. It has to run after the
        // gates are marked and before anything reads fences.exhibits.
        fences.updateExhibits(ids, map, 1, 1, 1, false);
        for (int id : ids)
            fences.finishExhibit(id, "Pen", map);
        // Everything is placed relative to the first tile of the set. For a first tile of (2, 2)
        // the goats stand at x 3.5, 4.5 and 5.5 on y 4.5, and the dung lies at (5.5, 5.5). The
        // offsets fit a 5 x 5 pen only if that tile is its low corner.
        for (Fences::Exhibit& e : fences.exhibits) {
            const auto [x, y] = *e.tiles.begin();
            for (int k = 0; k < 3; ++k) {
                Animals::Member a;
                a.id = int(animals.members.size()) + 1;
                a.type = 0;
                a.exhibit = e.id;
                a.x = float(x) + 1.5f + float(k);
                a.y = float(y) + 2.5f;
                a.hunger = 80;
                // One goat in each exhibit has a tenth of the others' health, so the goats differ
                // in condition.
                a.health = float(k == 0 ? 50 : 500);
                animals.members.push_back(a);
            }
            e.animalCount = 3;
            piles.addDung(e.id, float(x) + 3.5f, float(y) + 3.5f, false, 1);
        }
        staff.members.reserve(200);
        for (int i = 0; i < 200; ++i) {
            Staff::Member m;
            m.id = staff.nextId++;
            m.x = 1.5f + float((i * 7) % 76);
            // Rows of eleven keepers start at y 8.5, 19.5, 30.5, 41.5 and 52.5, which are the free
            // strips just below the pens' gate sides.
            m.y = 8.5f + float((i / 11) % 5) * 11;
            staff.members.push_back(m);
        }
        view.mapWidth = 80;
        view.mapHeight = 60;
        view.halfWidth = 640;
        view.halfHeight = 480;
    }
    Animation art;
    WorldMap map;
    Fences fences;
    Animals animals;
    Piles piles;
    Staff staff;
    WorldRenderer view;
};

void BM_StaffVisits(benchmark::State& state) {
    const bool paths = ExtraFlags::staffpaths;
    ExtraFlags::staffpaths = true;
    VisitZoo zoo;
    // Send everyone out first, then time the steps of the visits under way.
    for (Staff::Member& m : zoo.staff.members)
        zoo.staff.keeperWork(m, zoo.map, zoo.fences, -1);
    // Twenty untimed steps, 1.34 time units in all, let the keepers get under way before timing
    // starts.
    for (int i = 0; i < 20; ++i)
        zoo.staff.update(0.067f, zoo.map, zoo.fences);
    for (auto _ : state)
        zoo.staff.update(0.067f, zoo.map, zoo.fences);
    // Counts the keepers whose task is still Visit after the last timed step; it is a snapshot,
    // not an average over the run.
    int visiting = 0;
    for (const Staff::Member& m : zoo.staff.members)
        visiting += m.task == Staff::Visit;
    state.counters["visiting"] = visiting;
    ExtraFlags::staffpaths = paths;
}
BENCHMARK(BM_StaffVisits)->Unit(benchmark::kMicrosecond);

void BM_StaffDraw(benchmark::State& state) {
    VisitZoo zoo;
    std::vector<Fences::Drawable> items;
    // clear() keeps the capacity, so frames of up to 256 items need no allocation inside the timed
    // loop.
    items.reserve(256);
    for (auto _ : state) {
        items.clear();
        zoo.staff.draw(zoo.view, zoo.map, items, nullptr);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_StaffDraw)->Unit(benchmark::kMicrosecond);

// One keeper inside a 56 x 56 exhibit where every tile but its own stands on a cliff: 5,000 sick animals and
// 3,000 dung piles it cannot reach. One visit step tries each of them once and ends the visit.
struct UnreachableZoo {
    // The pen covers tiles 4 to 59 on both axes, 3,136 tiles. Leaving out the keeper's own tile
    // gives 3,135, enough for 5,000 goats at two a tile (2,500 tiles) and 3,000 piles at one a
    // tile.
    UnreachableZoo() {
        map.makeBlank(64, 64, 0);
        fences.width = fences.height = 64;
        fences.insideGrid.assign(64 * 64, 1);
        fences.reservedGrid.assign(64 * 64, 0);
        FenceType habitat;
        habitat.name = "habitat";
        fences.types.push_back(habitat);
        staff.habitatFenceHook = [](int) { return true; };
        Animals::Type goat;
        goat.keeperFood = "herbchow";
        goat.cost = 400;
        goat.cmaxhits = 100;
        animals.types.push_back(goat);
        staff.animals = &animals;
        staff.piles = &piles;
        Staff::Type keeper;
        keeper.path = "staff/keeper.ai";
        keeper.walkSpeed = speedFromRate(keeper.slowRate);
        keeper.dirt = {0};
        staff.types.push_back(keeper);
        const int x0 = 4, y0 = 4, x1 = 59, y1 = 59;
        for (int x = x0; x <= x1; ++x) {
            fences.place({1, x, y0}, 0, 1, map);
            fences.place({1, x, y1 + 1}, 0, 1, map);
        }
        for (int y = y0; y <= y1; ++y) {
            fences.place({0, x0, y}, 0, 1, map);
            fences.place({0, x1 + 1, y}, 0, 1, map);
        }
        fences.at({1, x0, y1 + 1})->isGate = true;
        std::vector<int> ids;
        fences.updateExhibits(ids, map, 1, 1, 1, false);
        for (int id : ids)
            fences.finishExhibit(id, "Pen", map);
        // The id is looked up by a corner tile and kept in pen for the benchmark. The pointer e
        // stays usable because no exhibit is added after this.
        pen = fences.exhibitAt(x0, y0);
        Fences::Exhibit* e = fences.exhibit(pen);
        int sick = 0, dung = 0;
        for (auto [x, y] : e->tiles) {
            // Tile (5, 5) is where the keeper will stand. It stays at its original height and gets
            // neither goat nor dung, as a target there would be in reach.
            if (x == x0 + 1 && y == y0 + 1)
                continue;
            // Raising all four corners lifts the tile as a flat block, so the height changes
            // abruptly at the keeper's tile instead of sloping.
            for (int c = 0; c < 4; ++c)
                map.tile(x, y)->corner[size_t(c)] = 6;
            for (int k = 0; k < 2 && sick < 5000; ++k, ++sick) {
                Animals::Member a;
                a.id = sick + 1;
                a.type = 0;
                a.exhibit = pen;
                a.x = float(x) + 0.25f + 0.5f * float(k);
                a.y = float(y) + 0.5f;
                a.health = 40;
                a.name = "Goat";
                animals.members.push_back(a);
            }
            // The counter goes up for each raised tile, even after the last pile has been added,
            // so it ends at 3,135 while 3,000 piles exist.
            if (dung++ < 3000)
                piles.addDung(pen, float(x) + 0.5f, float(y) + 0.5f, false, 0);
        }
        e->animalCount = sick;
        Staff::Member m;
        m.id = staff.nextId++;
        m.x = m.y = float(x0 + 1) + 0.5f;
        staff.members.push_back(m);
    }
    WorldMap map;
    Fences fences;
    Animals animals;
    Piles piles;
    Staff staff;
    int pen = -1;
};

void BM_StaffVisitUnreachableTargets(benchmark::State& state) {
    const bool paths = ExtraFlags::staffpaths;
    ExtraFlags::staffpaths = true;
    UnreachableZoo zoo;
    Staff::Member& m = zoo.staff.members.front();
    for (auto _ : state) {
        // A step ends the visit, so each iteration has to put the keeper back into the same visit
        // state. Without this, later iterations would not time the search over the targets.
        m.task = Staff::Visit;
        m.visitExhibit = m.inExhibit = zoo.pen;
        m.visitPhase = 3;
        zoo.staff.visitStep(m, zoo.map, zoo.fences);
    }
    // Read after the loop, these show how many targets the zoo holds at the end of the run.
    state.counters["animals"] = double(zoo.animals.members.size());
    state.counters["piles"] = double(zoo.piles.piles.size());
    ExtraFlags::staffpaths = paths;
}
BENCHMARK(BM_StaffVisitUnreachableTargets)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
