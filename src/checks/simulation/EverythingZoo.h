#pragma once
// The everything zoo: one of every fence, species, staff type, scenery item, building, path and food the
// catalogue offers, built in the loaded zoo, saved as a combined .zoo, its base-game part read back and checked
// record by record against the base game's registry, and summed up in a JSON file.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class World;
class ZooSim;

// Builds, saves and checks the everything zoo in the world; 0 when no "FAIL " line was written. The report, the
// .zoo and the JSON summary go to outDir under "everything-<map stem>-units" or "-items".
int runEverythingZoo(World& world, UiGameScreen* screen, ZooSim& sim, ResourceManager* resources,
                     const std::string& outDir, const std::string& scenario);

namespace everything {

// Which tiles of the map the fixture may still use: one byte a tile, 0 free, 1 used.
struct Grid {
    int width = 0, height = 0;
    std::vector<uint8_t> cells;

    Grid() = default;
    Grid(int w, int h, uint8_t fill) : width(w), height(h), cells(size_t(w > 0 && h > 0 ? w * h : 0), fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t& at(int x, int y) { return cells[size_t(x + y * width)]; }
    uint8_t at(int x, int y) const { return cells[size_t(x + y * width)]; }
    // Whether every cell of the block lies inside and is free.
    bool blockFree(int x0, int y0, int x1, int y1) const;
    // First fit, rows first: a w x h block whose margin ring is free too; only the block is marked used.
    bool reserve(int w, int h, int margin, int& x, int& y);
};

// One exhibit or tank of the fixture, with its own first-fit map of the tiles inside.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    int exhibit = -1;
    std::vector<uint8_t> used; // w x h, made on the first reserve
    bool reserve(int bw, int bh, int& tx, int& ty);
};

using Tile = std::pair<int, int>;

// Lays runs of at most 30 tiles (each with a free ring around it) until n spots are laid or no run fits; `lay`
// is called for each tile in laying order and the tiles are appended to `spots`.
void layPathSpots(Grid& grid, int n, std::vector<Tile>& spots, const std::function<void(int x, int y)>& lay);

// The file name of a path without its folders and its last extension.
std::string mapStem(const std::string& path);
// The folder that holds a definition: "building" for "scenery/building/snack.ai".
std::string folderOf(const std::string& file);
std::string lower(std::string text);
void trim(std::string& text);
// The body of a JSON string: control bytes dropped, quotes and backslashes escaped, and every byte that is not
// part of a well-formed UTF-8 sequence written as U+FFFD, so that the file is always valid UTF-8.
std::string jsonEscape(const std::string& text);

// The base game's part of a saved combined file: the length the footer gives. `footer` tells whether there is
// one; `overlong` that its length reaches past the bytes in front of the footer (then the answer is those bytes).
size_t originalPartLength(const std::vector<uint8_t>& bytes, bool& footer, bool& overlong);

// The registry: each lower-case type key with the registry sections that list it.
using Registry = std::map<std::string, std::set<std::string>>;
// Adds the "key = something.ai" lines of one top-level registry file.
void readRegistryText(const std::string& text, Registry& registry);

// The ids that two or more records share, each with the records' keys: the failure lines they give (the first 20
// one by one, then a count when there are more).
std::vector<std::string> sharedIdLines(const std::map<uint32_t, std::vector<std::string>>& byId);

struct Summary {
    std::string writer, map;
    uint32_t version = 0;
    int width = 0, height = 0;
    std::map<std::string, int> records;
    std::set<std::string> skips;
    size_t didNotFit = 0;
    int failures = 0;
};
// The one-line JSON object of the summary, with its newline.
std::string summaryJson(const Summary& s);

} // namespace everything

} // namespace kx1
