// Drawing the walkway decks: one depth-ordered entry per deck, painted after the placed objects as supports or
// a solid block, an underside, the deck's surface and its railings.

#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kx1 {

namespace {
using Corners = std::array<int32_t, 4>;

// Marks a deck under the bulldozer, hovered or already chosen. The two plan colours below have an
// alpha of 230, which paintDeck also passes on to the concrete and the railings.
constexpr SDL_Color kRemoval{255, 70, 60, 255};
constexpr SDL_Color kPlanned{120, 255, 120, 230};
constexpr SDL_Color kRefused{255, 90, 90, 230};
constexpr int kConcreteTerrain = 14;
constexpr SDL_Color kRailing{200, 180, 140, 255};

float mean(const Corners& c) {
    return float(c[0] + c[1] + c[2] + c[3]) / 4.0f;
}

} // namespace

// Works out from the heights and the neighbours which parts a deck needs; paintDeck then draws
// them. A missing tile counts as ground at height 0 and gets neither fill nor slab.
World::DeckLook World::deckLook(int x, int y, const Corners& c) const {
    DeckLook look;
    const WorldMap::Tile* t = map.tile(x, y);
    const Corners ground = t ? t->corner : Corners{};
    look.ground = mean(ground);
    look.top = mean(c);
    const int deckHigh = *std::max_element(c.begin(), c.end());
    const int groundLow = *std::min_element(ground.begin(), ground.end());
    // A low deck becomes a solid block when its highest corner is at most 2 above the lowest
    // ground corner. With the ground at 3, a deck at 5 is filled and one at 6 is not.
    if (t && deckHigh <= groundLow + 2) {
        look.fill = true;
    } else {
        // The underside lies 0.35 below the deck, and a post is drawn if more than 0.1 of height
        // is left under it. Cross beams need a gap of 4: over ground at 1, a deck at 5 leaves 3.65
        // and gets none, while one at 6 leaves 4.65.
        look.supports = look.top - 0.35f > look.ground + 0.1f;
        if (look.supports && look.top - 0.35f - look.ground >= 4) {
            // Each deck looks just east and south, so the beam between two neighbours is drawn
            // once, by the western or northern one.
            look.beamEast = walkwayConnects(walkways, x, y, 1);
            look.beamSouth = walkwayConnects(walkways, x, y, 2);
        }
        const bool flat = c[0] == c[1] && c[1] == c[2] && c[2] == c[3];
        // The slab is a level box, so it needs four equal deck corners and ground that stays below
        // them everywhere.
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
            // Both corner heights must be equal; a difference of one unit keeps the railing up.
            joined = n && map.pathAt(x + dx, y + dy) >= 0 && n->corner[size_t(na)] == c[size_t(a)] &&
                     n->corner[size_t(nb)] == c[size_t(b)];
        }
        look.railing[size_t(dir)] = !joined;
    }
    return look;
}

// Adds one drawable for each deck and for each raised tile of the current plan. Nothing is painted
// yet: the work waits in the paint function, so the caller can sort first.
void World::collectWalkways(const WorldRenderer& view, std::vector<Drawable>& out) {
    if (!ExtraFlags::elevatedpaths)
        return;
    auto add = [this, &view, &out](int x, int y, const Corners& c, const std::string& name,
                                   std::optional<SDL_Color> colour) {
        const WorldRenderer::Screen anchor = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, mean(c));
        const WorldRenderer::Screen base = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0);
        Drawable d;
        // The depth comes from the tile at height 0, so raising a deck does not change its place
        // in the drawing order, while the anchor above does use the deck's height.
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
        // Corners, name and colour are copied into the function, since the walkway or plan entry
        // may change before it runs. The view is held by pointer and must outlive the drawables,
        // as must the World.
        d.paint = [this, projection, x, y, c, name, colour](SDL_Renderer* target) {
            paintDeck(target, *projection, x, y, c, name, colour ? &*colour : nullptr);
        };
        out.push_back(std::move(d));
    };

    for (const auto& [pos, deck] : walkways) {
        std::optional<SDL_Color> colour;
        if (bulldozerOn && ((pos.first == hoveredWalkwayX && pos.second == hoveredWalkwayY) ||
                            std::find(bulldozeWalkways.begin(), bulldozeWalkways.end(), pos) != bulldozeWalkways.end()))
            colour = kRemoval;
        add(pos.first, pos.second, deck.corner, deck.name, colour);
    }
    // Plan tiles lying on the ground are left out, as they need no deck.
    if (walkwayDragOn || bridgeOn)
        for (const WalkwayPlanTile& p : walkwayPlan)
            if (!p.onGround)
                add(p.x, p.y, p.corner, pathType, p.allowed ? kPlanned : kRefused);
}

// Paints from the bottom up, so each later part covers the earlier ones: fill or supports, slab,
// surface, railings. A null colour means an ordinary deck at full opacity.
void World::paintDeck(SDL_Renderer* target, const WorldRenderer& projection, int x, int y, const Corners& c,
                      const std::string& name, const SDL_Color* colour) {
    SpriteDatabase& sprites = SpriteDatabase::instance();
    const uint8_t alpha = colour ? colour->a : 255;
    const DeckLook look = deckLook(x, y, c);
    const WorldMap::Tile* t = map.tile(x, y);
    const Corners ground = t ? t->corner : Corners{};
    auto point = [&projection, x, y](float fx, float fy, float h) {
        const WorldRenderer::Screen s = projection.worldToScreen(float(x) + fx, float(y) + fy, h);
        return SDL_FPoint{s.x, s.y};
    };
    const std::array<float, 4> deck{float(c[0]), float(c[1]), float(c[2]), float(c[3])};
    const std::array<float, 4> below{float(ground[0]), float(ground[1]), float(ground[2]), float(ground[3])};

    // Supports and a low deck's fill are cut where rising ground in front of the tile hides them.
    SDL_Rect savedClip{};
    const bool hadClip = RenderScale::clipEnabled(target);
    if (hadClip)
        RenderScale::getClipRect(target, &savedClip);
    const float f = look.ground;
    const float groundY = deckClipTop(projection, x, y, f);
    // deckClipTop answers 1e9 when it found no ground to cut at; any real screen position is far
    // below this limit.
    if (groundY < 1e8f) {
        // The rectangle starts far above the screen and ends at the ground line. For groundY 240.3
        // the height is 100241, which puts the lower edge at 241.
        SDL_Rect clip{-100000, -100000, 200000, int(std::ceil(groundY)) + 100000};
        if (hadClip) {
            SDL_Rect both{};
            // When the two areas do not meet, an empty rectangle is used so that nothing shows
            // outside the caller's clip.
            if (!SDL_IntersectRect(&clip, &savedClip, &both))
                both = {0, 0, 0, 0};
            clip = both;
        }
        RenderScale::setClipRect(target, &clip);
    }
    if (look.fill) {
        projection.drawDeckSides(target, sprites, x, y, deck, below, kConcreteTerrain, alpha);
    } else if (look.supports) {
        const float fx = float(x), fy = float(y), postTop = look.top - 0.35f;
        // A wide footing 0.3 high carries a narrower post that ends at the deck's underside.
        projection.drawColumn(target, sprites, fx + 0.28f, fy + 0.28f, fx + 0.72f, fy + 0.72f, f, f + 0.3f,
                              kConcreteTerrain, true, alpha);
        projection.drawColumn(target, sprites, fx + 0.37f, fy + 0.37f, fx + 0.63f, fy + 0.63f, f + 0.3f, postTop,
                              kConcreteTerrain, false, alpha);
        // The beams hang halfway up the post and reach to the middle of the next tile. With the
        // ground at 0 and the post top at 5 they fill the heights 2.25 to 2.5.
        const float mid = f + (postTop - f) / 2;
        if (look.beamEast)
            projection.drawColumn(target, sprites, fx + 0.5f, fy + 0.44f, fx + 1.5f, fy + 0.56f, mid - 0.25f, mid,
                                  kConcreteTerrain, true, alpha);
        if (look.beamSouth)
            projection.drawColumn(target, sprites, fx + 0.44f, fy + 0.5f, fx + 0.56f, fy + 1.5f, mid - 0.25f, mid,
                                  kConcreteTerrain, true, alpha);
    }
    // The caller's clip returns before the slab, the surface and the railings, which are not cut
    // by the ground line.
    if (groundY < 1e8f)
        RenderScale::setClipRect(target, hadClip ? &savedClip : nullptr);
    if (look.slab)
        projection.drawColumn(target, sprites, float(x), float(y), float(x + 1), float(y + 1), float(c[0]) - 0.35f,
                              float(c[0]), kConcreteTerrain, false, alpha);

    // The surface joins the neighbours the railings leave open.
    auto joins = [x, y, &look](int nx, int ny) {
        for (int dir = 0; dir < 4; ++dir) {
            int dx, dy;
            directionStep(dir, dx, dy);
            if (x + dx == nx && y + dy == ny)
                return !look.railing[size_t(dir)];
        }
        return false;
    };
    projection.drawDeckPath(target, sprites, name, x, y, deck, joins, colour);

    SDL_SetRenderDrawColor(target, kRailing.r, kRailing.g, kRailing.b, alpha);
    // Corner places in the order of the height array: 0 at the tile's origin, 1 to the east, 2
    // diagonally opposite, 3 to the south.
    const float fx[4] = {0, 1, 1, 0}, fy[4] = {0, 0, 1, 1};
    for (int dir = 0; dir < 4; ++dir) {
        if (!look.railing[size_t(dir)])
            continue;
        int a, b;
        edgeCorners(dir, a, b);
        const SDL_FPoint a0 = point(fx[a], fy[a], float(c[size_t(a)]));
        const SDL_FPoint b0 = point(fx[b], fy[b], float(c[size_t(b)]));
        const SDL_FPoint a1 = point(fx[a], fy[a], float(c[size_t(a)]) + 0.7f);
        const SDL_FPoint b1 = point(fx[b], fy[b], float(c[size_t(b)]) + 0.7f);
        // The rail runs 0.7 above the deck and is drawn twice, one pixel apart, to look thicker.
        // Because both ends use their own corner height, it slopes with the deck.
        drawScaledLine(target, a1.x, a1.y, b1.x, b1.y);
        drawScaledLine(target, a1.x, a1.y + 1, b1.x, b1.y + 1);
        // Five posts, one at each end and at every quarter, join the deck's edge to the rail.
        for (float s : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            drawScaledLine(target, a0.x + (b0.x - a0.x) * s, a0.y + (b0.y - a0.y) * s, a1.x + (b1.x - a1.x) * s,
                           a1.y + (b1.y - a1.y) * s);
    }
}

// Returns the highest screen position that the ground reaches on a line from the tile's centre
// straight down the screen, or 1e9 if there is none.
float World::deckClipTop(const WorldRenderer& projection, int x, int y, float groundMean) const {
    // The world direction that moves straight down the screen, from the screen motion of one tile east and
    // one tile south.
    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
    const WorldRenderer::Screen o = projection.worldToScreen(cx, cy, groundMean);
    const WorldRenderer::Screen e = projection.worldToScreen(cx + 1, cy, groundMean);
    const WorldRenderer::Screen s = projection.worldToScreen(cx, cy + 1, groundMean);
    const float ex = e.x - o.x, ey = e.y - o.y, sx = s.x - o.x, sy = s.y - o.y;
    // (a, b) in world units with a * ex + b * sx = 0 (no sideways motion) and a downward screen motion.
    float a = sx, b = -ex;
    if (a * ey + b * sy < 0) {
        a = -a;
        b = -b;
    }
    const float length = std::hypot(a * ex + b * sx, a * ey + b * sy);
    // No usable downward direction exists here. Leaving now also keeps the division by norm away
    // from zero.
    if (length <= 0.0001f)
        return 1e9f;
    const float norm = std::hypot(a, b);
    a /= norm;
    b /= norm;
    float smallest = 1e9f;
    // The 28 samples lie a quarter tile apart, from the tile's own centre to 6.75 tiles in front
    // of it. Points off the map are passed over.
    for (int i = 0; i < 28; ++i) {
        const float px = cx + a * 0.25f * float(i), py = cy + b * 0.25f * float(i);
        const int tx = int(std::floor(px)), ty = int(std::floor(py));
        const WorldMap::Tile* t = map.tile(tx, ty);
        if (!t)
            continue;
        const float u = px - float(tx), v = py - float(ty);
        // Blends the four corner heights by the position within the tile; in the middle this is
        // their average.
        const float h = (float(t->corner[0]) * (1 - u) + float(t->corner[1]) * u) * (1 - v) +
                        (float(t->corner[3]) * (1 - u) + float(t->corner[2]) * u) * v;
        // Screen y grows downwards, so the smallest value belongs to the ground that rises highest
        // in the picture.
        smallest = std::min(smallest, projection.worldToScreen(px, py, h).y);
    }
    return smallest;
}

void World::drawWalkways(SDL_Renderer* target, const WorldRenderer& view) {
    std::vector<Drawable> decks;
    collectWalkways(view, decks);
    // Decks of equal depth keep the order in which they were collected, so planned tiles are
    // painted after the existing decks.
    std::stable_sort(decks.begin(), decks.end(),
                     [](const Drawable& a, const Drawable& b) { return a.depth < b.depth; });
    for (const Drawable& d : decks)
        d.paint(target);
}

} // namespace kx1
