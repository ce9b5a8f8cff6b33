#include "world/World.h"

#include "assets/Animation.h"
#include "foundation/MemoryTracker.h"
#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// The live Worlds. The art stores and the shared animation frames serve them all: a World that goes (the
// staging World of a failed load, say) takes nothing from the others.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

bool anyWorldOver(const ResourceManager* resources) {
    return std::any_of(liveWorlds().begin(), liveWorlds().end(),
                       [resources](const World* w) { return w->resources == resources; });
}

void forgetInEveryWorld(SDL_Surface* surface) {
    for (World* world : liveWorlds())
        world->lighting.forgetSurface(surface);
}

} // namespace

float& programZoom() {
    static float zoom = 1.0f;
    return zoom;
}

namespace {

// Charges what is allocated while it lives to the World's memory system; the charge also ends when the
// construction fails.
struct WorldMemoryScope {
    WorldMemoryScope() { MemoryTracker::instance().pushScope(MemorySystem::World, "World"); }
    ~WorldMemoryScope() { MemoryTracker::instance().popScope(); }
    WorldMemoryScope(const WorldMemoryScope&) = delete;
    WorldMemoryScope& operator=(const WorldMemoryScope&) = delete;
};

} // namespace

World::World(ResourceManager* resources, bool trial) : resources(resources), trial(trial) {
    WorldMemoryScope charge;
    fences.map = &map;
    animals.fences = &fences;
    animals.fenceQueries = &fenceAnswers;
    // The animals eat from and drop dung onto the ground's piles and shelter in the placed buildings.
    animals.piles = &piles;
    animals.objects = &objects;
    // Exhibit ratings: the animals rate their exhibits over this World's map and fences.
    animals.worldMap = &map;
    animals.installRating();
    shows.continuousShowInterval = 65;
    shows.frequentShowInterval = 90;
    shows.infrequentShowInterval = 120;
    shows.returnToKeeperThreshold = 5;
    shows.maxLength = 20;
    shows.minIdealLength = 5;
    shows.maxIdealLength = 7;
    shows.badTrick = 0;
    shows.goodTrick = 4;
    shows.greatTrick = 8;
    shows.badShow = 33;
    shows.goodShow = 66;
    shows.greatShow = 100;
    shows.defaultShowAdmission = 5.5;
    shows.minShowAdmission = 0;
    shows.maxShowAdmission = 12.0;
    shows.showAdmissionIncrement = 0.25;
    shows.maxDistToGoToShow = 150;
    // Shows: the zoo's systems the shows reach, then shows.cfg.
    Shows::Zoo showZoo{&map, &fences, &fenceAnswers, &animals, &staff, &guests, &objects, &piles, &gameDay, {}};
    showZoo.playSound = [](const std::string& name) { SoundManager::instance().play(name, 0); };
    shows.init(showZoo, resources);
    shows.takeSeat = [this](Guests::Guest& g, const PlacedObjects::Object& stand, int seat) {
        return guests.takeSeat(g, stand, seat);
    };
    shows.startStandSet = [this](Guests::Guest& g, const std::string& set) { guests.startStandSet(g, set); };
    shows.standSetNext = [this](Guests::Guest& g) { guests.standSetNext(g); };
    cancelShow = [this](int tank, const std::string& reason) { shows.cancel(tank, reason); };
    grandstandTank = [this](int objectId) { return shows.tankOfGrandstand(objectId); };
    if (!trial) {
        kx1::SpriteDatabase::instance().initialise(resources);
        kx1::SpriteDatabase::instance().loadTerrainTypes();
        kx1::SpriteManager::instance().initialise(resources);
    }
    liveWorlds().push_back(this);
    Animation::setReleaseHook(&liveWorlds(), forgetInEveryWorld);
    typeDataGeneration = resources ? resources->animationGeneration() : 0;
    SDL_Log("[World] World systems initialized");
}

World::~World() {
    if (minimapTexture)
        SDL_DestroyTexture(minimapTexture);
    releaseLayerTargets();
    std::erase(liveWorlds(), this);
    if (liveWorlds().empty())
        Animation::setReleaseHook(&liveWorlds(), {});
    SoundManager& sounds = SoundManager::instance();
    sounds.stop(worldLoopChannel);
    for (const auto& [object, track] : ambientLoops)
        sounds.stop(track);
    for (const auto& [filter, track] : filterSounds)
        sounds.stop(track);
    // Looping use sounds end with their zoo.
    for (const auto& [object, use] : useChannels)
        sounds.stop(use.channel);
    // The art stores outlive this World; they must not keep its resources once they may be gone, but they
    // keep them while another World still draws with them.
    if (!trial && !anyWorldOver(resources)) {
        SpriteDatabase::instance().release(resources);
        SpriteManager::instance().release(resources);
    }
}

void World::setViewport(const SDL_Rect& rect, float scale) {
    viewport = rect;
    viewportScale = scale > 0 ? scale : 1.0f;
}

void World::keepViewOverMap() {
    // The size of the window's view is known for certain only when a frame draws it, so without a viewport of its
    // own only the centre is kept here.
    if (viewport.w < 1 || viewport.h < 1) {
        renderer.keepCentreOverMap();
        return;
    }
    const float m = renderer.effectiveZoom() * viewportScale;
    // The same halves as the frame's drawing takes, so that the step and the frame agree on the limits.
    renderer.keepCentreOverMap(float(viewport.w / 2) / m, float(viewport.h / 2) / m);
}

WorldRenderer World::scaledView() const {
    WorldRenderer view = renderer;
    view.zoom = pickScale();
    return view;
}

WorldRenderer::Pick World::screenToWorld(int px, int py) const {
    const float m = pickScale();
    return scaledView().pickGround(float(px - viewport.x) / m, float(py - viewport.y) / m, map);
}

WorldRenderer::Pick World::centreTile() const {
    if (wholeOutput())
        return screenToWorld(viewW / 2, viewH / 2);
    return screenToWorld(viewport.x + viewport.w / 2, viewport.y + viewport.h / 2);
}

World::ScreenPoint World::worldToScreen(float x, float y, float h) const {
    const float m = pickScale();
    WorldRenderer::Screen s = scaledView().worldToScreen(x, y, h);
    return {true, int(std::lround(float(viewport.x) + m * s.x)), int(std::lround(float(viewport.y) + m * s.y))};
}

World::ScreenPoint World::tileToScreen(int x, int y) const {
    // The grid point's height from the tiles sharing it; the last existing one wins.
    int h = 0;
    const int sharers[4][3] = {{x - 1, y - 1, 2}, {x, y - 1, 3}, {x - 1, y, 1}, {x, y, 0}};
    for (const auto& s : sharers)
        if (const WorldMap::Tile* t = map.tile(s[0], s[1]))
            h = t->corner[size_t(s[2])];
    return worldToScreen(float(x), float(y), float(h));
}

void World::centerOn(float x, float y) {
    const WorldMap::Tile* t = map.tile(int(std::floor(x)), int(std::floor(y)));
    renderer.centerOn(x, y, t ? float(t->height) : 0.0f);
}

void World::centerOnStaff(int id) {
    if (const Staff::Member* m = staff.member(id))
        centerOn(m->x, m->y);
}

void World::centerOnAnimal(int id) {
    if (const Animals::Member* m = animals.member(id))
        centerOn(m->x, m->y);
}

void World::rotateView(int direction) {
    const float m = pickScale();
    int w = wholeOutput() ? viewW : viewport.w;
    int h = wholeOutput() ? viewH : viewport.h;
    WorldRenderer::Pick centre = scaledView().pickGround(float(w / 2) / m, float(h / 2) / m, map);
    float x = centre.x, y = centre.y;
    if (!centre.found) {
        WorldRenderer::Point c = renderer.viewCentre();
        float a = std::floor(c.x), b = std::floor(c.y);
        WorldRenderer::Cell p0 = renderer.viewPointToWorld(int(a), int(b));
        WorldRenderer::Cell p1 = renderer.viewPointToWorld(int(a) + 1, int(b));
        WorldRenderer::Cell p2 = renderer.viewPointToWorld(int(a), int(b) + 1);
        x = float(p0.x) + float(p1.x - p0.x) * (c.x - a) + float(p2.x - p0.x) * (c.y - b);
        y = float(p0.y) + float(p1.y - p0.y) * (c.x - a) + float(p2.y - p0.y) * (c.y - b);
    }
    x = std::clamp(x, 0.5f, std::max(0.5f, float(map.width) - 0.5f));
    y = std::clamp(y, 0.5f, std::max(0.5f, float(map.height) - 0.5f));
    renderer.rotate(direction);
    centerOn(x, y);
}

void World::stepZoom(int direction) {
    float z = direction >= 1 ? renderer.zoom * 2 : renderer.zoom / 2;
    renderer.zoom = std::clamp(z, 0.5f, 2.0f);
    programZoom() = renderer.zoom;
}

int World::directionForFacing(int facing) const {
    const int target = (((facing % 4) + 4) % 4 + 1) % 4;
    for (int i : {0, 2, 4, 6}) {
        double angle = i * 45.0 * M_PI / 180.0;
        float dx = float(std::sin(angle)), dy = float(-std::cos(angle));
        if (renderer.facing(dx, dy) == target)
            return i;
    }
    return 4;
}

} // namespace kx1
