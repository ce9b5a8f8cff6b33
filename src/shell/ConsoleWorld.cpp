// The console words that look into the running World and change it directly: exhibits and their piles,
// fence pieces and the zoo wall, building doors, tank water, filters and walls, staff, terrain corners and
// test paths, the debug views.
#include "shell/ConsoleWorld.h"

#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kx1 {

// A missing word gives the fallback, but a word that is no number gives 0, as atof does.
double numberArg(const std::vector<std::string>& words, size_t i, double fallback) {
    return words.size() > i ? std::atof(words[i].c_str()) : fallback;
}

// One generator shared by its callers, with a fixed seed, so the same commands in the same order
// give the same places after each start.
std::mt19937& consoleRandom() {
    static std::mt19937 random(42);
    return random;
}

namespace {

// The truncated number, kept inside the int range (a huge word never wraps).
int intArg(const std::vector<std::string>& words, size_t i, double fallback) {
    const double v = numberArg(words, i, fallback);
    // NaN passes through clamp unchanged and has no int value, so it is caught first.
    if (std::isnan(v))
        return 0;
    return int(
        std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

long longWord(const std::string& word) {
    return std::strtol(word.c_str(), nullptr, 10);
}

// Out-of-range input moves to the nearest bound: with bounds 0 and 63, "999" gives 63 and "-5"
// gives 0.
int clampedLong(const std::string& word, int low, int high) {
    return int(std::clamp(longWord(word), long(low), long(high)));
}

std::string lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// A draw of the console's generator as a fraction in [0, 1).
float unitDraw() {
    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly; the largest result is
    // 16777215/16777216, so it cannot round up to 1.
    return float(double(consoleRandom()() >> 8) * (1.0 / 16777216.0));
}

// Carries out one console command. It is built anew for each command, since it keeps pointers into
// the fences' exhibits, and run picks the method by the first word.
class Commands {
public:
    Commands(World& world, ResourceManager* resources) : w(world), resources(resources) {
        // Fixes the numbering for this command: the position here plus one is the number that
        // exhibits() prints and exhibitArg takes back.
        for (Fences::Exhibit& e : w.fences.exhibits)
            list.push_back(&e);
    }

    std::optional<std::string> run(const std::vector<std::string>& words);

private:
    World& w;
    ResourceManager* resources;
    std::vector<Fences::Exhibit*> list;

    // A negative size counts as 0, so loops and row lengths stay valid.
    int mapWidth() const { return std::max(int(w.map.width), 0); }
    int mapHeight() const { return std::max(int(w.map.height), 0); }

    // A number in range wins; other words are looked up as part of a name, ignoring ASCII case,
    // and the first exhibit in list order is taken. With 2 exhibits, "3" is therefore searched for
    // in the names.
    Fences::Exhibit* exhibitArg(const std::vector<std::string>& words, size_t i) const {
        if (words.size() <= i)
            return nullptr;
        const long n = longWord(words[i]);
        if (n >= 1 && size_t(n) <= list.size())
            return list[size_t(n - 1)];
        const std::string wanted = lowered(words[i]);
        for (Fences::Exhibit* e : list)
            if (lowered(e->name).find(wanted) != std::string::npos)
                return e;
        return nullptr;
    }

    // Picks a tile, then a point within it. On false x and y are left unset, so callers must test
    // the result before using them.
    static bool randomPointIn(const Fences::Exhibit* e, float& x, float& y) {
        if (!e || e->tiles.empty())
            return false;
        // Scales a 32-bit draw to an index without a remainder: with 10 tiles a draw of 2147483648
        // gives 5, and the largest draw gives 9.
        const uint64_t index = (uint64_t(consoleRandom()()) * e->tiles.size()) >> 32;
        auto it = e->tiles.begin();
        std::advance(it, long(index));
        // Keeps to the middle half of the tile, 0.25 to 0.75, away from its edges.
        x = float(it->first) + 0.25f + 0.5f * unitDraw();
        y = float(it->second) + 0.25f + 0.5f * unitDraw();
        return true;
    }

    // The walls of the zoo and of tanks count as indestructible whatever their own flag says, so
    // wear passes them by.
    static bool indestructible(const FenceType& t) { return t.indestructible || t.zooWall || t.tankWall; }
    // Null for a piece whose type is not in the list; callers skip such pieces.
    const FenceType* typeOf(const Fences::Piece& p) const {
        return p.type >= 0 && size_t(p.type) < w.fences.types.size() ? &w.fences.types[size_t(p.type)] : nullptr;
    }

    std::string exhibits();
    std::string animals(const std::vector<std::string>& words);
    std::string dung(const std::vector<std::string>& words);
    std::string nofood(const std::vector<std::string>& words);
    std::string litter(const std::vector<std::string>& words);
    std::string wear(const std::vector<std::string>& words);
    std::string fenceMap();
    std::string fenceCounts();
    std::string staffList();
    std::string assign(const std::vector<std::string>& words);
    std::string corner(const std::vector<std::string>& words);
    std::string layroad(const std::vector<std::string>& words);
    std::string paths(const std::vector<std::string>& words);
    std::string tiles(const std::vector<std::string>& words);
    std::string food(const std::vector<std::string>& words);
    std::string doors();
    std::string filters(const std::vector<std::string>& words);
    std::string tank(const std::vector<std::string>& words);
    std::string walk(const std::vector<std::string>& words);
};

std::string Commands::exhibits() {
    if (list.empty())
        return "No exhibits yet.";
    std::string out;
    char line[200];
    size_t k = 0;
    for (const Fences::Exhibit* e : list) {
        ++k;
        std::string purity;
        if (e->isTank)
            purity = "  purity " + std::to_string(int(e->purity));
        std::snprintf(line, sizeof line, "%zu. %-14s %s  animals %d%s  food %.0f  dung %zu%s", k, e->name.c_str(),
                      e->isTank ? "tank" : "land", e->extraAnimals, e->dinosaurs ? " dino" : "",
                      double(w.piles.foodIn(e->id)), w.piles.idsOf(Piles::Dung, e->id).size(), purity.c_str());
        out += line;
        out += "\n";
        if (!e->isTank)
            continue;
        int x0 = 1048576, x1 = -1, y0 = 1048576, y1 = -1, open = 0;
        for (const auto& tile : e->tiles) {
            const int x = tile.first, y = tile.second;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            // Counts the tile sides with no tile of this tank beyond them, the figure the wall
            // pieces are compared with: 4 for one tile, 6 for two side by side.
            open += (e->tiles.count({x + 1, y}) ? 0 : 1) + (e->tiles.count({x - 1, y}) ? 0 : 1) +
                    (e->tiles.count({x, y + 1}) ? 0 : 1) + (e->tiles.count({x, y - 1}) ? 0 : 1);
        }
        int walls = 0;
        // A wall between two tanks names both, so it counts for each of them.
        for (const auto& entry : w.fences.pieces)
            walls += entry.second.tank == e->id || entry.second.otherTank == e->id ? 1 : 0;
        std::snprintf(line, sizeof line,
                      "   tiles x %d-%d, y %d-%d  floor %d  ground %d  walls %d (top %.0f)  water %.0f%% (level %d)  "
                      "wall pieces %d of %d",
                      x0, x1, y0, y1, e->floorHeight, e->groundHeight, e->wallHeight, double(e->wallTop()),
                      double(e->fillLevel) * 100, Fences::waterDepth(*e) / 2, walls, open);
        out += line;
        out += "\n";
    }
    return out;
}

std::string Commands::animals(const std::vector<std::string>& words) {
    Fences::Exhibit* e = exhibitArg(words, 1);
    if (!e)
        return "Which exhibit? (see 'exhibits')";
    const int count = intArg(words, 2, 1);
    // Less than 1 clears the fake animals; without a number there is 1.
    e->extraAnimals = count < 1 ? 0 : count;
    // Flags are read from the fourth word on, so a count must come before them. The last of two
    // opposing flags wins.
    for (size_t i = 3; i < words.size(); ++i) {
        if (words[i] == "dino")
            e->dinosaurs = true;
        else if (words[i] == "zoo")
            e->dinosaurs = false;
        else if (words[i] == "carn")
            e->carnivores = true;
        else if (words[i] == "herb")
            e->carnivores = false;
    }
    return e->name + ": " + std::to_string(e->extraAnimals) + " fake " +
           (e->isTank      ? "marine"
            : e->dinosaurs ? "dinosaur"
                           : "zoo") +
           " animals (" + (e->carnivores ? "carnivores" : "herbivores") + ")";
}

std::string Commands::dung(const std::vector<std::string>& words) {
    Fences::Exhibit* e = exhibitArg(words, 1);
    if (!e || e->isTank)
        return "Which land exhibit?";
    const int n = intArg(words, 2, 3);
    int dropped = 0;
    for (int i = 0; i < n; ++i) {
        float x, y;
        if (!randomPointIn(e, x, y))
            break; // an exhibit without tiles offers no point, however often it is asked
        w.piles.add(Piles::Dung, e->id, x, y);
        ++dropped;
    }
    return std::to_string(dropped) + " dung piles in " + e->name;
}

std::string Commands::nofood(const std::vector<std::string>& words) {
    Fences::Exhibit* e = exhibitArg(words, 1);
    if (!e)
        return "Which exhibit?";
    w.piles.removeKind(e->id, Piles::Food);
    return e->name + ": no food";
}

std::string Commands::litter(const std::vector<std::string>& words) {
    const WorldRenderer::Pick centre = w.centreTile();
    if (!centre.found)
        return "Point the view at the zoo.";
    const int n = intArg(words, 1, 10);
    int placed = 0;
    // Twenty tries for each piece, so a view with few paths ends short instead of looping: 10
    // pieces get 200 tries.
    const long attempts = 20L * std::max(n, 0);
    for (long a = 0; a < attempts && placed < n; ++a) {
        // The tries fall in a square of 16 tiles centred on the view.
        const float x = centre.x - 8 + 16 * unitDraw();
        const float y = centre.y - 8 + 16 * unitDraw();
        // floor and not a plain cast: -0.5 must give tile -1, while a cast would give 0.
        const int tx = int(std::floor(x)), ty = int(std::floor(y));
        // Litter lands only on a path tile that has access value 0 and lies in no exhibit.
        if (w.map.pathAt(tx, ty) < 0 || w.fences.tileAccess(tx, ty, w.map, false) != 0 ||
            w.fences.exhibitAt(tx, ty) >= 0)
            continue;
        w.piles.add(Piles::Trash, -1, x, y);
        ++placed;
    }
    return std::to_string(placed) + " pieces of litter dropped on the paths";
}

std::string Commands::wear(const std::vector<std::string>& words) {
    const bool all = words.size() > 1 && words[1] == "all";
    const Fences::Exhibit* e = all ? nullptr : exhibitArg(words, 1);
    if (!all && !e)
        return "Which exhibit, or 'all'?";
    const bool breaking = words[0] == "break";
    // The edges are collected first and changed afterwards, so the pieces are not being walked
    // while setLife works on them.
    std::vector<std::pair<Fences::Edge, float>> changes;
    for (const auto& entry : w.fences.pieces) {
        const FenceType* t = typeOf(entry.second);
        if (!t || indestructible(*t) || entry.second.tank >= 0)
            continue;
        if (e && w.fences.exhibitOf(entry.first) != e->id)
            continue;
        // break takes life to 0 and ignores a number; wear uses the third word, or the type's
        // decayedLife without one.
        changes.emplace_back(entry.first, breaking ? 0.0f : float(numberArg(words, 2, t->decayedLife)));
    }
    for (const auto& change : changes)
        w.fences.setLife(change.first, change.second);
    return std::to_string(changes.size()) + " fence pieces " + (breaking ? "broken" : "worn");
}

std::string Commands::fenceMap() {
    const int width = mapWidth(), height = mapHeight();
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (w.fences.insideZoo(x, y))
                rows[size_t(y)][size_t(x)] = '#';
    // Drawn after the inside tiles, so a wall piece shows on top of the '#' of its tile. The
    // bounds test keeps pieces outside the map from writing past the rows.
    for (const auto& entry : w.fences.pieces) {
        const Fences::Piece& piece = entry.second;
        const FenceType* t = typeOf(piece);
        if (t && t->zooWall && piece.tileX >= 0 && piece.tileX < width && piece.tileY >= 0 && piece.tileY < height)
            rows[size_t(piece.tileY)][size_t(piece.tileX)] = '+';
    }
    std::string out;
    // One-digit row numbers get a space in front, so rows 0 to 99 line up.
    for (int y = 0; y < height; ++y)
        out += std::string(y < 10 ? " " : "") + std::to_string(y) + " " + rows[size_t(y)] + "\n";
    return out;
}

std::string Commands::fenceCounts() {
    // Indexed like the fence types; a piece of unknown type is not counted.
    std::vector<int> counts(w.fences.types.size(), 0);
    for (const auto& entry : w.fences.pieces)
        if (typeOf(entry.second))
            ++counts[size_t(entry.second.type)];
    std::string out;
    for (size_t i = 0; i < w.fences.types.size(); ++i) {
        const FenceType& t = w.fences.types[i];
        out += t.name + " (" + t.displayName + "): " + std::to_string(counts[i]);
        if (t.zooWall)
            out += "  zoo wall";
        if (t.tankWall)
            out += "  tank";
        out += "\n";
    }
    int inside = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int y = 0; y < mapHeight(); ++y)
        for (int x = 0; x < mapWidth(); ++x) {
            if (!w.fences.insideZoo(x, y))
                continue;
            // The first inside tile seeds the box; starting from 0,0 would stretch it to the map's
            // corner.
            if (inside++ == 0) {
                x0 = x1 = x;
                y0 = y1 = y;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    out += std::to_string(inside) + " of " + std::to_string(mapWidth()) + "x" + std::to_string(mapHeight()) +
           " tiles inside the zoo wall";
    if (inside > 0)
        out += ", from " + std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," +
               std::to_string(y1);
    return out;
}

// The number printed is the member's place in the list plus one, which assign and walk take.
std::string Commands::staffList() {
    if (w.staff.members.empty())
        return "No staff.";
    std::string out;
    int k = 0;
    for (const Staff::Member& m : w.staff.members) {
        out += std::to_string(++k) + ". " + m.name + " - " + w.staff.displayName(m);
        if (!m.exhibits.empty())
            out += "  (" + std::to_string(m.exhibits.size()) + " exhibits)";
        out += "\n";
    }
    return out;
}

std::string Commands::assign(const std::vector<std::string>& words) {
    const int number = intArg(words, 1, 0);
    const Fences::Exhibit* e = exhibitArg(words, 2);
    if (number < 1 || size_t(number) > w.staff.members.size() || !e)
        return "assign <staff#> <exhibit#>";
    const Staff::Member& m = w.staff.members[size_t(number - 1)];
    // Copied before the call, so the reply does not rely on the member reference staying valid.
    const std::string name = m.name;
    // 0 means done; another answer is used as the id of a resource string, and without a resource
    // manager the reply is then empty.
    const int answer = w.staff.assign(m.id, e->id, w.fences);
    if (answer == 0)
        return name + " now looks after " + e->name;
    return resources ? resources->getString(uint32_t(answer)) : std::string();
}

std::string Commands::corner(const std::vector<std::string>& words) {
    if (words.size() < 3)
        return words[0] + " <x> <y> [units]: a grid corner up (raise/ramp) or down (lower)";
    // Grid corners run from 0 to the map's size on each axis.
    const int x = clampedLong(words[1], 0, mapWidth());
    const int y = clampedLong(words[2], 0, mapHeight());
    // At least one unit, with the direction taken from the word alone, so "raise 4 4 -3" still
    // raises by 1.
    const int step = std::max(1, intArg(words, 3, 1));
    const bool lower = words[0] == "lower";
    w.map.raiseVertex(x, y, lower ? -step : step);
    // Follows the height change, so that the index is built from the new terrain.
    w.rebuildIndex();
    return "Corner " + words[1] + "," + words[2] + (lower ? " lowered" : " raised");
}

std::string Commands::layroad(const std::vector<std::string>& words) {
    if (words.size() < 5)
        return "layroad <x0> <y0> <x1> <y1> [type]";
    // The last tile on each axis; the lower bound of 0 keeps the clamp range valid on an empty
    // map.
    const int maxX = std::max(mapWidth() - 1, 0), maxY = std::max(mapHeight() - 1, 0);
    int x = clampedLong(words[1], 0, maxX), y = clampedLong(words[2], 0, maxY);
    const int x1 = clampedLong(words[3], 0, maxX), y1 = clampedLong(words[4], 0, maxY);
    const std::string type = words.size() > 5 ? words[5] : "path";
    int laid = 0;
    // Lays and counts a tile only if it exists and is plain, so the number in the reply can be
    // smaller than the line's length.
    auto visit = [&](int tx, int ty) {
        if (w.map.tile(tx, ty) && w.map.isPlainTile(tx, ty)) {
            w.map.setPath(tx, ty, type);
            ++laid;
        }
    };
    // The start is visited here because both loops step before they visit.
    visit(x, y);
    // The road runs along x first and then along y: from 2,3 to 5,1 it visits four tiles in row 3
    // and two more in column 5.
    while (x != x1) {
        x += x1 > x ? 1 : -1;
        visit(x, y);
    }
    while (y != y1) {
        y += y1 > y ? 1 : -1;
        visit(x, y);
    }
    return std::to_string(laid) + " path tiles laid";
}

std::string Commands::paths(const std::vector<std::string>& words) {
    // Without a word it switches over; any word but "off" turns it on.
    w.pathDebug = words.size() > 1 ? words[1] != "off" : !w.pathDebug;
    return std::string("Path debug ") + (w.pathDebug ? "on: blocked tiles red, routes lit, goals outlined" : "off");
}

std::string Commands::tiles(const std::vector<std::string>& words) {
    const bool smaller = words.size() > 1 && words[1] == "-";
    // Steps of 8 and 4 and limits of 32..256 and 16..128 keep the tile twice as wide as high, if
    // it started so.
    const int width = std::clamp(w.renderer.tileWidth + (smaller ? -8 : 8), 32, 256);
    const int height = std::clamp(w.renderer.tileHeight + (smaller ? -4 : 4), 16, 128);
    w.renderer.setTileSize(width, height);
    return "Tile size " + std::to_string(width) + "x" + std::to_string(height);
}

std::string Commands::food(const std::vector<std::string>& words) {
    Fences::Exhibit* e = exhibitArg(words, 1);
    if (!e)
        return "Which exhibit?";
    float x, y;
    if (!randomPointIn(e, x, y))
        return e->name + ": no place for food";
    bool carnivore = false;
    const std::string kind = w.staff.foodFor(e->id, w.fences, carnivore);
    // Sized for the real or the fake animals, whichever are more, and for at least one: 3 real and
    // 5 fake give 5.
    const int count = std::max({1, e->extraAnimals, w.animals.countIn(e->id)});
    w.piles.addFood(e->id, x, y, count, kind);
    return e->name + ": food put down";
}

std::string Commands::doors() {
    std::string out;
    char line[256];
    for (const PlacedObjects::Object& o : w.objects.objects) {
        if (o.entityClass != "building" || o.excluded)
            continue;
        std::snprintf(line, sizeof line, "%s at %.2f,%.2f facing %d:", o.typeName.c_str(), double(o.x), double(o.y),
                      o.facing);
        out += line;
        const std::vector<std::pair<int32_t, int32_t>> doorTiles = w.guests.doors(o);
        if (doorTiles.empty())
            out += " no entrpos";
        for (const auto& door : doorTiles) {
            std::snprintf(line, sizeof line, " %d,%d%s", door.first, door.second,
                          w.guests.walkableAt(door.first, door.second) ? " (path)" : "");
            out += line;
        }
        out += "\n";
    }
    return out.empty() ? "No buildings." : out;
}

std::string Commands::filters(const std::vector<std::string>& words) {
    // A number sets every filter in the zoo at once; there is no choice of one.
    if (words.size() > 1) {
        for (Fences::Filter& f : w.fences.filters)
            f.health = float(numberArg(words, 1, w.fences.filterType(f.type).startingHealth));
        return std::to_string(w.fences.filters.size()) + " filters set";
    }
    if (w.fences.filters.empty())
        return "No filters.";
    static const char* const kStates[] = {"running", "decayed", "broken", "off"};
    std::string out;
    for (const Fences::Filter& f : w.fences.filters) {
        const int state = w.fences.filterState(f);
        // The state is checked against the four names before use; one outside them prints as
        // empty.
        out += f.name + "  at " + std::to_string(f.x) + "," + std::to_string(f.y) + "  tank " + std::to_string(f.tank) +
               "  health " + std::to_string(int(f.health)) + "  " + (state >= 0 && state < 4 ? kStates[state] : "") +
               "  sound " + w.fences.filterSound(f).first + "\n";
    }
    return out;
}

std::string Commands::tank(const std::vector<std::string>& words) {
    Fences::Exhibit* e = exhibitArg(words, 1);
    if (!e || !e->isTank)
        return "Which tank?";
    const std::string& word = words[0];
    // The id outlives the pointer: the wall steps below look the exhibit up again by it before
    // each change.
    const int id = e->id;
    if (word == "drain") {
        w.fences.drainTank(id);
        return e->name + ": drained";
    }
    if (word == "fill") {
        // Any word but "fresh" means salt; without a word the tank keeps the kind it has.
        const bool salt = words.size() > 2 ? words[2] != "fresh" : e->salt;
        std::string reason;
        if (!w.fences.fillTank(id, salt, &reason))
            return e->name + ": not filled" + (reason.empty() ? std::string() : " (" + reason + ")");
        return e->name + ": filled";
    }
    if (word == "dirty") {
        const float purity = float(std::clamp(numberArg(words, 2, 30), 0.0, 100.0));
        w.fences.setPurity(id, purity);
        return e->name + ": water purity " + std::to_string(int(purity));
    }
    // tankwalls: one step at a time while the walls may move; a tank's walls are never taller than its map's
    // heights allow, so the steps are bounded as well.
    const int target = intArg(words, 2, e->wallHeight);
    for (int steps = 0; steps < 4096; ++steps) {
        // Looked up anew each round, as the last step may have changed or replaced the exhibit.
        const Fences::Exhibit* now = w.fences.exhibit(id);
        if (!now || now->wallHeight == target)
            break;
        const int step = now->wallHeight < target ? 1 : -1;
        // The walls stop at the last height allowed, and the reply below gives that height, not
        // the one asked for.
        if (!w.fences.canAdjustTankWalls(id, step))
            break;
        w.fences.adjustTankWalls(id, step);
    }
    const Fences::Exhibit* after = w.fences.exhibit(id);
    if (!after)
        return "Which tank?";
    // The rim is the wall height counted from the floor's level: walls 3 on a floor at -2 give a
    // rim of 1.
    return after->name + ": walls " + std::to_string(after->wallHeight) + " over the floor (rim " +
           std::to_string(after->wallHeight + after->floorHeight) + ", ground " + std::to_string(after->groundHeight) +
           ")";
}

std::string Commands::walk(const std::vector<std::string>& words) {
    const int number = intArg(words, 1, 0);
    if (words.size() < 4 || number < 1 || size_t(number) > w.staff.members.size())
        return "walk <staff#> <x> <y>";
    const Staff::Member& m = w.staff.members[size_t(number - 1)];
    const std::string name = m.name;
    // A target off the map moves to the nearest edge tile before the way is sought.
    const int x = clampedLong(words[2], 0, std::max(mapWidth() - 1, 0));
    const int y = clampedLong(words[3], 0, std::max(mapHeight() - 1, 0));
    return w.staff.walkTo(m.id, x, y, w.map, w.fences) ? name + " walking there" : "No way there.";
}

// None means the word is not one of these, so the caller can try another set. Methods read
// words[0] again where one method serves several words, as tank and corner do.
std::optional<std::string> Commands::run(const std::vector<std::string>& words) {
    const std::string& word = words[0];
    if (word == "exhibits")
        return exhibits();
    if (word == "animals")
        return animals(words);
    if (word == "dung")
        return dung(words);
    if (word == "nofood")
        return nofood(words);
    if (word == "food")
        return food(words);
    if (word == "doors")
        return doors();
    if (word == "filters")
        return filters(words);
    if (word == "drain" || word == "fill" || word == "dirty" || word == "tankwalls")
        return tank(words);
    if (word == "walk")
        return walk(words);
    if (word == "litter")
        return litter(words);
    if (word == "wear" || word == "break")
        return wear(words);
    if (word == "fences")
        return words.size() > 1 && words[1] == "map" ? fenceMap() : fenceCounts();
    if (word == "staff")
        return staffList();
    if (word == "assign")
        return assign(words);
    if (word == "raise" || word == "ramp" || word == "lower")
        return corner(words);
    if (word == "layroad")
        return layroad(words);
    if (word == "paths")
        return paths(words);
    if (word == "flat") {
        w.renderer.heightsOn = !w.renderer.heightsOn;
        return std::string(w.renderer.heightsOn ? "Heights shown." : "Flat view (heights off).");
    }
    if (word == "terrainids") {
        w.renderer.terrainIds = !w.renderer.terrainIds;
        return std::string("Terrain ids toggled.");
    }
    if (word == "tiles")
        return tiles(words);
    return std::nullopt;
}

} // namespace

std::optional<std::string> worldCommand(World& world, const std::vector<std::string>& words,
                                        ResourceManager* resources) {
    // Empty input stops here, because run reads words[0] without a test.
    if (words.empty())
        return std::nullopt;
    // Creates the generator on the first command. It draws nothing, so the sequence is the same as
    // without it.
    consoleRandom();
    return Commands(world, resources).run(words);
}

} // namespace kx1
