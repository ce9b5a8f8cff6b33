/*
 * Builds two marine scenes, each with a home tank and a show tank that meet at the wall on x 42,
 * and answers with a text saying how it went. The orca scene is stocked, staffed, given a script
 * and written to a save; the dolphin scene is left in the running world with plants, filters,
 * buildings and paths. In both, the walls come first, the animals go in before the show gets its
 * species, and the shows are refreshed before a show tank is set up. The exhibit ids found while
 * building are passed on to the later steps.
 */
#include "checks/ShowFixtures.h"

#include "save/SaveGame.h"
#include "world/World.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

namespace {

// Fences the rectangle of tiles x..x+w-1 by y..y+h-1 with four tags from `tag` (north, south, west and east
// rows), turns the enclosed area into an exhibit named `name`, and fills it with clean water after raising its
// walls to eight steps over the ground where the walls allow it. Answers the exhibit at (x, y), or -1.
int buildTank(World& world, int& tag, int x, int y, int w, int h, const std::string& fenceType,
              const std::string& name) {
    Fences& fences = world.fences;
    const int type = fences.typeIndex(fenceType);
    for (int i = 0; i < w; ++i) {
        fences.place({1, x + i, y}, type, tag, world.map);
        fences.place({1, x + i, y + h}, type, tag + 1, world.map);
    }
    for (int j = 0; j < h; ++j) {
        fences.place({0, x, y + j}, type, tag + 2, world.map);
        fences.place({0, x + w, y + j}, type, tag + 3, world.map);
    }
    // The caller's counter moves on by the four rows just laid: starting at 1900, the first tank
    // takes 1900 to 1903 and the second 1904 to 1907.
    tag += 4;
    std::vector<int> fresh;
    fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        fences.finishExhibit(id, name, world.map);
    // The corner tile belongs to the rectangle, so it finds the exhibit whatever id the update
    // gave it.
    const int id = fences.exhibitAt(x, y);
    Fences::Exhibit* tank = fences.exhibit(id);
    if (!tank)
        return id;
    // With the ground at 2 the target is 10: a wall top of 9 is raised again, one of 10 ends the
    // loop. It also ends when the fences refuse another step, so the tank can stay lower than the
    // target. The pointer is fetched anew after each adjustment.
    while (float(tank->groundHeight + 8) > tank->wallTop() && fences.canAdjustTankWalls(id, 1)) {
        fences.adjustTankWalls(id, 1);
        tank = fences.exhibit(id);
    }
    // Water level and purity are written straight into the exhibit, so the tank is full without
    // any world step.
    tank->fillLevel = 1.0f;
    tank->purity = 100.0f;
    return id;
}

// Fences the rectangle with the next four tags (taken before laying) and names each area it closed "Marine
// test <id>"; answers the exhibit at (x, y), or -1.
int buildOrcaTank(World& world, int& tag, int x, int y, int w, int h, const std::string& fenceType) {
    Fences& fences = world.fences;
    const int type = fences.typeIndex(fenceType);
    // The first tag is kept in a copy because the caller's counter has already moved past these
    // four rows.
    const int t = tag;
    tag += 4;
    for (int i = 0; i < w; ++i) {
        fences.place({1, x + i, y}, type, t, world.map);
        fences.place({1, x + i, y + h}, type, t + 1, world.map);
    }
    for (int j = 0; j < h; ++j) {
        fences.place({0, x, y + j}, type, t + 2, world.map);
        fences.place({0, x + w, y + j}, type, t + 3, world.map);
    }
    std::vector<int> fresh;
    fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        fences.finishExhibit(id, "Marine test " + std::to_string(id), world.map);
    return fences.exhibitAt(x, y);
}

// Runs the world in steps of 0.05, so 100 steps add up to 5 and 40 steps to 2.
void stepWorld(World& world, int steps) {
    for (int i = 0; i < steps; ++i)
        world.update(SDL_GetKeyboardState(nullptr), 0.05f, -1.0f);
}

} // namespace

// Answers a text starting with "ok", or the reason for the first step that failed. A failure
// undoes nothing: whatever was built up to then stays in the world. Shows, animals and staff are
// cleared first, existing fences are not.
std::string orcaShowFixture(World& world, ZooSim* sim, UiGameScreen* screen, const std::string& scenario,
                            const std::string& savePath) {
    Fences& fences = world.fences;
    world.shows.clear();
    world.animals.clear();
    world.staff.clear();
    int tag = 10;
    const int show = buildOrcaTank(world, tag, 42, 24, 10, 10, "tankwal3");
    const int home = buildOrcaTank(world, tag, 28, 24, 14, 14, "tankwal2");
    if (show < 0 || home < 0)
        return "the tanks didn't form";
    // Both tanks are raised to the same mark, ten steps over the floor of the home tank, so that
    // their tops match even when their own floors differ. The exhibits are looked up on every
    // round because the adjustment changes them.
    for (int tank : {show, home})
        for (;;) {
            const Fences::Exhibit* e = fences.exhibit(tank);
            const Fences::Exhibit* h = fences.exhibit(home);
            if (!e || !h || !(e->wallTop() < float(h->floorHeight + 10)) || !fences.canAdjustTankWalls(tank, 1))
                break;
            fences.adjustTankWalls(tank, 1);
        }
    // The shows were cleared above, so the show tank must turn up again in this refresh before
    // anything can be set on it.
    stepWorld(world, 100);
    world.shows.refresh();
    if (!world.shows.tank(show))
        return "no show tank";

    // A missing species leaves both ids at -1 without a call to adopt, and one test then covers an
    // unknown type and a refused adoption. Both spots lie in the home tank, x 28 to 41 and y 24 to
    // 37.
    Animals& animals = world.animals;
    const int orcaType = animals.typeIndex("animals/orca.ai");
    const int orca1 =
        orcaType < 0 ? -1 : animals.adopt(orcaType, false, 34.5f, 31.5f, &world.map, &world.fenceAnswers, false, -1);
    const int orca2 =
        orcaType < 0 ? -1 : animals.adopt(orcaType, false, 36.5f, 31.5f, &world.map, &world.fenceAnswers, false, -1);
    if (orca1 < 0 || orca2 < 0)
        return "no orcas";
    stepWorld(world, 40);
    if (!world.shows.setSpecies(show, "animals/orca.ai"))
        return "species refused";
    // Even turns add "finswim" and odd ones "spit", four of each. The answers are not looked at;
    // the script length in the final text shows how many were taken.
    for (int i = 0; i < 8; ++i)
        world.shows.addTrick(show, i % 2 == 0 ? "finswim" : "spit");

    const int trainerType = world.staff.typeIndex("staff/trainer.ai");
    const int trainer = trainerType < 0 ? -1 : world.staff.hire(trainerType, 54.5f, 24.5f, world.map, fences, 0);
    if (trainer < 0)
        return "no specialist hired";
    // Zero means assigned; any other code goes into the answer.
    if (const int code = world.staff.assign(trainer, show, fences); code != 0)
        return "specialist not assigned: " + std::to_string(code);
    world.shows.setFrequency(show, 0);
    for (int i = 0; i < 6; ++i)
        world.guests.admit(i % 4);
    world.rebuildIndex();

    // Tested only here, so a call without these two still leaves the finished scene in the world.
    if (!sim || !screen)
        return "save failed: no zoo books or game screen";
    if (!SaveGame::save(savePath, world, *sim, *screen, scenario))
        return "save failed: " + SaveGame::lastError();
    const Shows::TankShow* s = world.shows.tank(show);
    return "ok show tank #" + std::to_string(show) + " home #" + std::to_string(home) + ", script " +
           std::to_string(s ? s->script.size() : 0) + " tricks, orcas " + std::to_string(orca1) + "," +
           std::to_string(orca2) + ", specialist " + std::to_string(trainer);
}

// Needs a map without exhibits and answers with a short message otherwise. On success the text
// holds the tank ids, one suitability line per animal and the description of the shows.
std::string dolphinShowFixture(World& world, ResourceManager*) {
    Fences& fences = world.fences;
    // The zoo reaches x 65.5 and, with the stands' row at y 49.5 and the restaurant's footprint, row 51.
    if (!fences.exhibits.empty() || world.map.width < 70 || world.map.height < 52)
        return "Load flat ff01 first.";
    int tag = 1900;
    const int home = buildTank(world, tag, 22, 22, 20, 20, "tankwal2", "Dolphin home");
    const int show = buildTank(world, tag, 42, 22, 20, 20, "tankwal3", "Dolphin show");
    if (home < 0 || show < 0)
        return "Tank setup failed.";

    // Each tank gets the same layout, shifted by its west edge: kelp in five columns and four
    // rows, for the home tank at x 24 to 36 and y 24 to 33.
    for (int origin : {22, 42}) {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i)
                world.objects.add("scenery/foliage/kelp.ai", float(origin + 2 + 3 * i), float(24 + 3 * j), 0);
        // The first number is an offset from the tank's west edge, the second a map row: {5, 38}
        // lands at x 27 in the home tank and x 47 in the show tank.
        const float rocks[4][2] = {{5, 38}, {13, 38}, {16, 28}, {16, 39}};
        for (const auto& r : rocks)
            world.objects.add("scenery/other/aqrock3.ai", float(origin) + r[0], r[1], 0);
    }
    world.rebuildIndex();

    Animals& animals = world.animals;
    const int dolphin = animals.typeIndex("animals/dolphin.ai");
    if (dolphin >= 0) {
        animals.adopt(dolphin, false, 36.5f, 32.5f, &world.map, &world.fenceAnswers, true, -1);
        animals.adopt(dolphin, true, 37.5f, 35.5f, &world.map, &world.fenceAnswers, true, -1);
    }
    // No world step runs in this function, so the counts are brought up to date here.
    for (Fences::Exhibit& e : fences.exhibits)
        e.animalCount = animals.countIn(e.id);

    Staff& staff = world.staff;
    const int trainer = staff.typeIndex("staff/trainer.ai");
    // The first specialist goes to the show tank and the other three to the home tank. An unknown
    // staff type skips the loop.
    for (int k = 0; k < 4 && trainer >= 0; ++k) {
        const int id = staff.hire(trainer, 45.5f + 2.0f * float(k), 44.5f, world.map, fences, 0);
        if (id >= 0)
            staff.assign(id, k == 0 ? show : home, fences);
    }

    // The calls below name no filter type, so the default is set before them.
    fences.defaultFilterPath = "scenery/other/filter1.ai";
    for (int tank : {home, show}) {
        bool placed = false;
        // Searches row by row over both tanks and a margin around them, and takes the first tile
        // whose filter would serve this very tank. If placing fails there, the search goes on; a
        // tank without a fitting tile gets no filter.
        for (int y = 18; y <= 45 && !placed; ++y)
            for (int x = 18; x <= 64 && !placed; ++x) {
                int inTank = -1;
                if (fences.filterFits(x, y, world.map, &inTank) == 0 && inTank == tank)
                    placed = fences.placeFilter(x, y, world.map);
            }
    }

    const int maint = staff.typeIndex("staff/maint.ai");
    for (int k = 0; k < 2 && maint >= 0; ++k)
        staff.hire(maint, 20.5f + 2.0f * float(k), 44.5f, world.map, fences, 0);

    const std::pair<const char*, float> stands[] = {
        {"bgrstnd", 24.5f}, {"drkstnd", 29.5f}, {"bathroom", 34.5f}, {"restrant", 40.5f}};
    for (const auto& [name, x] : stands)
        world.objects.add(std::string("scenery/building/") + name + ".ai", x, 49.5f, 0);
    world.objects.add("scenery/building/gstand.ai", 65.5f, 30.5f, 6);

    // The buildings are indexed before the loop asks which tiles are blocked, and the index is
    // built again once the paths lie. The outermost ring of tiles gets no path.
    world.rebuildIndex();
    for (int y = 1; y <= world.map.height - 2; ++y)
        for (int x = 1; x <= world.map.width - 2; ++x)
            if (world.pathBlocker(x, y) == 0)
                world.map.setPath(x, y, "path");
    world.rebuildIndex();

    Shows& shows = world.shows;
    shows.refresh();
    shows.setSpecies(show, "animals/dolphin.ai");
    shows.addTrick(show, "airflip");
    shows.addTrick(show, "tailwalk");
    shows.setFrequency(show, 0);

    // The middle of the wall between the tanks, so both are around the centre of the view.
    world.centerOn(42.0f, 32.0f);

    std::string reply = "Stock marine soak ready; normal needs and timers. home=" + std::to_string(home) +
                        " show=" + std::to_string(show) + "\n";
    for (const Animals::Member& m : animals.members)
        reply +=
            m.name + " suitability=" + std::to_string(animals.suitability(m.id, world.map, world.fenceAnswers)) + "\n";
    return reply + shows.describe();
}

} // namespace kx1
