// One frame of the World: the tank grid, the view's scale, then the ground, the flyers' shadows, everything
// standing on the ground in one depth order, the flyers, the entity list and the fireworks.

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/FrameProfile.h"
#include "world/World.h"
#include "zoo/Celebrations.h"

#include <algorithm>

namespace kx1 {

void World::draw(SDL_Renderer* target) {
    ProfileScope scope("world draw");
    Animation::enforceBudgets();

    // No exhibit encloses a tile yet: every tile lies outside tanks.
    tankGrid.assign(size_t(std::max(map.width, 0)) * size_t(std::max(map.height, 0)), -1);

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
    renderer.refreshExtents();
    profileCameraSample(renderer.camX, renderer.camY, paused);

    // The world is drawn straight into the viewport at the frame's zoom.
    RenderScale::setViewport(target, &view);
    RenderScale::setScale(target, z, z);
    WorldRenderer logical = renderer;
    logical.zoom = 1.0f;
    logical.halfWidth = int(float(view.w) / (2 * z));
    logical.halfHeight = int(float(view.h) / (2 * z));
    Ambient::Projection projection = [&logical](float x, float y, float h) {
        WorldRenderer::Screen s = logical.worldToScreen(x, y, h);
        return SDL_FPoint{s.x, s.y};
    };

    {
        ProfileScope terrain("terrain");
        drawTerrain(target);
    }
    { ProfileScope water("tank water"); }
    if (!featureFlags().daynight)
        ambient.drawShadows(target, projection, map);
    { ProfileScope fences("fence collect"); }
    std::vector<Piles::Drawn> list;
    piles.collect(logical, map, list);
    {
        ProfileScope ordering("fence ordering");
        std::stable_sort(list.begin(), list.end(),
                         [](const Piles::Drawn& a, const Piles::Drawn& b) { return a.depth < b.depth; });
    }
    {
        ProfileScope objectsDraw("objects draw");
        for (const Piles::Drawn& d : list)
            d.animation->draw(target, d.x, d.y, d.direction, nullptr, d.frame);
    }
    drawWalkways(target, logical);
    ambient.draw(target, projection, map);
    entities.draw(target, renderer.camX, renderer.camY, int(float(renderer.halfWidth) / z),
                  int(float(renderer.halfHeight) / z));

    RenderScale::setScale(target, 1, 1);
    RenderScale::setViewport(target, nullptr);
    Celebrations::drawFireworks(target, view);
    renderer.zoom = savedZoom;
}

} // namespace kx1
