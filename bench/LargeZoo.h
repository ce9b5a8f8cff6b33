#pragma once
// The large zoo of the benchmarks on the sample game folder: a 128 x 128 map with a grid of paths, 16 fenced
// exhibits holding 200 animals, 2,000 pieces of scenery, 50 staff and 1,000 guests, in a World of its own.

#include "SampleGameCopy.h"
#include "SampleMaps.h"
#include "TestFiles.h"
#include "ZooWriter.h"
#include "foundation/Config.h"
#include "foundation/ItemCatalog.h"
#include "foundation/KxdFile.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <SDL.h>

#include <fstream>
#include <memory>
#include <string>

namespace kx1::benchzoo {

inline void quiet(void*, int, SDL_LogPriority, const char*) {}

constexpr int kSize = 128, kCell = 16;
constexpr int kAnimals = 200, kStaff = 50, kGuests = 1000, kObjects = 2000;

inline testkit::ZooEntitySpec entity(const char* cls, const std::string& type, const std::string& item, double x,
                                     double y, uint32_t id, uint8_t facing = 0) {
    testkit::ZooEntitySpec e = testkit::entityAt(cls, type, item, x, y, id, facing);
    e.fenceA = 100;
    return e;
}

// The large sample landscape with paths along every 16th row and column, an exhibit of 8 x 6 tiles with a
// gate in 16 of the cells between them, and scenery on the rest of the cells.
inline testkit::ZooArchiveSpec largeZoo() {
    testkit::ZooArchiveSpec s = sample::largeMap(106, kSize);
    s.entities.clear();
    uint32_t id = 1;
    for (int line = 8; line < kSize - 8; line += kCell)
        for (int i = 4; i < kSize - 4; ++i) {
            s.entities.push_back(entity("paths", "paths", "sampleasphalt", i + 0.5, line + 0.5, id++));
            if (i != line)
                s.entities.push_back(entity("paths", "paths", "sampleasphalt", line + 0.5, i + 0.5, id++));
        }
    s.entities.push_back(entity("building", "structures", "zoogate", 4.5, 8.5, id++, 2));
    for (int c = 0; c < 16; ++c) {
        const int x0 = 10 + (c % 4) * 2 * kCell, y0 = 10 + (c / 4) * 2 * kCell;
        for (int i = 0; i < 8; ++i) {
            s.entities.push_back(entity("fences", "samplefence", "f", x0 + i + 0.5, y0, id++, 0));
            s.entities.push_back(entity("fences", "samplefence", "f", x0 + i + 0.5, y0 + 6, id++, 0));
        }
        for (int i = 0; i < 6; ++i) {
            s.entities.push_back(entity("fences", "samplefence", i == 2 ? "g" : "f", x0, y0 + i + 0.5, id++, 2));
            s.entities.push_back(entity("fences", "samplefence", "f", x0 + 8, y0 + i + 0.5, id++, 2));
        }
    }
    int objects = 0;
    for (int y = 9; y < kSize - 8 && objects < kObjects; ++y)
        for (int x = 9; x < kSize - 8 && objects < kObjects; ++x) {
            const int cx = (x - 8) % kCell, cy = (y - 8) % kCell;
            if (cx == 0 || cy == 0 || (cx < 10 && cy < 8))
                continue;
            s.entities.push_back(
                entity("objects", "scenery", "samplefountain", x + 0.5, y + 0.5, id++, uint8_t(x % 8)));
            ++objects;
        }
    return s;
}

// The sample game folder loaded as the game loads it, and the large zoo in a World of its own.
struct LargeZoo {
    LargeZoo() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        std::string error;
        if (!testkit::copySampleGame(dir / "game", &error))
            return;
        cwd = std::make_unique<testkit::ScopedCwd>(dir / "game");
        // The archive indexes are the process's, by path: an earlier benchmark's folder had archives at the
        // same relative paths ("./items.kxd"), whose entries would stand in for this folder's.
        KxdFile::forgetIndexes();
        if (!Paths::init())
            return;
        config = std::make_unique<Config>("zoo.ini");
        resources = std::make_unique<ResourceManager>(config.get());
        float progress = 0;
        resources->load(&progress, nullptr);
        ItemCatalog::instance()->build(resources.get(), true);
        map = (dir / "large.zoo").string();
        std::ofstream(map, std::ios::binary) << testkit::zooFile(largeZoo());
        world = std::make_unique<World>(resources.get());
        if (!world->loadFreeform(map))
            return;
        populate(*world);
        ok = world->animals.members.size() == size_t(kAnimals) && world->staff.members.size() == size_t(kStaff) &&
             world->guests.guests.size() == size_t(kGuests) && world->objects.objects.size() >= size_t(kObjects);
    }

    static void populate(World& w) {
        w.fences.insideGrid.assign(size_t(w.map.width) * size_t(w.map.height), 1);
        w.fences.allInside = true;
        for (Fences::Exhibit& e : w.fences.exhibits)
            e.enclosed = true;
        const int ambler = w.animals.typeIndex("animals/ambler/ambler.ai");
        for (int i = 0; ambler >= 0 && i < kAnimals; ++i) {
            const int c = i % 16, k = i / 16;
            const float x = float(10 + (c % 4) * 2 * kCell + k % 8) + 0.5f;
            const float y = float(10 + (c / 4) * 2 * kCell + (k / 8) * 3 + 1) + 0.5f;
            w.animals.adopt(ambler, i % 2 == 0, x, y, &w.map, &w.fenceAnswers, true, i % 8);
        }
        const int keeper = w.staff.typeIndex("staff/keeper/keeper.ai");
        const int handyman = w.staff.typeIndex("staff/handyman/handyman.ai");
        for (int i = 0; i < kSize * kSize && w.staff.members.size() < size_t(kStaff); ++i) {
            const int x = 4 + (i * 7) % (kSize - 8), line = 8 + kCell * ((i / 5) % 7);
            w.staff.hire(i % 2 ? keeper : handyman, float(x) + 0.5f, float(line) + 0.5f, w.map, w.fences, 0);
        }
        w.guests.entranceX = 5;
        w.guests.entranceY = 8;
        for (int i = 0; i < kGuests; ++i)
            w.guests.admit(0);
        // Past what admission allows, copies with ids of their own.
        for (size_t i = 0; w.guests.guests.size() < size_t(kGuests) && !w.guests.guests.empty(); ++i) {
            Guests::Guest copy = w.guests.guests[i];
            copy.id = w.guests.nextId++;
            w.guests.guests.push_back(copy);
        }
        // Spread out along the paths, as after a while of walking.
        for (size_t i = 0; i < w.guests.guests.size(); ++i) {
            Guests::Guest& g = w.guests.guests[i];
            const int along = 4 + int(i * 13) % (kSize - 8), line = 8 + kCell * int((i / 3) % 7);
            g.x = float(i % 2 ? along : line) + 0.5f;
            g.y = float(i % 2 ? line : along) + 0.5f;
        }
    }

    testkit::TempDir dir;
    std::unique_ptr<testkit::ScopedCwd> cwd;
    std::unique_ptr<Config> config;
    std::unique_ptr<ResourceManager> resources;
    std::string map;
    std::unique_ptr<World> world;
    bool ok = false;
};

} // namespace kx1::benchzoo
