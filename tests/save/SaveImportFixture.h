#pragma once
// A base-game saved zoo for the import tests, written with the archive writer over the sample game's types: a
// fenced land exhibit named twice, two tanks sunk into flat ground, a fenced area no habitat names, a hut,
// piles, a flyer and the books' date.

#include "ZooWriter.h"

#include <cstring>
#include <limits>
#include <string>

namespace kx1::importtest {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;
using testkit::ZooHabitatSpec;

constexpr uint64_t epoch = 126227808000000000ull; // 2001-01-01 as a file time
constexpr uint64_t dayTicks = 864000000000ull;

inline ZooEntitySpec entity(const std::string& cls, const std::string& type, const std::string& item, double x,
                            double y, uint32_t id) {
    return testkit::entityAt(cls, type, item, x, y, id);
}

// Fence pieces along every outer edge of the tiles x0..x1, y0..y1.
inline void ring(ZooArchiveSpec& s, const std::string& cls, const std::string& type, int x0, int y0, int x1, int y1,
                 uint32_t& id) {
    for (int x = x0; x <= x1; ++x)
        for (int y : {y0, y1 + 1})
            s.entities.push_back(entity(cls, type, "f", x + 0.5, y, id++));
    for (int y = y0; y <= y1; ++y)
        for (int x : {x0, x1 + 1}) {
            ZooEntitySpec e = entity(cls, type, "f", x, y + 0.5, id++);
            e.facing = 2;
            s.entities.push_back(e);
        }
}

inline int32_t floatBits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline ZooArchiveSpec savedZoo() {
    ZooArchiveSpec s;
    s.width = s.height = 16;
    s.viewX = s.viewY = 8;
    s.tiles = testkit::flatTiles(16, 16);
    // Two tanks dug four steps into the ground.
    for (int y = 2; y <= 7; ++y)
        for (int x = 8; x <= 9; ++x)
            if (y != 4 && y != 5)
                s.tiles[size_t(y) * 16 + size_t(x)].height = -4;

    uint32_t id = 1;
    ring(s, "fences", "samplefence", 12, 10, 13, 11, id); // read first, but no habitat names it
    ring(s, "tankwall", "sampletankwall", 8, 2, 9, 3, id);
    ring(s, "fences", "samplefence", 2, 2, 4, 4, id);
    ring(s, "tankwall", "sampletankwall", 8, 6, 9, 7, id);

    ZooHabitatSpec first, second, tank, shallow;
    first.tileX = first.tileY = 2;
    first.name = "First";
    second.tileX = second.tileY = 3;
    second.name = "Second";
    second.values = {floatBits(120.5f), floatBits(80), floatBits(900),
                     floatBits(-3),     floatBits(-4), floatBits(std::numeric_limits<float>::quiet_NaN())};
    second.pairA = epoch + 61 * dayTicks; // opened on 2001-03-03
    second.pairB = 3 * dayTicks;
    tank.tileX = 8;
    tank.tileY = 2;
    tank.name = "Deep";
    tank.isTank = true;
    tank.tankWordA = 5;
    tank.tankWordB = 2;
    tank.tankFlag = false;
    tank.tankLevelB = 150;
    shallow = tank;
    shallow.tileY = 6;
    shallow.name = "Shallow";
    shallow.tankWordA = 1;
    shallow.tankWordB = 3;
    shallow.tankFlag = true;
    shallow.tankLevelB = -7;
    s.habitats = {first, second, tank, shallow};

    ZooEntitySpec hut = entity("building", "structures", "samplehut", 5.5, 12.5, 500);
    hut.name = "Hut";
    s.entities.push_back(hut);
    for (auto [item, size] : {std::pair{"poo", 3}, {"dinopoo", 2}, {"trash", 0}}) {
        ZooEntitySpec pile = entity("objects", "other", item, 3.5, 3.5, id++);
        pile.classWord = size;
        s.entities.push_back(pile);
    }
    ZooEntitySpec hay = entity("food", "food", "hay", 6.5, 6.5, id++);
    hay.classWord = -5;
    ZooEntitySpec meat = entity("food", "meat", "chunk", 3.25, 2.5, id++);
    meat.classWord = 40;
    ZooEntitySpec bird = entity("ambient", "ambient", "samplebird", 6, 6, id++);
    bird.ambientB = 500;
    ZooEntitySpec nobird = entity("ambient", "ambient", "nosuchflyer", 7, 7, id++);
    s.entities.insert(s.entities.end(), {hay, meat, bird, nobird});

    s.nameCounters = {{"guests", 9}, {"Fountain", 3}, {"Nothing", 5}};
    s.booksMonths.assign(2, {});
    s.booksTable.assign(2, std::vector<int32_t>(20, 0));
    s.booksTotals.assign(2, 0);
    s.booksWord = 42;
    s.statusValue = 12.5f;
    s.date = {2001, 3, 1, 5, 0, 0, 0, 0}; // 2001-03-05 00:00
    s.cash = 4321.75f;
    s.clockDays = 12;
    s.clockThousandths = 500;
    return s;
}

} // namespace kx1::importtest
