// The everything zoo's frame: the part and the base name, the report, the clean slate, the free tiles of the map,
// and the fence fixtures that both parts start with (the show tanks, a tank per tank wall, an exhibit per fence).

#include "checks/FenceRectangle.h"
#include "checks/simulation/EverythingZooRun.h"
#include "foundation/ItemCatalog.h"
#include "objects/Fences.h"
#include "world/World.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kx1 {

namespace everything {

// Clears a loaded zoo of its shows, animals, staff and guests, marks which tiles are free, and
// fills them with one fixture per fence type before the items or the units part takes the rest.
// The grid, the report and the tallies live in one Run that all steps share, and each fixture
// reserves its tiles there so that none overlap. The grid must be marked before fenceFixtures, and
// the world is indexed again before saveAndCheck. Keys are built with the type and subtype in
// lower case, so spelling does not split a kind.
std::string kindKey(const std::string& cls, const std::string& type, const std::string& subtype) {
    return cls + "/" + lower(type) + "/" + lower(subtype);
}

// The report is flushed after each line, so that it holds everything up to the last step if the
// run breaks off.
void Run::note(const std::string& text) {
    report << text << "\n";
    report.flush();
    SDL_Log("[Everything] %s", text.c_str());
}

void Run::fail(const std::string& text) {
    ++failures;
    const std::string line = "FAIL " + text;
    report << line << "\n";
    report.flush();
    SDL_Log("[Everything] %s", line.c_str());
}

// For a 3 by 3 exhibit 4 by 4 tiles are reserved. The area is filled in before the fences are
// judged, so after a false answer its width tells the reasons apart: untouched means no room, set
// means the fences were laid but enclosed nothing.
bool Run::buildExhibit(int w, int h, int fenceType, const std::string& name, Area& area) {
    int x = 0, y = 0;
    // The extra column and row hold the fences of the far edges.
    if (!grid.reserve(w + 1, h + 1, 1, x, y))
        return false;
    area = Area{x, y, w, h, -1, {}};
    area.exhibit = fenceRectangle(world, tag, x, y, w, h, fenceType, [&name](int) { return name; });
    return area.exhibit >= 0;
}

void Run::raiseWalls(int tank) {
    // Bounded: a wall that always answers that it can rise would otherwise hold the run.
    for (int i = 0; i < 1000 && world.fences.canAdjustTankWalls(tank, 1); ++i)
        world.fences.adjustTankWalls(tank, 1);
}

// The walls are raised first, so that the tank is filled at its final height.
bool Run::buildTank(int w, int h, int wallType, bool salt, const std::string& name, Area& area) {
    if (!buildExhibit(w, h, wallType, name, area))
        return false;
    raiseWalls(area.exhibit);
    world.fences.fillTank(area.exhibit, salt);
    return true;
}

void Run::lay(int n) {
    layPathSpots(grid, n, spots, [this](int x, int y) { world.map.setPath(x, y, "path"); });
}

namespace {

// Types without a path are listed by their name, so that the report never shows an empty entry.
const std::string& itemNameOf(const FenceType& t) {
    return t.path.empty() ? t.name : t.path;
}

} // namespace

// Lays the two show tanks in the items part only, then one tank for each tank wall and one exhibit
// for each other fence. The order of fences.types decides who gets room first.
void Run::fenceFixtures() {
    Fences& fences = world.fences;
    if (!units) {
        int x = 0, y = 0;
        // The tanks are 10 and 20 tiles wide and stand side by side; with the column for the far
        // edge they need 31 of the 32 columns, and 16 + 1 = 17 rows.
        if (grid.reserve(32, 17, 1, x, y)) {
            home = Area{x, y, 10, 16, -1, {}};
            show = Area{x + 10, y, 20, 16, -1, {}};
            home.exhibit = fenceRectangle(world, tag, x, y, 10, 16, fences.typeIndex("tankwal2"),
                                          [](int) { return std::string("Everything home tank"); });
            // The shared column takes the show tank's pieces.
            show.exhibit = fenceRectangle(world, tag, x + 10, y, 20, 16, fences.typeIndex("tankwal3"),
                                          [](int) { return std::string("Everything show tank"); });
            // The show tank goes up first because its finished wall top is the limit for the home
            // tank below.
            if (show.exhibit >= 0) {
                raiseWalls(show.exhibit);
                fences.fillTank(show.exhibit, true);
            }
            if (home.exhibit >= 0) {
                // Raises the home tank one step at a time until its wall top is no longer below
                // the show tank's. Without a show tank there is no limit, and it rises as far as
                // its walls allow.
                for (int i = 0; i < 1000 && fences.canAdjustTankWalls(home.exhibit, 1); ++i) {
                    const Fences::Exhibit* h = fences.exhibit(home.exhibit);
                    const Fences::Exhibit* s = show.exhibit >= 0 ? fences.exhibit(show.exhibit) : nullptr;
                    if (h && s && !(h->wallTop() < s->wallTop()))
                        break;
                    fences.adjustTankWalls(home.exhibit, 1);
                }
                fences.fillTank(home.exhibit, true);
            }
        }
        if (home.exhibit < 0 || show.exhibit < 0)
            fail("the show tanks could not be built");
    }

    // Salt and fresh water take turns from one wall type to the next, starting with salt, so both
    // kinds of tank appear. The turn also changes when a tank found no room.
    bool salt = true;
    for (size_t i = 0; i < fences.types.size(); ++i) {
        const FenceType& t = fences.types[i];
        if (!t.tankWall)
            continue;
        Area area;
        const bool built = buildTank(4, 4, int(i), salt, "Everything " + t.name, area);
        tally("tank-wall types", built);
        if (built)
            tankWallTanks.push_back(area);
        else
            didNotFit.push_back(itemNameOf(t));
        salt = !salt;
    }

    for (size_t i = 0; i < fences.types.size(); ++i) {
        const FenceType t = fences.types[i];
        if (t.tankWall)
            continue;
        Area area;
        const bool built = buildExhibit(3, 3, int(i), "Everything " + t.name, area);
        // A fence that cannot enclose anything still counts as fitted once it was laid, which a
        // width other than 0 shows.
        tally("fence types", built || (!t.encloses && area.w != 0));
        if (built) {
            fenceExhibits.push_back(area);
        } else if (t.encloses || area.w == 0) {
            // Only real misses are listed and skipped. A laid fence that does not enclose goes on
            // to the worn and broken pieces below.
            didNotFit.push_back(itemNameOf(t));
            continue;
        }
        // Two neighbouring pieces of the same edge get different states, the first worn down to
        // decayedLife and the second broken with life 0. Types without art for a state, or that
        // cannot be destroyed, are left whole.
        if (t.decayedArt[0] && !t.indestructible)
            fences.setLife({1, area.x, area.y}, float(t.decayedLife));
        if (t.brokenArt[0] && !t.indestructible)
            fences.setLife({1, area.x + 1, area.y}, 0);
    }
}

} // namespace everything

int runEverythingZoo(World& world, UiGameScreen* screen, ZooSim& sim, ResourceManager* resources,
                     const std::string& outDir, const std::string& scenario) {
    using namespace everything;
    Run run{world, screen, sim, resources, outDir, scenario};
    const char* part = std::getenv("KX_EVERYTHING_PART");
    // With the variable unset getenv gives null, which is tested before the string is made. Any
    // value other than "units" means the items part.
    run.units = part && std::string(part) == "units";
    run.base = "everything-" + mapStem(scenario) + (run.units ? "-units" : "-items");

    // The folder first, so that the report is never lost to a missing folder.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        SDL_Log("[Everything] can't make the output folder %s: %s", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    const std::string reportPath = outDir + "/" + run.base + ".txt";
    run.report.open(reportPath, std::ios::out | std::ios::trunc);
    if (!run.report.is_open()) {
        SDL_Log("[Everything] can't open the report %s: %s", reportPath.c_str(), std::strerror(errno));
        return 1;
    }

    world.fences.worldPaused = true; // tanks stand full at once; the suite never steps the world
    run.catalog = ItemCatalog::instance();
    // Remembers which kinds the zoo file itself brought along, read from the reader's entities and
    // so not affected by the clearing below.
    for (const ZooReader::Entity& e : world.reader.entities)
        run.kept.insert(kindKey(e.className, e.typeName, e.itemName));

    world.shows.clear();
    world.animals.clear();
    world.staff.clear();
    world.guests.guests.clear();

    const WorldMap& m = world.map;
    // Each tile starts as taken, and only those inside the zoo without a path are freed. Tiles
    // outside the zoo therefore stay blocked without a test of their own.
    run.grid = Grid(m.width, m.height, 1);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (world.fences.insideZoo(x, y) && m.pathAt(x, y) < 0)
                run.grid.at(x, y) = 0;
    // The placed objects were not cleared, so three tiles on each side of them are blocked: an
    // object on tile (20, 20) takes 17 to 23 both ways. The inside test matters for objects near
    // the map's edge.
    for (const PlacedObjects::Object& o : world.objects.objects) {
        const int tx = int(o.x), ty = int(o.y);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (run.grid.inside(tx + dx, ty + dy))
                    run.grid.at(tx + dx, ty + dy) = 1;
    }
    run.tag = 10;

    run.fenceFixtures();
    if (run.units)
        run.unitsPart();
    else
        run.itemsPart();

    run.note("reindexing");
    // Indexes the world once, after both the fixtures and the chosen part are placed and before
    // saving.
    world.rebuildIndex();
    // A single type without room is only noted and does not fail the run; the loop below decides
    // that for each kind as a whole.
    for (const std::string& entry : run.didNotFit)
        run.note("DID NOT FIT " + entry);
    // A fixture of which a whole kind found no room tests nothing of that kind.
    for (const auto& [kind, counts] : run.tried)
        if (counts.first > 0 && counts.second == 0)
            run.fail("none of the " + std::to_string(counts.first) + " " + kind + " fitted");
    run.note("saving");
    return run.saveAndCheck();
}

} // namespace kx1
