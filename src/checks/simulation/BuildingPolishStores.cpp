// The building polish suite after the mission: the helicopter's flight art, its base and the parked helicopter
// in the four camera rotations, a target taken away in flight, a keeper's catch of an ordinary escapee, the
// audit of the catalogue's buildings, and the nine food and drink stores with their roads (and, for watching,
// a hungry and thirsty guest at each door).

#include "checks/simulation/BuildingPolish.h"
#include "foundation/ItemCatalog.h"
#include "world/World.h"

#include <set>
#include <vector>

namespace kx1 {

namespace polish {

namespace {

// Missing art counts as no frames, so a comparison with more than 1 treats it as not animated.
int frames(const Animation* a) {
    return a ? a->maxFrames : 0;
}

} // namespace

// Draws the staff once per camera rotation and picks the base and the parked helicopter out of the
// drawables by their animation pointers. It relies on the mission having left the BRT parked,
// since the idle art is what it looks for.
void flightArtAndRotations(PolishRun& run) {
    World& w = run.world;
    Staff::Member* brt = w.staff.member(run.brt);
    bool art = brt != nullptr;
    // art starts false when there is no BRT, and the short circuit then keeps the null pointer
    // from being dereferenced.
    for (const char* name : {"idle", "warmup", "level", "fly", "fire"})
        art = art && w.staff.animation(*brt, name) != nullptr;
    run.check("every flight animation has original artwork", art);

    WorldRenderer& view = w.renderer;
    const int rotation = view.rotation;
    bool facingOK = true, sortOK = true;
    std::set<int> directions;
    for (int turn = 0; turn < 4; ++turn) {
        std::vector<Fences::Drawable> items;
        w.staff.draw(view, w.map, items, nullptr);
        brt = w.staff.member(run.brt);
        Animation* base = brt ? w.staff.baseArt(*brt) : nullptr;
        Animation* idle = brt ? w.staff.animation(*brt, "idle") : nullptr;
        // Both depths start far below any real one. If the idle art is not drawn at all, the two
        // stay equal or the base wins, and the strict comparison below fails that rotation.
        float baseDepth = -1e30f, idleDepth = -1e30f;
        for (const Fences::Drawable& d : items) {
            if (base && d.animation == base) {
                directions.insert(d.direction);
                // The base keeps one heading in the world, 0, -1, so its drawn direction must be
                // whatever the view makes of that heading at the current rotation.
                if (d.direction != view.facing(0, -1))
                    facingOK = false;
                baseDepth = std::max(baseDepth, d.depth);
            }
            if (idle && d.animation == idle)
                idleDepth = std::max(idleDepth, d.depth);
        }
        if (!(idleDepth > baseDepth))
            sortOK = false;
        // Four turns of one bring the camera back to where it began, which the check below
        // confirms along with four different base directions.
        view.rotate(1);
    }
    run.check("base follows the world correctly in all four camera rotations",
              facingOK && directions.size() == 4 && view.rotation == rotation);
    run.check("parked helicopter sorts above its roof in every rotation", sortOK);
}

// Two seconds, 40 steps, give the crew time to go after the new escapee before it is removed from
// under them; 15 more seconds give the helicopter time to come home. It must end at phase 0 with
// neither an animal nor a target.
void removedTargetAndEscapee(PolishRun& run) {
    World& w = run.world;
    const int target = run.adoptEscaped(run.dinosaurType, 38.5f, 28.5f);
    run.advanceStaff(2);
    w.animals.remove(target);
    run.advanceStaff(15);
    const Staff::Member* brt = w.staff.member(run.brt);
    run.check("removed target cancels safely and releases helicopter",
              brt && brt->heliPhase == 0 && brt->animal < 0 && brt->target < 0);

    const int zebraType = w.animals.typeIndex("animals/zebra.ai");
    const Staff::Member* keeper = w.staff.member(run.keeper);
    int zebra = -1;
    // The zebra is put down 1.5 tiles from the keeper, who then has 1000 steps to crate it. This
    // is the counterpart of the fixture's check that the keeper leaves an awake dinosaur alone.
    // Without a keeper or a zebra type the id stays -1.
    if (keeper && zebraType >= 0) {
        zebra = run.adoptEscaped(zebraType, keeper->x + 1.5f, keeper->y);
        run.advanceStaff(50);
    }
    const Animals::Member* z = w.animals.member(zebra);
    run.check("keeper still captures ordinary escaped zoo animals", z && z->crated);
}

// Counts only definitions that can really be placed. Without a catalogue all the counts stay 0 and
// the check at the end fails.
void buildingAudit(PolishRun& run) {
    PlacedObjects& objects = run.world.objects;
    int count = 0, animatedIdle = 0, animatedUsed = 0;
    if (const ItemCatalog* catalog = ItemCatalog::instance())
        for (const ItemCatalog::Item& item : catalog->items) {
            const std::string& name = item.file;
            // The prefix is 17 characters long, and rfind from position 0 tests only the start of
            // the name.
            if (name.size() < 17 || name.rfind("scenery/building/", 0) != 0)
                continue;
            // Every building is tried on the same spot, so each must be removed before the next is
            // added or it would stand in the way.
            if (!objects.add(name, 48.5f, 48.5f, 0) || objects.objects.empty())
                continue;
            const PlacedObjects::Object& o = objects.objects.back();
            ++count;
            // The comparison adds 1 when true and 0 when false.
            animatedIdle += frames(o.idleArt) > 1;
            animatedUsed += frames(o.useArt) > 1;
            objects.remove(int(objects.objects.size()) - 1);
        }
    run.note("BUILDING AUDIT " + std::to_string(count) + " drawable definitions; " + std::to_string(animatedIdle) +
             " animated idle; " + std::to_string(animatedUsed) + " animated used\n");
    run.check("building audit covers stock zoo and expansion art",
              count > 50 && animatedIdle > 10 && animatedUsed > 10);
}

void stores(PolishRun& run) {
    World& w = run.world;
    for (int i = 0; i < 9; ++i) {
        const std::string name = kStores[i];
        // Three columns and three rows, 5 tiles apart: store 0 stands at 30.5, 36.5, store 4 at
        // 35.5, 41.5 and store 8 at 40.5, 46.5.
        const float x = float(i % 3) * 5 + 30.5f, y = float(i / 3) * 5 + 36.5f;
        const size_t before = w.objects.objects.size();
        if (!w.objects.add("scenery/building/" + name + ".ai", x, y, 4) || w.objects.objects.size() <= before) {
            run.check(name + " placed", false);
            continue;
        }
        const size_t index = w.objects.objects.size() - 1;
        // Fetches the object by index at each use, so no reference is held across the ticks. The
        // index stays right because nothing is added or removed until the next store.
        auto store = [&]() -> PlacedObjects::Object& { return w.objects.objects[index]; };
        if (!run.demo) {
            const int count = frames(store().idleArt);
            // From a clock of 0, a tick of 0.2 must leave single-frame art on the same frame and
            // move longer art to another one. Art with no frames fails either way.
            store().idleClock = 0;
            const int f0 = store().animFrame(store().idleArt);
            w.objects.tick(0.2f);
            const int f1 = store().animFrame(store().idleArt);
            run.check(name + " idle follows original animated/static art",
                      count >= 1 && ((count == 1 && f1 == f0) || (count > 1 && f1 != f0)));
            w.objects.tick(0.0f);
            const int f2 = store().animFrame(store().idleArt);
            run.check(name + " zero game time freezes animation", f2 == f1);
            store().occupied = true;
            w.objects.tick(0.1f);
            w.objects.tick(0.2f);
            const Animation* use = store().useArt;
            // The use art must have more than one frame and be past frame 0 after the two ticks.
            run.check(name + " customer-use animation advances", frames(use) > 1 && store().animFrame(use) != 0);
            store().occupied = false;
        }
        const std::vector<std::pair<int32_t, int32_t>> doors = w.guests.doors(store());
        for (const auto& [dx, dy] : doors) {
            w.map.setPath(dx, dy, "road");
            // Each door gets a row of road back to column 29 and a stretch of that column from 33
            // down to the door's row. A door at 31, 38 would pave 29 to 31 along row 38 and 33 to
            // 38 down column 29. Sharing the column joins all the stores into one network, which
            // also meets the live fixture's entrance at 29, 35.
            for (int k = 29; k <= dx; ++k)
                w.map.setPath(k, dy, "road");
            for (int k = 33; k <= dy; ++k)
                w.map.setPath(29, k, "road");
        }
        if (run.demo && !doors.empty()) {
            w.guests.admit(0);
            if (!w.guests.guests.empty()) {
                // The last guest in the list is taken to be the one just admitted. It is moved to
                // the middle of the first door's tile with high hunger and thirst, while its other
                // needs are zeroed so that they do not compete with the store.
                Guests::Guest& g = w.guests.guests.back();
                g.x = float(doors.front().first) + 0.5f;
                g.y = float(doors.front().second) + 0.5f;
                g.state = 1;
                g.hunger = 90;
                g.thirst = 80;
                g.bathroom = 0;
                g.tired = 0;
                g.leaving = false;
                g.viewCheck = 120;
                g.leaveCheck = 120;
                g.hungerCheck = 0;
                g.thirstCheck = 0;
            }
        }
    }
}

} // namespace polish

} // namespace kx1
