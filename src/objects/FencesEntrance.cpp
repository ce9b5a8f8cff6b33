// The zoo's gate types, the entrance area and the inside of the zoo wall, and the pieces of a base-game map.
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>

namespace kx1 {

namespace {

// A string shorter than the suffix fails the size test first, which keeps the unsigned subtraction
// from wrapping.
bool endsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The blanks include \r because isGate cuts lines at \n alone, so text with \r\n endings would
// otherwise never equal a keyword. A string of nothing but blanks gives an empty one.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Halves away from zero.
int roundHalfAway(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// The file of the type decides when it can be read: the type is a gate if the section [member]
// lists zoogate. Without a readable file the ending of the name decides, so a name such as "xgate"
// counts as a gate. Either answer is cached, so each type is read at most once while its cache
// entry lasts.
bool Fences::isGate(const std::string& type) {
    auto known = gateCache.find(type);
    if (known != gateCache.end())
        return known->second;
    bool answer = endsWith(type, "gate");
    const std::string file = "scenery/other/" + type + ".ai";
    int size = 0;
    char* bytes = resources && safeResourceName(file) ? resources->readFile(file, &size) : nullptr;
    if (bytes) {
        std::string text(bytes, static_cast<size_t>(std::max(size, 0)));
        std::free(bytes);
        // From here the file alone counts: a type named like a gate but without the zoogate entry
        // is not one.
        answer = false;
        std::string section;
        size_t start = 0;
        // The test is <= so that a last line without a newline is still handled; for it end
        // becomes text.size() and start then passes the end, which stops the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = asciiLower(text.substr(start, end - start));
            // A comment is cut off before trimming, so "zoogate ; note" still matches.
            size_t semi = line.find(';');
            if (semi != std::string::npos)
                line.resize(semi);
            line = trimmed(line);
            if (!line.empty() && line.front() == '[')
                section = line;
            else if (section == "[member]" && line == "zoogate")
                answer = true;
            start = end + 1;
        }
    }
    gateCache.emplace(type, answer);
    return answer;
}

// Works out which tiles lie inside the zoo wall by filling from just outside the entrance
// building. All tiles start as inside (1) and the fill turns those it reaches to 0, so when no
// entrance is found, or its front is off the map, the whole map stays inside. The wall pieces,
// width and height must be set before the call.
void Fences::findEntrance(const std::vector<GateBuilding>& gates) {
    const size_t cells = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
    insideGrid.assign(cells, 1);
    std::vector<uint8_t> occupied(cells, 0);
    auto index = [&](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };

    // Parallel to gates: a building that is skipped below keeps an empty list, so the same index
    // fits both.
    std::vector<std::vector<std::pair<int, int>>> covered(gates.size());
    for (size_t g = 0; g < gates.size(); ++g) {
        const GateBuilding& b = gates[g];
        // The footprint is halved, rounding up, to get tiles: the default 6 by 2 becomes 3 by 1.
        int footX = 6, footY = 2;
        const std::string file = "scenery/other/" + b.type + ".ai";
        if (resources && safeResourceName(file))
            if (std::unique_ptr<IniReader> ini{resources->getIniReader(file)}) {
                footX = ini->getIntOr("characteristics/integers", "cfootprintx", 6);
                footY = ini->getIntOr("characteristics/integers", "cfootprinty", 2);
            }
        // Footprints are small; a wild value from a broken file is held to the map's size.
        int fx = std::clamp((footX + 1) / 2, 0, 1024), fy = std::clamp((footY + 1) / 2, 0, 1024);
        // The footprint is given for facings 0 and 4; a building facing 2 or 6 is turned a
        // quarter, so its sides change places.
        if ((b.facing & 6) == 2 || (b.facing & 6) == 6)
            std::swap(fx, fy);
        // Converting a non-finite or huge float to int is undefined, so such a building covers no
        // tiles.
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || std::fabs(b.x) > 1e6f || std::fabs(b.y) > 1e6f)
            continue;
        // The position is the centre of the footprint, and a tile that is only partly covered
        // counts. With x 10.5 and a width of 3 the columns are 9 to 11; with x 10.0 they are 8 to
        // 11.
        for (int i = static_cast<int>(std::floor(b.y - fy * 0.5f)); static_cast<float>(i) < b.y + fy * 0.5f; ++i)
            for (int j = static_cast<int>(std::floor(b.x - fx * 0.5f)); static_cast<float>(j) < b.x + fx * 0.5f; ++j)
                if (onGrid(j, i)) {
                    occupied[index(j, i)] = 1;
                    covered[g].push_back({j, i});
                }
    }
    reservedGrid = occupied;

    int tileX = 0, tileY = 0;
    int building = -1;
    if (entranceX < 0 || entranceY < 0) {
        // Without a set entrance tile the last building whose name ends in "gate" wins, and the
        // first building serves if none does. The order of the list therefore matters.
        for (size_t g = 0; g < gates.size(); ++g)
            if (g == 0 || endsWith(gates[g].type, "gate"))
                building = static_cast<int>(g);
        if (building >= 0) {
            tileX = static_cast<int>(std::floor(gates[static_cast<size_t>(building)].x));
            tileY = static_cast<int>(std::floor(gates[static_cast<size_t>(building)].y));
        }
    } else {
        tileX = entranceX;
        tileY = entranceY;
        // With a set tile, the first building whose footprint covers it is the entrance.
        for (size_t g = 0; g < gates.size() && building < 0; ++g)
            if (std::find(covered[g].begin(), covered[g].end(), std::pair{tileX, tileY}) != covered[g].end())
                building = static_cast<int>(g);
    }

    if (building < 0) {
        SDL_Log("[Fences] entrance %d,%d: no entrance piece on it, all of the map inside", tileX, tileY);
    } else {
        const GateBuilding& b = gates[static_cast<size_t>(building)];
        SDL_Log("[Fences] entrance %d,%d: %s facing %d", tileX, tileY, b.type.c_str(), b.facing & 6);
        // The mask leaves only 0, 2, 4 or 6, so halving it always gives a valid row; facing 2, for
        // example, steps toward higher x.
        static const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; // facing & 6 = 0, 2, 4, 6
        const int* step = steps[(b.facing & 6) / 2];
        const auto& own = covered[static_cast<size_t>(building)];
        int x = tileX + step[0], y = tileY + step[1];
        // Leaves the building's own footprint in the direction it faces. The fill has to start
        // beyond it, because it never enters occupied tiles.
        while (onGrid(x, y) && std::find(own.begin(), own.end(), std::pair{x, y}) != own.end()) {
            x += step[0];
            y += step[1];
        }
        if (onGrid(x, y)) {
            insideGrid[index(x, y)] = 0;
            // An edge can hold two pieces, and the zoo wall may be either one, so both lists are
            // searched.
            auto wall = [&](const Edge& e) {
                for (const std::map<Edge, Piece>* list : {&pieces, &stackedPieces}) {
                    auto it = list->find(e);
                    if (it != list->end() && validType(it->second.type) &&
                        types[static_cast<size_t>(it->second.type)].zooWall)
                        return true;
                }
                return false;
            };
            std::deque<std::pair<int, int>> queue{{x, y}};
            while (!queue.empty()) {
                auto [cx, cy] = queue.front();
                queue.pop_front();
                for (auto [nx, ny] :
                     {std::pair{cx + 1, cy}, std::pair{cx - 1, cy}, std::pair{cx, cy + 1}, std::pair{cx, cy - 1}}) {
                    // A tile already at 0 is not queued again, which ends the fill. Tiles under
                    // gate buildings are not entered, so the gap in the wall where the entrance
                    // stands does not let the fill into the zoo.
                    if (!onGrid(nx, ny) || insideGrid[index(nx, ny)] != 1 || occupied[index(nx, ny)] ||
                        wall(Edge::between(cx, cy, nx, ny)))
                        continue;
                    insideGrid[index(nx, ny)] = 0;
                    queue.push_back({nx, ny});
                }
            }
        }
    }
    int inside = 0;
    for (uint8_t b : insideGrid)
        inside += b == 1;
    SDL_Log("[Fences] %d of %d tiles inside the zoo wall", inside, width * height);
}

// Replaces all pieces and exhibits with those of the map. The pieces come first, then the exhibits
// cut from them, then the entrance, whose fill needs the finished piece lists.
void Fences::loadPieces(const ZooReader& zoo, WorldMap& m) {
    releaseTankViews();
    portalCache.clear();
    pieces.clear();
    stackedPieces.clear();
    exhibits.clear();
    filters.clear();
    previewPieces.clear();
    filterUpkeepDue = 0;
    nextPieceId = 0;
    lastExhibitId = 0;
    nextExhibitNumber = 1;

    int dropped = 0;
    for (const ZooReader::Entity& e : zoo.entities) {
        if (e.className != "fences" && e.className != "tankwall")
            continue;
        // A piece entity names its fence type second and its art set third: "g" is a gate, "f" a plain piece.
        const int type = typeIndex(e.typeName);
        if (type < 0) {
            // The counter rises for each dropped piece, but only the first maxDropLines are logged
            // singly; the total follows after the loop.
            if (dropped++ < maxDropLines)
                SDL_Log("[Fences] piece of unknown type '%s' at %d,%d dropped", e.typeName.c_str(), e.x / 64, e.y / 64);
            continue;
        }
        const int facing = e.facing & 6;
        const double px = e.x / 64.0, py = e.y / 64.0;
        const int tileX = static_cast<int>(std::floor(px)), tileY = static_cast<int>(std::floor(py));
        // Map positions count 64 units to a tile. The coordinate across the piece is rounded to
        // the nearest grid line and the one along it is floored to its tile: facing 2 at (640,
        // 352) is (10, 5.5) and gives side 0 at 10,5, while facing 0 at (672, 320) gives side 1 at
        // 10,5.
        const Edge edge =
            facing == 2 || facing == 6 ? Edge{0, roundHalfAway(px), tileY} : Edge{1, tileX, roundHalfAway(py)};
        Piece p;
        p.type = type;
        p.isGate = e.itemName == "g";
        p.facing = facing;
        p.tileX = tileX;
        p.tileY = tileY;
        p.id = nextPieceId++;
        p.stroke = 0;
        // A life of -1 marks a piece with full life points.
        p.life = -1;
        // A worn piece keeps the life points it was saved with; a record of no life points (as the maps hold
        // their pieces) stands full.
        const int full = types[static_cast<size_t>(type)].life;
        if (e.hasFenceExtra && e.fenceB > 0 && e.fenceB < full)
            p.life = static_cast<float>(e.fenceB);

        // Two pieces can share an edge, one in pieces and one in stackedPieces. If either is zoo
        // wall, the later one goes into pieces. Otherwise an enclosing piece takes that place over
        // one that does not enclose, whatever their order. Two of the same kind do not stack: the
        // later replaces the earlier.
        auto old = pieces.find(edge);
        if (old == pieces.end()) {
            pieces.emplace(edge, p);
            continue;
        }
        const bool oldWall = types[static_cast<size_t>(old->second.type)].zooWall;
        const bool newWall = types[static_cast<size_t>(type)].zooWall;
        const bool oldEncloses = encloses(old->second), newEncloses = encloses(p);
        if (oldWall || newWall) {
            stackedPieces[edge] = old->second;
            old->second = p;
        } else if (oldEncloses && !newEncloses) {
            stackedPieces[edge] = p;
        } else if (newEncloses && !oldEncloses) {
            stackedPieces[edge] = old->second;
            old->second = p;
        } else {
            old->second = p;
        }
    }
    if (dropped > maxDropLines)
        SDL_Log("[Fences] %d pieces of unknown types dropped in all", dropped);

    std::vector<int> scratch;
    // With fromMap set, the date is not used and the exhibits get provisional ids.
    updateExhibits(scratch, m, 1, 0, 1, true);
    loadedMap = &m;
    map = &m;
    // findEntrance sizes its grids by these, so they must be set before it runs.
    width = m.width;
    height = m.height;

    std::vector<GateBuilding> gates;
    for (const ZooReader::Entity& e : zoo.entities)
        if (e.className == "building" && safeResourceName(e.itemName) && isGate(e.itemName))
            gates.push_back({e.itemName, static_cast<float>(e.x / 64.0), static_cast<float>(e.y / 64.0), e.facing});
    // The archive reader keeps no recorded entrance tile: the entrance is the map's gate building.
    entranceX = -1;
    entranceY = -1;
    findEntrance(gates);
    SDL_Log("[Fences] %zu fence pieces from the map", pieces.size());
}

} // namespace kx1
