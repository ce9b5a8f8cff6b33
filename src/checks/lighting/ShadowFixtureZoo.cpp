// The shadow checks' fixture zoo: hills, buildings and lamps, walking animals, staff and guests, and a salt-water
// tank, drawn at several hours and from the four sides, and a budget of shapes over a field of buildings.

#include "checks/lighting/ShadowChecks.h"
#include "foundation/Extras.h"
#include "render/GraphicsQuality.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace kx1 {

namespace ShadowChecks {

namespace {

// The hill's rows: height and corner heights by x, rising towards +x.
void raiseHills(WorldMap& map) {
    // Worked along x: tile 42 goes from 0 to 1, tile 45 from 3 to 4, and 46 to 49 are flat at 4.
    // Each tile's high side equals its neighbour's low side, so the slope has no steps.
    for (int y = 33; y <= 48; ++y)
        for (int x = 42; x <= 49; ++x) {
            WorldMap::Tile* t = map.tile(x, y);
            if (!t)
                continue;
            const int low = std::min(x - 42, 4), high = std::min(x - 41, 4);
            t->height = low;
            t->corner = {low, high, high, low};
        }
    map.touch();
}

// Adopts the species at its place, out of its crate and walking north; the member, or null.
Animals::Member* placeAnimal(World& world, const char* species, float x, float y) {
    // An unknown species gives null before anything is adopted, and a refused adoption gives null
    // too; callers count only the animals they get.
    const int type = world.animals.typeIndex(species);
    if (type < 0)
        return nullptr;
    const int id = world.animals.adopt(type, false, x, y, &world.map, &world.fenceAnswers, true, -1);
    Animals::Member* m = id >= 0 ? world.animals.member(id) : nullptr;
    if (m) {
        m->crated = false;
        m->animation = "walk";
        m->facingX = 0;
        m->facingY = -1;
    }
    return m;
}

// Draws with no world update in between, so actors keep the places and poses set by hand.
void drawFrames(World& world, SDL_Renderer* renderer, int count) {
    for (int i = 0; i < count; ++i)
        world.draw(renderer);
}

void line(const LightingCheckLog& log, const char* message, bool ok) {
    log.check(message, ok);
}

// Over a field of 75 buildings with no shape range, the nearest shapes are chosen, and again after a long pan.
void shapeBudget(const LightingCheckLog& log, World& world, SDL_Renderer* renderer) {
    // A run-only setting: the player's settings file is not written.
    const GraphicsQuality::Settings saved = GraphicsQuality::settings();
    // Works on a copy and leaves `saved` untouched, because the last line of this function puts it
    // back. An early return added in between would leave the later checks without shape range.
    GraphicsQuality::Settings none = saved;
    none.shadowrange = 0;
    GraphicsQuality::useRunSettings(none);
    static const char* const names[] = {"scenery/building/restrant.ai", "scenery/building/carousal.ai",
                                        "scenery/building/bgrstnd.ai"};
    // Counts buildings actually added, not grid places, so the three kinds keep alternating across
    // the gap.
    size_t next = 0;
    for (int y = 4; y <= 68; y += 8)
        for (int x = 4; x <= 68; x += 8) {
            // Leaves room for the marine tank at x 29 to 41, y 23 to 31. The 9 x 9 grid loses x
            // 28, 36 and 44 at y 20 and 28: 81 - 6 = 75.
            if (x >= 26 && x <= 44 && y >= 20 && y <= 34)
                continue;
            world.objects.add(names[next++ % 3], float(x) + 0.5f, float(y) + 0.5f, 0);
        }
    world.map.touch();
    world.rebuildIndex();
    world.lighting.hourOverride = 14;
    world.renderer.centerOn(16, 16, 0);
    drawFrames(world, renderer, 6);
    // Taken at the first view only, while the consistency answer below must hold at both views,
    // before and after the pan from 16 to 64.
    const bool chosen = !world.lighting.selection.empty();
    bool consistent = world.lighting.instancesConsistent();
    world.renderer.centerOn(64, 64, 0);
    drawFrames(world, renderer, 6);
    consistent = consistent && world.lighting.instancesConsistent();
    line(log, "over the shapes' budget, the ones nearest the view are chosen", chosen);
    line(log, "chosen again after a long pan, every face is on its own building", consistent);
    GraphicsQuality::useRunSettings(saved);
}

} // namespace

// The marine tank and its animals; false when no tank wall type exists (nothing is written then).
bool marineTank(const LightingCheckLog& log, World& world, SDL_Renderer* renderer,
                const std::function<void(const char*)>& shot) {
    int wall = world.fences.typeIndex("tankwal2");
    if (wall < 0)
        wall = world.fences.typeIndex("tankwall");
    if (wall < 0)
        return false;
    // These loops include their last value: 12 pieces along x and 8 along y. With the far walls on
    // edges 41 and 31, the tank encloses 12 x 8 tiles.
    for (int x = 29; x <= 40; ++x) {
        world.fences.place({1, x, 23}, wall, 1, world.map);
        world.fences.place({1, x, 31}, wall, 2, world.map);
    }
    for (int y = 23; y <= 30; ++y) {
        world.fences.place({0, 29, y}, wall, 3, world.map);
        world.fences.place({0, 41, y}, wall, 4, world.map);
    }
    // The update fills `fresh` with the ids of exhibits that the new walls closed; they are named
    // here before the tank is looked up by a tile inside it.
    std::vector<int> fresh;
    world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (const int id : fresh)
        world.fences.finishExhibit(id, "Shadow tank", world.map);
    const int tank = world.fences.exhibitAt(30, 24);
    if (tank < 0) {
        // A ring that did not close is a failed row, yet the answer is still true: false is kept
        // for a world with no tank wall type.
        line(log, "marine shadow tank closes correctly", false);
        return true;
    }
    world.fences.fillTank(tank, true);
    // Both a count and a spacing: the first animal goes to x 32.5 and the second to 36.5, and a
    // missing species leaves no gap.
    int marine = 0;
    for (const char* species : {"animals/orca.ai", "animals/dolphin.ai"})
        if (Animals::Member* m = placeAnimal(world, species, 32.5f + 4.0f * float(marine), 26.5f)) {
            // Height and target are set together, so the animal is already where it wants to be.
            m->height = m->targetHeight = 2;
            ++marine;
        }
    world.rebuildIndex();
    world.renderer.centerOn(35, 28, 0);
    world.lighting.hourOverride = 14;
    drawFrames(world, renderer, 40);
    line(log, "native marine animals included in the shadow scene", marine >= 1);
    shot("shadow_tank_day");
    // A global switch, turned off for a single picture; it has to be on again before the night and
    // the four views, which show the lighting.
    featureFlags().daynight = false;
    shot("shadow_tank_original_art");
    featureFlags().daynight = true;
    world.lighting.hourOverride = 0;
    shot("shadow_tank_night");
    // After four turns the view is back where it started, so the shape budget that follows sees
    // the usual side.
    for (int v = 0; v < 4; ++v) {
        world.lighting.hourOverride = 16;
        shot(("shadow_tank_view_" + std::to_string(v)).c_str());
        world.rotateView(1);
    }
    return true;
}

// The land scene comes first and its counters are copied; the pictures, the tank and the building
// field follow in the same world. The field is last because its buildings surround everything
// else.
DayNightLighting::Statistics fixtureZoo(const LightingCheckLog& log, World& world, SDL_Renderer* renderer,
                                        const std::function<void(const char*)>& shot) {
    log.check("shadow fixture opens", world.loadBlank(80, 80));
    world.mapEdit = true;
    raiseHills(world.map);
    world.objects.add("scenery/building/restrant.ai", 38.5f, 40.5f, 0);
    world.objects.add("scenery/building/bgrstnd.ai", 42, 39.5f, 0);
    world.objects.add("scenery/building/carousal.ai", 35.5f, 34.5f, 0);
    world.objects.add("scenery/other/lamp.ai", 40.5f, 42.5f, 0);
    world.objects.add("scenery/other/lamp.ai", 46.5f, 40.5f, 0);
    world.objects.add("scenery/building/campfire.ai", 40.5f, 36.5f, 0);

    int animals = 0;
    // The count moves each animal 0.8 along x and 0.9 along y from the one before, so a species
    // that is missing leaves no hole.
    for (const char* species : {"animals/elephant.ai", "animals/giraffe.ai", "animals/trex.ai", "animals/zebra.ai"})
        if (placeAnimal(world, species, 41.5f + 0.8f * float(animals), 43.5f + 0.9f * float(animals)))
            ++animals;
    int hired = 0;
    // One member of each staff type apart from the helicopter. Types that cannot be hired are
    // passed over, and a row below asks for at least three.
    for (size_t type = 0; type < world.staff.types.size(); ++type) {
        if (world.staff.types[type].kind == Staff::Helicopter)
            continue;
        const int id = world.staff.hire(int(type), 38.5f + 0.8f * float(hired), 43.5f, world.map, world.fences, 0);
        if (id < 0)
            continue;
        ++hired;
        if (Staff::Member* m = world.staff.member(id))
            m->anim = "walk";
    }
    // Two crossing paths: the row y = 45 from x 32 to 49 and the column x = 40 from y 34 to 48.
    // The guests' entrance is put on their crossing.
    for (int y = 34; y <= 48; ++y)
        for (int x = 32; x <= 49; ++x)
            if (y == 45 || x == 40)
                world.map.setPath(x, y, "path");
    world.guests.entranceX = 40;
    world.guests.entranceY = 45;
    for (int i = 0; i < 12; ++i)
        world.guests.admit(0);
    // Goes over the guests who really came in, which need not be twelve. They stand 0.8 apart on
    // the path row; twelve would reach from x 34.5 to 43.3.
    for (size_t i = 0; i < world.guests.guests.size(); ++i) {
        Guests::Guest& g = world.guests.guests[i];
        g.x = 34.5f + 0.8f * float(i);
        g.y = 45.5f;
        g.inside = false;
        g.animation = "walk";
        g.dirX = 0;
        g.dirY = -1;
    }
    world.map.touch();
    world.rebuildIndex();
    // Paused before the first frame, so the hand-set places and poses are the ones in the
    // pictures.
    world.paused = true;
    world.renderer.zoom = 1;
    world.renderer.centerOn(41, 40, 0);
    featureFlags().daynight = true;
    world.lighting.hourOverride = 16;
    drawFrames(world, renderer, 40);
    // A copy, since the tank and the building field draw more frames before it is returned.
    const DayNightLighting::Statistics s = world.lighting.statistics;
    line(log, "native land animal shadow geometry loaded", s.actors >= 4);
    line(log, "keepers, guides and specialists are present in the shadow fixture", hired >= 3);
    // The lower bound keeps an empty scene from passing as one that is within its budget.
    line(log, "animated shadow geometry stays in its face budget", s.actorFaceCount >= 1 && s.actorFaceCount <= 16000);

    // Asked after each of the 12 pictures, three hours from four sides; one bad answer stays to
    // the end.
    bool pools = true;
    for (int v = 0; v < 4; ++v) {
        const std::string side = std::to_string(v);
        for (const auto& [hour, name] :
             {std::pair{16.0, "shadow_hills_afternoon_"}, std::pair{17.5, "shadow_hills_sunset_"},
              std::pair{0.0, "shadow_hills_night_"}}) {
            world.lighting.hourOverride = hour;
            shot((name + side).c_str());
            pools = pools && world.lighting.receiversCurrent();
        }
        world.rotateView(1);
    }
    line(log, "every lamp's ground pool is kept by its own box (none left out by another's)", pools);

    // The loop above ends at midnight, so the hour is set back to afternoon for the animation
    // pictures.
    world.lighting.hourOverride = 16;
    for (int i = 0; i < 8; ++i) {
        // Eight moments from 0 to 0.84 s. Animals, guests and staff are all set to the same
        // moment, so each picture shows them at one time.
        const float t = 0.12f * float(i);
        for (Animals::Member& m : world.animals.members)
            m.animElapsed = t;
        for (Guests::Guest& g : world.guests.guests)
            g.animTime = t;
        for (Staff::Member& m : world.staff.members)
            m.animTime = t;
        shot(("shadow_animation_" + std::to_string(i)).c_str());
    }

    // The answer is not needed: a world with no tank wall type simply goes on to the building
    // field.
    marineTank(log, world, renderer, shot);
    shapeBudget(log, world, renderer);
    return s;
}

} // namespace ShadowChecks

} // namespace kx1
