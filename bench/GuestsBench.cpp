// The guests' frame on a 128 x 128 zoo with a grid of paths, eight exhibits and 200 pieces of scenery: one
// update of 1,000 and of 2,000 guests, one decision with its route search, and the scenery value that checks
// a guest's recent places against every object.

#include "ZooKit.h"
#include "guests/Guests.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

using testkit::ZooKit;

struct BigZoo {
    BigZoo() : kit(128, 128) {
        for (int i = 2; i < 126; i += 8) {
            kit.path(2, i, 125, i);
            kit.path(i, 2, i, 125);
        }
        const int kind = kit.species(30);
        for (int e = 0; e < 8; ++e) {
            const int x = 4 + (e % 4) * 32, y = 4 + (e / 4) * 64;
            const int id = kit.exhibit(x, y, x + 4, y + 2);
            kit.animal(kind, id, float(x) + 1.5f, float(y) + 1.5f);
        }
        for (int i = 0; i < 200; ++i) {
            const int index = kit.object("foliage", "tree" + std::to_string(i % 5), float(3 + (i * 7) % 120) + 0.5f,
                                         float(3 + (i * 13) % 120) + 0.5f);
            Guests::BuildingInfo& info = guests.buildingInfos[kit.objects.objects[size_t(index)].definitionPath()];
            info.estheticWeight = 20;
            info.estheticBonus[0] = 5;
        }
        kit.wire(guests, 2, 2);
    }
    void fill(int count) {
        for (int i = 0; i < count; ++i)
            guests.admit(10);
        // Past the 1,000 that admission allows, copies with ids of their own.
        for (size_t i = 0; guests.guests.size() < size_t(count); ++i) {
            Guests::Guest copy = guests.guests[i];
            copy.id = guests.nextId++;
            guests.guests.push_back(copy);
        }
        // Spread out over the paths, as after a while of walking.
        for (size_t i = 0; i < guests.guests.size(); ++i) {
            Guests::Guest& g = guests.guests[i];
            g.x = 2.5f + float((i * 8) % 120);
            g.y = 2.5f + float(((i / 15) * 8) % 120);
            for (int k = 0; k < 10; ++k)
                guests.recentTile(g, int(g.x) + k, int(g.y));
        }
    }
    ZooKit kit;
    Guests guests;
};

// One step of a zoo that has run for ten seconds: each iteration starts again from that state, so every
// step measured has the same guests doing the same things.
void guestsUpdate(benchmark::State& state) {
    BigZoo zoo;
    zoo.fill(int(state.range(0)));
    for (int i = 0; i < 150; ++i)
        zoo.guests.update(1.0f / 15, 50, 22);
    const std::vector<Guests::Guest> warm = zoo.guests.guests;
    const std::mt19937 random = zoo.guests.random;
    const double time = zoo.guests.time;
    for (auto _ : state) {
        state.PauseTiming();
        zoo.guests.guests = warm;
        zoo.guests.random = random;
        zoo.guests.time = time;
        state.ResumeTiming();
        zoo.guests.update(1.0f / 15, 50, 22);
        benchmark::DoNotOptimize(zoo.guests.guests.size());
    }
    state.counters["guests"] = double(warm.size());
}
BENCHMARK(guestsUpdate)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void guestDecision(benchmark::State& state) {
    BigZoo zoo;
    zoo.fill(1);
    Guests::Guest start = zoo.guests.guests.front();
    for (auto _ : state) {
        Guests::Guest& g = zoo.guests.guests.front();
        g = start;
        zoo.guests.decide(g);
        benchmark::DoNotOptimize(g.route.size());
    }
}
BENCHMARK(guestDecision)->Unit(benchmark::kMicrosecond);

void guestSceneryValue(benchmark::State& state) {
    BigZoo zoo;
    zoo.fill(1);
    const Guests::Guest& g = zoo.guests.guests.front();
    for (auto _ : state)
        benchmark::DoNotOptimize(zoo.guests.sceneryValue(g));
}
BENCHMARK(guestSceneryValue)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
