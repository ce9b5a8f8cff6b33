// One simulation step of the World: the view's work on every call, then the zoo's systems in their fixed
// order while the game runs.

#include "foundation/Extras.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "render/Display.h"
#include "render/SoundManager.h"
#include "world/EngineScripts.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"
#include "zoo/Celebrations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace kx1 {

namespace {

// Steps since the last grid switch, shared by every World.
int gridSteps = 0;

} // namespace

// Moves the value by 3 per millisecond, down while there are users and up without them, held
// within 0 to 5000. From 4990 with 16 ms it goes to 4942 with users, or to 5000 instead of 5038
// without. The full range takes about 1.7 seconds.
int World::stepClamped(int value, int ms, bool anyUsers) {
    return std::clamp(anyUsers ? value - 3 * ms : value + 3 * ms, 0, 5000);
}

// Gives the point's distance from the middle of the view in zoomed pixels. With a view 800 wide,
// zoom 2 and viewport scale 1, the middle lies at 200 before zooming, so a point at 250 gives dx =
// 100. A point off the map is taken at height 0, and a zoom that is not positive counts as 1.
bool World::screenOffset(float x, float y, float& dx, float& dy) const {
    const float c = renderer.zoom > 0 ? renderer.zoom : 1.0f;
    const WorldMap::Tile* t = map.tile(int(std::floor(x)), int(std::floor(y)));
    WorldRenderer::Screen s = renderer.worldToScreen(x, y, t ? float(int(t->corner[0])) : 0.0f);
    dx = (s.x - float(viewW) * 0.5f / (c * viewportScale)) * c;
    dy = (s.y - float(viewH) * 0.5f / (c * viewportScale)) * c;
    return true;
}

int World::tankAt(float x, float y) const {
    // The last frame's tank grid where it covers the point; anywhere else the placed objects' tank hook.
    const bool finite = std::isfinite(x) && std::isfinite(y);
    const int tx = finite ? int(std::floor(x)) : -1, ty = finite ? int(std::floor(y)) : -1;
    const bool onMap = finite && tx >= 0 && ty >= 0 && tx < map.width && ty < map.height;
    // The size must match the map exactly, or the row-by-row index would read the wrong cell. On a
    // map 100 wide, the point (3.7, 2.2) reads cell 2 * 100 + 3 = 203.
    if (onMap && map.width > 0 && tankGrid.size() == size_t(map.width) * size_t(map.height))
        return tankGrid[size_t(ty) * size_t(map.width) + size_t(tx)];
    return objects.tankAt ? objects.tankAt(x, y) : -1;
}

// Searches square rings around the start, from radius 0 to 11, and returns the first usable tile.
// Nearer rings win; within a ring the smallest y wins, then the smallest x. The result is {-1, -1}
// when no ring holds one.
std::pair<int, int> World::entranceNear(int x, int y, const std::function<bool(int, int)>& usable) {
    for (int r = 0; r <= 11; ++r)
        for (int ty = y - r; ty <= y + r; ++ty)
            for (int tx = x - r; tx <= x + r; ++tx) {
                // Tiles inside the ring were tested at a smaller radius. At r = 2 the tile one
                // right and one down is skipped, since r = 1 covered it.
                if (std::abs(tx - x) != r && std::abs(ty - y) != r)
                    continue;
                if (usable(tx, ty))
                    return {tx, ty};
            }
    return {-1, -1};
}

// A building whose type name ends in "gate" is preferred, and the last such one in the list wins.
// A mod gate is taken just while no gate has been found, and a later regular gate replaces it.
// Without a gate or a usable tile nearby the old entrance stays, and update asks again on its next
// running step while entranceX is negative.
void World::findEntrance() {
    const PlacedObjects::Object* gate = nullptr;
    for (const PlacedObjects::Object& o : objects.objects) {
        if (o.entityClass != "building")
            continue;
        const std::string& n = o.typeName;
        if (n.size() >= 4 && n.compare(n.size() - 4, 4, "gate") == 0)
            gate = &o;
        else if (!gate && featureFlags().mods && isModGate && isModGate(n))
            gate = &o;
    }
    if (!gate)
        return;
    auto usable = [this](int x, int y) {
        // A hook that is not set counts as passed, so without hooks a path is enough.
        return map.pathAt(x, y) >= 0 && (!insideZoo || insideZoo(x, y)) && (!exhibitAt || exhibitAt(x, y) < 0);
    };
    auto [ex, ey] = entranceNear(int(std::floor(gate->x)), int(std::floor(gate->y)), usable);
    if (ex < 0 && ey < 0)
        return;
    guests.entranceX = ex;
    guests.entranceY = ey;
    SDL_Log("[Guests] entrance at %d,%d", ex, ey);
}

// Decides from the ground or water under the object whether it shows its dead look. An object
// without any of the three flags is never dead, and neither is the one being held, whose place is
// not settled yet.
bool World::looksDead(const PlacedObjects::Object& o) {
    if (!(o.deadOnLand || o.deadOnFlatWater || o.deadUnderwater) || (heldObjectId != 0 && o.id == heldObjectId))
        return false;
    const int tank = tankAtPoint(o.x, o.y);
    const Fences::Exhibit* e = tank >= 0 ? fences.exhibit(tank) : nullptr;
    const int depth = e ? Fences::waterDepth(*e) / 2 : 0;
    auto [fx, fy] = footprintOf(o);
    // A footprint of 0 at x = 5 would run from tile 5 to tile 4 and cover nothing; the minimum of
    // 1 prevents that.
    fx = std::max(fx, 1);
    fy = std::max(fy, 1);
    // A footprint of 2 spans one tile, so a quarter of it reaches from the centre to the edge. The
    // 0.01 keeps an edge lying on a tile border from touching the next tile: x = 5.5 with
    // footprint 2 gives 5.01 and 5.99, both tile 5.
    const int x0 = int(std::floor(o.x - float(fx) / 4 + 0.01f)), x1 = int(std::floor(o.x + float(fx) / 4 - 0.01f));
    const int y0 = int(std::floor(o.y - float(fy) / 4 + 0.01f)), y1 = int(std::floor(o.y + float(fy) / 4 - 0.01f));
    bool onWater = false, onLand = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (map.tile(x, y))
                (map.isWater(x, y) ? onWater : onLand) = true;
    // This flag is decided first and returns, so the two water flags have no say for such an
    // object. Outside a tank one land tile under it is enough. Inside a tank a surface object
    // needs some water, and any other needs water deeper than its own height.
    if (o.deadOnLand) {
        if (!e)
            return onLand;
        return o.surfaceOnly ? depth <= 0 : depth <= o.objectHeight;
    }
    return (o.deadOnFlatWater && onWater) || (o.deadUnderwater && e && depth > 0);
}

void World::updateDeadLooks() {
    // The loop runs by index because putOut names the building by its position in the object list.
    for (size_t i = 0; i < objects.objects.size(); ++i) {
        PlacedObjects::Object& o = objects.objects[i];
        if (!(o.deadOnLand || o.deadOnFlatWater || o.deadUnderwater))
            continue;
        const bool dead = looksDead(o);
        // A building that turns dead after its look was known puts its guests out; one dead from the start does not.
        if (dead && !o.dead && o.deadKnown && o.entityClass == "building") {
            const int out = guests.putOut(int(i));
            if (LabTrace::enabled) {
                LabTrace::Scope trace("src/World", __LINE__, "World::updateDeadLooks", "0x4174dd", "Dead looks");
                LabTrace::step("src/World", __LINE__, "World::updateDeadLooks", "0x4174dd",
                               "Dead look: the building's guests put out", {{"what", o.displayName}, {"guests", out}});
            }
        }
        if (dead != o.dead && LabTrace::enabled)
            LabTrace::step("src/World", __LINE__, "World::updateDeadLooks", dead ? "0x44a6ae" : "0x410540",
                           dead ? "Dead look (idledead)" : "Alive again (idle)",
                           {{"what", o.displayName}, {"id", o.id}});
        // The stored state is replaced after the tests above, which compare it with the new one to
        // catch the moment of change.
        o.dead = dead;
        o.deadKnown = true;
    }
}

void World::countExhibitAnimals() {
    // One pass over the animals: how many stand in each exhibit, and how many of those are prehistoric.
    std::map<int, std::pair<int, int>> counts;
    for (const Animals::Member& m : animals.members) {
        // The held animal is in the player's hand, so it counts for no exhibit.
        if (m.id == animals.held)
            continue;
        auto& [all, prehistoric] = counts[m.exhibit];
        ++all;
        if (m.type >= 0 && size_t(m.type) < animals.types.size() && animals.types[size_t(m.type)].dinosaur)
            ++prehistoric;
    }
    // Every exhibit is written, including those without animals; otherwise one that has just
    // emptied would keep its last count. Animals whose exhibit number matches no exhibit drop out
    // here.
    for (Fences::Exhibit& e : fences.exhibits) {
        auto found = counts.find(e.id);
        e.animalCount = found == counts.end() ? 0 : found->second.first;
        e.dinosaurCount = found == counts.end() ? 0 : found->second.second;
    }
}

// The part up to the pause test runs on each call, so the view can move while the zoo stands
// still. A negative realDt means no separate real time was given, and the camera then uses dt. The
// later systems depend on their order: fences report lost tanks before animals are relocated, and
// the counts are taken before the staff work.
void World::update(const Uint8* keys, float dt, float realDt) {
    ProfileScope scope("world update");
    auto step = [this](const char* name) {
        if (stepObserver)
            stepObserver(name);
    };
    auto down = [keys](int scancode) { return keys && keys[scancode]; };

    // A reload of the game's data deleted the animations and may have changed the types: read them anew.
    if (resources && resources->animationGeneration() != typeDataGeneration) {
        typeDataGeneration = resources->animationGeneration();
        forgetTypeData();
    }

    step("zoom");
    renderer.zoom = programZoom();

    step("camera");
    const float t = realDt < 0 ? dt : realDt;
    const float z = renderer.effectiveZoom();
    // Dividing by the zoom keeps the speed on the screen at 300 pixels a second. At zoom 2 and
    // 0.02 seconds the camera moves 3 units, which show as 6 pixels.
    const float s = (1.0f / z) * (t * 300.0f);
    float moveX = 0, moveY = 0;
    if (down(SDL_SCANCODE_LEFT) || down(SDL_SCANCODE_A))
        moveX += s;
    if (down(SDL_SCANCODE_RIGHT) || down(SDL_SCANCODE_D))
        moveX -= s;
    if (down(SDL_SCANCODE_UP) || down(SDL_SCANCODE_W))
        moveY += s;
    if (down(SDL_SCANCODE_DOWN) || down(SDL_SCANCODE_S))
        moveY -= s;
    // The camera holds whole numbers, so the fraction is carried to the next call. A move of 0.6
    // gives 0 and keeps 0.6, then 1.2 gives 1 and keeps 0.2. Without the carry such slow scrolling
    // would never move the view. Letting go of the keys drops the rest.
    auto scroll = [](float move, float& remainder, int& cam) {
        if (move == 0) {
            remainder = 0;
            return;
        }
        move += remainder;
        const int whole = int(move);
        cam += whole;
        remainder = move - float(whole);
    };
    scroll(moveX, keyScrollX, renderer.camX);
    scroll(moveY, keyScrollY, renderer.camY);
    if (edgeScrollAllowed && Display::edgeScroll()) {
        SDL_Window* under = SDL_GetMouseFocus();
        // The edge scrolls just when the mouse and the keyboard are in the same window of the
        // program, not while the player works elsewhere.
        if (under && under == SDL_GetKeyboardFocus()) {
            int mx = 0, my = 0, w = 0, h = 0;
            SDL_GetMouseState(&mx, &my);
            SDL_GetWindowSize(under, &w, &h);
            const bool full = (SDL_GetWindowFlags(under) & SDL_WINDOW_FULLSCREEN) != 0;
            const int nearEdge = full ? 3 : 8, farEdge = full ? 2 : 7;
            const int n = int(std::lround(mouseScrollSpeed * 30.0f * t / z));
            if (mx <= nearEdge)
                renderer.camX += n;
            else if (mx >= w - farEdge)
                renderer.camX -= n;
            if (my <= nearEdge)
                renderer.camY += n;
            else if (my >= h - farEdge)
                renderer.camY -= n;
        }
    }
    // However far the keys or the window's edge push it, the view stays over the map.
    renderer.keepCentreOverMap();
    if (down(SDL_SCANCODE_RIGHTBRACKET)) {
        renderer.zoom = std::min(renderer.zoom + 0.01f, 3.0f);
        // The zoom is written back to the shared value, since the next call starts by reading it
        // from there and would lose the change.
        programZoom() = renderer.zoom;
    }
    if (down(SDL_SCANCODE_LEFTBRACKET)) {
        renderer.zoom = std::max(renderer.zoom - 0.01f, 0.2f);
        programZoom() = renderer.zoom;
    }

    step("grid");
    // The counter goes up on each call because it stands first in the condition. After a switch
    // ten calls must pass, so a held Ctrl+G does not flip the grid on every step.
    if (++gridSteps >= 10 && down(SDL_SCANCODE_G) && (SDL_GetModState() & KMOD_CTRL)) {
        renderer.gridOn = !renderer.gridOn;
        SDL_Log("[World] Grid: %s", renderer.gridOn || renderer.gridForced ? "ON" : "OFF");
        gridSteps = 0;
    }

    step("follow");
    // Following comes after the scrolling and so overrides it. It ends by itself once the member
    // no longer exists.
    if (followStaff >= 0) {
        if (const Staff::Member* m = staff.member(followStaff))
            centerOn(m->x, m->y);
        else
            followStaff = -1;
    }

    step("sound pause");
    SoundManager::instance().setPaused(paused);
    animals.worldPaused = paused;
    fences.worldPaused = paused;

    step("hooks");
    // The staff and the flyers hear through the animals' hook, which answers the point's offset from the view.
    if (!staff.soundAtHook) {
        staff.soundAtHook = [this](float x, float y, float& dx, float& dy) {
            // The animals' hook is looked up at the time of the call, so a hook set or replaced
            // later still takes effect.
            return animals.soundPosition && animals.soundPosition(x, y, dx, dy);
        };
        ambient.listener = staff.soundAtHook;
    }
    if (!animals.soundPosition)
        animals.soundPosition = [this](float x, float y, float& dx, float& dy) { return screenOffset(x, y, dx, dy); };
    if (!ambient.listener)
        ambient.listener = animals.soundPosition;

    step("dead looks");
    updateDeadLooks();

    // A dt of 0 stops the zoo when a real time was passed along. With a negative realDt the step
    // runs even at 0, unless the game is paused.
    if (paused || !(dt > 0 || realDt < 0)) {
        // The animals the player adopts or removes while the zoo stands still are counted at once, so that the
        // windows and a keeper's assignment see them.
        countExhibitAnimals();
        return;
    }

    step("entities");
    entities.update(dt);
    step("fences");
    fences.update(dt);
    step("flyers");
    ambient.update(dt, map);
    step("fireworks");
    Celebrations::updateFireworks(dt);
    step("index");
    indexCountdown -= dt;
    if (indexCountdown <= 0)
        rebuildIndex();
    step("units");
    // This step's units enter the index afresh.
    index.clearUnits();
    animals.addTo(index);
    staff.addToGrid(index);
    guests.addToGrid(index);
    step("world clock");
    worldClock += dt;

    step("random sounds");
    randomSoundClock += dt;
    // One draw is made per whole second of game time. A step that brings the clock to 2.5 makes
    // two draws and leaves 0.5 for later.
    while (randomSoundClock >= 1.0f) {
        randomSoundClock -= 1.0f;
        int total = 0;
        for (const auto& [name, weight] : randomSounds)
            total += std::max(weight, 0);
        // Both values must be above zero, as each is used as a divisor for the random number.
        if (randomChance > 0 && total > 0 && std::rand() % randomChance == 0) {
            int r = std::rand() % total;
            for (const auto& [name, weight] : randomSounds) {
                // Weights 3 and 1 give r from 0 to 3: 0, 1 and 2 fall below zero at the first
                // sound, 3 at the second. A negative weight counts as 0 and is never picked.
                r -= std::max(weight, 0);
                if (r < 0) {
                    int ax = std::rand() % 400, bx = std::rand() % 400;
                    int ay = std::rand() % 300, by = std::rand() % 300;
                    // The difference of two draws lies between -399 and 399 across and -299 and
                    // 299 down, with places near the middle more likely.
                    SoundManager::instance().playAt(name, float(ax - bx), float(ay - by), 0);
                    break;
                }
            }
        }
    }

    step("removed areas");
    {
        // The tanks the fences took away: their swimmers go back into crates, their piles go.
        std::vector<std::set<std::pair<int, int>>> removed;
        removed.swap(fences.removedTanks);
        for (const std::set<std::pair<int, int>>& area : removed) {
            animals.boxInArea(area);
            piles.removeCovered({area.begin(), area.end()});
        }
    }
    step("relocate");
    animals.relocate(&map, fenceAnswers);
    step("exhibit counts");
    // Counting after the relocation puts animals that changed exhibit in the new one before the
    // staff, the shows and the guests are updated.
    countExhibitAnimals();
    {
        ProfileScope staffScope("staff update");
        step("staff");
        staff.update(dt, map, fences);
    }
    {
        ProfileScope showsScope("shows update");
        step("shows");
        shows.update(dt);
    }
    step("portals");
    fences.updatePortals(dt, [this](const Fences::Edge& edge) { return portalWantsOpen(edge); });
    {
        ProfileScope animalsScope("animals update");
        step("animals");
        animals.update(dt, worldClock, map, fenceAnswers);
    }
    step("pending animals");
    animals.processPending(&map, fenceAnswers);
    step("broken fences");
    {
        std::vector<FenceEdge> broken;
        // Breaks noted by the animals are carried out after their update. The swap empties the
        // list, so each break is handled once.
        broken.swap(animals.brokenFences);
        for (const FenceEdge& edge : broken)
            fences.breakFence({uint8_t(edge.side), edge.x, edge.y});
    }
    step("entrance");
    if (guests.entranceX < 0)
        findEntrance();
    {
        ProfileScope guestsScope("guests update");
        step("guests");
        guests.update(dt, guestParamA, guestParamB);
    }
    step("tallies");
    step("viewing stamps");
    step("guest sounds");
    guestsAfterUpdate(dt);
    step("viewing areas");
    viewingTimer += dt;
    // The timer keeps running while the zoo has no guests, so the areas may be rebuilt as soon as
    // the first one is there; after that, at most once every half second.
    if (viewingTimer >= 0.5f && !guests.guests.empty()) {
        viewingTimer = 0;
        rebuildViewingAreas();
    }
    step("crowd voices");
    guestCrowdVoices(dt);
    step("world sounds");
    updateAmbientSounds(dt);
    step("piles");
    piles.update(dt);
    step("object timers");
    objects.tick(dt);
    step("scripts");
    EngineScripts::tick(*this, dt);
}

} // namespace kx1
