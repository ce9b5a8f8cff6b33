// The fixture zoos that staff and guests must reach from the entrance: pens whose gates are open, blocked,
// unreachable or nested with the staff's access verdicts; two paddocks with keepers and a guide; one paddock
// with zebras and either a keeper with dung to clean or tour guides and guests.

#include "checks/FixtureZoos.h"
#include "world/World.h"

#include <cstdlib>
#include <string>

namespace kx1 {

namespace {

// The border of the rectangle (x0, y0) to (x1, y1), row by row.
template <class F> void border(int x0, int y0, int x1, int y1, F each) {
    // Each border tile is visited once, corners included: a 7 x 7 rectangle gives 24 calls.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (y == y0 || y == y1 || x == x0 || x == x1)
                each(x, y);
}

} // namespace

// Builds pens with differing ways to their gates, then writes the staff's access verdict for each
// enclosed exhibit into the result. The verdicts are reported, not judged, so "ok" says only that
// the zoo was built and saved.
std::string buildAccessZoo(const FixtureZoo& zoo) {
    FixtureKit kit(zoo);
    if (!kit.findEntrance())
        return kit.error;
    const int ex = kit.ex, ey = kit.ey;
    if (!kit.findSpot(40, 33, 19, -2, 4, [ex, ey](int x, int y) { return std::abs(x - ex) + std::abs(y - (ey + 1)); }))
        return kit.error;
    World& w = zoo.world;
    const int X = kit.X, Y = kit.Y;
    // This row above the pens is what the route from the entrance aims for; it touches the gates
    // of the three pens that start at Y.
    for (int x = X - 1; x <= X + 29; ++x)
        kit.target(x, Y - 1);

    // Fences and names a pen, then moves its gate to the middle of the north side: a pen 5 wide at
    // x has it at x + 2.
    auto pen = [&](int x, int y, int wd, int ht, const std::string& name) {
        kit.fencePen(x, y, wd, ht, name);
        const int id = kit.nameExhibitAt(x + wd / 2, y + ht / 2, name);
        const Fences::Edge gate{1, x + wd / 2, y};
        // Asked before the move, since the move itself changes the gate's place. The answer only
        // adds a note to the text; moveGate is called either way.
        const bool allowed = w.fences.canMoveGate(gate);
        w.fences.moveGate(gate);
        kit.text << name << " #" << id << " at " << x << "," << y << " " << wd << "x" << ht << " gate " << x + wd / 2
                 << "," << y << (allowed ? "" : " (gate refused)") << "; ";
        return id;
    };
    pen(X, Y, 5, 5, "Gate path");
    pen(X + 8, Y, 5, 5, "Gate blocked");
    pen(X + 24, Y, 5, 5, "Blocked inside");
    pen(X, Y + 8, 5, 5, "No path");
    // The outer pen has to be built and named before the inner one. Both are named through their
    // middle tile, which is (X + 20, Y + 10) for each, so once the inner pen stands that tile no
    // longer stands for the outer.
    pen(X + 16, Y + 6, 9, 9, "Outer pen");
    pen(X + 19, Y + 9, 3, 3, "Inner pen");
    // Joins the path row at Y - 1 to the outer pen's gate, which lies at x = X + 20 on the edge
    // above row Y + 6.
    for (int y = Y; y <= Y + 5; ++y)
        kit.path(X + 20, y);

    // A pen walled on three and a half sides in the zoo's first corner, ringed with rocks.
    int cx = -1, cy = -1;
    // Walks the diagonals x + y = sum outwards from (0, 0), so it takes the tile inside the zoo
    // with the smallest sum, and the smallest x among equals. The cx test in the outer loop ends
    // the search after the inner break.
    for (int sum = 0; cx < 0 && sum < 2 * w.map.width; ++sum)
        for (int x = 0; x <= sum; ++x)
            if (w.fences.insideZoo(x, sum - x) && w.map.tile(x, sum - x)) {
                cx = x;
                cy = sum - x;
                break;
            }
    const int Wx = cx + 5, Wy = cy + 5;
    const int t = kit.tag;
    const WorldMap& m = w.map;
    // Lists 11 of the 12 edges of a 3 x 3 square; the middle one of the south side is left out, so
    // the ring stays open. The pieces are placed directly instead of through fencePen, which is
    // why the tag is advanced by hand afterwards.
    for (const auto& [side, x, y, tg] :
         {std::tuple{1, Wx, Wy, t}, std::tuple{1, Wx, Wy + 3, t + 1}, std::tuple{1, Wx + 1, Wy, t},
          std::tuple{1, Wx + 2, Wy, t}, std::tuple{1, Wx + 2, Wy + 3, t + 1}, std::tuple{0, Wx, Wy, t + 2},
          std::tuple{0, Wx + 3, Wy, t + 3}, std::tuple{0, Wx, Wy + 1, t + 2}, std::tuple{0, Wx + 3, Wy + 1, t + 3},
          std::tuple{0, Wx, Wy + 2, t + 2}, std::tuple{0, Wx + 3, Wy + 2, t + 3}})
        w.fences.place({static_cast<uint8_t>(side), x, y}, kit.fenceType, tg, m);
    kit.tag += 4;
    int rocks = 0;
    // The ring of rocks is 7 x 7 around the 3 x 3 square, which leaves one free tile between them.
    // Only rocks that were really added are counted, 24 at most.
    border(Wx - 2, Wy - 2, Wx + 4, Wy + 4,
           [&](int x, int y) { rocks += w.objects.add("scenery/other/lrock1.ai", x + 0.5f, y + 0.5f, 0) ? 1 : 0; });
    kit.text << "Walled (open) at " << Wx << "," << Wy << " 3x3, the missing piece h " << Wx + 1 << "," << Wy + 3
             << ", rocks " << rocks << "; ";

    // Keeps the route off the whole pen area, so it can't lay path to the gates that are meant to
    // have none; the target row at Y - 1 lies just outside the excluded rows.
    if (!kit.route([X, Y](int x, int y) { return x >= X - 1 && x <= X + 30 && y >= Y && y <= Y + 16; }))
        return kit.error;
    w.rebuildIndex();
    // The first can stands on tile (X + 10, Y - 1), right outside the gate of "Gate blocked". The
    // second stands on (X + 26, Y), right inside the gate of "Blocked inside".
    const bool can1 = w.objects.add("scenery/other/trshcan.ai", X + 10.5f, Y - 0.5f, 0);
    const bool can2 = w.objects.add("scenery/other/trshcan.ai", X + 26.5f, Y + 0.5f, 0);
    kit.text << "trash cans " << (can1 ? 1 : 0) << (can2 ? 1 : 0) << "; ";

    // Remembers how many staff messages there were, so that those the access queries add can be
    // cut off before the save: with 3 before and 5 after, the last 2 go.
    const size_t messages = w.staff.messages.size();
    // Runs over a copy of the exhibits, so the loop doesn't depend on the live list staying
    // unchanged during the queries.
    for (const Fences::Exhibit& e : std::vector<Fences::Exhibit>(w.fences.exhibits))
        if (e.enclosed)
            kit.text << "access " << e.name << " " << w.staff.exhibitAccess(e.id, w.map, w.fences) << "; ";
    if (w.staff.messages.size() > messages)
        w.staff.messages.resize(messages);
    // Lists where the gates really ended up, which shows the effect of a refused move; side 1 is
    // written as h and side 0 as v.
    for (const auto& [edge, piece] : w.fences.pieces)
        if (piece.isGate)
            kit.text << "gate " << (edge.side == 1 ? "h " : "v ") << edge.x << "," << edge.y << " of #"
                     << w.fences.exhibitOf(edge) << "; ";
    if (!kit.save())
        return kit.error;
    return "ok " + kit.text.str() + "entrance " + std::to_string(ex) + "," + std::to_string(ey);
}

// Builds two square paddocks side by side with a path around each, then adds zebras, three keepers
// and a guide with differing assignments. Fences, path and index come before the animals and staff
// who are placed on them.
std::string buildWalkZoo(const FixtureZoo& zoo) {
    FixtureKit kit(zoo);
    if (!kit.findEntrance())
        return kit.error;
    const int ex = kit.ex, ey = kit.ey;
    int s = 0;
    // Tries the largest paddock first and settles for a smaller one when there is no room. For
    // size 6 the block is 16 x 8: two paddocks of 6 with a one-tile path around each. The distance
    // is measured from the middle of that block.
    for (int size : {6, 5, 4})
        if (kit.findSpot(40, 2 * size + 4, size + 2, -1, 8, [ex, ey, size](int x, int y) {
                return std::abs(x + size + 2 - ex) + std::abs(y + (size + 2) / 2 - ey);
            })) {
            s = size;
            break;
        }
    if (s == 0)
        return "no room near the entrance";
    World& w = zoo.world;
    const int X = kit.X, Y = kit.Y;
    // Surrounds the paddock with path tiles that are also route targets, so the entrance path may
    // join at any point of the border.
    auto paddock = [&](int x, int letter, Fences::Edge gate) {
        const std::string name = std::string("Paddock ") + static_cast<char>('A' + letter);
        kit.fencePen(x, Y, s, s, name);
        const int id = kit.nameExhibitAt(x + 1, Y + 1, name);
        w.fences.moveGate(gate);
        border(x - 1, Y - 1, x + s, Y + s, [&](int tx, int ty) { kit.target(tx, ty); });
        kit.text << name << " #" << id << " at " << x << "," << Y << " gate " << gate.x << "," << gate.y << "; ";
        return id;
    };
    // The first gate is in the north side and the second in the south side. The second paddock
    // starts at X + s + 2, so the borders of the two lie next to each other in columns X + s and X
    // + s + 1.
    const int a = paddock(X, 0, {1, X + s / 2, Y});
    const int b = paddock(X + s + 2, 1, {1, X + s + 2 + s / 2, Y + s});
    if (a < 0 || b < 0)
        return "a paddock didn't close";
    if (!kit.route([&w](int x, int y) { return w.fences.exhibitAt(x, y) >= 0; }))
        return kit.error;
    w.rebuildIndex();
    if (w.animals.typeIndex("animals/zebra.ai") < 0)
        return "no zebra";
    kit.adopt("animals/zebra.ai", true, X + 1.5f, Y + 3.5f);
    kit.adopt("animals/zebra.ai", true, X + s + 3.5f, Y + 3.5f);
    kit.adopt("animals/zebra.ai", false, X + 3.5f, Y + 3.5f);
    kit.adopt("animals/zebra.ai", false, X + s + 5.5f, Y + 3.5f);
    // Sets the stored animal count from an actual count after the adoptions, so the exhibit agrees
    // with the animals that were really placed.
    for (int id : {a, b})
        if (Fences::Exhibit* e = w.fences.exhibit(id))
            e->animalCount = w.animals.countIn(id);
    const int keeper = w.staff.typeIndex("staff/keeper.ai");
    const int guide = w.staff.typeIndex("staff/tour.ai");
    if (keeper < 0 || guide < 0)
        return "no keeper or guide";
    // The first keeper starts on the path west of A, the second at the north-east corner of B's
    // border, and the guide between the paddocks. The second keeper is deliberately given no
    // exhibit below, and the first is given both.
    const int k1 = w.staff.hire(keeper, X - 0.5f, Y + 2.5f, w.map, w.fences, 0);
    const int k2 = w.staff.hire(keeper, X + 2 * s + 2.5f, Y - 0.5f, w.map, w.fences, 0);
    const int k3 = w.staff.hire(keeper, X + 2.5f, Y + 4.5f, w.map, w.fences, 0);
    const int g = w.staff.hire(guide, X + s + 0.5f, Y + 2.5f, w.map, w.fences, 0);
    w.staff.assign(k1, a, w.fences);
    w.staff.assign(k1, b, w.fences);
    w.staff.assign(k3, a, w.fences);
    w.staff.assign(g, b, w.fences);
    kit.text << "keepers " << k1 << " (A, B) " << k2 << " (none) " << k3 << " (A, inside A), guide " << g
             << " (B); entrance " << ex << "," << ey;
    if (!kit.save())
        return kit.error;
    return "ok " + kit.text.str();
}

// Builds one 8 x 8 paddock with a path around it and four zebras, then branches on an environment
// variable: a keeper with dung to clean, or two guides with guests. Each branch saves and answers
// its own result line.
std::string buildTourZoo(const FixtureZoo& zoo) {
    FixtureKit kit(zoo);
    if (!kit.findEntrance())
        return kit.error;
    const int ex = kit.ex, ey = kit.ey;
    if (!kit.findSpot(30, 10, 10, -1, 6,
                      [ex, ey](int x, int y) { return std::abs(x + 4 - ex) + std::abs(y + 4 - ey); }))
        return kit.error;
    World& w = zoo.world;
    const int X = kit.X, Y = kit.Y;
    kit.fencePen(X, Y, 8, 8, "Tour paddock");
    const int paddock = w.fences.exhibitAt(X + 1, Y + 1);
    // Counts the fence pieces in and around the paddock for the error text; a full 8 x 8 ring has
    // 32, so a lower number tells that some were not placed.
    if (paddock < 0) {
        int pieces = 0;
        for (const auto& [edge, piece] : w.fences.pieces)
            pieces += edge.x >= X - 1 && edge.x <= X + 8 && edge.y >= Y - 1 && edge.y <= Y + 8 ? 1 : 0;
        return "the paddock didn't close (" + std::to_string(pieces) + " pieces placed at " + std::to_string(X) + "," +
               std::to_string(Y) + ")";
    }
    border(X - 1, Y - 1, X + 8, Y + 8, [&](int x, int y) { kit.target(x, y); });
    // Excludes just the paddock's interior, X to X + 7 and Y to Y + 7; the border path one tile
    // further out is the target.
    if (!kit.route([X, Y](int x, int y) { return x >= X && x <= X + 7 && y >= Y && y <= Y + 7; }))
        return kit.error;
    w.rebuildIndex();
    if (w.animals.typeIndex("animals/zebra.ai") < 0)
        return "no zebra";
    // Alternates female and male, two of each, spaced two tiles apart along row Y + 3 from X + 1.5
    // to X + 7.5.
    for (int i = 0; i < 4; ++i)
        kit.adopt("animals/zebra.ai", i % 2 == 0, X + 1.5f + 2 * i, Y + 3.5f);
    Fences::Exhibit* e = w.fences.exhibit(paddock);
    const int animals = w.animals.countIn(paddock);
    if (e)
        e->animalCount = animals;
    const std::string where = std::to_string(X) + "," + std::to_string(Y) + " (8x8)";
    // Only the variable's presence counts; its value isn't read.
    if (std::getenv("KX_TOUR_ZOO_KEEPER")) {
        const int keeper = w.staff.typeIndex("staff/keeper.ai");
        if (keeper < 0)
            return "no keeper";
        w.staff.hire(keeper, X - 0.5f, Y + 2.5f, w.map, w.fences, 0);
        // Three piles inside the paddock on row Y + 6, filed under the paddock's exhibit id.
        for (float x : {X + 1.5f, X + 3.5f, X + 5.5f})
            w.piles.addDung(paddock, x, Y + 6.5f, false, 0);
        if (!kit.save())
            return kit.error;
        return "ok keeper paddock at " + where + ", animals " + std::to_string(animals) + ", staff " +
               std::to_string(w.staff.members.size());
    }
    const int guide = w.staff.typeIndex("staff/tour.ai");
    if (guide < 0)
        return "no tour guide";
    // One guide starts on the border path west of the paddock, the other on the path east of it.
    w.staff.hire(guide, X - 0.5f, Y + 2.5f, w.map, w.fences, 0);
    w.staff.hire(guide, X + 8.5f, Y + 5.5f, w.map, w.fences, 0);
    for (int i = 0; i < 20; ++i)
        w.guests.admit(0);
    if (!kit.save())
        return kit.error;
    return "ok paddock at " + where + ", entrance " + std::to_string(ex) + "," + std::to_string(ey) + ", animals " +
           std::to_string(animals) + ", staff " + std::to_string(w.staff.members.size()) + ", guests " +
           std::to_string(w.guests.guests.size()) + ", viewing tiles " +
           std::to_string(w.guests.viewingTiles(paddock).size());
}

} // namespace kx1
