// The save import check's fence section: the archive's pieces loaded with a saved wear onto a blank map of the
// archive's size, and a worn base-game water filter put beside one of its tanks and brought back as live
// equipment. Everything here works on copies and scratch objects; the running world is not touched.

#include "checks/simulation/SaveImportCheckParts.h"
#include "objects/Fences.h"
#include "save/SaveImport.h"
#include "worldcore/WorldMap.h"

#include <algorithm>

namespace kx1 {

namespace SaveGame {

namespace {

constexpr const char* kFilterType = "scenery/other/filter1.ai";

// The exhibits found again from the pieces as the importer finds them: those holding a habitat record of the
// archive are its enclosed exhibits, the others new ones.
void rebuildExhibits(Fences& fences, const WorldMap& map, const ZooReader& archive) {
    fences.exhibits.clear();
    fences.lastExhibitId = 0;
    std::vector<int> ids;
    fences.updateExhibits(ids, map, 1, 0, 1, false);
    for (Fences::Exhibit& e : fences.exhibits) {
        const bool archived =
            std::any_of(archive.habitats.begin(), archive.habitats.end(), [&](const ZooReader::Habitat& h) {
                return e.tiles.count({h.tileX, h.tileY});
            });
        e.enclosed = archived;
        e.provisional = !archived;
    }
}

} // namespace

void checkFenceWearAndFilter(World& world, CheckTally& tally) {
    const ZooReader& archive = world.reader;
    ZooReader copy = archive;
    std::erase_if(copy.entities, [](const ZooReader::Entity& e) { return e.className == "filter"; });
    for (ZooReader::Entity& e : copy.entities)
        if (e.hasFenceExtra)
            e.fenceB = 1;

    WorldMap map;
    const bool blank = map.makeBlank(archive.width, archive.height, 0);
    Fences fences;
    fences.loadTypes(world.resources);
    if (blank)
        fences.loadPieces(copy, map);
    rebuildExhibits(fences, map, archive);
    bool worn = blank && !fences.pieces.empty();
    for (const auto& [edge, piece] : fences.pieces)
        worn = worn && piece.life == 1.0f;
    tally.report("saved fence wear is retained", worn);

    fences.defaultFilterPath = kFilterType;
    int fx = -1, fy = -1;
    for (int y = 0; blank && y < map.height && fx < 0; ++y)
        for (int x = 0; x < map.width; ++x)
            if (fences.filterFits(x, y, map, nullptr) == 0) {
                fx = x;
                fy = y;
                break;
            }
    const bool tanks = std::any_of(archive.habitats.begin(), archive.habitats.end(),
                                   [](const ZooReader::Habitat& h) { return h.isTank; });
    if (tanks)
        tally.report("filter import fixture has a valid tank-side tile", fx >= 0);
    else
        tally.note("SKIP tank filter fixture: this original map has no tank\n");
    if (fx < 0)
        return;

    // The filter's saved position is the middle of its footprint, which the importer turns back into the
    // footprint's first tile.
    const Fences::FilterType& kind = fences.filterType(kFilterType);
    ZooReader::Entity filter;
    filter.className = "filter";
    filter.typeName = "filter1";
    filter.itemName = "f";
    filter.decoded = true;
    filter.filterWord = 1;
    filter.name = "Imported worn filter";
    filter.x = fx * 64 + kind.footprintX * 32;
    filter.y = fy * 64 + kind.footprintY * 32;
    filter.filterTriple = {50, 100, 350};
    copy.entities.push_back(filter);
    WorldMap second;
    second.makeBlank(archive.width, archive.height, 0);
    fences.filters.clear();
    fences.loadPieces(copy, second);
    rebuildExhibits(fences, second, archive);
    importFilters(copy, fences, second);

    if (!tally.report("original filter becomes live equipment", fences.filters.size() == 1) || fences.filters.empty())
        return;
    Fences::Filter& f = fences.filters[0];
    const Fences::FilterType& type = fences.filterType(f.type);
    tally.report("filter centre converts to correct grid tile", f.x == fx && f.y == fy);
    tally.report("filter health and name retained", f.health == 1.0f && f.name == "Imported worn filter");
    tally.report("filter last/current/lifetime costs retained",
                 f.lastMonthUpkeep == 50.0 && f.monthUpkeep == 100.0 && f.totalUpkeep == 350.0);
    const float decay = 0.75f * type.decayTime, clean = 0.5f * type.filterDelay;
    f.decayClock = decay;
    f.cleanClock = clean;
    fences.serviceFilter(0);
    tally.report("servicing a filter preserves its decay and cleaning clocks",
                 f.health == float(type.startingHealth) && f.decayClock == decay && f.cleanClock == clean);
    f.health = 1.0f;
    if (Fences::Exhibit* tank = fences.exhibit(f.tank))
        tank->fillLevel = 1.0f;
    tally.report("imported worn filter has decayed running state", fences.filterState(f) == 1);
}

} // namespace SaveGame

} // namespace kx1
