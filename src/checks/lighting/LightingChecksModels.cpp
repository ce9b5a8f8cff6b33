// The model groups of the lighting checks, on the populated fixture: pose models built on and off the worker
// path, the paused clock, the lit sides of animals, the on-disk model cache and a lamp's bulb behind a probe.

#include "assets/Animation.h"
#include "checks/lighting/LightingChecks.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightingModelCache.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace kx1 {

namespace LightingChecks {

namespace {

using D = CompassDirection;
using LightingAssets::Model;

// Height of the tile's first corner, or 0 when the map has no tile at x, y, so callers can aim the
// camera without testing for the map's edge.
float cornerHeight(const World& world, int x, int y) {
    const WorldMap::Tile* t = world.map.tile(x, y);
    return t ? float(t->corner[0]) : 0.0f;
}

// Only the id and the object name are set. poseModelChecks hands the same definition to both ways
// of building, so it cannot account for a difference between their models.
LightingAssets::Definition animatedBody() {
    LightingAssets::Definition d;
    d.id = 0;
    d.objectName = "animated body";
    return d;
}

// Each run packs its start into the high 32 bits and its length into the low 32, and the end is
// exclusive. A run of 0x0000000A00000003 holds 10, 11 and 12, while 13 is outside. Null spans hold
// nothing.
bool inSpans(const Animation::Spans* spans, uint64_t index) {
    if (!spans)
        return false;
    for (uint64_t run : *spans) {
        const uint64_t start = run >> 32, length = run & 0xffffffffu;
        if (index >= start && index < start + length)
            return true;
    }
    return false;
}

} // namespace

bool sameModel(const Model& a, const Model& b) {
    auto samePoint = [](const LightingAssets::Point& p, const LightingAssets::Point& q) {
        return std::memcmp(&p, &q, sizeof p) == 0;
    };
    // The order matters: the quad counts are compared before memcmp reads both arrays by a's size,
    // and the empty test keeps memcmp from being handed the null pointer an empty vector may give.
    return samePoint(a.origin, b.origin) && samePoint(a.cell, b.cell) && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz &&
           a.solidCount == b.solidCount && a.solid == b.solid && a.quads.size() == b.quads.size() &&
           (a.quads.empty() ||
            std::memcmp(a.quads.data(), b.quads.data(), a.quads.size() * sizeof(LightingAssets::SurfaceQuad)) == 0);
}

// Builds the same pose twice, once from the animation itself and once from a snapshot of it, and
// wants identical models. Up to six different animation folders are tried at three frames each, so
// at most 18 pairs are made.
void poseModelChecks(const LightingCheckLog& log, std::ostream& report, World& world) {
    std::set<std::string> seen;
    int made = 0, matched = 0;
    const LightingAssets::Definition body = animatedBody();
    for (const Animals::Member& m : world.animals.members) {
        Animation* art = world.animals.animation(m, m.animation, true);
        // The insert fails for a folder already seen, so a second animal of the same art is passed
        // over. Null art is dropped before it can enter the set and use up one of the six places.
        if (!art || !seen.insert(art->folder).second)
            continue;
        const int count = art->maxFrames;
        // First, middle and last frame: 10 frames give 0, 5 and 9. With one frame or none, all
        // three are frame 0, and each repeat still counts as a pair.
        for (int frame : {0, std::max(count / 2, 0), std::max(count - 1, 0)}) {
            std::shared_ptr<LightingAssets::ActorSnapshot> snapshot = LightingAssets::snapshotActor(*art, frame);
            if (!snapshot)
                continue;
            const Model direct = LightingAssets::buildModelNow(*art, body, 0.5f, 0.5f, frame, true);
            const Model worker = LightingAssets::buildActorInBackground(*snapshot, body, 0.5f, 0.5f, frame);
            ++made;
            // Two empty models would compare as equal, so an empty direct model counts as made but
            // not as matched, which fails the check below.
            if (!direct.quads.empty() && sameModel(direct, worker))
                ++matched;
        }
        if (seen.size() >= 6)
            break;
    }
    report << "pose models made on a worker: " << matched << " of " << made << " the same as made directly\n";
    // At least 12 pairs, or four folders with all three snapshots, are required, so that a fixture
    // with too few animals cannot pass on next to no evidence.
    log.check("an animal pose made on a worker is exactly the model made directly", made >= 12 && matched == made);
}

// A whole second is passed to update, so a clock that still ran would show it. The comparison can
// be exact because a stopped clock has nothing added to it. The world is still paused on return.
void pausedClockCheck(const LightingCheckLog& log, World& world) {
    world.paused = true;
    const double before = world.worldClock;
    world.update(SDL_GetKeyboardState(nullptr), 1.0f, -1.0f);
    log.check("pausing the zoo stops the cycle clock", world.worldClock == before);
}

// Turns all animals through eight headings and, after each draw, compares the side the lighting
// works out for an actor with the direction of the matching drawable. The feature flag and the
// hour are put back at the end, but the animals keep their last heading.
void facingChecks(const LightingCheckLog& log, std::ostream& report, World& world, SDL_Renderer* renderer,
                  const SDL_Rect& viewport) {
    world.setViewport(viewport, 1.0f);
    world.renderer.zoom = 1;
    world.draw(renderer);
    world.renderer.centerOn(39, 39, cornerHeight(world, 39, 39));
    const bool dayNight = featureFlags().daynight;
    const double hour = world.lighting.hourOverride;
    featureFlags().daynight = true;
    world.lighting.hourOverride = 12;
    int compared = 0, cardinal = 0;
    bool same = true;
    for (int f = 0; f < 8; ++f) {
        // One step is an eighth of a turn in radians. Step 0 gives the facing (0, -1) and step 2
        // gives about (1, 0).
        const float a = float(f) * 0.7853982f;
        for (Animals::Member& m : world.animals.members) {
            m.facingX = std::sin(a);
            m.facingY = -std::cos(a);
        }
        world.draw(renderer);
        std::vector<Drawable> drawn;
        // Collected with the same camera that the draw just used, so an animal's drawable and its
        // lighting instance should land on the same screen point.
        world.animals.collect(world.renderer, world.map, drawn);
        for (const DayNightLighting::Instance& instance : world.lighting.actorInstances) {
            const WorldRenderer::Screen s = world.renderer.worldToScreen(instance.x, instance.y, instance.z);
            for (const Drawable& d : drawn) {
                // The two lists share no index, so a pair is recognised by the same art and a
                // screen position within 0.01 on both axes. The break below stops at the first
                // match, so an instance is compared at most once; one without a match is not
                // counted, which is why the check also asks for 96 comparisons, 12 per heading on
                // average.
                if (d.animation != instance.art || std::fabs(d.x - s.x) >= 0.01f || std::fabs(d.y - s.y) >= 0.01f)
                    continue;
                ++compared;
                const int facing = static_cast<int>(world.lighting.actorFacing(instance, world.renderer));
                same = same && facing == d.direction;
                // Directions 4 to 7 are the ones the report counts as north, east, south or west.
                cardinal += facing >= 4 && facing <= 7 ? 1 : 0;
                break;
            }
        }
    }
    report << "Animals' lit sides compared: " << compared << ", of them north, east, south or west: " << cardinal
           << "\n";
    log.check("each animal is lit, masked and shadowed through the side it is drawn from, in eight facings",
              same && compared >= 96 && cardinal >= 1);
    featureFlags().daynight = dayNight;
    world.lighting.hourOverride = hour;
    world.draw(renderer);
}

// Runs only when KX_LIGHTING_CACHE_DIR is set and not empty; otherwise it returns without logging
// a check. It reads the cache's hit counter and last key around three builds of the same lamp, the
// third with one source pixel altered.
void cacheProbes(const LightingCheckLog& log, World& world) {
    const char* folder = std::getenv("KX_LIGHTING_CACHE_DIR");
    if (!folder || !*folder)
        return;
    Animation* art = world.objects.art("scenery/other/lamp.ai");
    const LightingAssets::Definition* lamp = LightingAssets::definitionById(101);
    if (!art || !lamp) {
        log.check("native four-view cache probe loads", false);
        return;
    }
    const Model first = LightingAssets::buildModelNow(*art, *lamp, 0.25f, 0.25f, 0, false);
    const LightingAssets::ModelCacheStats afterFirst = LightingAssets::modelCacheStats();
    const Model second = LightingAssets::buildModelNow(*art, *lamp, 0.25f, 0.25f, 0, false);
    const LightingAssets::ModelCacheStats afterSecond = LightingAssets::modelCacheStats();
    // The second build must add exactly one hit. The model must also not be empty, or reusing
    // nothing would pass.
    log.check("a repeated source shape reuses its on-disk model exactly",
              !first.quads.empty() && afterSecond.hits == afterFirst.hits + 1 && first.solid == second.solid &&
                  first.quads.size() == second.quads.size());

    // The altered pixel has to belong to the body, so the search takes the first one with an alpha
    // of 64 or more that lies outside the shadow spans. The spans count pixels as y times width
    // plus x, whereas the address uses the pitch, which may be wider than the row.
    const Animation::LightingFrame lf = art->lightingFrame(D(0), 0);
    SDL_Surface* s = lf.surface;
    uint32_t* body = nullptr;
    if (s && s->format->BytesPerPixel == 4)
        for (int y = 0; !body && y < s->h; ++y)
            for (int x = 0; !body && x < s->w; ++x) {
                uint32_t* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
                uint8_t r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(*p, s->format, &r, &g, &b, &a);
                if (a >= 64 && !inSpans(lf.shadowSpans, uint64_t(y) * uint64_t(s->w) + uint64_t(x)))
                    body = p;
            }
    if (!body) {
        log.check("native cache probe has a non-shadow body pixel", false);
        return;
    }
    // The surface belongs to the lamp's own art, so the pixel is saved here and written back once
    // the cache's figures have been read. Leaving early between the two would keep a hole in the
    // picture.
    const uint32_t kept = *body;
    *body = SDL_MapRGBA(s->format, 0, 0, 0, 0);
    // The model is thrown away; the call is made for the key it leaves in the cache's statistics.
    LightingAssets::buildModelNow(*art, *lamp, 0.25f, 0.25f, 0, false);
    const LightingAssets::ModelCacheStats changed = LightingAssets::modelCacheStats();
    *body = kept;
    log.check("changed source pixels select a different geometry-cache entry", changed.lastKey != afterSecond.lastKey);
}

// Draws the lamp at midnight twice, first in the open and then with a solid sprite in front. It
// has its own object list and lighting, so the world's are not altered, but it borrows the world's
// map, camera, fences, walkways and staff.
void occlusionProbe(const LightingCheckLog& log, std::ostream& report, World& world, ResourceManager* resources,
                    SDL_Renderer* renderer, const SDL_Rect& viewport) {
    auto zoo = std::make_unique<ZooReader>();
    auto objects = std::make_unique<PlacedObjects>();
    objects->load(*zoo, resources);
    objects->add("scenery/other/lamp.ai", 39.5f, 39.5f, 0);
    const bool dayNight = featureFlags().daynight;
    featureFlags().daynight = true;
    auto lighting = std::make_unique<DayNightLighting>();
    lighting->hourOverride = 0;
    DayNightLighting::Scene scene;
    scene.fences = &world.fences;
    scene.walkways = &world.walkways;
    scene.staff = &world.staff;
    // prepare must come before drawLamps, and the statistics are read only after both, once per
    // frame.
    auto frame = [&] {
        lighting->prepare(scene, resources, *objects, world.map, world.renderer, 0, viewport.w, viewport.h, renderer);
        lighting->drawLamps(renderer, world.renderer, viewport);
    };
    frame();
    const uint32_t lights = lighting->statistics.lights, seen = lighting->statistics.patchesDrawn;

    const float h = cornerHeight(world, 39, 39);
    const WorldRenderer::Screen foot = world.renderer.worldToScreen(39.5f, 39.5f, h);
    // Three pixels below the lamp's foot on the screen, turned back into a ground position at the
    // same height, puts the probe nearer the viewer than the lamp.
    const WorldRenderer::Point cover = world.renderer.screenToWorld(foot.x, foot.y + 3, h);
    Pallet grey;
    grey.count = 3;
    grey.colors[1] = 0xFF000000u;
    grey.colors[2] = 0xFF404040u;
    static const char* const names[] = {"NE", "SE", "SW", "NW"};
    // Only 0, 1 and 3 are used as an index; 2 and anything outside the table fall to SW, so the
    // array is never read out of bounds.
    const int side = world.renderer.facing(0, -1);
    std::unique_ptr<Animation> sprite =
        solidSprite(grey, 100, 100, 2, 50, 100, side == 0 || side == 1 || side == 3 ? names[side] : "SW");
    PlacedObjects::Object probe;
    probe.entityClass = "building";
    probe.subtype = "building";
    probe.typeName = "lighting_probe";
    probe.x = cover.x;
    probe.y = cover.y;
    // The object holds a bare pointer while sprite keeps ownership, so the probe has to leave the
    // list before the sprite is destroyed.
    probe.idleArt = sprite.get();
    objects->objects.push_back(probe);
    frame();
    const uint32_t coveredLights = lighting->statistics.lights, coveredPixels = lighting->statistics.patchesDrawn;
    report << "Occlusion probe lights=" << lights << " seen=" << seen << " coveredLights=" << coveredLights
           << " coveredPixels=" << coveredPixels << " cover=" << cover.x << "," << cover.y << "\n";
    // The number of lights must stay the same while the bulb's patches fall to none: the cover
    // hides the lamp's glow, not the light it casts.
    log.check("foreground hides bulb pixels without switching off its ground light",
              lights >= 1 && seen >= 1 && coveredLights == lights && coveredPixels == 0);
    featureFlags().daynight = dayNight;
    objects->objects.pop_back();
    // Released by hand, users before what they use. Left to the end of the scope, the sprite,
    // declared later, would be destroyed before the lighting that has just drawn with it.
    lighting.reset();
    objects.reset();
    zoo.reset();
}

} // namespace LightingChecks

} // namespace kx1
