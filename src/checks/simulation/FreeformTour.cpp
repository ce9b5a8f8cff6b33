// The freeform tour: every freeform map of the list in turn, loaded and given a small working zoo the way a
// player builds one (a chain-link exhibit near the entrance, a path to it, a zebra, a keeper, a hot dog stand),
// played for a minute and, when asked, saved, loaded back and compared. One result line a map in
// "freeform-tour.txt", two pictures a map.

#include "checks/CheckFormat.h"
#include "checks/PanelShots.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace kx1 {

namespace {

// The map record's display name: its path without folders and extension.
std::string mapName(const std::string& path) {
    // Both slash kinds are looked for, and the name ends at its first dot, not its last:
    // "maps/isle.v2.scn" gives "isle". Picture names, the save file's name and KX_TOUR_ONLY all
    // use this short form.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The catalogue cost of the item with that definition file; 0 when the catalogue has none.
int itemCost(const std::string& file) {
    int cost = 0;
    // There is no break, so when several items share the definition file the cost of the last one
    // counts.
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
        if (item.file == file)
            cost = item.cost;
    return cost;
}

} // namespace

// Returns 0 only when no toured map failed and every write to the report went through, otherwise
// 1. A failed check doesn't stop the tour: it is put in failureList_, and the next map still gets
// its turn.
int PanelShots::freeformTour() {
    currentMode = "KX_FREEFORM_TOUR";
    const std::string reportPath = (std::filesystem::path(outDir) / "freeform-tour.txt").string();
    // Opened for appending, so results of earlier runs stay in the report and a tour can be done
    // in several parts with KX_TOUR_FROM.
    std::FILE* report = std::fopen(reportPath.c_str(), "a");
    if (!report) {
        SDL_Log("[Tour] can't write %s", reportPath.c_str());
        closeTimings();
        return 1;
    }
    bool written = true;
    // Flushes after every text, so that what was reported so far is on disk even if a later map
    // ends the process. A write error is only remembered here and turns into the return value at
    // the end.
    auto put = [&](const std::string& text) {
        if (std::fputs(text.c_str(), report) < 0 || std::fflush(report) != 0)
            written = false;
    };
    // The settings come from the environment. KX_TOUR_FROM is an index into the freeform list, and
    // text that isn't a number counts as 0. KX_TOUR_ONLY has to equal the short map name exactly.
    // With both set, a map must satisfy both.
    const char* fromText = std::getenv("KX_TOUR_FROM");
    const long from = fromText ? std::atol(fromText) : 0;
    const char* only = std::getenv("KX_TOUR_ONLY");
    const bool debug = std::getenv("KX_TOUR_DEBUG") != nullptr;
    const char* saveText = std::getenv("KX_TOUR_SAVE");
    const char* keepText = std::getenv("KX_TOUR_KEEP");
    // The commas round the list and round the name looked up later make only whole names match:
    // "isle" is not found in ",isle2,". The list has to be written without spaces.
    const std::string keep = "," + std::string(keepText ? keepText : "") + ",";
    int toured = 0, failedMaps = 0;
    // A key state array with no key down, handed to the world's update in place of SDL's live one,
    // so keys held during the tour can't change the outcome.
    const std::vector<Uint8> released(SDL_NUM_SCANCODES, 0);

    for (int i = 0; scenarios && scenarios->getFreeform(i); ++i) {
        // A copy, not a reference into the scenario list, as its file and title are needed until
        // the result line after all the loading.
        const ScenarioManager::FreeformMap record = *scenarios->getFreeform(i);
        const std::string name = mapName(record.file);
        if (i < from || (only && name != only))
            continue;
        // Written before the load: a START line with no PASS or FAIL line after it names the map
        // on which the tour stopped.
        put("START " + std::to_string(i) + " " + name + " (" + record.title + ")\n");
        ++toured;
        // The failure list is shared by all checks, so it must be emptied for each map; otherwise
        // one map's failures would mark all later ones as failed.
        failureList_.clear();
        std::ostringstream details;
        auto check = [&](bool ok, const std::string& text) { return noteIfFailed(ok, text); };

        // Load.
        followWorld();
        const bool loaded = world->loadFreeform(record.file);
        if (shell.setCurrentMap)
            shell.setCurrentMap(record.file);
        if (shell.createHud)
            shell.createHud(resources, world, 75000);
        followWorld();
        if (shell.startGoals)
            shell.startGoals(resources, record.file, false);
        world->paused = false;
        // Three steps of a sixtieth of a second run before anything is measured or pictured.
        for (int s = 0; s < 3; ++s)
            world->update(released.data(), 1.0f / 60.0f, -1.0f);
        ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
        World& w = *world;
        WorldMap& m = w.map;
        // These two results are kept because the steps below can't work without a map and an
        // entrance. The size and the first picture are still reported when one of them fails.
        const bool mapOk = check(loaded && m.width >= 1 && m.height >= 1, "the map loads");
        const int ex = w.guests.entranceX, ey = w.guests.entranceY;
        const bool entranceOk = check(ex >= 0, "it has an entrance");
        details << "size " << m.width << "x" << m.height << ", entrance " << ex << "," << ey;
        dismissDialogs();
        if (ex >= 0)
            viewAt(ex + 0.5f, ey + 0.5f);
        check(shot((name + "-1-loaded").c_str()), "the picture " + name + "-1-loaded");
        // Taken before the first purchase, as the base of the "spent" figure.
        const double startCash = sim ? sim->cash : 0;
        // The corner of the exhibit square with the lowest x and y; -1 means no site was found.
        // Declared outside the steps because the second picture is centred on it.
        int sx = -1, sy = -1;

        // The zoo's steps, cut short where a later step needs what failed.
        [&] {
            // The return leaves only this lambda. The second picture and the result line still
            // follow, so a map that fails early is reported like the others.
            if (!mapOk || !entranceOk)
                return;
            // The new path takes the type that lies under the entrance, so it continues the
            // existing one; "path" is the fallback when the entrance tile has none or its index is
            // outside pathNames.
            std::string pathType = "path";
            if (const int p = m.pathAt(ex, ey); p >= 0 && static_cast<size_t>(p) < m.pathNames.size())
                pathType = m.pathNames[static_cast<size_t>(p)];
            const int pathCost = itemCost("paths/" + pathType + ".ai");
            // The reach map is built with the path tool selected, here and again after the
            // fencing; keep the two alike. The tool is put down right after, so that no later
            // click lays path by accident.
            w.selectPath(pathType, pathCost);
            buildReachMap(ex, ey);
            w.selectPath("", 0);
            details << ", " << reached_.size() << " tiles walkable from it";
            // So few tiles mean that the way out of the entrance is blocked. The state of its four
            // neighbours goes into the result line, to show which condition stops the walk.
            if (reached_.size() < 50)
                for (const TilePoint n :
                     {TilePoint{ex + 1, ey}, TilePoint{ex - 1, ey}, TilePoint{ex, ey + 1}, TilePoint{ex, ey - 1}}) {
                    const WorldMap::Tile* t = m.tile(n.x, n.y);
                    details << " [" << n.x << "," << n.y << " path " << (m.pathAt(n.x, n.y) >= 0 ? 1 : 0) << " zoo "
                            << (w.fences.insideZoo(n.x, n.y) ? 1 : 0) << " exhibit " << w.fences.exhibitAt(n.x, n.y)
                            << " canPath " << (w.pathBlocker(n.x, n.y) == 0 ? 1 : 0) << " terrain "
                            << (t ? t->terrain : -1) << " level " << (t && tilesMeetLevel(ex, ey, n.x, n.y) ? 1 : 0)
                            << "]";
                }
            if (debug) {
                // Draws 41 by 29 tiles round the entrance, one log line a row. The first matching
                // case picks the letter: blank off the map, # entrance, P path, E exhibit, F fence
                // access, S not plain, T other path blocker, and a dot for free ground.
                for (int y = ey - 14; y <= ey + 14; ++y) {
                    std::string row;
                    for (int x = ex - 20; x <= ex + 20; ++x) {
                        const WorldMap::Tile* t = m.tile(x, y);
                        char c = '.';
                        if (!t)
                            c = ' ';
                        else if (x == ex && y == ey)
                            c = '#';
                        else if (m.pathAt(x, y) >= 0)
                            c = 'P';
                        else if (w.fences.exhibitAt(x, y) >= 0)
                            c = 'E';
                        else if (w.fences.tileAccess(x, y, m, false) != 0)
                            c = 'F';
                        else if (!m.isPlainTile(x, y))
                            c = 'S';
                        else if (w.pathBlocker(x, y) != 0)
                            c = 'T';
                        // Reachable tiles are shown in lower case, and free ones as a comma: "P"
                        // is a path the walk doesn't reach, "p" one that it does. The entrance
                        // keeps its #.
                        if (t && !(x == ex && y == ey) && reachable(x, y))
                            c = c == '.' ? ',' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        row += c;
                    }
                    SDL_Log("[Tour] map %3d %s", y, row.c_str());
                }
                for (const auto& [edge, piece] : w.fences.pieces)
                    if (std::abs(edge.x - ex) <= 8 && std::abs(edge.y - ey) <= 4) {
                        const std::string type = w.fences.validType(piece.type)
                                                     ? w.fences.types[static_cast<size_t>(piece.type)].name
                                                     : std::string("?");
                        SDL_Log("[Tour] fence %s %d,%d %s%s", edge.side == 1 ? "h" : "v", edge.x, edge.y, type.c_str(),
                                piece.isGate ? " gate" : "");
                    }
            }

            // The exhibit site.
            const int width = m.width;
            auto fenceOn = [&](int x, int y) {
                return w.fences.at({1, x, y}) || w.fences.at({0, x, y}) || w.fences.at({1, x + 1, y + 1}) ||
                       w.fences.at({0, x + 1, y + 1});
            };
            // Tells whether a walk from the entrance gets to a tile beside the planned square
            // while the square itself is closed, as it will be once fenced. A plain reach map
            // can't tell, since its routes may run through the square. The breadth-first search
            // marks tiles when they are queued, so each is queued once and the loop ends.
            auto frontReached = [&](int ax, int ay) {
                std::set<std::pair<int, int>> entered{{ex, ey}};
                std::deque<TilePoint> queue{{ex, ey}};
                while (!queue.empty()) {
                    const TilePoint t = queue.front();
                    queue.pop_front();
                    // Only tiles that share an edge with the square count, not the diagonal ones.
                    // For ax 10 and ay 20 these are x 10 to 13 at y 19 or 24, and y 20 to 23 at x
                    // 9 or 14.
                    const bool side = (t.x >= ax && t.x <= ax + 3 && (t.y == ay - 1 || t.y == ay + 4)) ||
                                      (t.y >= ay && t.y <= ay + 3 && (t.x == ax - 1 || t.x == ax + 4));
                    if (side)
                        return true;
                    for (const TilePoint n : {TilePoint{t.x + 1, t.y}, TilePoint{t.x - 1, t.y}, TilePoint{t.x, t.y + 1},
                                              TilePoint{t.x, t.y - 1}}) {
                        if (!reachable(n.x, n.y) || (n.x >= ax && n.x <= ax + 3 && n.y >= ay && n.y <= ay + 3) ||
                            entered.count({n.x, n.y}) || !tilesMeetLevel(t.x, t.y, n.x, n.y))
                            continue;
                        const Fences::Piece* piece = w.fences.at(Fences::Edge::between(t.x, t.y, n.x, n.y));
                        // A fence between two tiles stops the walk unless the piece is a gate or
                        // both tiles carry path.
                        if (piece && !piece->isGate && (m.pathAt(t.x, t.y) < 0 || m.pathAt(n.x, n.y) < 0))
                            continue;
                        entered.insert({n.x, n.y});
                        queue.push_back(n);
                    }
                }
                return false;
            };
            // The corners are clicked later to drag the fence, so each one has to be visible in
            // the current view. Pass the side length in tiles: the far corners lie at ax + n and
            // ay + n.
            auto squareClear = [&](int ax, int ay, int n) {
                return cornerVisible(ax, ay) && cornerVisible(ax + n, ay) && cornerVisible(ax + n, ay + n) &&
                       cornerVisible(ax, ay + n);
            };
            auto siteOk = [&](int ax, int ay) {
                // Keeps the square off the entrance and away from it on the low side: with ax 10
                // and ay 20, an entrance at x 7 to 13 and y 17 to 23 rules the site out.
                if (std::abs(ex - ax) < 4 && std::abs(ey - ay) < 4)
                    return false;
                // Tests 6x6 tiles, the square and a border one tile wide, because the path, the
                // keeper and the stand need ground outside the fence. Each tile is compared with
                // its next neighbour in x and in y, which covers every adjacent pair once; the
                // last column and row have no such neighbour inside the block.
                for (int y = ay - 1; y <= ay + 4; ++y)
                    for (int x = ax - 1; x <= ax + 4; ++x) {
                        if (!m.tile(x, y) || !reachable(x, y) || m.pathAt(x, y) >= 0 || !w.fences.insideZoo(x, y))
                            return false;
                        if (x < ax + 4 && !tilesMeetLevel(x, y, x + 1, y))
                            return false;
                        if (y < ay + 4 && !tilesMeetLevel(x, y, x, y + 1))
                            return false;
                        if (fenceOn(x, y))
                            return false;
                    }
                // Object positions are compared with the same 6x6 block: for ax 10 and ay 20
                // nothing may stand with x between 9 and 15 and y between 19 and 25.
                for (const PlacedObjects::Object& o : w.objects.objects)
                    if (o.x > ax - 1 && o.x < ax + 5 && o.y > ay - 1 && o.y < ay + 5)
                        return false;
                if (!frontReached(ax, ay))
                    return false;
                // The view is moved only for ground that passed all other tests. Up to three turns
                // try all four directions, and centring is repeated after each turn. On success
                // the view stays turned, since the fence is dragged in the direction that showed
                // the corners.
                viewAt(ax + 2.0f, ay + 2.0f);
                for (int turn = 0; turn < 4; ++turn) {
                    if (squareClear(ax, ay, 4))
                        return true;
                    if (turn < 3) {
                        w.rotateView(1);
                        viewAt(ax + 2.0f, ay + 2.0f);
                    }
                }
                return false;
            };
            (void)width;
            const std::vector<TilePoint> candidates = reached_;
            // Each reached tile is tried as the one two in from the low corner: tile 30,40 gives a
            // square from 28,38 to 31,41. The first fit wins, so the order of reached_ decides
            // which site is taken.
            for (const TilePoint& t : candidates)
                if (siteOk(t.x - 2, t.y - 2)) {
                    sx = t.x - 2;
                    sy = t.y - 2;
                    break;
                }
            if (!check(sx >= 0, "clear ground with no cliffs for a 4x4 exhibit near the entrance"))
                return;
            details << ", exhibit at " << sx << "," << sy;
            if (debug)
                for (int y = sy - 1; y <= sy + 4; ++y) {
                    std::string row;
                    for (int x = sx - 1; x <= sx + 4; ++x) {
                        const WorldMap::Tile* t = m.tile(x, y);
                        row += t ? checkFormat(" %d/%d/%d/%d", t->corner[0], t->corner[1], t->corner[2], t->corner[3])
                                 : std::string(" -99/-99/-99/-99");
                    }
                    SDL_Log("[Tour] heights row %d:%s", y, row.c_str());
                }

            // The fence loop, dragged side by side as a player would.
            viewAt(sx + 2.0f, sy + 2.0f);
            const size_t exhibitsBefore = w.fences.exhibits.size();
            w.selectFence(w.fences.typeIndex("chainlnk"));
            // These are grid corners, not tiles: sx to sx + 4 spans four tiles. The fifth entry
            // repeats the first, so that side k always runs from corner k to k + 1 and the loop
            // closes.
            const TilePoint corners[5] = {{sx, sy}, {sx + 4, sy}, {sx + 4, sy + 4}, {sx, sy + 4}, {sx, sy}};
            for (int k = 0; k < 4; ++k) {
                const World::ScreenPoint a = w.tileToScreen(corners[k].x, corners[k].y);
                const World::ScreenPoint b = w.tileToScreen(corners[k + 1].x, corners[k + 1].y);
                // The press happens while the argument is evaluated. Without the shell's hook
                // neither press nor release reaches the world, and no fence is dragged.
                if (shell.handleToolResult)
                    shell.handleToolResult(w.mouseDown(a.x, a.y), resources);
                w.mouseMove(b.x, b.y);
                std::string preview; // the fence tool's pending edges before the release
                for (const World::FenceDragPiece& p : w.fenceDragPieces)
                    preview += checkFormat(" %s%d,%d", p.edge.side == 1 ? "x" : "y", p.edge.x, p.edge.y);
                if (shell.handleToolResult)
                    shell.handleToolResult(w.mouseUp(b.x, b.y), resources);
                if (debug) {
                    const WorldRenderer::Pick pa = w.screenToTile(a.x, a.y), pb = w.screenToTile(b.x, b.y);
                    SDL_Log("[Tour] side %d: %d,%d -> %d,%d at window %d,%d -> %d,%d picked %.2f,%.2f -> %.2f,%.2f "
                            "preview:%s",
                            k, corners[k].x, corners[k].y, corners[k + 1].x, corners[k + 1].y, a.x, a.y, b.x, b.y, pa.x,
                            pa.y, pb.x, pb.y, preview.c_str());
                }
            }
            w.selectFence(-1);
            dismissDialogs();
            const int exhibit = w.fences.exhibitAt(sx + 1, sy + 1);
            const Fences::Exhibit* record = exhibit >= 0 ? w.fences.exhibit(exhibit) : nullptr;
            // Sixteen is the 4x4 square; another count means that the loop is open or encloses
            // something else. The number of exhibits must have grown too, so an older exhibit
            // can't pass for the new one.
            check(record && record->tiles.size() == 16 && w.fences.exhibits.size() > exhibitsBefore,
                  "the fence loop makes an exhibit of 16 tiles");

            // The front tile, reached round the new fence.
            w.selectPath(pathType, pathCost);
            // The first reach map dates from before the fence and may lead straight through the
            // exhibit, so it has to be rebuilt before a front tile is chosen or a route is read
            // from it.
            buildReachMap(ex, ey);
            // Sixteen border tiles, four a side, in order of preference: high y, high x, low y,
            // low x. The first reachable one becomes the front. If none is, the last, sx - 1,sy +
            // 3, stays as a stand-by, so the keeper and stand steps still have a tile to work
            // from.
            std::vector<TilePoint> fronts;
            for (int j = 0; j < 4; ++j)
                fronts.push_back({sx + j, sy + 4});
            for (int j = 0; j < 4; ++j)
                fronts.push_back({sx + 4, sy + j});
            for (int j = 0; j < 4; ++j)
                fronts.push_back({sx + j, sy - 1});
            for (int j = 0; j < 4; ++j)
                fronts.push_back({sx - 1, sy + j});
            TilePoint front = fronts.back();
            for (const TilePoint& f : fronts)
                if (reachable(f.x, f.y)) {
                    front = f;
                    break;
                }
            const bool frontOk = check(reachable(front.x, front.y), "the exhibit's front reachable from the entrance");
            if (!frontOk && debug)
                for (const TilePoint& f : fronts)
                    SDL_Log("[Tour] beside %d,%d: exhibit %d canPath %d path %d", f.x, f.y,
                            w.fences.exhibitAt(f.x, f.y), w.pathBlocker(f.x, f.y) == 0 ? 1 : 0,
                            m.pathAt(f.x, f.y) >= 0 ? 1 : 0);

            // The path from the front back to the entrance, tile by tile.
            int laid = 0, refused = 0;
            if (frontOk) {
                std::vector<TilePoint> route;
                // reach_ holds for each tile the index of the next one towards the entrance, and a
                // negative entry ends the walk. An index is x + y * width: with width 100, 3012 is
                // tile 12,30. The guard limits the walk to the number of tiles, so a ring in the
                // data can't loop forever.
                for (int at = front.x + front.y * width, guard = 0; at >= 0 && guard < width * m.height; ++guard) {
                    route.push_back({at % width, at / width});
                    at = reach_[static_cast<size_t>(at)];
                }
                for (const TilePoint& t : route) {
                    // Tiles that already have path, such as those at the entrance, count neither
                    // as laid nor as refused.
                    if (m.pathAt(t.x, t.y) >= 0)
                        continue;
                    viewAt(t.x + 0.5f, t.y + 0.5f);
                    // A click reports nothing back, so the map is asked afterwards: the tile
                    // counts as laid if it now has path, otherwise as refused.
                    clickTile(t.x, t.y);
                    (m.pathAt(t.x, t.y) >= 0 ? laid : refused) += 1;
                }
            }
            w.selectPath("", 0);
            details << ", path " << pathType << " " << laid << " tiles laid";
            // If no front was reachable, no tile was clicked and refused is 0; the front has no
            // path then, as siteOk took only ground without any, so this check fails as well.
            check(m.pathAt(front.x, front.y) >= 0 && refused == 0,
                  "a path laid from the entrance to the exhibit (" + std::to_string(refused) + " tiles refused)");

            // A zebra adopted into the exhibit.
            viewAt(sx + 2.0f, sy + 2.0f);
            const size_t animalsBefore = w.animals.members.size();
            w.selectAnimal(w.animals.typeIndex("animals/zebra.ai"), 1, 0);
            clickTile(sx + 1, sy + 1);
            w.selectAnimal(-1, 0, 0);
            int zebra = -1;
            // The count is compared first, so back() is read only when an animal was added. The
            // test for exhibit >= 0 is needed because an animal outside any exhibit could
            // otherwise match a missing exhibit, both being negative. The id is kept instead of
            // the position, which can shift during play.
            if (check(w.animals.members.size() == animalsBefore + 1 && w.animals.members.back().exhibit == exhibit &&
                          exhibit >= 0,
                      "a zebra adopted into the exhibit"))
                zebra = w.animals.members.back().id;

            // A keeper hired by the exhibit.
            const size_t staffBefore = w.staff.members.size();
            w.selectStaff(w.staff.typeIndex("staff/keeper.ai"), 0);
            clickTile(front.x, front.y);
            w.selectStaff(-1, 0);
            check(w.staff.members.size() == staffBefore + 1, "a keeper hired by the exhibit");

            // A food stand beside the path.
            const size_t objectsBefore = w.objects.objects.size();
            const std::string stand = "scenery/building/hdogstnd.ai";
            w.selectObject(stand, itemCost(stand), 0);
            // Tries growing squares round the front, up to three tiles away, until one click adds
            // an object. All three loops test the count, so the search ends at once and a second
            // stand is never bought.
            for (int r = 1; r <= 3 && w.objects.objects.size() == objectsBefore; ++r)
                for (int dy = -r; dy <= r && w.objects.objects.size() == objectsBefore; ++dy)
                    for (int dx = -r; dx <= r && w.objects.objects.size() == objectsBefore; ++dx) {
                        const int x = front.x + dx, y = front.y + dy;
                        if (reachable(x, y) && m.pathAt(x, y) < 0 && w.fences.exhibitAt(x, y) < 0)
                            clickTile(x, y);
                    }
            w.selectObject("", 0, 0);
            w.selectObject("", 0, 0);
            check(w.objects.objects.size() == objectsBefore + 1, "a food stand built beside the path");
            // Worked out before the minute of play, so that minute's income and running costs stay
            // out of the figure.
            details << ", spent $" << std::llround(startCash - (sim ? sim->cash : 0));

            // A minute of play.
            for (int s = 0; s < 3600; ++s)
                w.update(released.data(), 1.0f / 60.0f, -1.0f);
            // Skipped when the adoption failed, which is already on the list. The animal is looked
            // up by id, and a null result means it is gone, which fails the check.
            if (zebra >= 0) {
                const Animals::Member* a = w.animals.member(zebra);
                check(a && a->exhibit == exhibit && !a->escaped, "after a minute the zebra is still in its exhibit");
            }
            details << ", after a minute " << w.guests.guests.size() << " guests";

            // The save round trip.
            if (saveText) {
                // The value of KX_TOUR_SAVE is how long to play before saving; an empty, zero or
                // non-numeric value still gives 1.
                play(std::max(1L, std::atol(saveText)));
                // Counted right before the save, with no play in between, so any difference after
                // loading comes from the round trip. The rating is only reported, not compared.
                const ZooCounts before = zooCounts();
                const double ratingBefore = sim ? sim->rating : 0;
                const std::string file = (std::filesystem::path(outDir) / (name + ".zoo")).string();
                const bool saved = check(shell.saveRunningZoo && shell.saveRunningZoo(file), "the zoo saves");
                bool back = false;
                if (saved) {
                    back = check(shell.loadSavedZoo && shell.loadSavedZoo(resources, file), "the saved zoo loads back");
                    // From here on the code goes through world and asks the shell for the
                    // simulation again, as the load may have replaced what w, m and sim refer to.
                    // Keep to that in anything added below.
                    followWorld();
                }
                if (saved && back) {
                    dismissDialogs();
                    const ZooCounts after = zooCounts();
                    // Puts both numbers into the failure text, for instance "staff after the round
                    // trip: 1 -> 0".
                    auto same = [&](const char* text, int64_t a, int64_t b) {
                        check(a == b, text + std::to_string(a) + " -> " + std::to_string(b));
                    };
                    same("animals after the round trip: ", before.animals, after.animals);
                    same("staff after the round trip: ", before.staff, after.staff);
                    same("guests after the round trip: ", before.guests, after.guests);
                    same("objects after the round trip: ", before.objects, after.objects);
                    same("exhibits after the round trip: ", before.exhibits, after.exhibits);
                    same("months on the books after the round trip: ", before.months, after.months);
                    // Money is held as floating point, so amounts less than a cent apart count as
                    // equal.
                    check(std::fabs(before.cash - after.cash) < 0.01,
                          checkFormat("cash after the round trip: %f -> %f", before.cash, after.cash));
                    check(std::fabs(before.monthTotal - after.monthTotal) < 0.01,
                          checkFormat("this month's books after the round trip: %f -> %f", before.monthTotal,
                                      after.monthTotal));
                    // Months are stored from 0, hence the + 1 in the text: month 0 is printed as
                    // 1.
                    check(before.day == after.day && before.month == after.month && before.year == after.year,
                          checkFormat("the date after the round trip: %d/%d/%d -> %d/%d/%d", before.day,
                                      before.month + 1, before.year, after.day, after.month + 1, after.year));
                    ZooSim* books = shell.zooSim ? shell.zooSim() : nullptr;
                    details << ", saved and loaded back (" << after.animals << " animals, " << after.staff << " staff, "
                            << after.guests << " guests, cash " << std::llround(after.cash) << ", rating "
                            << std::llround(ratingBefore) << " -> " << std::llround(books ? books->rating : 0) << ")";
                    play(1);
                    details << ", played on a month (" << world->guests.guests.size() << " guests)";
                }
                // The saved file is removed unless KX_TOUR_KEEP names the map. This also runs
                // after a failed save or load, and the error code keeps a missing file from
                // throwing.
                if (keep.find("," + name + ",") == std::string::npos) {
                    std::error_code ec;
                    std::filesystem::remove(file, ec);
                }
            }
        }();
        followWorld();
        if (sx >= 0)
            world->centerOn(sx + 2.0f, sy + 2.0f);
        // This check has to come before the failure list is read below, or a missing second
        // picture would not fail the map.
        noteIfFailed(shot((name + "-2-zoo").c_str()), "the picture " + name + "-2-zoo");
        const bool failed = !failureList_.empty();
        failedMaps += failed ? 1 : 0;
        // One line such as "PASS 3 isle (title): size ...", followed by an indented line for each
        // failed check.
        std::string line = std::string(failed ? "FAIL " : "PASS ") + std::to_string(i) + " " + name + " (" +
                           record.title + "): " + details.str();
        for (const std::string& f : failureList_)
            line += "\n     failed: " + f;
        put(line + "\n");
    }
    put("DONE " + std::to_string(toured) + " maps, " + std::to_string(failedMaps) + " with failures\n");
    closeTimings();
    // Closing can still report a write error that the flushes didn't, so its result counts too.
    if (std::fclose(report) != 0)
        written = false;
    return failedMaps > 0 || !written ? 1 : 0;
}

} // namespace kx1
