#pragma once
// The fixture zoos: small fixed layouts of pens, paths, animals and staff built next to the zoo entrance of the
// loaded map, saved to a file and summed up in one result line that begins with "ok " on success.

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class UiGameScreen;
class World;
class ZooSim;

// What every builder is given: the running zoo, its books and screen, the map the zoo is saved as and the path
// of the file to write.
struct FixtureZoo {
    World& world;
    ZooSim& sim;
    UiGameScreen* screen;
    std::string currentMap;
    std::string savePath;
};

std::string buildTourZoo(const FixtureZoo& zoo);
std::string buildWalkZoo(const FixtureZoo& zoo);
std::string buildAccessZoo(const FixtureZoo& zoo);
std::string buildAmphibZoo(const FixtureZoo& zoo);
std::string buildEscapeZoo(const FixtureZoo& zoo);
std::string buildCliffZoo(const FixtureZoo& zoo);

// The construction steps the builders share.
class FixtureKit {
public:
    using Tile = std::pair<int, int>;
    explicit FixtureKit(const FixtureZoo& zoo);

    // The guests' entrance tile, after one short step when it is not known yet; false when there is none.
    bool findEntrance();
    // The nearest top-left tile within `radius` of the entrance whose block (w x h from the tile plus the offset)
    // is free ground, at a distance of at least `minimum`; false when none.
    bool findSpot(int radius, int w, int h, int offset, int minimum, const std::function<int(int x, int y)>& distance);
    // Fences a w x h pen at (x, y) with the next four tags and finishes the exhibits it enclosed with the name.
    void fencePen(int x, int y, int w, int h, const std::string& name);
    // The exhibit holding the tile, named again; -1 when none.
    int nameExhibitAt(int x, int y, const std::string& name);
    void path(int x, int y);
    void target(int x, int y) {
        path(x, y);
        targets.insert({x, y});
    }
    // Lays a path from the entrance to the nearest target tile, never entering an excluded tile; false (and
    // `error` set) when there is no way.
    bool route(const std::function<bool(int x, int y)>& excluded);
    // Rebuilds the index and saves; false (and `error` set) when the save failed.
    bool save();
    // Adopts an animal of the species file at the point; -1 (and `error` set to the text) when the game lacks it.
    int adopt(const std::string& file, bool female, float x, float y);

    const FixtureZoo& zoo;
    World& world;
    int fenceType = -1;
    int tag = 900;
    int ex = -1, ey = -1;
    int X = -1, Y = -1;
    std::set<Tile> targets;
    std::ostringstream text;
    std::string error;
};

} // namespace kx1
