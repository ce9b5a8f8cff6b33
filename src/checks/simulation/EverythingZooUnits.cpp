// The everything zoo's units part: every species of the catalogue in an exhibit or tank of its own, two of every
// staff type, 30 guests on laid paths (some holding a burger and a stuffed panda) and nine flyers in the sky.

#include "checks/simulation/EverythingZooRun.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <algorithm>
#include <memory>

namespace kx1::everything {

namespace {

// The name id of an item file under "items/"; 0 when there is none.
int itemNameId(ResourceManager* resources, const std::string& name) {
    // A null resource manager, an absent file and an absent key all give 0, so callers can treat 0
    // as "no such item".
    if (!resources)
        return 0;
    std::unique_ptr<IniReader> ini(resources->getIniReader("items/" + name + ".cfg"));
    return ini ? ini->getInt("characteristics", "nameid", 0) : 0;
}

} // namespace

void Run::unitsPart() {
    Fences& fences = world.fences;
    // A negative index means the fence type is unknown. The chain link falls back to type 0 and
    // dbar falls back to the chain link, but tankWall can still be negative after both names have
    // been tried.
    const int chain = std::max(fences.typeIndex("chainlnk"), 0);
    const int dbar = fences.typeIndex("dbar");
    const int prehistoricFence = dbar >= 0 ? dbar : chain;
    const int tankwall = fences.typeIndex("tankwall");
    const int tankWall = tankwall >= 0 ? tankwall : fences.typeIndex("tankwal2");

    int adopted = 0;
    for (const ItemCatalog::Item& item : catalog->items) {
        if (item.category != "animals")
            continue;
        const int t = world.animals.typeIndex(item.file);
        if (t < 0) {
            fail("no animal type for " + item.file);
            continue;
        }
        const Animals::Type& type = world.animals.types[size_t(t)];
        const bool prehistoric = item.members.count("dinosaur") > 0;
        // X is the side of the square kept for one animal: half the larger footprint rounded up,
        // at least 1, plus 1 to spare. A footprint of 5 gives 3 + 1 = 4, and the exhibit is 2 * X
        // = 8 on a side. That holds four such squares, as many as the loop below can ask for. A
        // footprint of 0 still gives 2.
        const int f = std::max(type.cfootprintx, type.cfootprinty);
        const int X = std::max((f + 1) / 2, 1) + 1;
        const std::string name = "Everything " + mapStem(item.file);
        Area area;
        const bool built = type.cunderwater
                               ? buildTank(2 * X, 2 * X, tankWall, true, name, area)
                               : buildExhibit(2 * X, 2 * X, prehistoric ? prehistoricFence : chain, name, area);
        tally("species", built);
        // Running out of room is recorded in didNotFit rather than through fail, unlike an unknown
        // species or a refused adoption.
        if (!built) {
            didNotFit.push_back(item.file);
            continue;
        }
        // A male, a female and a young one; a prehistoric species also an egg.
        const int n = prehistoric ? 4 : 3;
        // The index decides what each animal is: 1 sets the flag passed to adopt, 2 becomes the
        // baby and 3 the egg, which only the prehistoric count of 4 reaches.
        for (int i = 0; i < n; ++i) {
            int bx = 0, by = 0;
            if (!area.reserve(X, X, bx, by)) {
                didNotFit.push_back(item.file);
                break;
            }
            // The animal goes in the middle of its reserved square: bx = 10 with X = 4 gives 12.0.
            const int id = world.animals.adopt(t, i == 1, float(bx) + float(X) * 0.5f, float(by) + float(X) * 0.5f,
                                               &world.map, &world.fenceAnswers, true, -1);
            if (id < 0) {
                fail("could not adopt " + item.file);
                break;
            }
            if (Animals::Member* m = world.animals.member(id)) {
                if (i == 2)
                    m->baby = true;
                if (i == 3)
                    m->egg = true;
            }
            ++adopted;
        }
    }
    note("animals adopted: " + std::to_string(adopted));

    const int staffTypes = int(world.staff.types.size());
    // Asks for a spot for each hire and each guest, so 10 staff types make 50. One cursor then
    // runs through the spots, staff first, so no guest is put on a spot already tried for staff.
    lay(2 * staffTypes + 30);
    size_t cursor = 0;
    int hired = 0;
    for (int s = 0; s < staffTypes; ++s)
        for (int k = 0; k < 2 && cursor < spots.size(); ++k, ++cursor)
            if (world.staff.hire(s, float(spots[cursor].first) + 0.5f, float(spots[cursor].second) + 0.5f, world.map,
                                 fences, 0) >= 0)
                ++hired;

    Guests& guests = world.guests;
    // An entrance that is already set is kept. Otherwise the first spot after the staff serves,
    // set before the first admit. The cursor stays put, so the first guest stands on that same
    // tile.
    if (guests.entranceX < 0 && cursor < spots.size()) {
        guests.entranceX = spots[cursor].first;
        guests.entranceY = spots[cursor].second;
    }
    for (int placedGuests = 0; cursor < spots.size() && placedGuests < 30; ++cursor, ++placedGuests) {
        guests.admit(0);
        // back() needs a guest in the list, so the loop ends if admitting left it empty.
        if (guests.guests.empty())
            break;
        Guests::Guest& g = guests.guests.back();
        g.x = float(spots[cursor].first) + 0.5f;
        g.y = float(spots[cursor].second) + 0.5f;
        g.state = 1;
    }
    const int burger = itemNameId(resources, "burger"), panda = itemNameId(resources, "stufpand");
    int holding = 0;
    // Every third guest gets the burger, and the even ones among them the panda too: 0, 6, 12 and
    // so on. With 30 guests that makes 10 burgers and 5 pandas. Only a non-zero burger id counts
    // as holding food.
    for (size_t i = 0; i < guests.guests.size(); i += 3) {
        Guests::Guest& g = guests.guests[i];
        g.carrying[0] = burger;
        if (i % 2 == 0)
            g.carrying[3] = panda;
        if (g.carrying[0] != 0)
            ++holding;
    }
    note("staff hired: " + std::to_string(hired) + ", guests: " + std::to_string(guests.guests.size()) +
         ", holding food: " + std::to_string(holding));

    static const char* const flyers[9] = {"bird",    "bluejay", "crow",  "seagull", "parrot",
                                          "vulture", "biplane", "witch", "santa"};
    const WorldMap& m = world.map;
    int inFlight = 0;
    // The flyers start on a diagonal through the middle of the map, 2 apart in x and 1 in y. On a
    // map 100 wide x runs from 42 to 58. The argument k % 8 wraps, so the ninth flyer gets 0
    // again.
    for (int k = 0; k < 9; ++k)
        if (world.ambient.addFlyer(m, flyers[k], float(m.width) * 0.5f - 8 + 2 * float(k),
                                   float(m.height) * 0.5f - 4 + float(k), k % 8, 0, 0)) {
            ++inFlight;
            ++placed[std::string("ambient/ambient/") + flyers[k]];
        }
    note("flyers in flight: " + std::to_string(inFlight));
}

} // namespace kx1::everything
