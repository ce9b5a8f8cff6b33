// The pieces raised walkways are drawn from: textured boxes for supports, the side walls of a low deck and
// the path piece on a deck. They are drawn at once, outside the ground's batches and frame cache.

#include "render/RenderScale.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Both factors multiply red, green and blue, so the left wall comes out darker than the right: a
// full channel of 255 becomes 111 on the left and 182 on the right.
constexpr float kLeftShade = 0.435f;
constexpr float kRightShade = 0.714f;
// Colours of the terrain types for a ground texture that is missing.
const SDL_Color kFallback[18] = {{76, 175, 80, 255},   {139, 195, 74, 255}, {210, 180, 140, 255}, {139, 90, 43, 255},
                                 {46, 125, 50, 255},   {121, 85, 72, 255},  {96, 125, 139, 255},  {158, 158, 158, 255},
                                 {240, 240, 240, 255}, {33, 150, 243, 255}, {21, 101, 192, 255},  {104, 159, 56, 255},
                                 {66, 165, 245, 255},  {51, 105, 30, 255},  {189, 189, 189, 255}, {66, 66, 66, 255},
                                 {160, 130, 90, 255},  {120, 170, 190, 255}};

// Either a texture with a white colour, which leaves the texture unchanged when the vertices
// multiply it, or no texture and a flat colour.
struct Surface {
    SDL_Texture* texture = nullptr;
    SDL_Color colour{255, 255, 255, 255};
};

Surface surfaceOf(SDL_Renderer* renderer, SpriteDatabase& sprites, int terrain) {
    Surface s;
    s.texture = sprites.groundTexture(renderer, terrain, 0);
    // The table is only read for terrain 0 to 17; any other number without a texture shows as
    // magenta.
    if (!s.texture)
        s.colour = terrain >= 0 && terrain < 18 ? kFallback[terrain] : SDL_Color{255, 0, 255, 255};
    return s;
}

// Only the colour channels are scaled, rounded to the nearest value and held within 0 to 255; the
// alpha is taken as given.
SDL_Color shaded(SDL_Color c, float f, uint8_t alpha) {
    auto scale = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(float(v) * f), 0l, 255l)); };
    return {scale(c.r), scale(c.g), scale(c.b), alpha};
}

// Texture coordinates are held within 0 to 1, so a surface larger than its texture stretches it
// instead of repeating it.
SDL_Vertex vertex(WorldRenderer::Screen p, SDL_Color c, float u, float v) {
    SDL_Vertex out;
    out.position = {p.x, p.y};
    out.color = c;
    out.tex_coord = {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
    return out;
}

// Quads, each four vertices drawn as the triangles 0-1-2 and 0-2-3, sent in one submission.
void drawQuads(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
    if (vertices.empty())
        return;
    std::vector<int> indices;
    // The second quad gets the indices 4, 5, 6, 4, 6, 7. Fewer than four vertices left over at the
    // end get no indices and are not drawn.
    for (int q = 0; q + 3 < int(vertices.size()); q += 4)
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(q + i);
    SDL_BlendMode saved = SDL_BLENDMODE_NONE;
    // SDL uses the renderer's blend mode for geometry without a texture, so fallback colours need
    // blending switched on for their alpha to count. The caller's mode is put back afterwards.
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    RenderScale::renderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                                int(indices.size()));
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

// Of four corners in ring order, the one lowest on the screen and its two ring neighbours, the one further
// left first.
struct FrontCorners {
    int low = 0, left = 0, right = 0;
};

// The two walls that meet at the lowest corner are the ones facing the viewer. On equal heights
// the earlier index wins.
FrontCorners frontCorners(const WorldRenderer::Screen (&p)[4]) {
    FrontCorners f;
    for (int k = 1; k < 4; ++k)
        if (p[k].y > p[f.low].y)
            f.low = k;
    // Adding 3 modulo 4 steps one back in the ring: for low = 2 the neighbours are 1 and 3, for
    // low = 0 they are 3 and 1.
    const int a = (f.low + 3) % 4, b = (f.low + 1) % 4;
    f.left = p[a].x <= p[b].x ? a : b;
    f.right = f.left == a ? b : a;
    return f;
}

} // namespace

// Draws the two front walls of a box and, if asked, its top, which is added last so that it lies
// over them. The alpha applies to the top alone; the walls are opaque.
void WorldRenderer::drawColumn(SDL_Renderer* renderer, SpriteDatabase& sprites, float x0, float y0, float x1, float y1,
                               float bottom, float top, int terrain, bool withTop, uint8_t alpha) const {
    if (!renderer || bottom >= top)
        return;
    // Ring order matters here: frontCorners takes adjacent indices as sharing an edge.
    const float wx[4] = {x0, x1, x1, x0}, wy[4] = {y0, y0, y1, y1};
    Screen low[4], high[4];
    for (int k = 0; k < 4; ++k) {
        low[k] = worldToScreen(wx[k], wy[k], bottom);
        high[k] = worldToScreen(wx[k], wy[k], top);
    }
    const Surface surface = surfaceOf(renderer, sprites, terrain);
    const FrontCorners f = frontCorners(low);
    // The texture covers four height units, so a box 1 high shows its upper quarter; above 4 it is
    // stretched.
    const float v = std::min(1.0f, (top - bottom) / 4);
    std::vector<SDL_Vertex> quads;
    for (auto [other, shade] : {std::pair{f.left, kLeftShade}, std::pair{f.right, kRightShade}}) {
        const SDL_Color c = shaded(surface.colour, shade, 255);
        // Wall length in tiles is the horizontal texture share: a support 0.5 wide shows half the
        // texture.
        const float len = std::min(1.0f, std::hypot(wx[other] - wx[f.low], wy[other] - wy[f.low]));
        quads.push_back(vertex(high[f.low], c, 0, 0));
        quads.push_back(vertex(high[other], c, len, 0));
        quads.push_back(vertex(low[other], c, len, v));
        quads.push_back(vertex(low[f.low], c, 0, v));
    }
    if (withTop) {
        const SDL_Color c{surface.colour.r, surface.colour.g, surface.colour.b, alpha};
        for (int k = 0; k < 4; ++k)
            quads.push_back(vertex(high[k], c, wx[k] - x0, wy[k] - y0));
    }
    drawQuads(renderer, surface.texture, quads);
}

// Both height arrays follow the corner order of wx and wy below, starting at (x, y). Unlike in
// drawColumn, the alpha applies to the walls.
void WorldRenderer::drawDeckSides(SDL_Renderer* renderer, SpriteDatabase& sprites, int x, int y,
                                  const std::array<float, 4>& deck, const std::array<float, 4>& lower, int terrain,
                                  uint8_t alpha) const {
    if (!renderer)
        return;
    const float wx[4] = {float(x), float(x + 1), float(x + 1), float(x)};
    const float wy[4] = {float(y), float(y), float(y + 1), float(y + 1)};
    // The front corner is chosen at height 0, so a sloped deck cannot change which walls count as
    // facing the viewer.
    Screen ground[4];
    for (int k = 0; k < 4; ++k)
        ground[k] = worldToScreen(wx[k], wy[k], 0);
    const Surface surface = surfaceOf(renderer, sprites, terrain);
    const FrontCorners f = frontCorners(ground);
    std::vector<SDL_Vertex> quads;
    for (auto [side, shade] : {std::pair{f.left, kLeftShade}, std::pair{f.right, kRightShade}}) {
        const auto other = side; // a plain variable, which every compiler lets the lambda capture
        const SDL_Color c = shaded(surface.colour, shade, alpha);
        // A point on the wall, with t running from 0 at the front corner to 1 at its neighbour.
        // With deck heights 2 and 4 there, t = 0.25 gives an upper edge at 2.5.
        auto at = [&](float t, bool upper) {
            const float h = upper ? deck[size_t(f.low)] + (deck[size_t(other)] - deck[size_t(f.low)]) * t
                                  : lower[size_t(f.low)] + (lower[size_t(other)] - lower[size_t(f.low)]) * t;
            return worldToScreen(wx[f.low] + (wx[other] - wx[f.low]) * t, wy[f.low] + (wy[other] - wy[f.low]) * t, h);
        };
        // Eight slices along the wall, so that a sloped deck's edge is followed.
        for (int i = 0; i < 8; ++i) {
            const float t0 = float(i) / 8, t1 = float(i + 1) / 8;
            const Screen a = at(t0, true), b = at(t1, true), bl = at(t1, false), al = at(t0, false);
            // Screen y grows downwards. A slice that has height at just one end is still drawn, so
            // a wall can taper to nothing.
            if (al.y <= a.y && bl.y <= b.y)
                continue; // no height on either side
            // The taller end sets the texture depth for both lower vertices; a slice 2 *
            // tileHeight pixels tall reaches 0.5.
            const float v0 = 0, v1 = std::min(1.0f, std::max(al.y - a.y, bl.y - b.y) / float(tileHeight * 4));
            quads.push_back(vertex(a, c, t0, v0));
            quads.push_back(vertex(b, c, t1, v0));
            quads.push_back(vertex(bl, c, t1, v1));
            quads.push_back(vertex(al, c, t0, v1));
        }
    }
    drawQuads(renderer, surface.texture, quads);
}

// Picks the path piece from the corner heights as seen in the current view and from the joining
// neighbours, then places its sprite at the deck's mean height.
void WorldRenderer::drawDeckPath(SDL_Renderer* renderer, SpriteDatabase& sprites, const std::string& pathName, int x,
                                 int y, const std::array<float, 4>& deck,
                                 const std::function<bool(int nx, int ny)>& joins, const SDL_Color* tint) const {
    if (!renderer || pathName.empty())
        return;
    // The tile's corners as view corners top, right, bottom, left.
    const int gx[4] = {x, x + 1, x + 1, x}, gy[4] = {y, y, y + 1, y + 1};
    Point view[4];
    float u0 = 1e30f, v0 = 1e30f;
    for (int k = 0; k < 4; ++k) {
        view[k] = toView(float(gx[k]), float(gy[k]));
        u0 = std::min(u0, view[k].x);
        v0 = std::min(v0, view[k].y);
    }
    float h[4] = {};
    int topCorner = 0;
    for (int k = 0; k < 4; ++k) {
        // The half-unit margin keeps rounding in toView from putting a corner in the wrong slot.
        // Heights are reordered from world corners to view slots, and topCorner remembers which
        // world corner landed in slot 0.
        const bool du = view[k].x > u0 + 0.5f, dv = view[k].y > v0 + 0.5f;
        const int slot = !du && !dv ? 0 : du && !dv ? 1 : du && dv ? 2 : 3;
        h[slot] = deck[size_t(k)];
        if (slot == 0)
            topCorner = k;
    }
    // The neighbour tile of a view cell next to this one.
    auto joinsCell = [&](float du, float dv) {
        // Aims at the middle of the neighbouring cell, so that rounding down after the way back to
        // world coordinates gives that tile and not one across its border.
        const Point w = fromView(u0 + 0.5f + du, v0 + 0.5f + dv);
        // Without a joins function no side counts as joined.
        return joins && joins(int(std::floor(w.x)), int(std::floor(w.y)));
    };
    const int piece = pathPieceCode(h, [&](int side) {
        static const float step[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        return joinsCell(step[side][0], step[side][1]);
    });
    const bool zoomedArt = RenderScale::zoomedInArt;
    const SpriteDatabase::PathArt& art = sprites.pathArt(renderer, pathName, piece, zoomedArt);
    // Both textures are laid on the same rectangle, computed from the same art fields below.
    SDL_Texture* texture = zoomedArt && art.zoomedTexture ? art.zoomedTexture : art.texture;
    if (!texture)
        return;
    // Taken at height 0 because the deck's height is subtracted separately below; passing it here
    // too would lift the sprite twice.
    const Screen top = worldToScreen(float(gx[topCorner]), float(gy[topCorner]), 0);
    // Art pixels map one to one at a tileWidth of 64; at 32 the sprite is drawn at half size.
    const float p = float(tileWidth) / 64;
    const float mean = (deck[0] + deck[1] + deck[2] + deck[3]) / 4;
    const float left = top.x - float(art.width) * p, w = float(art.textureWidth) * p;
    // The anchor lies half a tileHeight below the top corner, raised by the mean deck height:
    // corners 1, 1, 2, 2 lift it by 1.5 units. art.width and art.height are offsets back from that
    // anchor, while textureWidth and textureHeight give the drawn size.
    const float upper = top.y + float(tileHeight) / 2 - mean * heightScale() - float(art.height) * p;
    const float tall = float(art.textureHeight) * p;
    // The tint modulates through the vertex colour, so the texture's own modulation is never changed.
    const SDL_Color c = tint ? *tint : SDL_Color{255, 255, 255, 255};
    drawQuads(renderer, texture,
              {vertex({left, upper, 0}, c, 0, 0), vertex({left + w, upper, 0}, c, 1, 0),
               vertex({left + w, upper + tall, 0}, c, 1, 1), vertex({left, upper + tall, 0}, c, 0, 1)});
}

} // namespace kx1
