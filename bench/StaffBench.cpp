// The staff's per-step paths on the larger sample map: one step of every member (keepers and maintenance
// workers finding, walking to and doing litter work), and the refresh of the work list over 2,000 placed
// objects, piles, fence pieces and filters, which runs every step.

#include "SampleMaps.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "staff/Staff.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

// Sets up a zoo whose keepers and maintenance workers find litter and repair work, and times two
// parts of their step over it. The constructor loads the map first, because the fence grids and
// the index take their size and content from it, then hands the staff raw pointers to the sibling
// members. A StaffZoo must therefore stay where it was built and not be copied. One benchmark
// hires members and runs whole steps; the other fills the zoo with objects, piles, fence pieces
// and filters and calls only noteJobs.
struct StaffZoo {
    StaffZoo() {
        std::string bytes = testkit::zooFile(sample::largeMap(106, 128));
        ZooReader reader;
        if (reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
            map.load(reader);
        fences.width = map.width;
        fences.height = map.height;
        fences.insideGrid.assign(size_t(map.width) * size_t(map.height), 1);
        fences.reservedGrid.assign(size_t(map.width) * size_t(map.height), 0);
        FenceType plain;
        plain.name = "plain";
        fences.types.push_back(plain);
        staff.habitatFenceHook = [](int) { return false; };
        staff.piles = &piles;
        staff.objects = &objects;
        index.build(map, {}, {}, nullptr);
        index.clearUnits();
        staff.index = &index;
        // The order fixes the type indices: keepers become type 0 and maintenance workers type 1.
        // hire() relies on this when it sets m.type to i % 2.
        for (int kind : {Staff::Keeper, Staff::Maintenance}) {
            Staff::Type t;
            t.kind = kind;
            t.path = kind == Staff::Keeper ? "staff/keeper.ai" : "staff/maint.ai";
            t.walkSpeed = speedFromRate(t.slowRate);
            staff.types.push_back(t);
        }
    }
    // Spreads members and litter by fixed strides, so each run gets the same layout. Member 1 is a
    // maintenance worker at (17.5, 23.5). Positions repeat after 100 members, so member 100 stands
    // where member 0 does.
    void hire(int count) {
        for (int i = 0; i < count; ++i) {
            Staff::Member m;
            m.id = staff.nextId++;
            m.type = i % 2;
            m.x = 10.5f + float((i * 7) % 100);
            m.y = 10.5f + float((i * 13) % 100);
            staff.members.push_back(m);
        }
        for (int i = 0; i < count; ++i)
            piles.add(Piles::Trash, -1, 5.5f + float((i * 11) % 110), 5.5f + float((i * 17) % 110));
    }

    WorldMap map;
    Fences fences;
    Piles piles;
    PlacedObjects objects;
    WorldIndex index;
    Staff staff;
};

void BM_StaffUpdate(benchmark::State& state) {
    const bool paths = ExtraFlags::staffpaths;
    ExtraFlags::staffpaths = true;
    StaffZoo zoo;
    zoo.hire(int(state.range(0)));
    for (auto _ : state) {
        // The units of the last step must go before addToGrid enters the members again at their
        // new places. Both calls are part of the timed step.
        zoo.index.clearUnits();
        zoo.staff.addToGrid(zoo.index);
        zoo.staff.update(0.067f, zoo.map, zoo.fences);
    }
    ExtraFlags::staffpaths = paths;
}
BENCHMARK(BM_StaffUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_StaffNoteJobs(benchmark::State& state) {
    StaffZoo zoo;
    // Rows of 120 objects: number 121 stands at (1.5, 1.5). With 2,000 objects, 500 have
    // fillLevels set, half of those with an amount of 20 and half with 5.
    for (int i = 0; i < int(state.range(0)); ++i) {
        PlacedObjects::Object o;
        o.id = i + 1;
        o.x = float(i % 120) + 0.5f;
        o.y = float(i / 120) + 0.5f;
        o.fillLevels = i % 4 == 0;
        o.fillAmount = i % 8 == 0 ? 20 : 5;
        zoo.objects.objects.push_back(o);
    }
    for (int i = 0; i < 200; ++i) {
        zoo.piles.add(i % 2 ? Piles::Trash : Piles::Dung, -1, float(i % 100) + 0.5f, 60.5f);
        zoo.fences.place({0, 10 + i % 100, 80 + i / 100}, 0, 1, zoo.map);
    }
    // Mixes two life values by column: of columns 10 to 109, the 33 multiples of 3 (12 to 108) get
    // 3 and the others -1.
    for (auto& [edge, piece] : zoo.fences.pieces)
        piece.life = edge.x % 3 == 0 ? 3.0f : -1.0f;
    for (int i = 0; i < 20; ++i) {
        Fences::Filter f;
        f.x = 5 * i;
        f.y = 100;
        f.health = float(i % 10);
        zoo.fences.filters.push_back(f);
    }
    // An untimed first call, so the loop measures refreshing a list that already exists.
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    for (auto _ : state)
        zoo.staff.noteJobs(zoo.map, zoo.fences);
    state.counters["jobs"] = double(zoo.staff.jobs.size());
}
BENCHMARK(BM_StaffNoteJobs)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
