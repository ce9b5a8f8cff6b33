// The everything zoo's items part: every scenery item and building of the catalogue, a wrecked burger stand,
// every path, every food, dung and litter, a filter at a tank and an orca show with its marine specialist.

#include "checks/simulation/EverythingZooRun.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace kx1::everything {

namespace {

// Size of an item in whole tiles, plus where it may stand. The defaults (one tile, on dry land, no
// show item) are what an item gets when its definition cannot be opened.
struct Footprint {
    int w = 1, h = 1;
    bool underwater = false, show = false;
};

// Reads the size and the two placement flags out of an item's definition. The caller picks the
// tile map to reserve from by the flags and centres the item in the block by the size.
Footprint footprint(ResourceManager* resources, const std::string& name) {
    Footprint fp;
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(name) : nullptr);
    if (!ini)
        return fp;
    const std::string c = "characteristics/integers";
    const int px = ini->getInt(c, "cplacementfootprintx", 0), fx = ini->getInt(c, "cfootprintx", 2);
    const int py = ini->getInt(c, "cplacementfootprinty", 0), fy = ini->getInt(c, "cfootprinty", 2);
    // The definition counts in half tiles, so the larger of the two footprints is halved and
    // rounded up: 2 gives 1 tile, 3 gives 2, 5 gives 3. With neither key present the defaults 0
    // and 2 give 1. The outer max keeps a zero or negative entry from becoming a block that
    // reserve() refuses.
    fp.w = std::max((std::max(px, fx) + 1) / 2, 1);
    fp.h = std::max((std::max(py, fy) + 1) / 2, 1);
    fp.underwater = ini->getInt(c, "cunderwater", 0) != 0 || ini->getInt(c, "csurface", 0) != 0;
    fp.show = ini->getInt(c, "cshow", 0) != 0;
    return fp;
}

// The scenery loop passes over these categories and the tank filter step further down looks for
// them, so a filter is placed only at a tank.
bool isFilterCategory(const std::string& category) {
    return category == "filter" || category == "filter1";
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

// Works through the catalogue one kind of thing at a time. It needs the catalogue, the grid, the
// fence exhibits and the home and show tanks to be set up beforehand, and counts in `placed` what
// saveAndCheck() later expects to find in the saved file. What finds no room goes to `didNotFit`
// or a note and is no failure; an object refused on a reserved block is one.
void Run::itemsPart() {
    Fences& fences = world.fences;
    // Builds one more 16 x 16 tank for underwater items. The pointer it returns points into the
    // seaTanks vector, so it holds only until the next tank is added; callers use it at once. When
    // the build fails nothing is added and the result is null.
    auto addSeaTank = [&]() -> Area* {
        const std::string name = "Everything sea " + std::to_string(seaTanks.size() + 1);
        const int tankwall = fences.typeIndex("tankwall");
        const int wall = tankwall >= 0 ? tankwall : fences.typeIndex("tankwal2");
        Area area;
        if (!buildExhibit(16, 16, wall, name, area))
            return nullptr;
        raiseWalls(area.exhibit);
        fences.fillTank(area.exhibit, true);
        seaTanks.push_back(area);
        return &seaTanks.back();
    };
    // One tank is built up front so that the loop below has a last tank to try first.
    addSeaTank();

    // Scenery and buildings, optionally a range of the scenery index only.
    const bool noScenery = std::getenv("KX_EVERYTHING_NOSCENERY") != nullptr;
    const char* range = std::getenv("KX_EVERYTHING_SCENERY");
    // These bounds matter only when the variable is set. "100-200" places the items 100 to 199, as
    // the upper bound is excluded; "500" alone leaves `hi` at its default and so means everything
    // from 500 on.
    int lo = 0, hi = 1073741824;
    if (range)
        std::sscanf(range, "%d-%d", &lo, &hi);
    const bool gates = std::getenv("KX_EVERYTHING_GATES") != nullptr;
    int index = 0, placedCount = 0;
    for (const ItemCatalog::Item& item : catalog->items) {
        if (noScenery)
            break;
        if (!startsWith(item.file, "scenery/"))
            continue;
        // The index advances for every scenery item, before the filters below drop any, so a
        // number stands for the same item whichever of the other switches are set.
        const int at = index++;
        if (range && !(lo <= at && at < hi))
            continue;
        // Filters and food have steps of their own further down, and rubble comes from wrecking a
        // stand.
        if (isFilterCategory(item.category) || item.category == "rubble" || item.category == "food")
            continue;
        if (item.members.count("zoogate") && !gates)
            continue;
        // A staff type's base comes with hiring the staff type, not from the scenery list.
        if (item.category == "staff")
            continue;
        // The game cannot build an item its data has no pictures for: it does not fit, and no record is expected.
        if (!world.objects.art(item.file)) {
            didNotFit.push_back(item.file + " (no pictures)");
            continue;
        }
        const Footprint fp = footprint(resources, item.file);
        int x = 0, y = 0;
        bool room = false;
        // Show items go into the show tank when there is one. Without it they are treated like the
        // rest, by the underwater flag.
        if (fp.show && show.exhibit >= 0) {
            room = show.reserve(fp.w, fp.h, x, y);
        } else if (fp.underwater) {
            // Only the newest sea tank is searched. When the item does not fit there, a fresh tank
            // is built and tried once; the older ones are not looked at again.
            room = !seaTanks.empty() && seaTanks.back().reserve(fp.w, fp.h, x, y);
            if (!room)
                if (Area* fresh = addSeaTank())
                    room = fresh->reserve(fp.w, fp.h, x, y);
        } else {
            room = grid.reserve(fp.w, fp.h, 1, x, y);
        }
        tally("scenery items and buildings", room);
        if (!room) {
            didNotFit.push_back(item.file);
            continue;
        }
        // Objects are placed by their centre, while reserve() gives the first corner: a 2 x 3
        // block at 10,20 puts the object at 11.0,21.5.
        if (!world.objects.add(item.file, float(x) + float(fp.w) * 0.5f, float(y) + float(fp.h) * 0.5f, 0)) {
            fail("not placed: " + item.file);
            continue;
        }
        ++placedCount;
        // Filed as the export files it: a building under the folder of its definition ("building" for all but the
        // zoo gates), an item that no registry names (a zoo gate) under its file's name.
        const std::string name = lower(item.key.empty() ? mapStem(item.file) : item.key);
        if (item.category == "building")
            ++placed["building/" + folderOf(item.file) + "/" + name];
        else if (item.category.empty() && item.ucFile) // an item file of its own: under its folder
            ++placed["objects/" + lower(folderOf(item.file)) + "/" + name];
        else
            ++placed["objects/" + item.category + "/" + name];
    }
    note("buildings and scenery placed: " + std::to_string(placedCount));

    // A burger stand, wrecked into rubble where it stands.
    {
        const std::string name = "scenery/building/bgrstnd.ai";
        const auto [fx, fy] = world.footprintOf(name);
        const int w = std::max((fx + 1) / 2, 1), h = std::max((fy + 1) / 2, 1);
        int x = 0, y = 0;
        if (!grid.reserve(w, h, 1, x, y) ||
            !world.objects.add(name, float(x) + float(w) * 0.5f, float(y) + float(h) * 0.5f, 0)) {
            didNotFit.push_back(name + " (to wreck)");
        } else {
            // Taken right after the stand was added, so the scan below starts at the newest object
            // and leaves everything placed earlier alone.
            const size_t first = world.objects.objects.size() - 1;
            world.rebuildIndex();
            world.rubbleTile(x, y);
            int pieces = 0;
            for (size_t i = first; i < world.objects.objects.size(); ++i) {
                const PlacedObjects::Object& o = world.objects.objects[i];
                if (world.wrecks.count(o.id)) { // a piece of a wreck
                    ++placed["rubble/other/" + o.typeName];
                    ++pieces;
                }
            }
            note("wrecked burger stand: " + std::to_string(pieces) + " rubble pieces");
        }
    }

    for (const ItemCatalog::Item& item : catalog->items) {
        if (item.category != "paths")
            continue;
        int x = 0, y = 0;
        // Each path gets a strip of four tiles with a free ring, so two different paths never
        // touch.
        const bool room = grid.reserve(4, 1, 1, x, y);
        tally("paths", room);
        if (!room) {
            didNotFit.push_back(item.file);
            continue;
        }
        for (int i = 0; i < 4; ++i)
            world.map.setPath(x + i, y, mapStem(item.file));
    }

    // Food fills the fence exhibits one after the other.
    size_t e = 0;
    for (const ItemCatalog::Item& item : catalog->items) {
        if (item.category != "food")
            continue;
        int x = 0, y = 0;
        // The reservation happens inside the condition: the loop stops at the first exhibit that
        // grants a tile, with x and y already set.
        while (e < fenceExhibits.size() && !fenceExhibits[e].reserve(1, 1, x, y))
            ++e;
        tally("foods", e < fenceExhibits.size());
        if (e < fenceExhibits.size())
            world.piles.addFood(fenceExhibits[e].exhibit, float(x) + 0.5f, float(y) + 0.5f, 1, lower(item.key));
        else
            didNotFit.push_back(item.file);
    }
    // Dung goes into the exhibit after the one where the food ended, which keeps the two apart. If
    // there is no such exhibit or it is full, nothing is placed.
    auto dung = [&](bool prehistoric, int size) {
        const size_t d = e + 1;
        int x = 0, y = 0;
        if (d < fenceExhibits.size() && fenceExhibits[d].reserve(1, 1, x, y))
            world.piles.addDung(fenceExhibits[d].exhibit, float(x) + 0.5f, float(y) + 0.5f, prehistoric, size);
    };
    auto litter = [&] {
        int x = 0, y = 0;
        if (grid.reserve(1, 1, 1, x, y))
            world.piles.add(2, -1, float(x) + 0.5f, float(y) + 0.5f);
    };
    dung(false, 0);
    litter();
    dung(false, 1);
    litter();
    dung(true, 0);
    litter();
    dung(true, 2);

    if (!tankWallTanks.empty()) {
        bool placedFilter = false;
        for (const ItemCatalog::Item& item : catalog->items) {
            // The filter's type must also be known to the fences. The first that qualifies is
            // used, and the loop ends there whether or not it could be placed.
            if (!isFilterCategory(item.category) || !fences.filterTypes.count(item.file))
                continue;
            fences.defaultFilterPath = item.file; // the type the filter tool places
            const Area& tank = tankWallTanks.front();
            // Tries the tiles of the row just outside the tank's first row, one by one, until the
            // fences accept the filter.
            for (int i = 0; i < tank.w && !placedFilter; ++i)
                placedFilter = fences.placeFilter(tank.x + i, tank.y - 1, world.map);
            break;
        }
        if (!placedFilter)
            note("no tank filter placed");
    }

    if (home.exhibit >= 0 && show.exhibit >= 0) {
        const int t = world.animals.typeIndex("animals/orca.ai");
        for (bool female : {false, true}) {
            int x = 0, y = 0;
            // Each orca gets a 3 x 3 block of the home tank and is put in its middle, hence the
            // 1.5. An unknown species or a full tank gives -1 without calling adopt(), and ends in
            // the same note as a refusal.
            const int id = t >= 0 && home.reserve(3, 3, x, y)
                               ? world.animals.adopt(t, female, float(x) + 1.5f, float(y) + 1.5f, &world.map,
                                                     &world.fenceAnswers, true, -1)
                               : -1;
            if (id < 0)
                note(std::string("refused: the ") + (female ? "female" : "male") + " orca of the show");
        }
        lay(1);
        int trainers = 0;
        // The specialist starts on the most recent path spot. With no spot laid at all nobody is
        // hired, and the note below says so.
        if (!spots.empty())
            for (size_t s = 0; s < world.staff.types.size(); ++s)
                if (world.staff.types[s].path == "staff/trainer.ai" &&
                    world.staff.hire(int(s), float(spots.back().first) + 0.5f, float(spots.back().second) + 0.5f,
                                     world.map, fences, 0) >= 0)
                    ++trainers;
        if (trainers == 0)
            note("refused: the show's marine specialist");
        world.rebuildIndex();
        // The variable leaves out just the show's program; the orcas and the specialist are in the
        // zoo either way.
        if (!std::getenv("KX_EVERYTHING_NOSHOW")) {
            if (!world.shows.setSpecies(show.exhibit, "animals/orca.ai"))
                note("refused: the orca as the show's species");
            int tricks = 0;
            for (const char* trick : {"finswim", "spit", "ballplay", "beach"}) {
                if (world.shows.addTrick(show.exhibit, trick))
                    ++tricks;
                else
                    note(std::string("refused: the trick ") + trick);
            }
            note("show program tricks: " + std::to_string(tricks));
        }
    }
}

} // namespace kx1::everything
