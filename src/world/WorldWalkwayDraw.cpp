// Drawing the walkway decks: one depth-ordered entry per deck, painted after the placed objects as supports or
// a solid block, an underside, the deck's surface and its railings.

#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kx1 {

namespace {
using Corners = std::array<int32_t, 4>;

constexpr SDL_Color kRemoval{255, 70, 60, 255};
constexpr SDL_Color kPlanned{120, 255, 120, 230};
constexpr SDL_Color kRefused{255, 90, 90, 230};
constexpr SDL_Color kConcrete{150, 150, 145, 255};
constexpr SDL_Color kSurface{176, 156, 120, 255};
constexpr SDL_Color kRailing{200, 180, 140, 255};

float mean(const Corners& c) {
    return float(c[0] + c[1] + c[2] + c[3]) / 4.0f;
}

// A box standing on the tile, in fractions of the tile from its corner 0 and in height steps.
struct Box {
    float x0, y0, x1, y1, h0, h1;
    bool top;
};
} // namespace

World::DeckLook World::deckLook(int x, int y, const Corners& c) const {
    DeckLook look;
    const WorldMap::Tile* t = map.tile(x, y);
    const Corners ground = t ? t->corner : Corners{};
    look.ground = mean(ground);
    look.top = mean(c);
    const int deckHigh = *std::max_element(c.begin(), c.end());
    const int groundLow = *std::min_element(ground.begin(), ground.end());
    if (t && deckHigh <= groundLow + 2) {
        look.fill = true;
    } else {
        look.supports = look.top - 0.35f > look.ground + 0.1f;
        if (look.supports && look.top - 0.35f - look.ground >= 4) {
            look.beamEast = walkwayConnects(walkways, x, y, 1);
            look.beamSouth = walkwayConnects(walkways, x, y, 2);
        }
        const bool flat = c[0] == c[1] && c[1] == c[2] && c[2] == c[3];
        look.slab = flat && t && std::all_of(ground.begin(), ground.end(), [&c](int32_t g) { return g < c[0]; });
    }
    for (int dir = 0; dir < 4; ++dir) {
        bool joined = walkwayConnects(walkways, x, y, dir);
        if (!joined) {
            // A deck that comes down to a ground path joins it where the heights meet.
            int dx, dy, a, b, na, nb;
            directionStep(dir, dx, dy);
            edgeCorners(dir, a, b);
            edgeCorners(dir + 2, na, nb);
            const WorldMap::Tile* n = map.tile(x + dx, y + dy);
            joined = n && map.pathAt(x + dx, y + dy) >= 0 && n->corner[size_t(na)] == c[size_t(a)] &&
                     n->corner[size_t(nb)] == c[size_t(b)];
        }
        look.railing[size_t(dir)] = !joined;
    }
    return look;
}

void World::collectWalkways(const WorldRenderer& view, std::vector<Drawable>& out) {
    if (!ExtraFlags::elevatedpaths)
        return;
    auto add = [this, &view, &out](int x, int y, const Corners& c, std::optional<SDL_Color> colour) {
        const WorldRenderer::Screen anchor = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, mean(c));
        const WorldRenderer::Screen base = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0);
        Drawable d;
        d.depth = base.depth + 0.6f - 0.001f;
        d.x = anchor.x;
        d.y = anchor.y;
        d.direction = 4;
        d.frame = -1;
        if (colour) {
            d.tinted = true;
            d.tint = {colour->r, colour->g, colour->b, colour->a};
        }
        const WorldRenderer* projection = &view;
        d.paint = [this, projection, x, y, c, colour](SDL_Renderer* target) {
            const uint8_t alpha = colour ? colour->a : 255;
            const DeckLook look = deckLook(x, y, c);
            auto point = [projection, x, y](float fx, float fy, float h) {
                const WorldRenderer::Screen s = projection->worldToScreen(float(x) + fx, float(y) + fy, h);
                return SDL_FPoint{s.x, s.y};
            };
            auto quad = [target](SDL_FPoint a, SDL_FPoint b, SDL_FPoint cc, SDL_FPoint d, SDL_Color col) {
                const SDL_Vertex v[4] = {{a, col, {0, 0}}, {b, col, {0, 0}}, {cc, col, {0, 0}}, {d, col, {0, 0}}};
                const int index[6] = {0, 1, 2, 0, 2, 3};
                RenderScale::renderGeometry(target, nullptr, v, 4, index, 6);
            };
            SDL_Color concrete = kConcrete;
            concrete.a = alpha;
            const float fx[4] = {0, 1, 1, 0}, fy[4] = {0, 0, 1, 1};
            const WorldMap::Tile* t = map.tile(x, y);
            const Corners ground = t ? t->corner : Corners{};
            if (look.fill) {
                for (int k = 0; k < 4; ++k) {
                    const int n = (k + 1) % 4;
                    quad(point(fx[k], fy[k], float(ground[size_t(k)])), point(fx[n], fy[n], float(ground[size_t(n)])),
                         point(fx[n], fy[n], float(c[size_t(n)])), point(fx[k], fy[k], float(c[size_t(k)])), concrete);
                }
            } else {
                auto box = [&](const Box& b) {
                    const float bx[4] = {b.x0, b.x1, b.x1, b.x0}, by[4] = {b.y0, b.y0, b.y1, b.y1};
                    for (int k = 0; k < 4; ++k) {
                        const int n = (k + 1) % 4;
                        quad(point(bx[k], by[k], b.h0), point(bx[n], by[n], b.h0), point(bx[n], by[n], b.h1),
                             point(bx[k], by[k], b.h1), concrete);
                    }
                    if (b.top)
                        quad(point(bx[0], by[0], b.h1), point(bx[1], by[1], b.h1), point(bx[2], by[2], b.h1),
                             point(bx[3], by[3], b.h1), concrete);
                };
                const float f = look.ground, postTop = look.top - 0.35f;
                if (look.supports) {
                    box({0.28f, 0.28f, 0.72f, 0.72f, f, f + 0.3f, true});
                    box({0.37f, 0.37f, 0.63f, 0.63f, f + 0.3f, postTop, false});
                    const float mid = f + (postTop - f) / 2;
                    if (look.beamEast)
                        box({0.5f, 0.44f, 1.5f, 0.56f, mid - 0.25f, mid, true});
                    if (look.beamSouth)
                        box({0.44f, 0.5f, 0.56f, 1.5f, mid - 0.25f, mid, true});
                }
                if (look.slab)
                    box({0, 0, 1, 1, float(c[0]) - 0.35f, float(c[0]), false});
            }
            SDL_Color surface = colour ? *colour : kSurface;
            quad(point(0, 0, float(c[0])), point(1, 0, float(c[1])), point(1, 1, float(c[2])), point(0, 1, float(c[3])),
                 surface);
            SDL_SetRenderDrawColor(target, kRailing.r, kRailing.g, kRailing.b, alpha);
            for (int dir = 0; dir < 4; ++dir) {
                if (!look.railing[size_t(dir)])
                    continue;
                int a, b;
                edgeCorners(dir, a, b);
                const SDL_FPoint a0 = point(fx[a], fy[a], float(c[size_t(a)]));
                const SDL_FPoint b0 = point(fx[b], fy[b], float(c[size_t(b)]));
                const SDL_FPoint a1 = point(fx[a], fy[a], float(c[size_t(a)]) + 0.7f);
                const SDL_FPoint b1 = point(fx[b], fy[b], float(c[size_t(b)]) + 0.7f);
                drawScaledLine(target, a1.x, a1.y, b1.x, b1.y);
                drawScaledLine(target, a1.x, a1.y + 1, b1.x, b1.y + 1);
                for (float s : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
                    drawScaledLine(target, a0.x + (b0.x - a0.x) * s, a0.y + (b0.y - a0.y) * s, a1.x + (b1.x - a1.x) * s,
                                   a1.y + (b1.y - a1.y) * s);
            }
        };
        out.push_back(std::move(d));
    };

    for (const auto& [pos, deck] : walkways) {
        std::optional<SDL_Color> colour;
        if (bulldozerOn && ((pos.first == hoveredWalkwayX && pos.second == hoveredWalkwayY) ||
                            std::find(bulldozeWalkways.begin(), bulldozeWalkways.end(), pos) != bulldozeWalkways.end()))
            colour = kRemoval;
        add(pos.first, pos.second, deck.corner, colour);
    }
    if (walkwayDragOn || bridgeOn)
        for (const WalkwayPlanTile& p : walkwayPlan)
            if (!p.onGround)
                add(p.x, p.y, p.corner, p.allowed ? kPlanned : kRefused);
}

void World::drawWalkways(SDL_Renderer* target, const WorldRenderer& view) {
    std::vector<Drawable> decks;
    collectWalkways(view, decks);
    std::stable_sort(decks.begin(), decks.end(),
                     [](const Drawable& a, const Drawable& b) { return a.depth < b.depth; });
    for (const Drawable& d : decks)
        d.paint(target);
}

} // namespace kx1
