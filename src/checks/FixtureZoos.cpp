// The fixture zoos' dispatch and the construction steps their builders share: the entrance, a free spot near
// it, pens, names, paths, a path routed from the entrance, and saving.

#include "checks/FixtureZoos.h"

#include "checks/PanelShots.h"
#include "checks/ShowFixtures.h"
#include "checks/shows/JoinedFixtures.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <system_error>

namespace kx1 {

// The kit keeps references to the caller's FixtureZoo and its world, so both must outlive it.
// Builders share one kit from start to finish, because the methods leave their results in its
// fields: the entrance, the chosen spot, the next tag, the targets and the error text.
FixtureKit::FixtureKit(const FixtureZoo& z) : zoo(z), world(z.world) {
    fenceType = world.fences.typeIndex("chainlnk");
}

// Must come before findSpot and route, which both measure or search from ex and ey. A negative
// entranceX stands for an unknown entrance, both before the step and after it.
bool FixtureKit::findEntrance() {
    if (world.guests.entranceX < 0)
        world.update(SDL_GetKeyboardState(nullptr), 0.01f, -1.0f);
    ex = world.guests.entranceX;
    ey = world.guests.entranceY;
    if (ex < 0) {
        error = "no entrance";
        return false;
    }
    return true;
}

// Scans every tile of the square around the entrance and leaves the winner in X and Y. The
// distance is the caller's own measure, so it may refer to the middle of a layout rather than its
// corner. The offset lets the free block begin outside the layout: with offset -2 and w 26, the
// columns x - 2 to x + 23 must be free.
bool FixtureKit::findSpot(int radius, int w, int h, int offset, int minimum,
                          const std::function<int(int, int)>& distance) {
    bool found = false;
    int best = 0;
    for (int y = ey - radius; y <= ey + radius; ++y)
        for (int x = ex - radius; x <= ex + radius; ++x) {
            const int d = distance(x, y);
            // The cheap distance test comes before the block test, so tiles that can't win are
            // never examined further. An equal distance doesn't replace the best, so of two
            // equally near spots the one with the lower y, then the lower x, is kept.
            if (d < minimum || (found && d >= best))
                continue;
            bool free = true;
            for (int ty = y + offset; free && ty < y + offset + h; ++ty)
                for (int tx = x + offset; free && tx < x + offset + w; ++tx)
                    free = world.pathBlocker(tx, ty) == 0;
            if (!free)
                continue;
            found = true;
            best = d;
            X = x;
            Y = y;
        }
    if (!found)
        error = "no room near the entrance";
    return found;
}

// A 10 x 10 pen at (20, 30) has its rows of edges at y 30 and 40 and its columns at x 20 and 30.
// All pieces are placed before the exhibits are updated, and every exhibit reported as new gets
// the same name.
void FixtureKit::fencePen(int x, int y, int w, int h, const std::string& name) {
    const WorldMap& m = world.map;
    for (int i = 0; i < w; ++i) {
        world.fences.place({1, x + i, y}, fenceType, tag, m);
        world.fences.place({1, x + i, y + h}, fenceType, tag + 1, m);
    }
    for (int j = 0; j < h; ++j) {
        world.fences.place({0, x, y + j}, fenceType, tag + 2, m);
        world.fences.place({0, x + w, y + j}, fenceType, tag + 3, m);
    }
    // Gives the next pen tags of its own: the first pen uses 900 to 903, the second 904 to 907.
    tag += 4;
    std::vector<int> fresh;
    world.fences.updateExhibits(fresh, m, 1, 0, 1, false);
    for (int id : fresh)
        world.fences.finishExhibit(id, name, m);
}

// Builders call this after fencePen, which doesn't answer an id, to learn which exhibit holds a
// tile.
int FixtureKit::nameExhibitAt(int x, int y, const std::string& name) {
    const int id = world.fences.exhibitAt(x, y);
    if (Fences::Exhibit* e = id >= 0 ? world.fences.exhibit(id) : nullptr)
        e->name = name;
    return id;
}

void FixtureKit::path(int x, int y) {
    world.map.setPath(x, y, "path");
}

// Breadth-first search over the four neighbours of each tile, so the first target taken from the
// queue is one with the fewest steps. Targets must be registered beforehand; with none, the search
// can only end in the error.
bool FixtureKit::route(const std::function<bool(int, int)>& excluded) {
    // Doubles as the set of visited tiles; the entrance is entered as its own parent so that it
    // isn't queued again.
    std::map<Tile, Tile> parent{{{ex, ey}, {ex, ey}}};
    std::deque<Tile> queue{{ex, ey}};
    bool found = false;
    Tile at{ex, ey};
    while (!queue.empty()) {
        at = queue.front();
        queue.pop_front();
        if (targets.count(at)) {
            found = true;
            break;
        }
        const auto [x, y] = at;
        for (const Tile& n : {Tile{x + 1, y}, Tile{x - 1, y}, Tile{x, y + 1}, Tile{x, y - 1}}) {
            if (parent.count(n))
                continue;
            // A target is accepted without the blocker and exclusion tests, which apply to the
            // ground on the way to it.
            if (!targets.count(n)) {
                const bool entrance = n.first == ex && n.second == ey;
                if (!entrance && world.pathBlocker(n.first, n.second) != 0)
                    continue;
                if (excluded && excluded(n.first, n.second))
                    continue;
            }
            parent[n] = at;
            queue.push_back(n);
        }
    }
    if (!found) {
        error = "no way from the entrance";
        return false;
    }
    // Follows the parents back from the target. With the entrance at (10, 10) and the target at
    // (12, 10), it lays (12, 10) and (11, 10), and the entrance tile is laid after the loop.
    for (Tile t = at; t != Tile{ex, ey}; t = parent[t])
        path(t.first, t.second);
    path(ex, ey);
    return true;
}

bool FixtureKit::save() {
    world.rebuildIndex();
    if (!zoo.screen) {
        error = "save failed: no game screen";
        return false;
    }
    if (!SaveGame::save(zoo.savePath, world, zoo.sim, *zoo.screen, zoo.currentMap)) {
        error = "save failed: " + SaveGame::lastError();
        return false;
    }
    return true;
}

// When the world's own adoption refuses, `error` is left untouched. Builders rely on that: an
// empty error after a negative answer is reported as no room, a filled one as a missing species.
int FixtureKit::adopt(const std::string& file, bool female, float x, float y) {
    const int type = world.animals.typeIndex(file);
    if (type < 0) {
        // A species the game lacks is refused here rather than handed to the adoption as no type.
        error = "no species " + file;
        return -1;
    }
    return world.animals.adopt(type, female, x, y, &world.map, &world.fenceAnswers, true, -1);
}

// Looks the variable up in the table, runs that builder and turns its result text into an exit
// code, 0 for success and 1 otherwise. Both ways out call closeTimings first.
int PanelShots::fixtureZoo(const char* variable) {
    currentMode = variable;
    struct Row {
        const char* variable;
        std::string (*build)(const FixtureZoo&);
        const char* prefix;
    };
    static const Row rows[] = {
        {"KX_TOUR_ZOO", buildTourZoo, "TourZoo"},
        {"KX_SHOW_ZOO",
         [](const FixtureZoo& z) { return orcaShowFixture(z.world, &z.sim, z.screen, z.currentMap, z.savePath); },
         "ShowZoo"},
        {"KX_JOIN_ZOO",
         [](const FixtureZoo& z) { return runJoinSim(z.world, z.sim, z.screen, z.currentMap, z.savePath); }, "JoinZoo"},
        {"KX_WALK_ZOO", buildWalkZoo, "WalkZoo"},
        {"KX_ACCESS_ZOO", buildAccessZoo, "AccessZoo"},
        {"KX_LANDJOIN_ZOO",
         [](const FixtureZoo& z) { return runLandJoinZoo(z.world, z.sim, z.screen, z.currentMap, z.savePath); },
         "LandJoinZoo"},
        {"KX_AMPHIB_ZOO", buildAmphibZoo, "AmphibZoo"},
        {"KX_ESCAPE_ZOO", buildEscapeZoo, "EscapeZoo"},
        {"KX_CLIFF_ZOO", buildCliffZoo, "CliffZoo"},
    };
    const Row* row = nullptr;
    for (const Row& r : rows)
        if (std::string(r.variable) == variable)
            row = &r;
    // FixtureZoo holds the sim by reference, so a null one has to be turned away before the struct
    // is built. The screen stays a pointer and may be null; FixtureKit::save tests it.
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    if (!row || !row->build || !sim) {
        SDL_Log("[PanelShots] %s (the fixture zoo) is not part of this build", variable);
        closeTimings();
        return 1;
    }
    const char* value = std::getenv(variable);
    const FixtureZoo zoo{*world, *sim, hud(), shell.currentMap ? shell.currentMap() : std::string(),
                         value ? value : ""};
    const std::string result = row->build(zoo);
    SDL_Log("[%s] %s", row->prefix, result.c_str());
    closeTimings();
    // A success line stands only when the file it names was written; a land-join rating check saves nothing.
    std::error_code ec;
    const bool saves = std::string(variable) != "KX_LANDJOIN_ZOO" || landJoinZooSaves();
    const bool written = !saves || (!zoo.savePath.empty() && std::filesystem::is_regular_file(zoo.savePath, ec));
    // Only the start of the text is compared, so both "FAIL ..." and a bare error text give 1.
    return result.rfind("ok", 0) == 0 && written ? 0 : 1;
}

} // namespace kx1
