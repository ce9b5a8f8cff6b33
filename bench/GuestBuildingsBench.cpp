// Guests using buildings and watching exhibits on a 128 x 128 zoo: one update of 2,000 guests of whom half
// watch an exhibit from its viewing area and half are hungry near food stands, and one collection of their
// draw items.

#include "ZooKit.h"
#include "guests/Guests.h"
#include "objects/DrawList.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

// Sets up one crowded zoo and times two calls on it, the guests' update and their draw list. The
// constructor lays the paths, exhibits and stands first, then connects the guests and places them,
// because their positions rely on that grid. The update benchmark warms the zoo up, saves what a
// step changes and puts it back before each measured step. The struct must stay where it was
// built, since the viewing-area callback holds its address.
struct BusyZoo {
    BusyZoo() : kit(128, 128) {
        for (int i = 2; i < 126; i += 8) {
            kit.path(2, i, 125, i);
            kit.path(i, 2, i, 125);
        }
        const int kind = kit.species(30);
        for (int e = 0; e < 8; ++e) {
            // The viewing row y - 2 falls on a path row: y is 4 or 68, giving rows 2 and 66, both
            // in the series 2, 10, 18 and so on.
            const int x = 4 + (e % 4) * 32, y = 4 + (e / 4) * 64;
            const int id = kit.exhibit(x, y, x + 4, y + 2);
            kit.animal(kind, id, float(x) + 1.5f, float(y) + 1.5f);
            Guests::ViewArea a;
            for (int t = x; t <= x + 4; ++t)
                a.tiles.push_back({t, y - 2});
            a.seen = {{x + 1, y + 1}, {x + 2, y + 1}};
            a.exhibit = id;
            a.guests = 20;
            areas[id] = a;
        }
        Guests::BuildingInfo& stand = guests.buildingInfos["scenery/building/stand.ai"];
        stand.satisfies = {"food"};
        stand.capacity = 4;
        stand.commerce = true;
        stand.defaultCost = 10;
        stand.entrances = {{0, -64}};
        for (int i = 0; i < 100; ++i)
            kit.object("building", "stand", float(3 + (i * 8) % 120) + 0.5f, float(1 + (i / 15) * 8) + 0.5f);
        guests.viewAreas = [this](int id) {
            auto found = areas.find(id);
            return found == areas.end() ? std::vector<Guests::ViewArea>{}
                                        : std::vector<Guests::ViewArea>{found->second};
        };
        guests.exhibitRating = [](int) { return 50; };
        kit.wire(guests, 2, 2);
        for (int i = 0; i < 1000; ++i)
            guests.admit(10);
        // The list grows while it is read, so at least one guest must have been admitted. The copy
        // is taken by value because push_back may move the elements.
        for (size_t i = 0; guests.guests.size() < 2000; ++i) {
            Guests::Guest copy = guests.guests[i];
            copy.id = guests.nextId++;
            guests.guests.push_back(copy);
        }
        for (size_t i = 0; i < guests.guests.size(); ++i) {
            Guests::Guest& g = guests.guests[i];
            if (i % 2 == 0) {
                // Viewers go round the exhibits first and change tile after each full round of
                // eight: guest 34 gets exhibit index 17 % 8 = 1 and tile index 2 % 5 = 2.
                const auto& [id, a] = *std::next(areas.begin(), long(i / 2 % areas.size()));
                g.x = float(a.tiles[i / 16 % a.tiles.size()].first) + 0.5f;
                g.y = float(a.tiles[0].second) + 0.5f;
                g.exhibit = id;
                guests.viewBegin(g);
            } else {
                // Both offsets are multiples of 8, which puts the guest on a path crossing: guest
                // 17 stands at 18.5, 10.5.
                g.x = 2.5f + float((i * 8) % 120);
                g.y = 2.5f + float(((i / 15) * 8) % 120);
                g.hunger = 95;
            }
        }
    }
    testkit::ZooKit kit;
    Guests guests;
    std::map<int, Guests::ViewArea> areas;
};

void guestsBuildingsAndViewing(benchmark::State& state) {
    BusyZoo zoo;
    for (int i = 0; i < 30; ++i)
        zoo.guests.update(1.0f / 15, 50, 22);
    // Taken after two simulated seconds, 30 steps of 1/15.
    const std::vector<Guests::Guest> warm = zoo.guests.guests;
    const std::vector<PlacedObjects::Object> objects = zoo.kit.objects.objects;
    const std::mt19937 random = zoo.guests.random;
    const double time = zoo.guests.time;
    int atBuildings = 0, viewing = 0;
    for (const Guests::Guest& g : warm) {
        atBuildings += g.building >= 0;
        viewing += g.state == 2;
    }
    for (auto _ : state) {
        state.PauseTiming();
        zoo.guests.guests = warm;
        zoo.kit.objects.objects = objects;
        zoo.guests.random = random;
        zoo.guests.time = time;
        state.ResumeTiming();
        // This step is fifteen times as long as a warm-up step.
        zoo.guests.update(1.0f, 50, 22);
        benchmark::DoNotOptimize(zoo.guests.guests.size());
    }
    state.counters["guests"] = double(warm.size());
    state.counters["to buildings"] = double(atBuildings);
    state.counters["viewing"] = double(viewing);
}
BENCHMARK(guestsBuildingsAndViewing)->Unit(benchmark::kMillisecond);

// Without art every guest is looked up and left out: the cost of the per-guest memo and the list walk.
void guestsCollect(benchmark::State& state) {
    BusyZoo zoo;
    WorldRenderer view;
    std::vector<Drawable> list;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later passes need not grow the list again.
        list.clear();
        zoo.guests.collect(view, zoo.kit.map, list);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(guestsCollect)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
