// The guests' sprites for the frame's depth-ordered draw list: each guest in its outfit at its ground point,
// a guest on a grandstand seat in front of the stand, the guest in the hand with its outline, the stand set
// art beneath, the selected guest's tint and the selection sprite over the guest last put down.

#include "assets/Animation.h"
#include "guests/Guests.h"
#include "objects/DrawList.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

int frameAt(float animTime, const Animation* art) {
    const float ms = art->frameTime == 0 ? 100.0f : float(art->frameTime);
    return int(std::floor(animTime * 1000.0f / ms));
}

} // namespace

int Guests::facing(const WorldRenderer& view, const Guest& g) const {
    const WorldRenderer::Screen a = view.worldToScreen(g.x, g.y, 0);
    const WorldRenderer::Screen b = view.worldToScreen(g.x + g.dirX, g.y + g.dirY, 0);
    const double angle = std::atan2(double(b.x - a.x), double(-(b.y - a.y)));
    int n = int(std::lround(angle / (3.14159265358979 / 4)));
    n = ((n % 8) + 8) % 8;
    static const int kDirections[8] = {4, 0, 5, 1, 6, 2, 7, 3};
    return kDirections[n];
}

void Guests::collect(const WorldRenderer& view, const WorldMap&, std::vector<Drawable>& out) {
    if (guestsHidden)
        return;
    for (Guest& g : guests) {
        if (g.hidden)
            continue;
        Animation* art = animation(g, g.animation);
        if (!art)
            continue;
        const WorldRenderer::Screen at = view.worldToScreen(g.x, g.y, groundHeight(g.x, g.y) + g.heightOffset);
        float depth = at.depth;
        if (g.seat >= 0 && objects)
            for (const PlacedObjects::Object& o : objects->objects) {
                if (o.id != g.grandstand)
                    continue;
                const BuildingInfo& info = buildingInfo(o.definitionPath());
                const bool turned = (o.facing & 6) == 2 || (o.facing & 6) == 6;
                const float hx = float(turned ? info.footprintY : info.footprintX) / 4.0f;
                const float hy = float(turned ? info.footprintX : info.footprintY) / 4.0f;
                float deepest = depth;
                for (int c = 0; c < 4; ++c) {
                    const float cx = o.x + (c & 1 ? hx : -hx), cy = o.y + (c & 2 ? hy : -hy);
                    deepest = std::max(deepest, view.worldToScreen(cx, cy, 0).depth);
                }
                depth = deepest + 0.02f + at.depth * 0.00001f;
                break;
            }
        int frame = frameAt(g.animTime, art);
        if (g.playReverse && art->maxFrames > 0)
            frame = art->maxFrames - (frame % art->maxFrames) - 1;
        const int direction = facing(view, g);
        Drawable d;
        d.depth = depth;
        d.x = at.x;
        d.y = at.y;
        d.animation = art;
        d.direction = direction;
        if (g.id == held) {
            // The outline of the guest in the hand: green where it may be put down, red elsewhere.
            d.tint = heldMayPutDown ? std::array<uint8_t, 4>{0, 255, 0, 255} : std::array<uint8_t, 4>{255, 60, 60, 255};
            d.tinted = true;
            d.frame = 0;
            out.push_back(std::move(d));
            continue;
        }
        if (!g.standSetName.empty())
            if (Animation* under = animation(g, g.standSetName)) {
                Drawable s;
                s.depth = depth - 0.00001f;
                s.x = at.x;
                s.y = at.y;
                s.animation = under;
                s.direction = direction;
                s.tint = {255, 255, 110, 255};
                s.frame = frameAt(g.animTime, under);
                out.push_back(std::move(s));
                // The stand set art may replace the guest's own memo: look the guest's art up again.
                art = animation(g, g.animation);
                if (!art)
                    continue;
                d.animation = art;
            }
        d.tint = {255, 255, 110, 255};
        d.tinted = g.id == selected;
        d.frame = frame;
        out.push_back(d);
        if (g.id == lastPutDown && selectionArt) {
            Drawable mark;
            mark.depth = depth + 0.0001f;
            mark.x = at.x;
            mark.y = at.y - 36;
            mark.animation = selectionArt;
            mark.direction = 4;
            mark.frame = -1;
            out.push_back(std::move(mark));
        }
    }
}

} // namespace kx1
