// The finance checks that drive the world's tools as the player's mouse does: a purchase the money cannot
// cover is refused without a message and succeeds once the money is there; tank walls rise a paid step at a
// time and pay back the steps above their free height; the bulldozer takes what it marked and pays back what
// it showed.

#include "checks/simulation/FinanceChecks.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kx1 {

namespace {

std::string n(long long value) {
    return std::to_string(value);
}

// Prices are compared with a tolerance of a tenth of a cent, because products such as steps times
// price needn't be exact in floating point.
bool near(double a, double b) {
    return std::fabs(a - b) <= 0.001;
}

} // namespace

World::ToolResult FinanceChecks::press(int x, int y) {
    return world_->mouseDown(x, y);
}

World::ToolResult FinanceChecks::release(int x, int y) {
    return world_->mouseUp(x, y);
}

// The centre is the midpoint of the tile's two opposite corners on the screen, in whole pixels:
// corners at (300,200) and (300,232) give (300,216). Keeping x in pointerX_ is a side effect that
// dragWalls depends on.
void FinanceChecks::tileCentre(int tx, int ty, int& x, int& y) {
    const World::ScreenPoint p0 = world_->tileToScreen(tx, ty);
    const World::ScreenPoint p1 = world_->tileToScreen(tx + 1, ty + 1);
    x = (p0.x + p1.x) / 2;
    y = (p0.y + p1.y) / 2;
    pointerX_ = x;
}

// The pointer is moved onto the tile before the click, as a player would. The purchase is made
// with whatever toolCash holds, so the caller has to provide enough money first.
void FinanceChecks::placeAt(const ItemCatalog::Item& item, int tx, int ty) {
    world_->selectObject(item.file, item.cost, 0);
    int x = 0, y = 0;
    tileCentre(tx, ty, x, y);
    world_->mouseMove(x, y);
    press(x, y);
    release(x, y);
    world_->selectObject("", 0, 0);
}

// Puts the wall tool into the state of a drag begun at y 400, without a press. It needs testTank_
// and an x from tileCentre. A smaller y is higher on the screen, so 3 steps end at 400 - 600 =
// -200.
World::ToolResult FinanceChecks::dragWalls(double money, int steps) {
    World& w = *world_;
    w.toolCash = money;
    w.wallDragExhibit = testTank_;
    w.wallPressY = 400;
    w.wallSteps = 0;
    w.dragCost = 0;
    const int y = 400 - 200 * steps;
    w.mouseMove(pointerX_, y);
    return release(pointerX_, y);
}

// A bench, a dragged fence and a zebra, each refused with too little money and bought with enough. Leaves a
// fenced test exhibit with the zebra in it for the sections after.
void FinanceChecks::purchases() {
    World& w = *world_;
    // Later checks count from none: staff and animals must be empty after a refusal, and exactly
    // one animal must be there after the adoption.
    w.animals.clear();
    w.staff.clear();
    w.guests.clear();
    // The fixtures lie around tiles 30 to 47, so the view is moved there before tile positions are
    // turned into window pixels.
    w.centerOn(34.0f, 34.0f);
    if (zooSim_)
        zooSim_->start(10, 50);
    const ItemCatalog* catalog = ItemCatalog::instance();

    // The first building with "bench" in its file name; without a catalogue it stays null, which
    // fails one check and skips the bench purchases but not the rest.
    const ItemCatalog::Item* bench = nullptr;
    if (catalog)
        for (const ItemCatalog::Item& item : catalog->items)
            if (item.type == "building" && item.file.find("bench") != std::string::npos) {
                bench = &item;
                break;
            }
    int x = 0, y = 0;
    if (check("a bench to buy", bench != nullptr)) {
        // The price is given here as 500 and not taken from the catalogue, so the amounts below
        // hold for whichever bench was found.
        w.selectObject(bench->file, 500, 0);
        tileCentre(30, 30, x, y);
        w.mouseMove(x, y);
        const size_t n0 = w.objects.objects.size();
        w.toolCash = 10;
        // The move is repeated after the money changes, so that the preview read next is judged
        // with the new amount.
        w.mouseMove(x, y);
        check("a $500 bench with $10: its preview red", w.ghostUnaffordable);
        World::ToolResult r = press(x, y);
        release(x, y);
        check("a $500 bench with $10: refused, no message (message " + n(r.statusText) + ")",
              r.statusText == 0 && r.cost == 0 && w.objects.objects.size() == n0);
        w.toolCash = 1000;
        w.mouseMove(x, y);
        check("with $1,000 its preview isn't red for the price", !w.ghostUnaffordable);
        r = press(x, y);
        release(x, y);
        check("with $1,000 the same click buys it ($" + n(r.cost) + ")",
              r.cost == 500 && w.objects.objects.size() == n0 + 1);
        // The boundary case: money equal to the price is enough. Another tile is used because the
        // first bench now stands on 30,30.
        w.toolCash = 500;
        tileCentre(32, 30, x, y);
        w.mouseMove(x, y);
        r = press(x, y);
        release(x, y);
        check("with exactly its price it can be bought", r.cost == 500);
        w.selectObject("", 0, 0);
    }

    const int fence = w.fences.typeIndex("chainlnk");
    check("chain-link fence", fence >= 0);
    w.selectFence(fence);
    // Tile corners, not centres, because a fence runs along tile edges: from corner 36 to corner
    // 40 there are four pieces, 36 to 39.
    const World::ScreenPoint from = w.tileToScreen(36, 30), to = w.tileToScreen(40, 30);
    w.toolCash = 1;
    press(from.x, from.y);
    w.mouseMove(to.x, to.y);
    const World::ToolResult laid = release(to.x, to.y);
    int pieces = 0;
    for (int px = 36; px <= 39; ++px)
        pieces += w.fences.at(Fences::Edge{1, px, 30}) != nullptr;
    // Unlike the bench, a fence that can't be paid for does give a message, and it comes with the
    // release, where the drag is settled.
    check("a fence dragged with $1: none laid, insufficient funds (" + n(pieces) + " pieces)",
          pieces == 0 && laid.cost == 0 && laid.statusText == 10002);
    w.selectFence(-1);

    // The enclosure is put straight into the fences, without the tool or its money, so it doesn't
    // depend on the drag just refused. Rows 30 and 34 and columns 36 and 40 enclose the tiles 36
    // to 39 by 30 to 33.
    for (int px = 36; px <= 39; ++px) {
        w.fences.place(Fences::Edge{1, px, 30}, fence, 700, w.map);
        w.fences.place(Fences::Edge{1, px, 34}, fence, 701, w.map);
    }
    for (int py = 30; py <= 33; ++py) {
        w.fences.place(Fences::Edge{0, 36, py}, fence, 702, w.map);
        w.fences.place(Fences::Edge{0, 40, py}, fence, 703, w.map);
    }
    // updateExhibits hands back the ids of exhibits that the new fences closed off, and each is
    // then finished under a name.
    std::vector<int> added;
    w.fences.updateExhibits(added, w.map, 1, 0, 1, false);
    for (int id : added)
        w.fences.finishExhibit(id, "Test", w.map);
    check("a test exhibit", w.fences.exhibitAt(37, 31) >= 0);

    const int zebra = w.animals.typeIndex("animals/zebra.ai");
    if (!check("zebras", zebra >= 0))
        return;
    w.selectAnimal(zebra, 0, 0);
    tileCentre(38, 32, x, y);
    w.mouseMove(x, y);
    w.toolCash = 1;
    w.mouseMove(x, y);
    check("a zebra with $1: its preview red", w.animals.preview.unaffordable);
    World::ToolResult r = press(x, y);
    release(x, y);
    check("a zebra with $1: refused, no message (message " + n(r.statusText) + ")",
          r.statusText == 0 && r.animalCost == 0 && w.animals.members.empty());
    // The zebra's price comes from the game's data, so the check below asks only for a cost above
    // 0 and one animal more.
    w.toolCash = 1000000;
    w.mouseMove(x, y);
    r = press(x, y);
    release(x, y);
    check("with the money it's adopted ($" + n(r.animalCost) + ")", r.animalCost > 0 && w.animals.members.size() == 1);
    w.selectAnimal(-1, 0, 0);
}

// A three-by-three tank whose walls are dragged up and down with the wall tool. Each step above the free
// height costs one step price, both ways.
void FinanceChecks::tankWalls() {
    World& w = *world_;
    int wall = -1;
    for (size_t i = 0; i < w.fences.types.size() && wall < 0; ++i)
        if (w.fences.types[i].tankWall)
            wall = int(i);
    check("a tank wall to build with", wall >= 0);
    // Rows 30 and 33 and columns 44 and 47 enclose three by three tiles, 44 to 46 by 30 to 32; the
    // tile 45,31 looked up below is the middle one.
    for (int px = 44; px <= 46; ++px) {
        w.fences.place(Fences::Edge{1, px, 30}, wall, 800, w.map);
        w.fences.place(Fences::Edge{1, px, 33}, wall, 801, w.map);
    }
    for (int py = 30; py <= 32; ++py) {
        w.fences.place(Fences::Edge{0, 44, py}, wall, 802, w.map);
        w.fences.place(Fences::Edge{0, 47, py}, wall, 803, w.map);
    }
    std::vector<int> added;
    w.fences.updateExhibits(added, w.map, 1, 0, 1, false);
    for (int id : added)
        w.fences.finishExhibit(id, "Test tank", w.map);
    const int tank = w.fences.exhibitAt(45, 31);
    const Fences::Exhibit* e = w.fences.exhibit(tank);
    if (!check("a test tank", e && e->isTank))
        return;
    // Set only once the tank is known to exist, and before the first dragWalls, which takes its
    // tank from here.
    testTank_ = tank;
    const double step = w.fences.wallValue(tank);
    // The exhibit is looked up anew for each reading, so no pointer is kept across the drags; -1
    // means that it is gone.
    auto height = [&] { return w.fences.exhibit(tank) ? w.fences.exhibit(tank)->wallHeight : -1; };
    const int h0 = height();

    World::ToolResult r = dragWalls(1, 3);
    check("tank walls dragged up with $1: they don't move, nothing charged ($" + financeMoney(r.extraCost) + ")",
          r.extraCost == 0 && height() == h0);
    // The drag reaches for three steps, but 1.5 step prices cover one and not a second, which
    // would need 2.
    r = dragWalls(1.5 * step, 3);
    check("with one step's price and a half: one step, that step charged ($" + financeMoney(r.extraCost) +
              ", a step $" + financeMoney(step) + ")",
          near(r.extraCost, step) && height() == h0 + 1);
    const int h1 = height();
    r = dragWalls(1000000, 2);
    const int h2 = height(), steps = h2 - h1;
    // Each drag starts from the height the last one left, so the charge is for the steps of this
    // drag alone: two steps at $100 must cost $200.
    check("with the money: as far as the mouse goes, each step charged (" + n(steps) + " steps, $" +
              financeMoney(r.extraCost) + ")",
          steps >= 2 && near(r.extraCost, steps * step));

    w.toolCash = 1;
    w.wallDragExhibit = tank;
    w.wallPressY = 400;
    w.wallSteps = 0;
    w.dragCost = 0;
    // The pointer ends 200 pixels below the press at 400, which lowers the walls. The dollar in
    // hand shows that going down needs no money.
    w.mouseMove(pointerX_, 600);
    r = release(pointerX_, 600);
    const int h3 = height();
    // Only steps above height 5 are paid back, so both heights are raised to at least 5 first:
    // from 8 down to 4 gives 8 - 5 = 3 steps. The money returned is a negative extraCost, which is
    // why the sum must be 0.
    const int above = std::max(h2, 5) - std::max(h3, 5);
    check("dragged back down with $1: a step's price back for each above initialHeight ($" + financeMoney(r.extraCost) +
              ", " + n(h2) + " -> " + n(h3) + ")",
          h3 < h2 && above > 0 && near(above * step + r.extraCost, 0));
}

// A press of the bulldozer only marks a path tile and the release takes it; a dragged rectangle marks paths
// and scenery but no structure, shows the money to come back, and the release pays exactly that.
void FinanceChecks::bulldozer() {
    World& w = *world_;
    const std::string path = w.map.pathNames.empty() ? std::string() : w.map.pathNames.front();
    for (int px = 34; px <= 37; ++px)
        w.map.setPath(px, 38, path);

    const ItemCatalog* catalog = ItemCatalog::instance();
    const ItemCatalog::Item *trash = nullptr, *stand = nullptr;
    if (catalog)
        for (const ItemCatalog::Item& item : catalog->items) {
            // Items without a price are passed over, since the checks below are about money coming
            // back.
            if (item.cost <= 0)
                continue;
            if (!trash && item.file == "scenery/other/trshcan.ai" && !item.members.count("structures"))
                trash = &item;
            if (!stand && item.file == "scenery/building/vendfood.ai")
                stand = &item;
        }
    const bool structure = stand && stand->members.count("structures");
    check("a trash can and a snack stand to place (" + (trash ? trash->file : std::string("none")) + ", " +
              (stand ? stand->file : std::string("none")) + (structure ? ", a structure" : "") + ")",
          trash && stand && structure);
    w.toolCash = 1000000;
    if (trash && stand) {
        placeAt(*trash, 34, 40);
        placeAt(*trash, 36, 40);
        placeAt(*stand, 35, 42);
    }
    // Counted after the three placements, so that taking the two trash cans must leave exactly two
    // fewer.
    const size_t n0 = w.objects.objects.size();
    w.setBulldozer(true);

    int x = 0, y = 0;
    tileCentre(37, 38, x, y);
    w.mouseMove(x, y);
    press(x, y);
    // Read between press and release, the only moment that shows the press alone removes nothing.
    // The tile taken here, 37,38, leaves three path tiles for the drag.
    const bool left = w.map.pathAt(37, 38) >= 0;
    World::ToolResult r = release(x, y);
    check("the bulldozer: a press leaves the path tile, letting go takes it ($" + financeFloating(r.refund) + " back)",
          left && w.map.pathAt(37, 38) < 0 && r.refund > 0);

    int ax = 0, ay = 0, bx = 0, by = 0;
    // The rectangle from 34,38 to 37,43 also encloses the stand at 35,42, so a count of 5 shows
    // that the structure was left unmarked.
    tileCentre(34, 38, ax, ay);
    tileCentre(37, 43, bx, by);
    w.mouseMove(ax, ay);
    press(ax, ay);
    w.mouseMove((ax + bx) / 2, (ay + by) / 2);
    w.mouseMove(bx, by);
    // The marks and the sum shown are read before the release, which carries the demolition out.
    const bool dragging = w.bulldozeAreaOn;
    const int marked = w.bulldozeMarkCount();
    const int shown = w.dragCost;
    r = release(bx, by);
    lastRelease_ = r;
    check("a drag: a rectangle, its 3 paths and 2 trash cans lit (" + n(marked) + "), $" + n(shown) + " back shown",
          dragging && marked == 5 && shown >= 1);
    int paths = 0;
    for (int px = 34; px <= 36; ++px)
        paths += w.map.pathAt(px, 38) >= 0;
    // The refund may have cents while the sum shown is in whole dollars, so it is rounded before
    // comparing: 24.60 paid back matches 25 shown.
    check("let go: the paths and scenery taken, the snack stand left, the money shown paid back ($" +
              financeFloating(r.refund) + ")",
          paths == 0 && w.objects.objects.size() + 2 == n0 && std::round(double(r.refund)) == shown);
}

} // namespace kx1
