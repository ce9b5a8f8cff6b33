// The guest pick-up chapter: in a free corner of the zoo it lays a path, a restroom, a lake tile, a steep tile
// and a small tank, holds one guest in the hand and puts it down on each kind of ground, picks up a keeper
// being assigned, and takes the fixture down again, putting back the paths it cleared.

#include "checks/CheckKit.h"
#include "checks/parity/ParityChecks.h"
#include "foundation/Extras.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>

namespace kx1 {

namespace {

// The one building of the fixture. It serves both as ground where a guest can't be put down and as
// the goal of a guest in need.
constexpr const char* kRestroom = "scenery/building/bathroom.ai";

// Layout, counted in tiles from x0, y0: the path runs along row 0 from 0 to 12, the restroom is at
// 4,3, the lake tile at 8,3, the raised vertex at 11,3, and the tank covers 0 to 3 by 6 to 9. The
// probes and put-downs in guestChecks() use the same offsets, so moving a piece means moving them
// as well.
struct PickupFixture {
    World& world;
    ParityCheckContext& check;
    std::ostream& out;
    int x0 = -1, y0 = -1;
    // The number of objects before the fixture was built. As new objects go to the end of the
    // list, it is also the restroom's index.
    size_t objCount0 = 0;
    PickupFixture(World& w, ParityCheckContext& c, std::ostream& o) : world(w), check(c), out(o) {}
    bool restroomPlaced = false;
    // Position and name of each path tile that build() clears, for takeDown() to lay again.
    std::vector<std::tuple<int, int, std::string>> savedPaths;
    int lakeTerrain = 0;
    // Points into the fences' own exhibits, so it is good only from build() until the tank is
    // taken down.
    Fences::Exhibit* tank = nullptr;

    // Tests 16 x 13 tiles, the fixture with a margin. Paths don't rule a place out, since build()
    // clears them and keeps their names.
    bool roomFits(int ox, int oy) const {
        for (int y = oy - 1; y <= oy + 11; ++y)
            for (int x = ox - 1; x <= ox + 14; ++x)
                if (world.fences.exhibitAt(x, y) != -1 || !world.fences.insideZoo(x, y) ||
                    world.index.blockAt(x, y) != 0)
                    return false;
        return true;
    }

    // The limits keep the tested block on the map: the largest y is height - 14, and the block
    // ends 11 rows on, at height - 3.
    bool findRoom() {
        for (int y = 2; y < world.map.height - 13 && x0 < 0; ++y)
            for (int x = 2; x < world.map.width - 16; ++x)
                if (roomFits(x, y)) {
                    x0 = x;
                    y0 = y;
                    break;
                }
        out << "PICKUP room at " << x0 << "," << y0 << " on a " << world.map.width << "x" << world.map.height
            << " map\n";
        recordCheck(check, "#227: room for the guest pick-up fixture", x0 >= 0);
        return x0 >= 0;
    }

    // Hands out the sixteen edges of the 4 x 4 tank, one of each side per round, with a tag for
    // each side.
    void tankEdges(const std::function<void(const Fences::Edge&, int tag)>& each) const {
        for (int c = 0; c < 4; ++c) {
            each({1, x0 + c, y0 + 6}, 900);
            each({1, x0 + c, y0 + 10}, 901);
            each({0, x0, y0 + 6 + c}, 902);
            each({0, x0 + 4, y0 + 6 + c}, 903);
        }
    }

    // Clears the old paths first and lays its own after that, so that savedPaths holds only what
    // was there before.
    void build() {
        objCount0 = world.objects.objects.size();
        for (int y = y0 - 1; y <= y0 + 11; ++y)
            for (int x = x0 - 1; x <= x0 + 14; ++x) {
                const int path = world.map.pathAt(x, y);
                if (path < 0)
                    continue;
                // A path number outside the name table is saved under the plain name "path", so
                // the tile still gets a path back.
                const std::string name =
                    size_t(path) < world.map.pathNames.size() ? world.map.pathNames[size_t(path)] : "path";
                savedPaths.emplace_back(x, y, name);
                world.map.setPath(x, y, "");
            }
        for (int x = x0; x <= x0 + 12; ++x)
            world.map.setPath(x, y0, "path");
        restroomPlaced = world.objects.add(kRestroom, float(x0 + 4), float(y0 + 3), 0);
        const WorldMap::Tile* lake = world.map.tile(x0 + 8, y0 + 3);
        // Read before the tile is turned into lake on the next step; takeDown() writes it back.
        lakeTerrain = lake ? lake->terrain : 0;
        if (WorldMap::Tile* t = world.map.tile(x0 + 8, y0 + 3))
            t->terrain = 9;
        // Vertex 11,3 is shared by the four tiles round it, among them 10,2, which is the one
        // probed as steep. takeDown() lowers it by the same 2.
        world.map.raiseVertex(x0 + 11, y0 + 3, 2);
        const int type = world.fences.typeIndex("atltank");
        tankEdges([&](const Fences::Edge& e, int tag) { world.fences.place(e, type, tag, world.map); });
        std::vector<int> ids;
        world.fences.updateExhibits(ids, world.map, 1, 0, 1, false);
        for (int id : ids)
            world.fences.finishExhibit(id, "Pick-up tank", world.map);
        // Looked up from a tile inside the tank, once the exhibits have been worked out and
        // finished.
        tank = world.fences.exhibit(world.fences.exhibitAt(x0 + 1, y0 + 7));
        if (tank)
            tank->fillLevel = 1.0f;
        world.rebuildIndex();
        recordCheck(check, "#227: the fixture's restroom and tank", restroomPlaced && tank && tank->isTank);
    }

    // Undoes build() and also empties the world's staff and guests. It is called whether or not
    // the guest checks got through.
    void takeDown() {
        world.staff.clear();
        world.guests.clear();
        while (world.objects.objects.size() > objCount0)
            world.objects.remove(int(world.objects.objects.size()) - 1);
        // The fixture's own row is cleared before the saved paths return. The other way round, old
        // paths that lay on this row would be wiped again.
        for (int x = x0; x <= x0 + 12; ++x)
            world.map.setPath(x, y0, "");
        for (const auto& [x, y, name] : savedPaths)
            world.map.setPath(x, y, name);
        if (WorldMap::Tile* t = world.map.tile(x0 + 8, y0 + 3))
            t->terrain = uint8_t(lakeTerrain);
        world.map.raiseVertex(x0 + 11, y0 + 3, -2);
        {
            ValueGuard groundBack(ExtraFlags::tankgroundback, true);
            // Names just one of the sixteen edges; the check at the end expects the exhibit to be
            // gone after it.
            world.fences.remove({1, x0, y0 + 6}, world.map, true);
        }
        // Dropped before the exhibits are worked out again, as what it points to doesn't outlast
        // that.
        tank = nullptr;
        std::vector<int> scratch;
        world.fences.updateExhibits(scratch, world.map, 1, 0, 1, false);
        world.fences.removedTanks.clear();
        world.rebuildIndex();
        recordCheck(check, "#227: the fixture taken down (no exhibit left)", world.fences.exhibits.empty());
    }

    // The holding and putting-down checks; false when no guest could be admitted.
    bool guestChecks();
    void staffCheck();
};

// Takes a single guest through one chain of cases, where each starts from the state the last one
// left. Fields are therefore set again between cases, and a new case has to mind what those after
// it expect. It returns false only when no guest came in.
bool PickupFixture::guestChecks() {
    Guests& guests = world.guests;
    guests.clear();
    // The entrance is moved onto the fixture's path, so the guest comes in there.
    guests.entranceX = x0;
    guests.entranceY = y0;
    guests.admit(0);
    if (guests.guests.empty()) {
        recordCheck(check, "#227: a guest admitted for the pick-up fixture", false);
        return false;
    }
    const int id = guests.guests.front().id;
    // Looks the guest up by id each time, so no reference is kept across calls that may change the
    // list. Should the id be gone it falls back to the first guest, which needs a list that isn't
    // empty.
    auto g = [&]() -> Guests::Guest& {
        Guests::Guest* found = guests.guest(id);
        return found ? *found : guests.guests.front();
    };
    g().x = float(x0) + 2.5f;
    g().y = float(y0) + 0.5f;
    g().state = 1;
    // Given a ride and the leaving mark on purpose: picking up must clear the first, and the
    // second must still be there when the guest is put down on land.
    g().ride = 8061;
    g().leaving = true;

    // Holding.
    world.pickUpGuest(id);
    // The place to which the cancel further down must return the guest. The guest is then moved by
    // hand, so staying put can't pass for being put back.
    const float heldX = g().x, heldY = g().y;
    g().x = float(x0) + 1.5f;
    g().y = float(y0) + 2.5f;
    const float tickClock = g().tickMs, animClock = g().animTime;
    // Forty updates of 0.1 make 4 s, ample time for a guest that isn't held to move or advance its
    // clocks. Both clocks must come out exactly equal.
    for (int i = 0; i < 40; ++i)
        guests.update(0.1f, 0, 0);
    recordCheck(check, "#227: picked up (PickupGuest, 0x46ab75): held, off its ride, nothing it does goes on",
                guests.held == id && g().ride == 0 && g().tickMs == tickClock && g().animTime == animClock &&
                    g().x == float(x0) + 1.5f);

    // Where it may go.
    auto probe = [&](float x, float y, int& reason) {
        // Set before each call, so a reason left by an earlier probe can't be taken for this
        // one's.
        reason = -1;
        return guests.canPutDown(x, y, reason);
    };
    int grassWhy = -1, restroomWhy = -1, showWhy = -1, outsideWhy = -1, unused = -1;
    const bool grass = probe(float(x0) + 1.5f, float(y0) + 2.5f, grassWhy);
    const bool path = probe(float(x0) + 6.5f, float(y0) + 0.5f, unused);
    const bool restroom = probe(float(x0 + 4), float(y0 + 3), restroomWhy);
    const bool steep = probe(float(x0) + 10.5f, float(y0) + 2.5f, unused);
    const bool lake = probe(float(x0) + 8.5f, float(y0) + 3.5f, unused);
    const bool inTank = probe(float(x0) + 1.5f, float(y0) + 7.5f, unused);
    // Starts as true, the failing answer, so a missing tank doesn't pass for a refusal.
    bool showTank = true;
    if (tank) {
        // The point is the one just probed in the plain tank; only the flag differs, so the
        // refusal must come from it.
        tank->isShowTank = true;
        showTank = probe(float(x0) + 1.5f, float(y0) + 7.5f, showWhy);
        tank->isShowTank = false;
    }
    int outX = -1, outY = -1;
    // Finds the first tile outside the zoo. If there is none outX stays -1, and the check below
    // fails on it.
    for (int y = 0; y < world.map.height && outX < 0; ++y)
        for (int x = 0; x < world.map.width; ++x)
            if (!world.fences.insideZoo(x, y)) {
                outX = x;
                outY = y;
                break;
            }
    bool outside = false;
    if (outX >= 0)
        outside = probe(float(outX) + 0.5f, float(outY) + 0.5f, outsideWhy);
    out << "PICKUP may go: grass " << grass << ", path " << path << ", restroom " << restroom << " (" << restroomWhy
        << "), steep " << steep << ", lake " << lake << ", tank " << inTank << ", show tank " << showTank << " ("
        << showWhy << "), outside the zoo " << outside << " (" << outsideWhy << ")\n";
    recordCheck(check, "#227: put down on open ground and paths, on the lake and in a tank (cUnderwater)",
                grass && path && lake && inTank && grassWhy == 0);
    recordCheck(check,
                "#227: not over a building (10555, 0x293b), on a steep tile (tile +0x81), in a show tank (10561) or "
                "outside the zoo (10311)",
                !restroom && restroomWhy == 10555 && !steep && !showTank && showWhy == 10561 && outX >= 0 && !outside &&
                    outsideWhy == 10311);
    // Ends the hold begun at the top. The guest was moved in the meantime, so both coordinates
    // must jump back to the stored ones.
    const bool cancelled = world.cancelAction();
    recordCheck(check, "#227: a right click while held puts it back where it was (endPlacing 0x443df7)",
                cancelled && guests.held < 0 && g().x == heldX && g().y == heldY);

    // On land.
    world.pickUpGuest(id);
    // With no need pressing, the put-down has no building to head for and just leaves the needs to
    // the next tick.
    g().bathroom = g().tired = g().thirst = g().hunger = 0;
    guests.putDown(id, float(x0) + 1.5f, float(y0) + 2.5f);
    recordCheck(check, "#227: put down on land: selected, its needs looked at next tick (0x46b6a3's +0x33e)",
                guests.held < 0 && guests.selected == id && g().justDone && g().state == 1 && g().leaving &&
                    !g().inWaterFlag && std::fabs(g().x - (float(x0) + 1.5f)) < 0.01f);

    // In need.
    world.map.setPath(x0 + 4, y0 + 1, "path");
    // Together with the tile before it, this joins the path row to the restroom, so there is a way
    // to walk there.
    world.map.setPath(x0 + 4, y0 + 2, "path");
    world.pickUpGuest(id);
    g().leaving = false;
    const size_t type = size_t(std::max(0, g().type));
    // Exactly the hunger threshold of the guest's type, or 50 when the type isn't in the table.
    g().hunger = type < guests.types.size() ? float(guests.types[type].hungerThreshold) : 50.0f;
    g().justDone = false;
    guests.putDown(id, float(x0) + 1.5f, float(y0) + 2.5f);
    // Hunger is the need that was set, yet the errand must be "bathroom": the goal takes its name
    // from the building's first guest kind, not from the need.
    const bool near = !g().justDone && g().building == int(objCount0) && g().errand == "bathroom" && !g().route.empty();
    out << "PICKUP in need by the restroom: building " << g().building << " (restroom " << objCount0 << "), goal "
        << g().errand << ", needs next tick " << g().justDone << ", hunger " << g().hunger << "; doors";
    if (objCount0 < world.objects.objects.size())
        for (const auto& [dx, dy] : guests.doors(world.objects.objects[objCount0]))
            out << " " << (dx - x0) << "," << (dy - y0) << (guests.walkable(dx, dy) ? " walkable" : " not");
    out << "\n";
    world.pickUpGuest(id);
    // This spot is 9.5 by 6.5 tiles from the restroom's position, about 11.5 in a straight line
    // and so beyond 10. The spot before was 2.5 by 0.5 away.
    guests.putDown(id, float(x0) + 13.5f, float(y0) + 9.5f);
    const bool far = g().justDone && g().building < 0;
    recordCheck(check,
                "#234: put down in need with a building within 10 tiles, straight to it as its first guest kind "
                "(0x46b7d6, 0x618f29); further off, its needs next tick",
                near && far);
    // Wipes the need and the errand so that they don't carry over into the water cases. Leaving is
    // set again because the lake must be seen to clear it.
    g().hunger = 0;
    g().leaving = true;
    g().building = -1;
    g().errand.clear();
    g().route.clear();
    g().routeIndex = 0;
    world.map.setPath(x0 + 4, y0 + 1, "");
    world.map.setPath(x0 + 4, y0 + 2, "");

    // In the water.
    world.pickUpGuest(id);
    guests.putDown(id, float(x0) + 8.5f, float(y0) + 3.5f);
    recordCheck(check, "#227: put down on the lake: no longer leaving, making for land (task 0x83), 10568 (0x46b6a3)",
                g().state == 7 && g().task == 0x83 && g().inWaterFlag && !g().leaving && g().lastThought == 10568);
    // The lake cleared this, and the tank must leave it alone, so it has to be true again
    // beforehand.
    g().leaving = true;
    world.pickUpGuest(id);
    guests.putDown(id, float(x0) + 1.5f, float(y0) + 7.5f);
    // Read before the tick, which may already start the guest on its way out.
    const bool wet = g().inWaterFlag;
    guests.tick(g());
    out << "PICKUP in a tank: in the water " << wet << ", thought " << g().lastThought << ", task 0x" << std::hex
        << g().task << std::dec << "\n";
    recordCheck(check, "#227: put down in a tank: in the water, then 10568 and out (0x4d923c, 0x59cbb8)",
                wet && g().lastThought == 10568 && g().state == 7 && (g().task == 0x7f || g().task == 0x83) &&
                    g().leaving);
    return true;
}

// Sets Assign to the keeper and then picks the same keeper up, which must turn the one off and put
// the other in the hand. If nobody could be hired the check fails.
void PickupFixture::staffCheck() {
    const int keeper = world.staff.hire(world.staff.typeIndex("staff/keeper.ai"), float(x0) + 6.5f, float(y0) + 2.5f,
                                        world.map, world.fences, 0);
    bool assignOff = false, held = false;
    if (keeper >= 0) {
        world.assignStaff = keeper;
        world.pickUpStaff(keeper);
        assignOff = world.assignStaff < 0;
        held = world.staff.heldId == keeper;
        // Lets go of the keeper by hand, so that takeDown() doesn't clear the staff while one is
        // still held.
        world.staff.heldId = -1;
    }
    recordCheck(check, "#227: picking up a staff member turns Assign off (0x618553)", keeper >= 0 && assignOff && held);
}

} // namespace

// Without room it returns before anything is changed. Once build() has run, takeDown() must follow
// on every way out. The resource manager isn't used.
std::string pickupParityChecks(World& world, ResourceManager*, int& passed, int& total) {
    std::ostringstream out;
    ParityCheckContext check{total, passed, out};
    PickupFixture fixture{world, check, out};
    if (!fixture.findRoom())
        return out.str();
    fixture.build();
    // With no guest admitted the guest checks end at one failed line; the fixture still comes down.
    if (fixture.guestChecks())
        fixture.staffCheck();
    fixture.takeDown();
    return out.str();
}

} // namespace kx1
