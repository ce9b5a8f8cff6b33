// The script commands that change the zoo: guests, objects, animals, staff, fenced exhibits, filters, paths,
// terrain and heights, dismissals, a show's set-up and a fence piece taken out of an exhibit. They place things
// through the systems' own calls, without the game screen, money or tools.

#include "checks/timing/LiveSceneCommands.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kx1 {

namespace {

// A rectangle between two corners (both included, in either order), clipped to the map; empty when it misses.
struct Rect {
    // The default far corner lies before the near one, so the loops that run up to and including
    // x1 and y1 make no pass over an untouched Rect.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// Sorts the corners on each axis, widens them by `grow` and only then cuts them to 0 .. width-1
// and 0 .. height-1. On a map 100 wide, 5 and -3 give 0 .. 5, while 120 and 130 give x0 = 120 and
// x1 = 99. Emptiness shows only as a low bound above its high one, and the other axis may still
// look ordinary, so a caller that does more than loop must test both.
Rect clipped(const WorldMap& map, int ax, int ay, int bx, int by, int grow = 0) {
    Rect r;
    r.x0 = std::max(std::min(ax, bx) - grow, 0);
    r.y0 = std::max(std::min(ay, by) - grow, 0);
    r.x1 = std::min(std::max(ax, bx) + grow, map.width - 1);
    r.y1 = std::min(std::max(ay, by) + grow, map.height - 1);
    return r;
}

// Whether a door tile of the object lies on a path; an object without doors needs none.
bool doorsOk(World& world, const PlacedObjects::Object& object) {
    // An object without doors passes at once; otherwise a single door on a path is enough, and the
    // remaining doors are not looked at. pathAt answers a negative number where no path lies.
    const std::vector<std::pair<int32_t, int32_t>> doors = world.guests.doors(object);
    if (doors.empty())
        return true;
    for (const auto& [x, y] : doors)
        if (world.map.pathAt(x, y) >= 0)
            return true;
    return false;
}

// Places one object where the script says without asking objectFit first, then logs what lies
// under each of its doors. The line's success is the answer of add alone; a door on water or bare
// ground does not fail it.
void obj(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string type = args.word();
    const double x = liveScenePoint(args.number());
    const double y = liveScenePoint(args.number());
    const int facing = args.integer();
    // back() is taken for the new object only if the list has really grown; if add succeeded
    // without lengthening it, the last entry would be some older object.
    const size_t before = w.objects.objects.size();
    const bool added = w.objects.add(type, static_cast<float>(x), static_cast<float>(y), facing);
    w.rebuildIndex();
    run.ok = added;
    if (!added || w.objects.objects.size() <= before)
        return;
    // A path wins over water, and tile() is asked before isWater so that a door off the map never
    // reaches the water test; without a path such a door is reported as ground.
    for (const auto& [tx, ty] : w.guests.doors(w.objects.objects.back())) {
        const char* kind = w.map.pathAt(tx, ty) >= 0                     ? "path"
                           : w.map.tile(tx, ty) && w.map.isWater(tx, ty) ? "water"
                                                                         : "ground";
        liveSceneSay("[LiveScene] %s door at %d,%d: %s", type.c_str(), tx, ty, kind);
    }
}

// Looks through the 5 by 5 tiles centred on the given one, itself included. Tiles off the map are
// passed over before isWater is asked.
bool waterNear(const WorldMap& map, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (map.tile(x + dx, y + dy) && map.isWater(x + dx, y + dy))
                return true;
    return false;
}

// Searches outward in square rings for the first spot where the object fits and, if it has doors,
// one of them meets a path. Rings 0 to 29 are tried, so nearness means the greater of the two axis
// distances. The second word matters only when it is "water"; any other word still has to be
// there, because the coordinates are read after it.
void objnear(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string type = args.word();
    const std::string where = args.word();
    const int x = liveSceneTile(args.integer());
    const int y = liveSceneTile(args.integer());
    bool placed = false;
    for (int r = 0; r < 30 && !placed; ++r)
        for (int dy = -r; dy <= r && !placed; ++dy)
            for (int dx = -r; dx <= r && !placed; ++dx) {
                // The two loops cover the whole square of side 2r+1, but only its rim is new: at r
                // = 2 that is 16 of 25 tiles, the other 9 having been tried in earlier rings.
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const int cx = x + dx, cy = y + dy;
                if (where == "water" && !waterNear(w.map, cx, cy))
                    continue;
                // Tiles that already belong to an exhibit are never used, whatever objectFit would
                // say about them.
                if (w.fences.exhibitAt(cx, cy) != -1)
                    continue;
                // Each tile is tried at its centre and then at its far corner, in four facings
                // each: tile 10,20 gives 10.5,20.5 and then 11.0,21.0. The first combination that
                // passes is kept, so the order of these lists decides between equally near spots.
                for (float o : {0.5f, 1.0f}) {
                    for (int facing : {0, 2, 4, 6}) {
                        const float px = static_cast<float>(cx) + o, py = static_cast<float>(cy) + o;
                        // objectFit answers 0 for a fit; any other number is a refusal.
                        if (w.objectFit(type, px, py, facing) != 0)
                            continue;
                        const size_t before = w.objects.objects.size();
                        // Only what this trial added is taken away again.
                        if (!w.objects.add(type, px, py, facing) || w.objects.objects.size() <= before)
                            continue;
                        // The doors are asked of an object already in the list, so the trial has
                        // to be added before it can be judged, and taken out again if no door
                        // meets a path.
                        if (doorsOk(w, w.objects.objects.back())) {
                            liveSceneSay("[LiveScene] %s at %.1f,%.1f facing %d", type.c_str(), px, py, facing);
                            placed = true;
                            break;
                        }
                        // The size check above has shown that the list grew, so the last entry is
                        // this trial; removing by any other index could take an object the zoo
                        // already had.
                        w.objects.remove(static_cast<int>(w.objects.objects.size()) - 1);
                    }
                    // The inner break left only the loop over facings; this one leaves the
                    // offsets, and the three loops outside end through their own `!placed`
                    // conditions.
                    if (placed)
                        break;
                }
            }
    // One rebuild serves the whole search, since at most one trial stays in the list. It also runs
    // when nothing was placed, after the trials have been added and removed.
    w.rebuildIndex();
    run.ok = placed;
}

void animal(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string species = args.word();
    const double x = liveScenePoint(args.number());
    const double y = liveScenePoint(args.number());
    const std::string kind = args.word();
    // A negative index means the species is unknown; the line fails before anything is adopted.
    const int type = w.animals.typeIndex(species);
    if (type < 0) {
        run.ok = false;
        return;
    }
    // The last word steers two separate arguments: "f" makes the first flag true, and "egg" makes
    // the later one false. Any other word, or none, gives false and true, and because it is one
    // word an egg cannot be marked "f" as well.
    const int id = w.animals.adopt(type, kind == "f", static_cast<float>(x), static_cast<float>(y), &w.map,
                                   &w.fenceAnswers, kind != "egg", -1);
    run.ok = id >= 0;
}

// Hiring takes two calls: hire creates the member and answers its id, and placed then finishes the
// placement for that id. A negative id must not reach placed, hence the early return.
void staff(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string type = args.word();
    const double x = liveScenePoint(args.number());
    const double y = liveScenePoint(args.number());
    const int index = w.staff.typeIndex(type);
    if (index < 0) {
        run.ok = false;
        return;
    }
    const int id = w.staff.hire(index, static_cast<float>(x), static_cast<float>(y), w.map, w.fences, 0);
    if (id < 0) {
        run.ok = false;
        return;
    }
    w.staff.placed(id, w.map, w.fences);
}

// Fences a rectangle of width by height tiles with its first tile at x,y, lets the fences find the
// exhibits this closes, and names and finishes each new one. A tank is then filled as well. The
// tag counter in `run` moves on with each call that gets as far as placing.
void exhibit(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    Fences& f = w.fences;
    const std::string fence = args.word();
    const int x = liveSceneTile(args.integer());
    const int y = liveSceneTile(args.integer());
    const int width = liveSceneTile(args.integer());
    const int height = liveSceneTile(args.integer());
    // The name is the rest of the line and not a single word, so it may contain blanks. For a rest
    // of nothing but blanks find_first_not_of gives npos, and erase then clears it all.
    std::string name = args.rest();
    name.erase(0, name.find_first_not_of(" \t"));
    if (name.find_first_not_of(" \t") == std::string::npos)
        name.clear();
    if (name.empty())
        name = "Exhibit";
    const int type = f.typeIndex(fence);
    if (type < 0) {
        run.ok = false;
        return;
    }
    // Sides beyond the map hold no fence; the loops stop at its far edge.
    const int t = run.tag;
    // A side 1 edge at x,y lies between tiles x,y-1 and x,y; a side 0 edge lies between x-1,y and
    // x,y. For 4 by 3 at 10,20 this loop lays x 10 .. 13 at y = 20 and y = 23, and the next one y
    // 20 .. 22 at x = 10 and x = 14, which encloses tiles 10 .. 13 by 20 .. 22. A zero or negative
    // size lays nothing on those sides.
    for (int i = 0; i < width && i <= w.map.width; ++i) {
        f.place({1, x + i, y}, type, t, w.map);
        f.place({1, x + i, y + height}, type, t + 1, w.map);
    }
    for (int j = 0; j < height && j <= w.map.height; ++j) {
        f.place({0, x, y + j}, type, t + 2, w.map);
        f.place({0, x + width, y + j}, type, t + 3, w.map);
    }
    // Each side has a tag of its own, 1000 to 1003 for the first exhibit, so the next one must
    // start at 1004 to keep its sides apart from these.
    run.tag += 4;
    std::vector<int> fresh;
    // The exhibits are worked out only after all four sides stand. More than one can turn up if
    // the new fence also divides or closes other ground, and then each gets the same name.
    f.updateExhibits(fresh, w.map, w.zooDay, w.zooMonth, w.zooYear, false);
    for (int id : fresh)
        f.finishExhibit(id, name, w.map);
    w.rebuildIndex();
    // Success is judged by the rectangle's first tile: if it belongs to no exhibit, the fence has
    // not closed around it and the line fails.
    const int id = f.exhibitAt(x, y);
    const Fences::Exhibit* e = f.exhibit(id);
    run.ok = id >= 0 && e;
    // The floor height is read before fillTank runs, so the log shows it as it was before the
    // filling. Whether the filling worked is only logged and does not change the line's success.
    if (e && e->isTank) {
        const int floor = e->floorHeight;
        const bool filled = f.fillTank(id, true);
        liveSceneSay("[LiveScene] tank %d floor %d: filled %d", id, floor, filled ? 1 : 0);
    }
}

void filter(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string type = args.word();
    const int x = liveSceneTile(args.integer());
    const int y = liveSceneTile(args.integer());
    if (!w.fences.filterTypes.count(type)) {
        run.ok = false;
    } else {
        // placeFilter takes no type, so the wanted one goes in through defaultFilterPath
        // beforehand. The setting is not put back afterwards. The type is checked first so that an
        // unknown name is never stored there.
        w.fences.defaultFilterPath = type;
        run.ok = w.fences.placeFilter(x, y, w.map);
    }
    w.rebuildIndex();
}

void path(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string type = args.word();
    // Declarations separated by commas are evaluated from left to right, so the four numbers are
    // read in script order; as arguments of one call their order would be open. They need no
    // liveSceneTile here, because clipped only compares them when nothing is grown.
    const int x1 = args.integer(), y1 = args.integer(), x2 = args.integer(), y2 = args.integer();
    const Rect r = clipped(w.map, x1, y1, x2, y2);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            w.map.setPath(x, y, type);
    // The map is marked once after the loop, not per tile. A rectangle that misses the map changes
    // no tile and the line still counts as ok.
    w.map.touch();
    w.rebuildIndex();
}

void terrain(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const int type = args.integer();
    const int x1 = args.integer(), y1 = args.integer(), x2 = args.integer(), y2 = args.integer();
    // Only the map's own terrain types; another number would reach the drawing as an unknown ground.
    if (type < 0 || std::string(WorldMap::terrainName(type)) == "?") {
        run.ok = false;
        return;
    }
    // After clipping, each tile in the loops exists, which is why the pointer from tile() is used
    // without a test.
    const Rect r = clipped(w.map, x1, y1, x2, y2);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            w.map.tile(x, y)->terrain = static_cast<uint8_t>(type);
    w.map.touch();
    w.rebuildIndex();
}

// Levels a rectangle to one height, held between -maxHeightSteps and maxHeightSteps. It takes two
// passes: all heights are set first and the cliffs worked out afterwards, so that no cliff is
// computed against a neighbour still waiting for its new height.
void height(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const int h = std::clamp(args.integer(), -WorldMap::maxHeightSteps, WorldMap::maxHeightSteps);
    const int x1 = args.integer(), y1 = args.integer(), x2 = args.integer(), y2 = args.integer();
    const Rect r = clipped(w.map, x1, y1, x2, y2);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            WorldMap::Tile* t = w.map.tile(x, y);
            t->height = h;
            // All four corners get the tile's own height, which makes it flat; setting the height
            // alone would leave the old slope in the corners.
            t->corner = {h, h, h, h};
        }
    // An empty rectangle must not go through clipped again, because that sorts its corners. On a
    // map 100 wide, the empty 120 .. 99 grown by 1 would come back as 98 .. 99, tiles that were
    // never changed.
    if (r.x0 <= r.x1 && r.y0 <= r.y1) {
        // The ring of tiles around the rectangle is included, since their height difference to the
        // changed tiles is new too: 10 .. 12 becomes 9 .. 13.
        const Rect grown = clipped(w.map, r.x0, r.y0, r.x1, r.y1, 1);
        for (int y = grown.y0; y <= grown.y1; ++y)
            for (int x = grown.x0; x <= grown.x1; ++x)
                w.map.updateCliffs(x, y);
    }
    w.map.touch();
    w.rebuildIndex();
}

// The ids are collected before anyone is dismissed, so that fire may change the member list
// without disturbing a loop that is walking over it.
void fireStaff(LiveSceneRun& run) {
    std::vector<int> ids;
    for (const Staff::Member& m : run.world.staff.members)
        ids.push_back(m.id);
    for (int id : ids)
        run.world.staff.fire(id);
}

// Gives a tank the first species it offers and the first trick that raises no objection, then
// writes the given figures into the show. Without an accepted trick the figures stay untouched and
// the line fails.
void showset(LiveSceneArgs& args, LiveSceneRun& run) {
    Shows& shows = run.world.shows;
    const int tank = args.integer();
    const double income = args.number();
    const double upkeep = args.number();
    const int visitors = args.integer();
    const std::vector<std::string> offered = shows.availableSpecies(tank);
    bool added = false;
    if (!offered.empty() && shows.setSpecies(tank, offered.front())) {
        const std::vector<Shows::Trick> tricks = shows.tricksFor(offered.front());
        for (const Shows::Trick& trick : tricks) {
            if (trick.type == 3)
                continue;
            // An empty text from trickProblem means there is no objection. addTrick may still
            // refuse, in which case the search goes on with the next trick.
            if (shows.trickProblem(tank, offered.front(), trick).empty() && shows.addTrick(tank, trick.key)) {
                added = true;
                break;
            }
        }
    }
    // The show is fetched only after the species and trick calls, so the pointer is taken from the
    // state they leave behind.
    Shows::TankShow* show = shows.tank(tank);
    if (show && added) {
        // Each chained assignment sets this month's figure and the total to the same value; last
        // month's figures keep what they had.
        show->incomeThisMonth = show->income = income;
        show->upkeepThisMonth = show->upkeepTotal = upkeep;
        show->visitorsThisMonth = show->visitors = visitors;
    }
    run.ok = added && show;
    if (show)
        liveSceneSay("[LiveScene] showset %d: species '%s' tricks %zu income %.2f upkeep %.2f visitors %d", tank,
                     show->species.c_str(), show->script.size(), show->income, show->upkeepTotal, show->visitors);
}

// The far-side tile of an exhibit edge seen from tile (tx, ty).
std::pair<int, int> farSide(const Fences::Edge& e, int tx, int ty) {
    // For tile 5,7 an edge with y = 7 leads to 5,6 and one with y = 8 leads to 5,8. The edge must
    // be one of the tile's own four, since anything but the near edge is taken for the far one.
    if (e.side == 1)
        return e.y == ty ? std::pair{tx, ty - 1} : std::pair{tx, ty + 1};
    return e.x == tx ? std::pair{tx - 1, ty} : std::pair{tx + 1, ty};
}

// Removes one fence piece from the exhibit of a named animal. With "path" it is the piece whose
// outer tile is nearest to a path, otherwise simply the first candidate found.
void openfence(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string name = args.word();
    const std::string mode = args.word();
    const Animals::Member* chosen = nullptr;
    // The word may be any part of the name, and the first match in list order wins. Animals
    // outside an exhibit are passed over, as there is no fence to open for them.
    for (const Animals::Member& m : w.animals.members)
        if (m.exhibit >= 0 && m.name.find(name) != std::string::npos) {
            chosen = &m;
            break;
        }
    const Fences::Exhibit* e = chosen ? w.fences.exhibit(chosen->exhibit) : nullptr;
    if (!e) {
        run.ok = false;
        return;
    }
    struct Candidate {
        Fences::Edge edge;
        std::pair<int, int> far;
    };
    std::vector<Candidate> candidates;
    // Each tile offers its four edges. An edge is kept only if a piece stands there that is not a
    // gate and the tile beyond is not part of the exhibit, so a fence between two of its own tiles
    // is never chosen.
    for (const auto& [tx, ty] : e->tiles)
        for (const Fences::Edge& edge : {Fences::Edge{1, tx, ty}, Fences::Edge{1, tx, ty + 1}, Fences::Edge{0, tx, ty},
                                         Fences::Edge{0, tx + 1, ty}}) {
            const Fences::Piece* piece = w.fences.at(edge);
            const std::pair<int, int> far = farSide(edge, tx, ty);
            if (piece && !piece->isGate && !e->tiles.count(far))
                candidates.push_back({edge, far});
        }
    // This points into `candidates`, so the vector must not grow from here on.
    const Candidate* best = nullptr;
    if (mode == "path") {
        // Distances are squared tile distances. The square of radius r adds only points at least r
        // * r away, so the search stops once that can no longer beat the best: after a path at
        // distance 4, later candidates are searched only for r = 0 and 1. Equal distances keep the
        // earlier candidate, and paths more than 5 tiles away on either axis are not found.
        int bestDistance = 1 << 30;
        for (const Candidate& c : candidates)
            for (int r = 0; r <= 5 && r * r < bestDistance; ++r)
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int d = dx * dx + dy * dy;
                        if (d < bestDistance && w.map.pathAt(c.far.first + dx, c.far.second + dy) >= 0) {
                            bestDistance = d;
                            best = &c;
                        }
                    }
    } else if (!candidates.empty()) {
        best = &candidates.front();
    }
    if (!best) {
        run.ok = false;
        return;
    }
    const Fences::Edge edge = best->edge;
    liveSceneSay("[LiveScene] openfence %s%s: %d,%d%s taken away", name.c_str(), mode == "path" ? " by the path" : "",
                 edge.x, edge.y, edge.side == 1 ? "x" : "y");
    // The removal goes through the World and comes last, after the log line; the exhibit and
    // animal pointers found above are not used again after it.
    w.removeFence(edge);
}

} // namespace

bool liveSceneEdit(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run) {
    if (word == "guests") {
        // One line admits at most 1000 guests. A zero or negative count admits none, and the line
        // still counts as ok.
        const int count = args.integer();
        for (int i = 0; i < count && i < 1000; ++i)
            run.world.guests.admit(0);
    } else if (word == "obj") {
        obj(args, run);
    } else if (word == "objnear") {
        objnear(args, run);
    } else if (word == "animal") {
        animal(args, run);
    } else if (word == "staff") {
        staff(args, run);
    } else if (word == "exhibit") {
        exhibit(args, run);
    } else if (word == "filter") {
        filter(args, run);
    } else if (word == "path") {
        path(args, run);
    } else if (word == "terrain") {
        terrain(args, run);
    } else if (word == "height") {
        height(args, run);
    } else if (word == "fire_staff") {
        fireStaff(run);
    } else if (word == "showset") {
        showset(args, run);
    } else if (word == "openfence") {
        openfence(args, run);
    } else {
        // No argument has been read for an unknown word, so another command group can still take
        // the line's arguments from the start.
        return false;
    }
    return true;
}

} // namespace kx1
