// The placement ghost of the object type being placed: tinted green where it fits and can be paid, red
// otherwise. Over a tank, a ghost that neither floats nor has underwater art is drawn by the tank's contents
// hook, under the water, rather than in the frame's draw list.

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "world/World.h"

#include <cmath>

namespace kx1 {

namespace {

const std::array<uint8_t, 4> kFits{0, 255, 0, 255};
const std::array<uint8_t, 4> kRefused{255, 60, 60, 255};

// The ghost faces as the placed object will; single-view art without a view for that facing shows its one
// view, direction 4, as placed objects do.
CompassDirection ghostDirection(const WorldRenderer& view, int facing, Animation* art) {
    const double a = facing * M_PI / 4;
    const auto d = static_cast<CompassDirection>(view.facing(float(std::sin(a)), float(-std::cos(a))));
    return art && !art->directionInfo(d) ? CompassDirection::N : d;
}

} // namespace

void World::collectGhost(const WorldRenderer& view, std::vector<Drawable>& list) {
    if (!objectPending || objectType.empty() || !ghost)
        return;
    const bool floats = characteristics(objectType).csurface;
    const bool underwater = ghost->underwaterArt != nullptr;
    if (objects.tankAt && objects.tankAt(ghostX, ghostY) >= 0 && !floats && !underwater)
        return;
    Animation* art = ghost->idleArt;
    if (!art)
        return;
    float height = Animals::groundHeight(map, ghostX, ghostY);
    if (floats || underwater) {
        const Fences::Exhibit* tank =
            fences.exhibit(fences.exhibitAt(int(std::floor(ghostX)), int(std::floor(ghostY))));
        if (tank && tank->isTank)
            height = tank->waterSurface > -1e8f ? tank->waterSurface
                                                : float(tank->floorHeight + Fences::waterDepth(*tank) / 2);
    }
    const WorldRenderer::Screen at = view.worldToScreen(ghostX, ghostY, height);
    Drawable d;
    d.depth = at.depth;
    d.x = at.x;
    d.y = at.y;
    d.animation = art;
    d.direction = int32_t(ghostDirection(view, ghostFacing, art));
    d.tint = ghostFit != 0 || ghostUnaffordable ? kRefused : kFits;
    d.tinted = true;
    list.push_back(std::move(d));
}

void World::drawTankGhost(SDL_Renderer* renderer, const WorldRenderer& view, int tank, float surface) {
    if (!objectPending || objectType.empty() || !ghost || !objects.tankAt || objects.tankAt(ghostX, ghostY) != tank)
        return;
    Animation* art = ghost->underwaterArt;
    float height = surface;
    if (!art) {
        if (characteristics(objectType).csurface)
            return;
        art = ghost->idleArt;
        const WorldMap::Tile* tile = map.tile(int(std::floor(ghostX)), int(std::floor(ghostY)));
        height = tile ? float(tile->corner[0]) : 0.0f;
    }
    if (!art)
        return;
    const WorldRenderer::Screen at = view.worldToScreen(ghostX, ghostY, height);
    const std::array<uint8_t, 4>& t = ghostFit != 0 || ghostUnaffordable ? kRefused : kFits;
    const SDL_Color tint{t[0], t[1], t[2], t[3]};
    art->draw(renderer, at.x, at.y, ghostDirection(view, ghostFacing, art), &tint, -1);
}

} // namespace kx1
