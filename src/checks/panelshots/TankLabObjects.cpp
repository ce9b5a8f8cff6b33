// The tank laboratory's objects part: underwater objects tried in the first tank, two sharks and a zebra, a
// marine specialist, a filter and its sale values, a hungry and dirty tank watched for a minute of game time,
// and a maintenance worker servicing a worn filter.

#include "checks/panelshots/TankLab.h"
#include "objects/PlacedObjects.h"

#include <SDL.h>

#include <cmath>
#include <string>

namespace kx1 {

namespace {

// Runs its stages in one fixed order, as each leaves state that later ones read: the tank's id,
// the specialist's and first shark's ids, and whether a filter was placed. Tank and members are
// kept as ids and looked up again at each use, so no pointer to them has to outlive a world
// update.
class Furnish {
public:
    Furnish(PanelShots& ps, int sx, int sy) : ps(ps), w(*ps.world), sx(sx), sy(sy) {}

    bool run() {
        tank = findTank();
        objects();
        animals();
        turns();
        specialist = hire("staff/trainer.ai", -1);
        step(0.05f);
        SDL_Log("[TankLab] specialist %d assigned: %d", specialist,
                tank >= 0 ? w.staff.assign(specialist, tank, w.fences) : -1);
        placeFilterNear();
        // The sale check is the sole source of the returned verdict and counts as passed when
        // there is no filter to sell. The later stages only log and photograph.
        const bool saleOk = filterPlaced && !w.fences.filters.empty() ? saleValues() : true;
        hungerAndDirt();
        swim();
        // The list is tested a second time because a minute of updates has run since the placing,
        // and maintenance() takes back() of it at once.
        if (filterPlaced && !w.fences.filters.empty())
            maintenance();
        return saleOk;
    }

private:
    PanelShots& ps;
    World& w;
    int sx, sy;
    int tank = -1;
    int specialist = -1;
    int shark1 = -1;
    bool filterPlaced = false;

    // The first tank: the last in the exhibit list whose tile set holds the spot.
    int findTank() const {
        // There is no early exit, so a later match overwrites an earlier one; -1 stays when no
        // tank covers the spot.
        int id = -1;
        for (const Fences::Exhibit& e : w.fences.exhibits)
            if (e.isTank && e.tiles.count({sx, sy}))
                id = e.id;
        return id;
    }
    Fences::Exhibit* theTank() { return tank >= 0 ? w.fences.exhibit(tank) : nullptr; }

    void step(float dt) { w.update(SDL_GetKeyboardState(nullptr), dt, -1); }

    void objects() {
        struct Item {
            const char* type;
            float x, y;
        };
        // The half offsets aim at tile centres: sx + 1.5 is the middle of the tile next to the
        // spot's own.
        const Item items[5] = {{"scenery/other/aqrock2.ai", sx + 1.5f, sy + 1.5f},
                               {"scenery/foliage/kelp.ai", sx + 2.5f, sy + 2.5f},
                               {"scenery/foliage/sgrass.ai", sx + 0.5f, sy + 3.5f},
                               {"scenery/foliage/wtrlily.ai", sx + 3.5f, sy + 2.5f},
                               {"scenery/other/lrock1.ai", sx + 2.5f, sy + 1.5f}};
        for (const Item& it : items) {
            // Reset for each object, so that a message logged below cannot be left over from the
            // one before.
            w.fitMessage = 0;
            const int fit = w.objectFit(it.type, it.x, it.y, 4);
            // A fit of 0 means no objection; any other value skips the add, and the object is
            // logged as not placed.
            const bool placed = fit == 0 && w.objects.add(it.type, it.x, it.y, 4);
            SDL_Log("[TankLab] %s: fit %d message %d placed %d", it.type, fit, w.fitMessage, placed ? 1 : 0);
        }
        w.rebuildIndex();
        // These twenty updates go to the fences alone, so this loop moves no animals or staff.
        for (int i = 0; i < 20; ++i)
            w.fences.update(1.0f);
    }

    // A negative type, from a failed name lookup, gives -1 without an attempt to adopt, and the
    // logged message is then 0.
    int adopt(int type, bool female, float x, float y, const char* what) {
        w.animals.placeVerdict = 0;
        const int id = type >= 0 ? w.animals.adopt(type, female, x, y, &w.map, &w.fenceAnswers, true, -1) : -1;
        SDL_Log("[TankLab] %s: %d (message %d)", what, id, w.animals.placeVerdict);
        return id;
    }

    void animals() {
        const int shark = w.animals.typeIndex("animals/hhshark.ai");
        const int zebra = w.animals.typeIndex("animals/zebra.ai");
        shark1 = adopt(shark, false, sx + 0.5f, sy + 0.5f, "shark 1");
        for (const Fences::Exhibit& e : w.fences.exhibits)
            if (e.isTank)
                SDL_Log("[TankLab] tank %d wallSub %d floor %d ground %d water %.2f level %.2f subtiles %d", e.id,
                        e.wallHeight, e.floorHeight, e.groundHeight, static_cast<double>(e.fillLevel),
                        static_cast<double>(e.waterSurface), Fences::waterDepth(e));
        adopt(shark, true, sx + 3.5f, sy + 0.5f, "shark 2");
        adopt(zebra, false, sx + 2.5f, sy + 3.5f, "zebra");
    }

    void turns() {
        w.centerOn(sx + 2.0f, sy + 2.0f);
        for (int k = 0; k < 4; ++k) {
            // The shot comes before the turn, so rot0 shows the view as it was found.
            ps.shot(("tankobj_rot" + std::to_string(k)).c_str());
            w.rotateView(1);
        }
    }

    // Rings of rows above (below > 0: below) the tank, widening; the new member's id or -1.
    int hire(const char* type, int below) {
        const int index = w.staff.typeIndex(type);
        if (index < 0)
            return -1;
        // Ring r tries 2r + 1 places in a single row, centred on sx + 2.5. Above the tank, r = 1
        // tries x from sx + 1.5 to sx + 3.5 at y = sy - 0.5; below it, the first row is sy + 6.5.
        // The first accepted place wins, after at most 63 tries.
        for (int r = 1; r <= 7; ++r)
            for (int d = -r; d <= r; ++d) {
                const float x = sx + 2.5f + d;
                const float y = below > 0 ? sy + r + 5.5f : sy - r + 0.5f;
                const int id = w.staff.hire(index, x, y, w.map, w.fences, 0);
                if (id >= 0)
                    return id;
            }
        return -1;
    }

    void placeFilterNear() {
        // Scans up to 81 tiles, row by row; both loop conditions test the flag, so the first
        // success ends the whole scan.
        for (int y = sy - 3; y <= sy + 5 && !filterPlaced; ++y)
            for (int x = sx - 3; x <= sx + 5 && !filterPlaced; ++x) {
                int at = -1;
                // A place that serves another tank is passed over. The theTank() test matters when
                // no tank was found: tank and an untouched at are then both -1 and would compare
                // equal.
                if (w.fences.filterFits(x, y, w.map, &at) == 0 && at == tank && theTank())
                    filterPlaced = w.fences.placeFilter(x, y, w.map);
            }
        SDL_Log("[TankLab] filter placed: %d", filterPlaced ? 1 : 0);
    }

    // Prices one filter at three healths, expecting 80%, 40% and nothing of its cost: at a price
    // of 1000 that is 800, 400 and 0. The first value relies on the filter being freshly placed,
    // with no update in between.
    bool saleValues() {
        const int last = static_cast<int>(w.fences.filters.size()) - 1;
        Fences::Filter& f = w.fences.filters.back();
        const Fences::FilterType& type = w.fences.filterType(f.type);
        const float health = f.health;
        const double v = w.fences.filterSellValue(last);
        f.health = static_cast<float>(type.decayedHealth);
        const double worn = w.fences.filterSellValue(last);
        f.health = 0;
        const double broken = w.fences.filterSellValue(last);
        // Put back so that the minute of swimming starts with the filter's real health, not a
        // broken one.
        f.health = health;
        char text[160];
        std::snprintf(text, sizeof text, "a filter sells for $%f, worn $%f, broken $%f (cost $%d)", v, worn, broken,
                      type.price);
        const bool ok =
            std::fabs(v - type.price * 0.8) <= 0.001 && std::fabs(worn - type.price * 0.4) <= 0.001 && broken == 0;
        ps.report(text, ok);
        return ok;
    }

    // Only animals inside the tank are made hungry; one that was adopted elsewhere keeps its
    // value.
    void hungerAndDirt() {
        if (Fences::Exhibit* t = theTank()) {
            for (Animals::Member& m : w.animals.members)
                if (m.exhibit == t->id)
                    m.hunger = 80;
            t->purity = 55;
        }
    }

    void swim() {
        for (int k = 0; k < 12; ++k) {
            // Fifty steps of 0.1 make 5 seconds per round, so the twelve rounds and their shots
            // cover 60.
            for (int i = 0; i < 50; ++i)
                step(0.1f);
            if (const Staff::Member* s = w.staff.member(specialist)) {
                const Fences::Exhibit* t = theTank();
                SDL_Log("[TankLab] specialist: %s; food %.0f; purity %.0f", w.staff.displayName(*s).c_str(),
                        t ? static_cast<double>(w.piles.foodIn(t->id)) : -1.0,
                        t ? static_cast<double>(t->purity) : -1.0);
            }
            for (const Animals::Member& m : w.animals.members)
                SDL_Log("[TankLab]   %s hunger %.0f anim %s", m.name.c_str(), static_cast<double>(m.hunger),
                        m.animation.c_str());
            // The plan may be empty, in which case a dash is logged, since back() needs an
            // element.
            if (const Animals::Member* s = w.animals.member(shark1))
                SDL_Log("[TankLab] shark at %.1f,%.1f z %.2f -> %.2f anim %s exhibit %d set %s path %zu hunger %.0f",
                        static_cast<double>(s->x), static_cast<double>(s->y), static_cast<double>(s->height),
                        static_cast<double>(s->targetHeight), s->animation.c_str(), s->exhibit,
                        s->plan.empty() ? "-" : s->plan.back().set.c_str(), s->route.size(),
                        static_cast<double>(s->hunger));
            ps.shot(("tankswim" + std::to_string(k)).c_str());
        }
    }

    void maintenance() {
        w.fences.filters.back().health = 2.0f;
        const int worker = hire("staff/maint.ai", 1);
        // The small margin lets a float that ends just under the full value count: with a starting
        // health of 100, 99.99 is enough.
        const float full = static_cast<float>(w.fences.defaultFilterType.startingHealth) - 0.01f;
        bool serviced = false;
        // Waits at most 120 seconds of game time and stops at the first step that finds the filter
        // restored.
        for (int i = 0; i < 1200 && !serviced; ++i) {
            step(0.1f);
            // A step can leave the list empty; health is therefore read afresh after each one, and
            // the wait ends as not serviced.
            if (w.fences.filters.empty())
                break;
            const float health = w.fences.filters.back().health;
            if (i % 100 == 0)
                if (const Staff::Member* m = w.staff.member(worker))
                    SDL_Log("[TankLab] maint: %s; filter health %.1f", w.staff.displayName(*m).c_str(),
                            static_cast<double>(health));
            serviced = health >= full;
        }
        SDL_Log("[TankLab] filter serviced: %d", serviced ? 1 : 0);
        ps.shot("tankfilter_serviced");
    }
};

} // namespace

bool runTankLabObjects(PanelShots& ps, int sx, int sy) {
    // Must come before the construction, which binds a reference to the world.
    if (!ps.world)
        return false;
    return Furnish(ps, sx, sy).run();
}

} // namespace kx1
