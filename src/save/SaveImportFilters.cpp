// The water filters of a base-game saved zoo, placed again on the restored tanks.

#include "objects/Fences.h"
#include "save/SaveImport.h"
#include "save/SaveStream.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kx1 {

namespace SaveGame {

namespace {

constexpr uint64_t originalEpoch = 126227808000000000ull; // 2001-01-01 00:00 as a file time
constexpr double ticksPerDay = 864000000000.0;

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The subtraction is unsigned and would wrap for a stamp before the epoch, so callers compare
// first. A stamp 1296000000000 ticks after it gives 1.5.
double dayOf(uint64_t stamp) {
    return double(stamp - originalEpoch) / ticksPerDay;
}

} // namespace

// Places each filter through the default filter path, which is switched to the wanted type for the
// call, then overwrites the new filter's values with the saved ones.
int importFilters(const ZooReader& model, Fences& fences, const WorldMap& map) {
    const std::string before = fences.defaultFilterPath;
    int failures = 0;
    for (const ZooReader::Entity& e : model.entities) {
        if (!e.decoded || e.className != "filter")
            continue;
        std::string type;
        // The first installed candidate wins, the most specific path being tried first; lookups
        // use lower case.
        for (const std::string& candidate :
             {"scenery/" + e.typeName + "/" + e.itemName + ".ai", "scenery/other/" + e.typeName + ".ai",
              "scenery/other/" + e.itemName + ".ai"})
            if (fences.filterTypes.count(lower(candidate))) {
                type = lower(candidate);
                break;
            }
        if (type.empty()) {
            missingContent(e.typeName + ".ai");
            SDL_Log("[Save] original filter %s/%s is not installed", e.typeName.c_str(), e.itemName.c_str());
            ++failures;
            continue;
        }
        fences.defaultFilterPath = type;
        const Fences::FilterType& kind = fences.filterTypes.at(type);
        // Turns the saved centre, in 1/64 tile, into the footprint's first tile: x 640 with a
        // width of 2 gives 10 - 1 = 9. The 0.001 keeps a rounding error from dropping it a tile
        // lower.
        const int x0 = int(std::floor(double(e.x) / 64.0 - kind.footprintX * 0.5 + 0.001));
        const int y0 = int(std::floor(double(e.y) / 64.0 - kind.footprintY * 0.5 + 0.001));
        if (!fences.placeFilter(x0, y0, map)) {
            SDL_Log("[Save] original filter %s could not be restored at %d,%d", e.name.c_str(), x0, y0);
            ++failures;
            continue;
        }
        // Relies on a successful placement having appended the filter at the end.
        Fences::Filter& f = fences.filters.back();
        // A negative value keeps the health from placement; others are capped at the type's
        // starting health.
        if (e.filterWord >= 0)
            f.health = float(std::min(e.filterWord, kind.startingHealth));
        if (!e.name.empty())
            f.name = e.name;
        f.lastMonthUpkeep = double(uint32_t(e.filterTriple[0]));
        f.monthUpkeep = double(uint32_t(e.filterTriple[1]));
        f.totalUpkeep = double(uint32_t(e.filterTriple[2]));
        if (e.filterPairA >= originalEpoch)
            f.placedDay = dayOf(e.filterPairA);
        // Comes after placedDay is settled, because that is the fallback for a missing service
        // stamp.
        f.servicedDay = e.filterPairB >= originalEpoch ? dayOf(e.filterPairB) : f.placedDay;
        if (e.filterTail != 0)
            f.monthNumber = e.filterTail;
    }
    // Puts the caller's choice back, provided it names a known type.
    if (fences.filterTypes.count(before))
        fences.defaultFilterPath = before;
    return failures;
}

} // namespace SaveGame

} // namespace kx1
