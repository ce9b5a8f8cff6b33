// The fixture zoos of four pens in a block by the entrance: hippos and a zebra rating pens with more or less
// water, lions and zebras below a cliff, and a zebra trying the two openings of a pen with broken sides.

#include "checks/FixtureZoos.h"
#include "world/World.h"

#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

// Entrance, a 26 x 26 free block at distance 4 or more, and the pens' top-left tiles.
bool layOutBlock(FixtureKit& kit) {
    // The entrance must be known before the distance function captures it. The free block reaches
    // from X - 2 to X + 23 and likewise in y, which leaves two free tiles around the four pens.
    if (!kit.findEntrance())
        return false;
    const int ex = kit.ex, ey = kit.ey;
    return kit.findSpot(40, 26, 26, -2, 4,
                        [ex, ey](int x, int y) { return std::abs(x - ex) + std::abs(y - (ey + 1)); });
}

// Pen k sits in column k % 2 and row k / 2 of a two by two grid. With a step of 12 and pens 10
// wide, two tiles stay free between neighbours: k = 3 gives (X + 12, Y + 12), and its pen ends at
// X + 21.
int penX(const FixtureKit& kit, int k) {
    return kit.X + 12 * (k % 2);
}
int penY(const FixtureKit& kit, int k) {
    return kit.Y + 12 * (k / 2);
}

// The path row above the pens, then the save; the result line with its prefix, or the failure text.
std::string finish(FixtureKit& kit, bool failed) {
    // The zoo is saved before the prefix is chosen, so a zoo whose measurements failed is still
    // written. A failed save replaces the whole result text with its error.
    for (int x = kit.X - 1; x <= kit.X + 24; ++x)
        kit.path(x, kit.Y - 1);
    if (!kit.save())
        return kit.error;
    return (failed ? "FAIL " : "ok ") + kit.text.str();
}

} // namespace

// Builds four pens that differ in species and water, and compares each animal's suitability with
// the expected figure in the table. A mismatch doesn't stop the run: the remaining pens are still
// built and the result starts with "FAIL ".
std::string buildAmphibZoo(const FixtureZoo& zoo) {
    FixtureKit kit(zoo);
    if (!layOutBlock(kit))
        return kit.error;
    struct Entry {
        const char* pen;
        const char* species;
        int water;
        float expected;
    };
    static const Entry entries[] = {{"Hippo dry", "animals/hippo.ai", 0, 46.5f},
                                    {"Hippo 10", "animals/hippo.ai", 10, 50.0f},
                                    {"Hippo 30", "animals/hippo.ai", 30, 55.3f},
                                    {"Zebra dry", "animals/zebra.ai", 0, 47.4f}};
    World& w = zoo.world;
    bool mismatch = false;
    for (int k = 0; k < 4; ++k) {
        const Entry& e = entries[k];
        const int x0 = penX(kit, k), y0 = penY(kit, k);
        kit.fencePen(x0, y0, 10, 10, e.pen);
        const int exhibit = kit.nameExhibitAt(x0 + 5, y0 + 5, e.pen);
        // Fills from the southernmost row upwards, west to east, until the count is used up: 10
        // covers row y0 + 9, and 30 covers rows y0 + 9 to y0 + 7. The pen's middle, where the
        // animal is put, stays dry.
        int left = e.water;
        for (int y = y0 + 9; left > 0 && y >= y0; --y)
            for (int x = x0; left > 0 && x <= x0 + 9; ++x, --left)
                if (WorldMap::Tile* t = w.map.tile(x, y))
                    t->terrain = 9;
        w.map.touch();
        w.fences.moveGate({1, x0 + 5, y0});
        const int animal = kit.adopt(e.species, false, x0 + 5.5f, y0 + 5.5f);
        if (animal < 0)
            return kit.error.empty() ? "no room for " + std::string(e.species) : kit.error;
        // The rating is read only after the water, the gate and the animal are in place and the
        // exhibit has been marked, so it is taken on the finished pen.
        w.animals.markDirty(exhibit);
        const int suitability = w.animals.suitability(animal, w.map, w.fenceAnswers);
        // The suitability is a whole number and the expected one isn't, hence the tolerance of one
        // point. For 46.5 the values 46 and 47 pass, while 45 is off by 1.5 and counts as a
        // mismatch.
        const bool off = std::fabs(static_cast<float>(suitability) - e.expected) > 1.0f;
        mismatch |= off;
        kit.text << (off ? "MISMATCH " : "") << e.pen << " #" << exhibit << " at " << x0 << "," << y0 << " animal "
                 << animal << " suitability " << suitability << " (original " << e.expected << ")";
        const int type = w.animals.typeIndex(e.species);
        if (type >= 0) {
            const Animals::Type& t = w.animals.types[static_cast<size_t>(type)];
            kit.text << " (cUnderwater " << (t.cunderwater ? 1 : 0) << ", water wanted " << t.terrain[9] << ")";
        }
        kit.text << "; ";
    }
    return finish(kit, mismatch);
}

// Shapes the ground first and fences it afterwards. The result reports for each animal whether its
// type climbs cliffs but judges nothing, so it is "ok" once the animals are placed and the save
// succeeds.
std::string buildCliffZoo(const FixtureZoo& zoo) {
    FixtureKit kit(zoo);
    if (!layOutBlock(kit))
        return kit.error;
    static const char* const species[] = {"animals/lion.ai", "animals/lion.ai", "animals/zebra.ai", "animals/zebra.ai"};
    World& w = zoo.world;
    for (int k = 0; k < 4; ++k) {
        const int x0 = penX(kit, k), y0 = penY(kit, k);
        for (int y = y0; y < y0 + 10; ++y)
            for (int x = x0; x < x0 + 10; ++x)
                if (WorldMap::Tile* t = w.map.tile(x, y)) {
                    // The two western columns stay at height 0 and the other eight are raised to
                    // 1, so the step runs between x0 + 1 and x0 + 2.
                    const int h = x >= x0 + 2 ? 1 : 0;
                    t->height = h;
                    t->corner = {h, h, h, h};
                    t->terrain = 0;
                    t->edges = 0;
                }
        // Marks the tiles on both sides of the step along all ten rows. It has to follow the loop
        // above, which sets edges to 0 and would wipe these bits.
        for (int y = y0; y <= y0 + 9; ++y) {
            if (WorldMap::Tile* t = w.map.tile(x0 + 1, y))
                t->edges |= 0x30;
            if (WorldMap::Tile* t = w.map.tile(x0 + 2, y))
                t->edges |= 0xC3;
        }
        w.map.touch();
        kit.fencePen(x0, y0, 10, 10, species[k]);
        const int exhibit = w.fences.exhibitAt(x0 + 5, y0 + 5);
        w.fences.moveGate({1, x0 + 5, y0});
        // Column x0 + 1 is the low ground right beside the step, while the gate at x0 + 5 is on
        // the raised part.
        const int animal = kit.adopt(species[k], false, x0 + 1.5f, y0 + 5.5f);
        if (animal < 0)
            return kit.error.empty() ? "no room for " + std::string(species[k]) : kit.error;
        const int type = w.animals.typeIndex(species[k]);
        const bool climbs = type >= 0 && w.animals.types[static_cast<size_t>(type)].cclimbscliffs;
        kit.text << species[k] << " #" << exhibit << " at " << x0 << "," << y0 << " animal " << animal << " climbs "
                 << (climbs ? 1 : 0) << "; ";
    }
    return finish(kit, false);
}

// Each pen gets two broken edges in the same row, A in the west side and B in the east side, with
// the zebra standing near A. Only the first pen is sampled for which way out the animal takes.
std::string buildEscapeZoo(const FixtureZoo& zoo) {
    FixtureKit kit(zoo);
    if (!layOutBlock(kit))
        return kit.error;
    static const char* const pens[] = {"A and B 1", "A and B 2", "A and B 3", "A and B 4"};
    World& w = zoo.world;
    int failures = 0;
    for (int k = 0; k < 4; ++k) {
        const int x0 = penX(kit, k), y0 = penY(kit, k);
        kit.fencePen(x0, y0, 10, 10, pens[k]);
        const int exhibit = kit.nameExhibitAt(x0 + 5, y0 + 5, pens[k]);
        w.fences.moveGate({1, x0 + 5, y0});
        w.fences.breakFence({0, x0, y0 + 5});
        w.fences.breakFence({0, x0 + 10, y0 + 5});
        const int animal = kit.adopt("animals/zebra.ai", false, x0 + 1.5f, y0 + 5.5f);
        if (animal < 0)
            return kit.error.empty() ? std::string("no room for animals/zebra.ai") : kit.error;
        kit.text << pens[k] << " #" << exhibit << " at " << x0 << "," << y0 << " A " << x0 << "," << y0 + 5 << " B "
                 << x0 + 10 << "," << y0 + 5 << " animal " << animal;
        if (k == 0) {
            int a = 0, b = 0;
            for (int i = 0; i < 40; ++i) {
                const Animals::Member* live = w.animals.member(animal);
                if (!live)
                    break;
                // Each try works on a copy with its plan, route and crossing cleared, so no try
                // inherits the choice of the one before and the live animal's own record keeps its
                // state.
                Animals::Member copy = *live;
                copy.plan.clear();
                copy.route.clear();
                copy.crossing = {0, -1, -1};
                if (w.animals.breakOut(copy, w.map, w.fenceAnswers)) {
                    // The x of the chosen crossing tells the openings apart: x0 is A and x0 + 10
                    // is B.
                    a += copy.crossing.x == x0 ? 1 : 0;
                    b += copy.crossing.x == x0 + 10 ? 1 : 0;
                }
            }
            kit.text << " way out in 40 tries: A " << a << ", B " << b;
            // Both openings must have been chosen at least once in the 40 tries. If the animal is
            // gone, both counts stay 0 and that also counts as a failure.
            failures += a == 0 || b == 0 ? 1 : 0;
        }
        kit.text << "; ";
    }
    return finish(kit, failures > 0);
}

} // namespace kx1
