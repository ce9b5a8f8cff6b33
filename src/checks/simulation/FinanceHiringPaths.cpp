// The finance checks of the map tools against the tool money: a keeper with $1 shows a red preview and is not
// hired, a five-tile path drag with $20 lays none of its tiles, a path dragged across a lake tile paints the
// lake dirt and charges for it, and undo takes it all back and pays it back.

#include "checks/simulation/FinanceChecks.h"

#include <cmath>
#include <string>

namespace kx1 {

namespace {

std::string n(long long value) {
    return std::to_string(value);
}

} // namespace

void FinanceChecks::hiringAndPaths() {
    World& w = *world_;
    auto at = [&](int tx, int ty) {
        int x = 0, y = 0;
        tileCentre(tx, ty, x, y);
        return std::pair<int, int>{x, y};
    };
    auto moveTo = [&](int tx, int ty) {
        const auto [x, y] = at(tx, ty);
        w.mouseMove(x, y);
    };
    auto pressOn = [&](int tx, int ty) {
        const auto [x, y] = at(tx, ty);
        return press(x, y);
    };
    auto releaseOn = [&](int tx, int ty) {
        const auto [x, y] = at(tx, ty);
        return release(x, y);
    };
    auto terrainOf = [&](int tx, int ty) {
        const WorldMap::Tile* t = w.map.tile(tx, ty);
        return t ? int(t->terrain) : -1;
    };
    auto pathsOnRow = [&](int row) {
        int laid = 0;
        for (int x = 30; x <= 34; ++x)
            laid += w.map.pathAt(x, row) >= 0 ? 1 : 0;
        return laid;
    };
    // A drag from (30, row) to (34, row), tile by tile, released on the last.
    auto dragRow = [&](int row) {
        moveTo(30, row);
        pressOn(30, row);
        for (int x = 31; x <= 34; ++x)
            moveTo(x, row);
        return releaseOn(34, row);
    };

    const int keeper = w.staff.typeIndex("staff/keeper.ai");
    if (check("keepers", keeper >= 0)) {
        w.selectStaff(keeper, 0);
        moveTo(30, 33);
        w.toolCash = 1;
        moveTo(30, 33);
        check("a keeper with $1: its preview red", w.staff.ghostTooDear);
        const World::ToolResult p = pressOn(30, 33);
        releaseOn(30, 33);
        check("a keeper with $1: not hired, no message (message " + n(p.statusText) + ")",
              p.statusText == 0 && p.staffCost == 0 && w.staff.members.empty());
        w.selectStaff(-1, 0);
    }

    w.selectPath("dirtpath", 10);
    w.toolCash = 20;
    World::ToolResult r = dragRow(36);
    const int none = pathsOnRow(36);
    check("five path tiles ($50) with $20: none laid, insufficient funds (" + n(none) + " laid)",
          none == 0 && r.cost == 0 && r.statusText == 10002);
    w.selectPath("", 0);
    r = World::ToolResult();

    w.toolCash = 1e300;
    WorldMap::Tile* lake = w.map.tile(32, 38);
    const int kept = lake ? int(lake->terrain) : 255;
    if (lake) {
        lake->terrain = 9;
        w.map.touch();
    }
    w.selectPath("dirtpath", 10);
    moveTo(32, 38);
    const int hover = w.dragCost;
    r = dragRow(38);
    const int laid = pathsOnRow(38);
    const int painted = terrainOf(32, 38);
    check("a path over a lake tile: hover $" + n(hover) + ", five laid (" + n(laid) +
              "), the lake painted dirt (terrain " + n(painted) + "), $" + n(r.cost) + " ($50 and the dirt's $20)",
          hover == 30 && laid == 5 && painted == 3 && r.cost == 70);

    const World::UndoTotals back = w.undo();
    const int restored = terrainOf(32, 38);
    check("Undo: the paths gone, the lake back (terrain " + n(restored) + "), $" + financeFloating(back.built) +
              " back",
          pathsOnRow(38) == 0 && restored == 9 && std::lround(back.built) == 70);

    if (WorldMap::Tile* t = w.map.tile(32, 38))
        t->terrain = uint8_t(kept);
    w.map.touch();
    w.selectPath("", 0);
    r = World::ToolResult();
}

} // namespace kx1
