// One frame of the World: the tank grid, the view's scale, then the ground, the flyers' shadows, everything
// standing on the ground in one depth order, the flyers, the entity list and the fireworks.

#include "animals/AnimalTank.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "render/ArtScaler.h"
#include "render/Display.h"
#include "render/GpuFsr.h"
#include "render/HdArt.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"
#include "render/Shaders.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"
#include "zoo/Celebrations.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

void World::draw(SDL_Renderer* target) {
    ProfileScope scope("world draw");
    Animation::enforceBudgets();

    // The first enclosed exhibit that lists a tile wins it; only tanks put their id there.
    const int gridW = std::max(map.width, 0), gridH = std::max(map.height, 0);
    tankGrid.assign(size_t(gridW) * size_t(gridH), -2);
    for (const Fences::Exhibit& e : fences.exhibits) {
        if (!e.enclosed)
            continue;
        for (const auto& [tx, ty] : e.tiles) {
            if (tx < 0 || ty < 0 || tx >= gridW || ty >= gridH)
                continue;
            int& cell = tankGrid[size_t(ty) * size_t(gridW) + size_t(tx)];
            if (cell == -2)
                cell = e.isTank ? e.id : -1;
        }
    }
    std::replace(tankGrid.begin(), tankGrid.end(), -2, -1);
    // Each tank's animals are collected once per frame, however many strips draw them.
    useTankDrawCache(true);

    RenderScale::setViewport(target, nullptr);
    RenderScale::setScale(target, 1, 1);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);

    SDL_Rect view = viewport;
    if (view.w < 1 || view.h < 1) {
        view = {0, 0, 0, 0};
        SDL_GetRendererOutputSize(target, &view.w, &view.h);
    }
    viewW = view.w;
    viewH = view.h;
    renderer.halfWidth = view.w / 2;
    renderer.halfHeight = view.h / 2;
    const float savedZoom = renderer.effectiveZoom();
    const float z = savedZoom * viewportScale;
    renderer.zoom = z;
    drawnZoom = z;
    renderer.refreshExtents();
    // A stored view, the overview map or a follow may aim past the edge: the frame shows the map all the same.
    renderer.keepCentreOverMap(float(renderer.halfWidth) / z, float(renderer.halfHeight) / z);
    profileCameraSample(renderer.camX, renderer.camY, paused);

    const bool hd = HdArt::active() || Shaders::haveSpriteShaders();
    const bool gpu = GpuFsr::upscalesZoom(z) && !hd;
    const ScalePlan plan = planScale(z, view.w, view.h, gpu, hd, Display::artFilter(), ArtScaler::loadFactor());
    SDL_Texture* savedTarget = RenderScale::state(target).target;
    const RenderScale::SpriteFilter savedFilter = RenderScale::spriteFilter;
    const bool ownLayer = plan.path == ScalePath::OwnLayer && beginOwnLayer(target, plan.layerW, plan.layerH);
    const bool gpuLayer = !ownLayer && gpu;
    if (gpuLayer) {
        GpuFsr::beginLayer(target, 0, int(std::ceil(float(view.w) / z)), int(std::ceil(float(view.h) / z)),
                           0xff000000u);
    } else if (!ownLayer) {
        // The world is drawn straight into the viewport at the frame's zoom.
        RenderScale::setViewport(target, &view);
        RenderScale::setScale(target, z, z);
        const ScalePlan straight =
            planScale(z, view.w, view.h, false, hd, Display::artFilter(), ArtScaler::loadFactor());
        RenderScale::zoomedInArt = straight.path == ScalePath::Straight && straight.zoomedArt;
        RenderScale::zoomedInZoom = RenderScale::zoomedInArt ? z : 1.0f;
        // The sprites draw their upscaled or high-definition textures for this frame too.
        Animation::zoomedInAllowed = RenderScale::zoomedInArt;
        applySpriteFilter(straightFilter(z, Display::artFilter()));
    }
    WorldRenderer logical = renderer;
    logical.zoom = 1.0f;
    logical.halfWidth = int(float(view.w) / (2 * z));
    logical.halfHeight = int(float(view.h) / (2 * z));
    Ambient::Projection projection = [&logical](float x, float y, float h) {
        WorldRenderer::Screen s = logical.worldToScreen(x, y, h);
        return SDL_FPoint{s.x, s.y};
    };

    const bool lit = featureFlags().daynight;
    Animation::lightingActive = lit;
    {
        ProfileScope terrain("terrain");
        // Both the straight frame and the own layer were cleared to opaque black above.
        renderer.groundOnClearedBlack = !gpuLayer;
        drawTerrain(target);
        renderer.groundOnClearedBlack = false;
    }
    if (lit) {
        ProfileScope shadows("lighting shadows");
        {
            ProfileScope prepare("lighting prepare");
            DayNightLighting::Scene scene;
            scene.fences = &fences;
            scene.walkways = &walkways;
            scene.staff = &staff;
            lighting.prepare(scene, resources, objects, map, renderer, worldClock, view.w, view.h, target);
        }
        {
            ProfileScope actors("lighting actors");
            DayNightLighting::ActorScene actorScene;
            actorScene.map = &map;
            actorScene.view = &renderer;
            actorScene.fences = &fences;
            actorScene.animals = &animals;
            actorScene.piles = &piles;
            actorScene.ambient = &ambient;
            actorScene.objects = &objects;
            actorScene.staff = &staff;
            actorScene.guests = &guests;
            lighting.collectActors(actorScene);
        }
        Animation::drawObserver = [this](SDL_Renderer* r, Animation* a, float x, float y, CompassDirection d,
                                         int frame) { lighting.drawGlows(r, a, x, y, static_cast<int>(d), frame); };
        {
            ProfileScope sun("lighting sun");
            lighting.updateSun(map, renderer);
        }
        {
            ProfileScope ground("lighting ground");
            lighting.drawShadows(target, renderer, map, [this](float x, float y) { return tankAt(x, y) < 0; });
        }
        // The lit surfaces are shaded on the pool while the objects are drawn.
        lighting.shadeSurfacesAhead(target, renderer, map, view);
    }
    // What the objects' draw takes is gathered while the lighting's shadows are laid on the pool; the frame is
    // drawn on again once they are.
    installTankHooks(logical);
    std::vector<Drawable> list;
    {
        ProfileScope fenceCollect("fence collect");
        fences.collect(logical, map, list);
    }
    collectFencePreviews(logical, list);
    std::vector<Piles::Drawn> onGround;
    piles.collect(logical, map, onGround);
    for (const Piles::Drawn& p : onGround) {
        Drawable d;
        d.depth = p.depth;
        d.x = p.x;
        d.y = p.y;
        d.animation = p.animation;
        d.direction = int32_t(p.direction);
        d.frame = p.frame;
        list.push_back(std::move(d));
    }
    guests.collect(logical, map, list);
    staff.draw(logical, map, list, nullptr);
    // The animals outside the tanks.
    animals.collect(logical, map, list);
    collectGhost(logical, list);
    {
        ProfileScope ordering("fence ordering");
        sortAgainstFences(list);
    }
    if (lit) {
        ProfileScope shadowsLaid("lighting shadows laid");
        lighting.finishShadows();
    }
    if (lit) {
        // The light is painted on the pool while the objects are drawn.
        ProfileScope lightAhead("lighting light ahead");
        lighting.paintLightAhead(target, renderer, map, view);
    }
    {
        ProfileScope water("tank water");
        fences.drawWater(target, logical, map);
    }
    drawToolPreview(target);
    if (!featureFlags().daynight)
        ambient.drawShadows(target, projection, map);
    {
        ProfileScope objectsDraw("objects draw");
        const bool elevated = featureFlags().elevatedpaths;
        objects.draw(target, logical, map, list, [this, elevated](float x, float y) {
            return elevated && walkwayAt(walkways, int(std::floor(x)), int(std::floor(y))) != nullptr;
        });
    }
    drawFootprintOutlines(target, logical);
    fences.tankContents = nullptr;
    fences.redrawTiles = nullptr;
    fences.tankTrainers = nullptr;
    drawWalkways(target, logical);
    drawWalkwayHover(target);
    drawTerrainToolOutline(target, logical);
    drawPathDragTiles(target, logical);
    drawPathDebug(target, logical);
    ambient.draw(target, projection, map);
    entities.draw(target, renderer.camX, renderer.camY, int(float(renderer.halfWidth) / z),
                  int(float(renderer.halfHeight) / z));

    if (gpuLayer)
        GpuFsr::drawLayer(target, 0, float(view.w) / z, float(view.h) / z, false, &view);
    releaseLayerTargets(ownLayer ? size_t(finishOwnLayer(target, view, savedTarget)) : 0);
    RenderScale::setScale(target, 1, 1);
    RenderScale::setViewport(target, nullptr);
    if (lit) {
        ProfileScope composite("lighting composite");
        lighting.composite(target, renderer, map, view);
        lighting.drawLamps(target, renderer, view);
    }
    Celebrations::drawFireworks(target, view);
    Animation::lightingActive = false;
    Animation::drawObserver = nullptr;
    RenderScale::zoomedInArt = false;
    Animation::zoomedInAllowed = false;
    RenderScale::restoreSpriteFiltering();
    RenderScale::spriteFilter = savedFilter;
    renderer.zoom = savedZoom;
    useTankDrawCache(false);
}

} // namespace kx1
