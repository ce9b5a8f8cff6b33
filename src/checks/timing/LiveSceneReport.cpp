// The script commands that look at the zoo and log what they find: placement questions, region floods, a
// show's state, the census, the map overview, route tests, happiness, screen picking, fence and object
// listings, and the read-back of a saved zoo of the base game from the output folder.

#include "checks/CheckKit.h"
#include "checks/timing/LiveSceneCommands.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace kx1 {

namespace {

// Turns the answer of objectFit and canPlace into a word: 0 is yes, 2 is in the way, and any other
// number is no.
const char* verdict(int answer) {
    return answer == 0 ? "yes" : answer == 2 ? "in the way" : "no";
}

// A side 1 edge separates tiles that differ in y and so runs along x; a side 0 edge runs along y.
const char* axis(const Fences::Edge& e) {
    return e.side == 1 ? "x" : "y";
}

// Guests at x = -999 or below are in the list without standing on the map, so the counts and
// averages leave them out.
bool inWorld(const Guests::Guest& g) {
    return g.x > -999;
}

void fit(LiveSceneArgs& args, LiveSceneRun& run) {
    const std::string type = args.word();
    const double x = liveScenePoint(args.number()), y = liveScenePoint(args.number());
    const int facing = args.integer();
    // The question is asked in a statement of its own, because the order in which a call's
    // arguments are evaluated is open and fitMessage has to be read after the answer. A "no" is a
    // finding and does not fail the line.
    const int answer = run.world.objectFit(type, x, y, facing);
    liveSceneSay("[LiveScene] fit %s at %.3f,%.3f: %s (message %d)", type.c_str(), x, y, verdict(answer),
                 run.world.fitMessage);
}

void afit(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const std::string species = args.word();
    const double x = liveScenePoint(args.number()), y = liveScenePoint(args.number());
    const int facing = args.integer();
    const int type = w.animals.typeIndex(species);
    // For an unknown species nothing is asked: the answer stays 1, which reads as "no", and the
    // message number is whatever placeVerdict held before.
    int answer = 1;
    if (type >= 0)
        answer = w.animals.canPlace(type, x, y, w.map, w.fenceAnswers, facing,
                                    w.animals.types[static_cast<size_t>(type)].clayseggs);
    liveSceneSay("[LiveScene] afit %s at %.3f,%.3f: %s (message %d)", species.c_str(), x, y, verdict(answer),
                 w.animals.placeVerdict);
}

// Floods outward from a tile across every edge without a fence piece and logs how many tiles it
// reached, their bounding box and whether the area is closed. The starting tile counts as reached
// without any test of its own. Gates are pieces too, so they stop the flood like any fence.
void region(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const int x = liveSceneTile(args.integer()), y = liveSceneTile(args.integer());
    std::set<std::pair<int, int>> reached{{x, y}};
    std::vector<std::pair<int, int>> stack{{x, y}};
    bool edge = false;
    // The limit is tested before a tile is expanded, not for each new neighbour, so the logged
    // count can end slightly above 600, at 602 at most.
    while (!stack.empty() && reached.size() < 600) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        // Each move carries the edge it crosses, numbered by the tile on its higher side: from
        // tile 5,7 the step to 6,7 crosses side 0 at 6,7, while the step to 4,7 crosses side 0 at
        // 5,7.
        const struct {
            int nx, ny;
            Fences::Edge across;
        } moves[] = {{cx + 1, cy, {0, cx + 1, cy}},
                     {cx - 1, cy, {0, cx, cy}},
                     {cx, cy + 1, {1, cx, cy + 1}},
                     {cx, cy - 1, {1, cx, cy}}};
        for (const auto& m : moves) {
            // The fence is tested before the zoo's border, so a border edge with a fence on it
            // closes the area and is not reported as reaching the edge.
            if (w.fences.at(m.across) || reached.count({m.nx, m.ny}))
                continue;
            if (!w.map.tile(m.nx, m.ny) || !w.fences.insideZoo(m.nx, m.ny)) {
                // Touching the border is only noted, and the flood goes on, so that the count and
                // the box still cover the whole area.
                edge = true;
                continue;
            }
            reached.insert({m.nx, m.ny});
            stack.push_back({m.nx, m.ny});
        }
    }
    // The box starts inside out; as the starting tile is always in `reached`, all four values are
    // replaced.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const auto& [tx, ty] : reached) {
        x0 = std::min(x0, tx);
        y0 = std::min(y0, ty);
        x1 = std::max(x1, tx);
        y1 = std::max(y1, ty);
    }
    // The limit is judged first, so an area that is both large and touches the border is reported
    // as open. "closed" is said only if the flood ran out of tiles by itself.
    const char* ending = reached.size() >= 600 ? " - open (600 reached)"
                         : edge                ? " - reaches the zoo's edge"
                                               : " - closed";
    liveSceneSay("[LiveScene] region from %d,%d: %zu tiles (%d,%d .. %d,%d)%s", x, y, reached.size(), x0, y0, x1, y1,
                 ending);
}

void show(LiveSceneArgs& args, LiveSceneRun& run) {
    Shows& shows = run.world.shows;
    const int tank = args.integer();
    std::string offer;
    for (const std::string& s : shows.availableSpecies(tank))
        offer += s + " ";
    // A tank may have no show. `s` then refers to an empty one so that the reference is valid, and
    // the log prints "no" with zeros. The species on offer are listed either way.
    const Shows::TankShow* t = shows.tank(tank);
    const Shows::TankShow none;
    const Shows::TankShow& s = t ? *t : none;
    liveSceneSay("[LiveScene] show %d: offered [%s] show %s species '%s' admission %.2f tricks %zu; income %.2f / %.2f "
                 "/ %.2f, upkeep %.2f / %.2f / %.2f, visitors %d / %d / %d",
                 tank, offer.c_str(), t ? "yes" : "no", t ? s.species.c_str() : "", t ? s.admission : 0.0,
                 t ? s.script.size() : size_t(0), t ? s.incomeThisMonth : 0.0, t ? s.incomeLastMonth : 0.0,
                 t ? s.income : 0.0, t ? s.upkeepThisMonth : 0.0, t ? s.upkeepLastMonth : 0.0, t ? s.upkeepTotal : 0.0,
                 t ? s.visitorsThisMonth : 0, t ? s.visitorsLastMonth : 0, t ? s.visitors : 0);
}

// Logs every guest on the map, every animal, exhibit and staff member, with two lines of totals
// between the exhibits and the staff. It only reads the zoo.
void census(LiveSceneRun& run) {
    World& w = run.world;
    int guests = 0, trash = 0, items = 0;
    double hunger = 0, thirst = 0, tired = 0, bathroom = 0, happy = 0;
    for (const Guests::Guest& g : w.guests.guests) {
        if (!inWorld(g))
            continue;
        // back() on an empty route is undefined, so a guest without one is logged with the
        // destination -1,-1.
        const bool routed = !g.route.empty();
        liveSceneSay(
            "[LiveScene] guest %u at %.2f,%.2f state %d anim %s leaving %d happy %d need '%s' route %zu/%zu to "
            "%d,%d needs %.0f %.0f %.0f %.0f",
            static_cast<unsigned>(g.id), g.x, g.y, g.state, g.animation.c_str(), g.leaving ? 1 : 0,
            static_cast<int>(g.happiness), g.errand.c_str(), static_cast<size_t>(g.routeIndex), g.route.size(),
            routed ? static_cast<int>(g.route.back().x) : -1, routed ? static_cast<int>(g.route.back().y) : -1,
            g.hunger, g.thirst, g.tired, g.bathroom);
        ++guests;
        hunger += g.hunger;
        thirst += g.thirst;
        tired += g.tired;
        bathroom += g.bathroom;
        happy += g.happiness;
        // The carried slots are counted only for guests who have litter: `trash` counts those
        // guests and `items` their slots that are not 0. A guest with two filled slots adds 1 to
        // the first and 2 to the second.
        if (g.hasLitter) {
            ++trash;
            for (int32_t slot : g.carrying)
                items += slot != 0 ? 1 : 0;
        }
    }
    double animalHappy = 0, animalHunger = 0, animalHealth = 0;
    for (const Animals::Member& m : w.animals.members) {
        // Happiness is rounded to the nearest whole number while hunger and health are cut off, so
        // 59.6 reads as 60 in the first and 59 in the others. The sums below use the unrounded
        // values.
        liveSceneSay("[LiveScene] animal %d %s at %.2f,%.2f anim %s happy %d hunger %d health %d", m.id, m.name.c_str(),
                     m.x, m.y, m.animation.c_str(), static_cast<int>(std::lround(m.happiness)),
                     static_cast<int>(m.hunger), static_cast<int>(m.health));
        animalHappy += m.happiness;
        animalHunger += m.hunger;
        animalHealth += m.health;
    }
    for (const Fences::Exhibit& e : w.fences.exhibits)
        liveSceneSay("[LiveScene] exhibit %d '%s' happiness %d suitability %d water %.2f purity %.1f", e.id,
                     e.name.c_str(), w.animals.exhibitRating(e.id), w.animals.exhibitScore(e.id), e.fillLevel,
                     e.purity);
    // The divisor is at least 1, so in a zoo without guests the averages come out as 0 and nothing
    // is divided by zero. The animals' divisor below works the same way.
    const double n = guests > 0 ? guests : 1;
    const size_t animals = w.animals.members.size();
    const double a = animals > 0 ? static_cast<double>(animals) : 1;
    const int month = liveSceneMonth(run.sim), day = liveSceneDay(run.sim);
    // idsOf is asked for kinds 2, 1 and 0 in turn, which the line reports as litter, dung and
    // food; the order of these calls has to match the labels in the format.
    liveSceneSay("[LiveScene] totals date %d/%d cash %.0f guests %d hunger %.1f thirst %.1f tired %.1f bathroom %.1f "
                 "trash-in-hand %d items-held %d litter %zu dung %zu food %zu animal-hunger %.1f animal-health %.1f",
                 month, day, run.sim.cash, guests, hunger / n, thirst / n, tired / n, bathroom / n, trash, items,
                 w.piles.idsOf(2, -2).size(), w.piles.idsOf(1, -2).size(), w.piles.idsOf(0, -2).size(),
                 animalHunger / a, animalHealth / a);
    // Here the empty cases are handled in the arguments, so no guests or no animals also give an
    // average of 0.0.
    liveSceneSay(
        "[LiveScene] date %d/%d, guests %d happy %.1f on average, animals %zu happy %.1f on average, zoo rating "
        "%.1f",
        month, day, guests, guests > 0 ? happy / guests : 0.0, animals,
        animals > 0 ? animalHappy / static_cast<double>(animals) : 0.0, run.sim.rating);
    for (const Staff::Member& m : w.staff.members)
        liveSceneSay("[LiveScene] staff %d %s at %.2f,%.2f job %d duty %d '%s' visit %d", m.id, m.name.c_str(), m.x,
                     m.y, m.job, m.task, staffTaskName(m.task), m.visitPhase);
}

// Logs the map's size, the zoo's bounding box, the name counters, each exhibit with its outer
// fence, and a picture of the zoo in characters. The box found in the first pass also sets the
// limits of the picture.
void info(LiveSceneRun& run) {
    World& w = run.world;
    const WorldMap& map = w.map;
    // The low bounds start far above any map coordinate and the high ones at -1. If no tile lies
    // inside the zoo they stay that way, and the row loop at the end makes no pass.
    int x0 = 1073741824, y0 = 1073741824, x1 = -1, y1 = -1, paths = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            if (w.fences.insideZoo(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
            // Path tiles are counted over the whole map, including those outside the zoo.
            paths += map.pathAt(x, y) >= 0 ? 1 : 0;
        }
    liveSceneSay("[LiveScene] map %d x %d, zoo %d,%d .. %d,%d, entrance %d,%d, %d path tiles, %zu exhibits", map.width,
                 map.height, x0, y0, x1, y1, w.guests.entranceX, w.guests.entranceY, paths, w.fences.exhibits.size());
    std::string counters;
    for (const ZooReader::NameCounter& c : w.reader.nameCounters)
        counters += " " + c.name + "=" + std::to_string(c.count);
    liveSceneSay("[LiveScene] the map's name counters:%s", counters.c_str());
    for (const Fences::Exhibit& e : w.fences.exhibits) {
        int ex0 = 1073741824, ey0 = 1073741824, ex1 = -1, ey1 = -1;
        std::string walls;
        for (const auto& [tx, ty] : e.tiles) {
            ex0 = std::min(ex0, tx);
            ey0 = std::min(ey0, ty);
            ex1 = std::max(ex1, tx);
            ey1 = std::max(ey1, ty);
            // Only edges towards tiles that are not part of the exhibit are listed, so the text
            // describes its outline and not fences standing inside it.
            const std::pair<int, int> around[] = {{tx + 1, ty}, {tx - 1, ty}, {tx, ty + 1}, {tx, ty - 1}};
            for (const auto& [nx, ny] : around) {
                if (e.tiles.count({nx, ny}))
                    continue;
                const Fences::Edge edge = Fences::Edge::between(tx, ty, nx, ny);
                const Fences::Piece* p = w.fences.at(edge);
                // The type number is checked before it is used as an index. A missing piece and
                // one of unknown type both appear as "none".
                const bool known = p && w.fences.validType(p->type);
                // Tank walls are left out, so for a tank the list shows only other pieces and
                // gaps.
                if (known && w.fences.types[static_cast<size_t>(p->type)].tankWall)
                    continue;
                // An entry is the type's name, the edge's position and the axis it runs along: a
                // side 0 edge at 11,7 without a piece gives " none@11,7y".
                walls += " " + (known ? w.fences.types[static_cast<size_t>(p->type)].name : std::string("none")) + "@" +
                         std::to_string(edge.x) + "," + std::to_string(edge.y) + axis(edge);
            }
        }
        liveSceneSay("[LiveScene] exhibit %d '%s' tank %d tiles %zu (%d,%d .. %d,%d) floor %d water %.2f", e.id,
                     e.name.c_str(), e.isTank ? 1 : 0, e.tiles.size(), ex0, ey0, ex1, ey1, e.floorHeight, e.fillLevel);
        liveSceneSay("[LiveScene]   walls:%s", walls.c_str());
    }
    for (int y = y0; y <= y1; ++y) {
        std::string row;
        // One character per tile, and the first test that fits decides: a path inside an exhibit
        // shows as #, and water inside an exhibit as E. Tiles in the box but outside the zoo are
        // blanks, which keeps the columns aligned.
        for (int x = x0; x <= x1; ++x)
            row += !w.fences.insideZoo(x, y)             ? ' '
                   : map.pathAt(x, y) >= 0               ? '#'
                   : w.fences.exhibitAt(x, y) >= 0       ? 'E'
                   : map.tile(x, y) && map.isWater(x, y) ? '~'
                                                         : '.';
        liveSceneSay("[LiveScene] row %3d %s", y, row.c_str());
    }
}

// Asks the guests' own route search for a way between two tiles. A route that is not found fails
// the line, so a script can use it as a check.
void route(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const int x1 = liveSceneTile(args.integer()), y1 = liveSceneTile(args.integer());
    const int x2 = liveSceneTile(args.integer()), y2 = liveSceneTile(args.integer());
    std::vector<std::pair<int, int>> steps;
    const bool found = w.guests.testRoute(x1, y1, x2, y2, steps);
    run.ok = found;
    liveSceneSay("[LiveScene] guest route %d,%d to %d,%d: %d, %zu steps", x1, y1, x2, y2, found ? 1 : 0, steps.size());
    // Both end tiles are described whether or not a route was found, as their heights and paths
    // may explain the answer. An end off the map has no tile and is left out.
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}})
        if (const WorldMap::Tile* t = w.map.tile(x, y))
            liveSceneSay("[LiveScene]   tile %d,%d height %d corners %d/%d/%d/%d path %d", x, y, t->height,
                         t->corner[0], t->corner[1], t->corner[2], t->corner[3], w.map.pathAt(x, y) >= 0 ? 1 : 0);
}

// A short summary for following the mood over time. The groups overlap: one guest can count as
// low, afraid and fleeing at once. Low means a happiness of -100 or less, and state 4 is what is
// counted as fleeing.
void happy(LiveSceneRun& run) {
    World& w = run.world;
    int guests = 0, low = 0, afraid = 0, fleeing = 0;
    double sum = 0;
    for (const Guests::Guest& g : w.guests.guests) {
        if (!inWorld(g))
            continue;
        ++guests;
        sum += g.happiness;
        low += g.happiness <= -100 ? 1 : 0;
        afraid += g.afraid ? 1 : 0;
        fleeing += g.state == 4 ? 1 : 0;
    }
    double animals = 0;
    for (const Animals::Member& m : w.animals.members)
        animals += m.happiness;
    const size_t n = w.animals.members.size();
    liveSceneSay("[LiveScene] happy guests %d avg %.2f at-100 %d afraid %d fleeing %d animals avg %.2f escaped %d",
                 guests, guests > 0 ? sum / guests : 0.0, low, afraid, fleeing,
                 n > 0 ? animals / static_cast<double>(n) : 0.0, w.animals.escapedCount());
}

// Turns a tile's corner into a screen point and then turns that pixel and its eight neighbours
// back into world positions, which shows how exactly the two conversions agree around a corner.
void pick(LiveSceneArgs& args, LiveSceneRun& run) {
    const int x = liveSceneTile(args.integer()), y = liveSceneTile(args.integer());
    const World::ScreenPoint corner = run.world.tileToScreen(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const WorldRenderer::Pick p = run.world.screenToWorld(corner.x + dx, corner.y + dy);
            // The tile is found with floor and not by a plain cast, because a cast goes towards
            // zero: -0.2 belongs to tile -1, and a cast would make it 0. The offsets print with
            // their signs, as in 400,300-1+0.
            liveSceneSay("[LiveScene] pick corner %d,%d at %d,%d%+d%+d -> %.4f,%.4f tile %d,%d", x, y, corner.x,
                         corner.y, dx, dy, p.x, p.y, static_cast<int>(std::floor(p.x)),
                         static_cast<int>(std::floor(p.y)));
        }
}

void fences(LiveSceneArgs& args, LiveSceneRun& run) {
    const Fences& f = run.world.fences;
    const int x1 = args.integer(), y1 = args.integer(), x2 = args.integer(), y2 = args.integer();
    // Pieces stand only on the map's edges: the rectangle is clipped to them.
    const int lx = std::max(x1, 0), ly = std::max(y1, 0);
    // The upper limits are width and height themselves, not one less: the edge that closes the
    // last column on its far side has x = width. The corners must be given low one first, as they
    // are not sorted and a reversed pair lists nothing.
    const int hx = std::min(x2, run.world.map.width), hy = std::min(y2, run.world.map.height);
    for (int y = ly; y <= hy; ++y)
        for (int x = lx; x <= hx; ++x)
            for (uint8_t side : {uint8_t(0), uint8_t(1)}) {
                const Fences::Edge e{side, x, y};
                const Fences::Piece* p = f.at(e);
                if (!p)
                    continue;
                // A piece whose type number is outside the table is still listed, with "?" for its
                // name.
                const std::string type = f.validType(p->type) ? f.types[static_cast<size_t>(p->type)].name : "?";
                liveSceneSay("[LiveScene] fence %s at %d,%d%s gate %d owner %d,%d side %d", type.c_str(), x, y, axis(e),
                             p->isGate ? 1 : 0, p->tank, p->otherTank, p->facing);
            }
}

void objects(LiveSceneArgs& args, LiveSceneRun& run) {
    World& w = run.world;
    const int x1 = args.integer(), y1 = args.integer(), x2 = args.integer(), y2 = args.integer();
    // Objects stand at fractional positions, so the last tile is included up to its far side: with
    // x2 = 12 an object at 12.9 is listed and one at 13.0 is not. The sum is made in double
    // because adding 1 to the largest int would overflow.
    for (const PlacedObjects::Object& o : w.objects.objects)
        if (o.x >= x1 && o.x < static_cast<double>(x2) + 1 && o.y >= y1 && o.y < static_cast<double>(y2) + 1)
            liveSceneSay("[LiveScene] object %s/%s at %.2f,%.2f facing %d%s", o.subtype.c_str(), o.typeName.c_str(),
                         o.x, o.y, o.facing, o.edgeObject ? " (fence)" : "");
    const int lx = std::max(x1, 0), ly = std::max(y1, 0);
    // These are tiles and not edges, so the limits end at width - 1 and height - 1. The rows print
    // the number the world's index holds for each tile's corners, so the index can be compared
    // with the objects listed above.
    const int hx = std::min(x2, w.map.width - 1), hy = std::min(y2, w.map.height - 1);
    for (int y = ly; y <= hy; ++y) {
        std::string row;
        for (int x = lx; x <= hx; ++x)
            row += " " + std::to_string(w.index.cornersAt(x, y));
        liveSceneSay("[LiveScene] quarters row %d from %d:%s", y, lx, row.c_str());
    }
}

// Reads a saved zoo back from the output folder with a reader of its own and logs its animals,
// leaving the running zoo untouched.
void readback(LiveSceneArgs& args, LiveSceneRun& run) {
    const std::string name = args.word();
    // The line counts as failed from the start, so each early return below reports a failure; only
    // a complete read sets it to true.
    run.ok = false;
    if (name.empty())
        return;
    // Only a file of the output folder is read, by its file-safe name.
    const std::filesystem::path path = std::filesystem::path(run.outDir) / fileSafeName(name);
    // Binary mode keeps the bytes as they are on disk; text mode may translate line ends on some
    // platforms and so alter the data.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty())
        return;
    // A damaged or cut archive may still give up a map through the reader's search; only an archive decoded in
    // order to its end counts as read back.
    ZooReader reader;
    if (!reader.read({bytes.data(), bytes.size()}) || !reader.exact)
        return;
    // Success depends on the archive alone: a save without any animals is read back as ok and logs
    // no lines.
    run.ok = true;
    for (const ZooReader::Entity& e : reader.entities) {
        if (e.className != "animals")
            continue;
        const auto& c = e.animalValues;
        liveSceneSay("[LiveScene] readback %s id %u happy %d hunger %d health %d energy %d checks %d %d %d %d %d %d %d",
                     e.name.c_str(), e.id, e.animalHead[0], e.animalHead[1], e.animalHead[2], e.animalHead[3], c[0],
                     c[1], c[2], c[3], c[4], c[5], c[6]);
    }
}

} // namespace

// Picks the command by its word and answers false for one it does not know, with no argument read.
// "log" is the census. Only "route" and "readback" ever change the line's success; the others log
// what they find and leave it as it was.
bool liveSceneReport(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run) {
    if (word == "fit")
        fit(args, run);
    else if (word == "afit")
        afit(args, run);
    else if (word == "region")
        region(args, run);
    else if (word == "show")
        show(args, run);
    else if (word == "log")
        census(run);
    else if (word == "info")
        info(run);
    else if (word == "route")
        route(args, run);
    else if (word == "happy")
        happy(run);
    else if (word == "pick")
        pick(args, run);
    else if (word == "fences")
        fences(args, run);
    else if (word == "objects")
        objects(args, run);
    else if (word == "readback")
        readback(args, run);
    else
        return false;
    return true;
}

} // namespace kx1
