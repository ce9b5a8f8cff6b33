// The terrain chapter: the world clock a new game keeps from its map, the side codes the terrain tool gives a
// raised cliff, a hill and two unlike rises from one corner, and where a lake may be made or drained under
// objects and guests. It works on a 9 x 9 block of flat grass and puts the block and its ring back at the end.

#include "checks/parity/ParityChecks.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <functional>
#include <memory>
#include <sstream>

namespace kx1 {

namespace {

// The dry object: its cSwims must not be 1, so a lake under it is refused.
constexpr const char* kBench = "scenery/other/bench.ai";
// Candidates in order of preference; objectsAndLakes() takes the first one whose own data bear it
// out.
constexpr const char* kSwimmers[] = {"scenery/foliage/cypress.ai", "scenery/other/dock1.ai",
                                     "scenery/other/aqrock1.ai"};
constexpr const char* kOnlySwimmers[] = {"scenery/other/buoy.ai",      "scenery/foliage/wtrlily.ai",
                                         "scenery/foliage/wtrreed.ai", "scenery/other/jetty1.ai",
                                         "scenery/other/sailboat.ai",  "scenery/other/mtrboat.ai"};

// Each tile packs four side codes of two bits into one number. A missing tile gives -1, which
// matches none of the codes 0 to 3.
int code(const WorldMap::Tile* tile, int shift) {
    return tile ? (tile->edges >> shift) & 3 : -1;
}

// The four side codes as digits: toward y-1, x+1, y+1, x-1.
std::string sides(const WorldMap::Tile* tile) {
    std::string s;
    // For example, edges of 0xE4 are the bit pairs 11 10 01 00 and give "3210".
    for (int shift : {6, 4, 2, 0})
        s += std::to_string(code(tile, shift));
    return s;
}

// A missing file, a missing key and a missing resource manager all give false, just as a key of 0
// does.
bool objectKeyIsOne(ResourceManager* rm, const std::string& object, const std::string& key) {
    if (!rm)
        return false;
    std::unique_ptr<IniReader> ini(rm->getIniReader(object));
    return ini && ini->getInt("characteristics/integers", key, 0) == 1;
}

// Two spots in the block are used: the middle tile at x + 4, y + 4 for cliffs and hills, and tile
// L at x + 1, y + 1 for lakes. Once save() has run, the methods may change tiles freely, since
// restore() writes whole tiles back.
struct TerrainFixture {
    World& world;
    ResourceManager* rm;
    ParityCheckContext& check;
    std::ostream& out;
    int x = -1, y = -1;
    // The block and its ring, 11 x 11 tiles row by row, starting at x - 1, y - 1.
    std::vector<WorldMap::Tile> saved;
    TerrainFixture(World& w, ResourceManager* r, ParityCheckContext& c, std::ostream& o)
        : world(w), rm(r), check(c), out(o) {}

    WorldMap::Tile* at(int tx, int ty) { return world.map.tile(tx, ty); }

    // Besides being free and of terrain 0, every corner of all 81 tiles must have the height of
    // the first tile's first corner, so the block is level throughout.
    bool blockFits(int bx, int by) const {
        const WorldMap::Tile* first = world.map.tile(bx, by);
        if (!first)
            return false;
        for (int ty = by; ty < by + 9; ++ty)
            for (int tx = bx; tx < bx + 9; ++tx) {
                const WorldMap::Tile* t = world.map.tile(tx, ty);
                if (!t || world.fences.exhibitAt(tx, ty) >= 0 || !world.fences.insideZoo(tx, ty) ||
                    world.index.blockAt(tx, ty) != 0 || world.map.pathAt(tx, ty) >= 0 || t->terrain != 0)
                    return false;
                for (int32_t h : t->corner)
                    if (h != first->corner[0])
                        return false;
            }
        return true;
    }

    bool findRoom() {
        if (world.map.height > 15 && world.map.width > 15)
            for (int by = 3; by < world.map.height - 12 && x < 0; ++by)
                for (int bx = 3; bx < world.map.width - 12; ++bx)
                    if (blockFits(bx, by)) {
                        x = bx;
                        y = by;
                        break;
                    }
        out << "TERRAIN room at " << x << "," << y << "\n";
        recordCheck(check, "#294/#292: room for the terrain fixture", x >= 0);
        return x >= 0;
    }

    void save() {
        for (int ty = y - 1; ty <= y + 9; ++ty)
            for (int tx = x - 1; tx <= x + 9; ++tx) {
                // A tile off the map is stored as an empty one, so that the positions in the list
                // stay regular.
                const WorldMap::Tile* t = world.map.tile(tx, ty);
                saved.push_back(t ? *t : WorldMap::Tile{});
            }
        // The codes are set to flat only after the copy, so the checks start from 0 and the old
        // codes still come back later.
        for (int ty = y; ty < y + 9; ++ty)
            for (int tx = x; tx < x + 9; ++tx)
                at(tx, ty)->edges = 0;
    }

    void restore() {
        size_t i = 0;
        // The index moves on in the loop header, even past a tile that is missing, and so keeps
        // step with save().
        for (int ty = y - 1; ty <= y + 9; ++ty)
            for (int tx = x - 1; tx <= x + 9; ++tx, ++i)
                if (WorldMap::Tile* t = at(tx, ty))
                    *t = saved[i];
        world.map.touch();
    }

    // Pulls the middle tile from 100 to 84 with 16 to a step: (100 - 84) / 16 = 1, so the ground
    // rises by one. Mode 1 makes a cliff, mode 0 a hill.
    void stroke(int mode) {
        TerrainTool& tool = world.terrainTool();
        world.setTerrainTool(true, false, 0, 1, mode);
        tool.begin(x + 4, y + 4, 100, 100);
        tool.drag(x + 4, y + 4, 100, 84, 16);
        tool.endDrag();
    }

    void cliffAndHill() {
        TerrainTool& tool = world.terrainTool();
        // The tiles are read through these pointers again after each stroke, without a new lookup.
        const WorldMap::Tile *c = at(x + 4, y + 4), *n = at(x + 4, y + 3), *e = at(x + 5, y + 4), *s = at(x + 4, y + 5),
                             *w = at(x + 3, y + 4), *se = at(x + 5, y + 5);
        // The middle tile is in the sixth row and column of the saved list, as the ring comes
        // first: 5 x 11 + 5 = 60.
        const int32_t savedHeight = saved[size_t(5) * 11 + 5].corner[0];
        stroke(1);
        out << "     cliff: sides " << sides(c) << ", neighbours " << code(n, 2) << code(e, 0) << code(s, 6)
            << code(w, 4) << "\n";
        recordCheck(check, "#294: a cliff raised: the tile's four sides above (3)",
                    c->corner[0] == savedHeight + 1 && sides(c) == "3333");
        // Each neighbour is asked for the side that faces the middle: the one at y - 1 for its y +
        // 1 side, the one at x + 1 for its x - 1 side, and so on.
        recordCheck(check, "#294: ... and its neighbours' sides facing it below (2)",
                    code(n, 2) == 2 && code(e, 0) == 2 && code(s, 6) == 2 && code(w, 4) == 2);
        recordCheck(check, "#294: ... the neighbours' other sides flat (0)",
                    code(e, 4) == 0 && code(e, 6) == 0 && code(n, 6) == 0);
        tool.revert();
        recordCheck(check, "#294: undone: the codes flat again",
                    code(c, 6) == 0 && code(c, 4) == 0 && code(w, 4) == 0 && code(s, 6) == 0);

        stroke(0);
        out << "     hill: centre " << sides(c) << ", east " << sides(e) << "\n";
        // The edge between the tile at x + 5 and the one below it is read from both sides and must
        // be 1 in each. The edges of the raised tile itself stay 0.
        recordCheck(check, "#294: a hill: the raised tile's sides flat (0), the slopes round it joined",
                    code(c, 4) == 0 && code(e, 0) == 0 && code(e, 2) == 1 && code(se, 6) == 1 && code(e, 4) == 0);
        tool.revert();

        world.setTerrainTool(false, true, 0, 2, 0);
        // One corner is raised directly on the tile, past the tool, so updateCliffs() has to be
        // called to bring the codes into line, and again once the corner is back.
        at(x + 5, y + 4)->corner[3] += 1;
        world.map.updateCliffs(x + 4, y + 4);
        recordCheck(check, "#294: rises unlike from the same corner: this side 3, the neighbour's 2",
                    code(c, 4) == 3 && code(e, 0) == 2);
        at(x + 5, y + 4)->corner[3] -= 1;
        world.map.updateCliffs(x + 4, y + 4);
    }

    // L, the lake tile, and a paint of it.
    int lx() const { return x + 1; }
    int ly() const { return y + 1; }
    // The result tells whether the tool did the painting, so false stands for a refusal.
    bool paint(int type) { return world.terrainTool().paint(lx(), ly(), type); }
    bool water() { return world.terrainTool().isWater(lx(), ly()); }
    int terrain() { return at(lx(), ly())->terrain; }

    // Places an object on L, runs its checks and removes it again.
    void withObject(const std::string& path, const std::function<void(bool placed)>& checks) {
        const size_t before = world.objects.objects.size();
        const bool placed = world.objects.add(path, float(lx()) + 0.5f, float(ly()) + 0.5f, 0);
        world.rebuildIndex();
        // Runs even when the object couldn't be placed; each callback tests the flag, so that
        // shows up as a failed check.
        checks(placed);
        if (world.objects.objects.size() > before)
            world.objects.remove(int(world.objects.objects.size()) - 1);
        world.rebuildIndex();
    }

    // The tile changes hands from one case to the next: each must leave L dry and empty, or the
    // next one's expectation no longer holds.
    void objectsAndLakes() {
        std::string swims, onlySwims;
        for (const char* name : kSwimmers)
            if (swims.empty() && objectKeyIsOne(rm, name, "cswims") && !objectKeyIsOne(rm, name, "conlyswims"))
                swims = name;
        for (const char* name : kOnlySwimmers)
            if (onlySwims.empty() && objectKeyIsOne(rm, name, "conlyswims"))
                onlySwims = name;
        out << "     objects: dry " << kBench << ", swims " << swims << ", only swims " << onlySwims << "\n";
        recordCheck(check, "#292: the game has a bench, a swimming and an only-swimming object",
                    !objectKeyIsOne(rm, kBench, "cswims") && !swims.empty() && !onlySwims.empty());
        {
            const bool done = paint(9);
            recordCheck(check, "#292: a lake onto open flat grass", done && water());
        }
        {
            const bool done = paint(0);
            recordCheck(check, "#292: ... and drained back", done && terrain() == 0);
        }
        withObject(kBench, [&](bool placed) {
            // Painted before the check and not inside its && chain, where a false earlier term
            // would skip the call.
            const bool done = paint(9);
            recordCheck(check, "#292: no lake under a bench (cSwims 0)", placed && !done && terrain() == 0);
        });
        withObject(swims, [&](bool placed) {
            const bool done = paint(9);
            recordCheck(check, "#292: a lake under " + swims + " (cSwims 1)", placed && done);
            const bool drained = paint(0);
            recordCheck(check, "#292: ... and drained from under it (not cOnlySwims)", drained);
        });
        // Written straight to the tile, so the water is there before the object is placed. The
        // drain is then refused, which is why the terrain is reset by hand afterwards.
        at(lx(), ly())->terrain = 9;
        withObject(onlySwims, [&](bool placed) {
            const bool done = paint(0);
            recordCheck(check, "#292: no draining under " + onlySwims + " (cOnlySwims 1)", placed && !done && water());
        });
        at(lx(), ly())->terrain = 0;
    }

    void guest() {
        Guests& guests = world.guests;
        guests.clear();
        guests.entranceX = x;
        guests.entranceY = y + 8;
        guests.admit(0);
        if (guests.guests.empty()) {
            recordCheck(check, "#292: a guest admitted for the fixture", false);
        } else {
            // Moved by hand to the middle of L, so that the guest stands on the very tile being
            // painted.
            guests.guests.front().x = float(lx()) + 0.5f;
            guests.guests.front().y = float(ly()) + 0.5f;
            {
                const bool done = paint(9);
                recordCheck(check, "#292: no lake under a guest", !done && terrain() == 0);
            }
            at(lx(), ly())->terrain = 9;
            {
                const bool done = paint(0);
                recordCheck(check, "#292: no draining under a guest", !done && water());
            }
            // Six tiles away from L in both directions but still inside the block. The drain that
            // follows also leaves L dry for slope().
            guests.guests.front().x = float(x) + 7.5f;
            guests.guests.front().y = float(y) + 7.5f;
            recordCheck(check, "#292: ... and with the guest gone, drained", paint(0));
        }
        guests.clear();
    }

    void slope() {
        // The corner is left raised here; restore() levels it, so this case comes after the others
        // that need L flat.
        at(lx(), ly())->corner[2] += 1;
        recordCheck(check, "#292: no lake on a slope", !paint(9));
    }
};

} // namespace

// The clock is checked first, so it counts even when there is no room. After that save() must come
// before the first change and restore() after the last; the index is rebuilt once the old tiles
// are back.
std::string terrainParityChecks(World& world, ResourceManager* rm, int& passed, int& total) {
    std::ostringstream out;
    ParityCheckContext check{total, passed, out};
    out << "     world clock " << world.ambient.clock << " s\n";
    recordCheck(check, "a new game keeps its map's world clock (Basic Grass: 100.444 s on)",
                world.ambient.clock >= 100.443);
    TerrainFixture fixture{world, rm, check, out};
    if (!fixture.findRoom())
        return out.str();
    fixture.save();
    fixture.cliffAndHill();
    fixture.objectsAndLakes();
    fixture.guest();
    fixture.slope();
    fixture.restore();
    world.rebuildIndex();
    return out.str();
}

} // namespace kx1
