#pragma once
// The parts of the base-game import that restore units and show tanks, and the counters they share.

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class Fences;
struct Shows;
class World;
class ZooReader;

namespace SaveGame {

// The import's counters: the summary's five and the units that could not be put back.
struct ImportCounts {
    int habitats = 0;
    int piles = 0;
    int animals = 0;
    int staff = 0;
    int guests = 0;
    int failures = 0;
};

// The age of an archive time stamp in the simulation's clock units (12 a day), measured from the archive's date.
double originalAge(const ZooReader& model, uint64_t stamp);
// Animals, staff and guests of the world's archive model become live units.
void restoreOriginalUnits(World& world, ImportCounts& counts);
// The show tanks' shows of the world's archive model.
void restoreOriginalShowTanks(World& world, ImportCounts& counts);
// The same over the systems it touches: `nameIds` holds the base-game text id of each animal type, in type
// order, and `species` the types' resource names.
void restoreShowTanks(const ZooReader& model, Shows& shows, const Fences& fences, const std::vector<int>& nameIds,
                      const std::vector<std::string>& species);

} // namespace SaveGame

} // namespace kx1
