// Putting an animation on screen through the render-scale layer: at a point with its origin there,
// stretched into a rectangle, onto a quad, as a projected silhouette; and whether a point hits a pixel.

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "render/TextureTags.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Draws one frame of an animation by resolving direction and frame to a cached texture, then
// handing a rectangle or four vertices to RenderScale. draw places the frame by its origin,
// drawFrame and drawInto fill a rectangle, and drawQuad and drawLit send geometry. Mirroring
// travels through the member lastMirrored, which is read after the direction lookup, so another
// lookup must not slip in between. litQuad computes the projected vertices that drawLit draws, and
// litQuadPixels finds the source pixels behind the same texture. hitTest works on source surfaces
// instead of textures and can unpack one.
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

SDL_RendererFlip flipFor(bool mirrored) {
    return mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
}

// The texture's picture part when it is padded, else null (the whole texture).
const SDL_Rect* pictureOf(SDL_Texture* texture, SDL_Rect* rect) {
    // The result points at the caller's rect, which therefore has to live until the draw call is
    // done.
    return textureSourceRect(texture, rect) ? rect : nullptr;
}

} // namespace

bool Animation::draw(SDL_Renderer* renderer, float x, float y, CompassDirection direction, const SDL_Color* tint,
                     int frame) {
    if (!renderer)
        return false;
    const DirectionInfo* info = directionInfo(direction);
    if (!info)
        return false;
    // The mirror flag and the origin are copied here, before textures() runs, so that both belong
    // to this direction lookup.
    const bool mirrored = lastMirrored == 1;
    const Point origin = info->origin;
    TextureList* list = textures(renderer, direction, usesHdArt(), frame >= 0 ? frame : currentFrame);
    if (!list || list->empty())
        return false;
    const int count = static_cast<int>(list->size());
    // A stale currentFrame restarts at 0, whereas an explicit frame wraps: frame 9 of a 4-frame
    // list shows frame 1. The stored value is corrected even when an explicit frame was asked for.
    if (currentFrame < 0 || currentFrame >= count)
        currentFrame = 0;
    const int index = frame < 0 ? currentFrame : frame % count;
    SDL_Texture* t = (*list)[static_cast<size_t>(index)];
    if (!t)
        return false;

    int w = 0, h = 0;
    textureLogicalSize(t, &w, &h);
    // Flipping moves the anchor to the other side of the picture. With a width of 40 and an origin
    // of 10, the left edge is x - 10 normally and x - 30 mirrored, so the anchor stays on x.
    float left = x - static_cast<float>(mirrored ? w - origin.first : origin.first);
    float top = y - static_cast<float>(origin.second);
    SDL_FRect to{left, top, static_cast<float>(w), static_cast<float>(h)};
    if (snapToPixels) {
        // Edges on whole output pixels, so that tiles drawn side by side meet without seams.
        float sx = 1, sy = 1;
        RenderScale::getScale(renderer, &sx, &sy);
        // A zero or negative scale would make the divisions below meaningless, so the unrounded
        // rectangle is kept.
        if (sx > 0 && sy > 0) {
            // Each edge is rounded by itself and the size follows from the edges. At scale 1.5, a
            // tile from 10 to 15 ends at round(22.5) / 1.5 = 15.33, and its neighbour starting at
            // 15 rounds to the same value. Rounding the width separately could open a gap.
            float l = std::round(sx * left) / sx, tp = std::round(sy * top) / sy;
            float r = std::round(sx * (left + static_cast<float>(w))) / sx;
            float b = std::round(sy * (top + static_cast<float>(h))) / sy;
            to = SDL_FRect{l, tp, r - l, b - tp};
        }
    }
    applyTextureScaleMode(t);
    if (tint) {
        SDL_SetTextureColorMod(t, tint->r, tint->g, tint->b);
        SDL_SetTextureAlphaMod(t, tint->a);
    }
    SDL_Rect picture;
    RenderScale::renderTextureRotated(renderer, t, pictureOf(t, &picture), &to, 0, nullptr, flipFor(mirrored));
    // Colour and alpha modulation stay on the texture after the draw, and the texture is cached,
    // so the next untinted draw would inherit them without this reset.
    if (tint) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // The observer receives the unrounded anchor and the frame index really drawn, after wrapping,
    // not the frame argument.
    if (lightingActive && ExtraFlags::daynight && drawObserver)
        drawObserver(renderer, this, x, y, direction, index);
    return true;
}

// With a null rect a null destination is passed on. The frame shown is currentFrame; there is no
// tint and the origin is not used.
void Animation::drawFrame(SDL_Renderer* renderer, const SDL_Rect* rect, CompassDirection direction) {
    if (!renderer)
        return;
    TextureList* list = textures(renderer, direction, usesHdArt(), currentFrame);
    if (!list || list->empty())
        return;
    // Turning to another direction restarts the sequence at frame 0. This tracks the directions
    // given to drawFrame; draw leaves lastDirection alone.
    if (static_cast<int>(direction) != lastDirection) {
        lastDirection = static_cast<int>(direction);
        currentFrame = 0;
    }
    if (currentFrame < 0 || currentFrame >= static_cast<int>(list->size()))
        currentFrame = 0;
    SDL_Texture* t = (*list)[static_cast<size_t>(currentFrame)];
    if (!t)
        return;
    applyTextureScaleMode(t);
    SDL_FRect to;
    if (rect)
        to = SDL_FRect{static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->w),
                       static_cast<float>(rect->h)};
    SDL_Rect picture;
    RenderScale::renderTextureRotated(renderer, t, pictureOf(t, &picture), rect ? &to : nullptr, 0, nullptr,
                                      flipFor(lastMirrored == 1));
}

// Draws at natural size with the top-left corner at x, y. The size comes from an existing normal
// texture if there is one, else from the source frame, so the first draw works before any texture
// was made. If neither gives a size, w and h stay 0 and nothing is drawn.
void Animation::drawInto(SDL_Renderer* renderer, int x, int y, CompassDirection direction) {
    int w = 0, h = 0;
    std::string name = directionName(direction, normalTextures);
    auto list = normalTextures.find(name);
    if (list != normalTextures.end()) {
        if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= list->second.size())
            currentFrame = 0;
        if (!list->second.empty() && list->second[static_cast<size_t>(currentFrame)])
            textureLogicalSize(list->second[static_cast<size_t>(currentFrame)], &w, &h);
        else
            sourceFrameSize(name, currentFrame, &w, &h);
    } else {
        // The key is resolved again against sources, since the one found above was chosen for the
        // texture map.
        name = directionName(direction, sources);
        auto slots = sources.find(name);
        if (slots != sources.end()) {
            if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= slots->second.size())
                currentFrame = 0;
            sourceFrameSize(name, currentFrame, &w, &h);
        }
    }
    if (w > 0 && h > 0) {
        SDL_Rect rect{x, y, w, h};
        drawFrame(renderer, &rect, direction);
    }
}

// A negative frame means frame 0 here, not currentFrame as in draw, and a frame past the end wraps
// around. The result can be null even for a non-empty list, so callers check it.
SDL_Texture* Animation::frameTexture(SDL_Renderer* renderer, CompassDirection direction, int frame) {
    TextureList* list = textures(renderer, direction, usesHdArt(), std::max(frame, 0));
    if (!list || list->empty())
        return nullptr;
    const size_t index = frame >= 0 ? static_cast<size_t>(frame) % list->size() : 0;
    return (*list)[index];
}

// The coordinates are used as given even when the direction is mirrored; a caller that wants the
// flip applied uses drawQuad with mirrorAware.
bool Animation::drawTinted(SDL_Renderer* renderer, CompassDirection direction, int frame, const SDL_FPoint* positions,
                           const SDL_FPoint* coords, SDL_Color colour) {
    return drawQuad(renderer, direction, frame, positions, coords, colour, false);
}

// positions and coords each hold four entries in order around the quad, because kQuadIndices
// splits it along the diagonal from corner 0 to corner 2. Coordinates run from 0 to 1 over the
// picture, whether or not the texture is padded.
bool Animation::drawQuad(SDL_Renderer* renderer, CompassDirection direction, int frame, const SDL_FPoint* positions,
                         const SDL_FPoint* coords, SDL_Color colour, bool mirrorAware) {
    if (!renderer || !positions || !coords || !directionInfo(direction))
        return false;
    SDL_Texture* t = frameTexture(renderer, direction, frame);
    if (!t)
        return false;
    applyTextureScaleMode(t);
    float fx = 1, fy = 1;
    const bool padded = textureUsedFraction(t, &fx, &fy);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float u = coords[i].x, w = coords[i].y;
        // The flip has to precede the padding scale. With fx = 0.75, u = 0 becomes 1 and then
        // 0.75, the picture's right edge; the other way round it would become 1 and sample the
        // padding.
        if (mirrorAware && lastMirrored == 1)
            u = 1 - u;
        if (padded) {
            u *= fx;
            w *= fy;
        }
        v[i].position = positions[i];
        v[i].color = colour;
        v[i].tex_coord = SDL_FPoint{u, w};
    }
    RenderScale::renderGeometry(renderer, t, v, 4, kQuadIndices, 6);
    return true;
}

// Fills v and texture without drawing; both are meaningful only when it returns true. projection
// receives points relative to the anchor, with y growing upwards.
bool Animation::litQuad(SDL_Renderer* renderer, CompassDirection direction, int frame, const Projection& projection,
                        uint8_t bottomAlpha, uint8_t topAlpha, SDL_Vertex (&v)[4], SDL_Texture*& texture) {
    if (!renderer || !projection)
        return false;
    const DirectionInfo* info = directionInfo(direction);
    if (!info)
        return false;
    const bool mirrored = lastMirrored == 1;
    const Point origin = info->origin;
    SDL_Texture* t = frameTexture(renderer, direction, frame);
    if (!t)
        return false;
    int w = 0, h = 0;
    textureLogicalSize(t, &w, &h);
    const float ox = static_cast<float>(mirrored ? w - origin.first : origin.first);
    const float oy = static_cast<float>(origin.second);
    float uMax = 1, vMax = 1;
    textureUsedFraction(t, &uMax, &vMax);
    // Swapping the two ends flips the picture within its used part: with uMax = 0.75 the left edge
    // samples 0 normally and 0.75 mirrored, and the right edge gets the other value.
    const float uLeft = mirrored ? uMax : 0, uRight = uMax - uLeft;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The top edge comes first. A 40 by 60 frame with origin (10, 50) spans x from -10 to 30 and y
    // from 50 down to -10, so pixels below the anchor get negative heights.
    const SDL_FPoint corners[4] = {{-ox, oy}, {fw - ox, oy}, {fw - ox, oy - fh}, {-ox, oy - fh}};
    const SDL_FPoint uv[4] = {{uLeft, 0}, {uRight, 0}, {uRight, vMax}, {uLeft, vMax}};
    for (int i = 0; i < 4; ++i) {
        SDL_FPoint p{0, 0};
        projection(corners[i].x, corners[i].y, &p);
        v[i].position = p;
        // Black vertices multiply the texture's colours to black and leave its alpha, giving a
        // silhouette that fades between topAlpha at vertices 0 and 1 and bottomAlpha at 2 and 3.
        v[i].color = SDL_Color{0, 0, 0, i < 2 ? topAlpha : bottomAlpha};
        v[i].tex_coord = uv[i];
    }
    texture = t;
    return true;
}

// Meant to follow litQuad with the same direction and frame, as it relies on the texture slot and
// lastMirrored from that lookup. An empty result means the pixels cannot be named, which includes
// every HD case. The surface and spans are borrowed from the animation.
Animation::LightingFrame Animation::litQuadPixels(CompassDirection direction, int frame) {
    const int d = static_cast<int>(direction);
    if (usesHdArt() || d < 0 || d >= 10)
        return {};
    // The slot that the texture litQuad took came from, when it still names the list it was made into.
    const bool lit = litSetsApply();
    // Slots are laid out in groups of ten directions: direction 3 is slot 3 for normal textures
    // and slot 23 for lit ones.
    const TextureSlot& slot = textureSlots[static_cast<size_t>((lit ? 2 : 0) * 10 + d)];
    if (slot.generation != textureGeneration || !slot.textures || slot.textures->empty() || slot.key.empty())
        return {};
    // Wraps exactly as frameTexture does, so that texture and pixels show the same frame.
    const uint32_t index = static_cast<uint32_t>(static_cast<size_t>(std::max(frame, 0)) % slot.textures->size());
    LightingFrame out;
    out.surface = sourceFrame(slot.key, index);
    if (lit) {
        auto spans = shadowSpans.find(slot.key);
        if (spans != shadowSpans.end() && index < spans->second.size())
            out.shadowSpans = &spans->second[index];
    }
    out.mirrored = lastMirrored == 1;
    return out;
}

bool Animation::drawLit(SDL_Renderer* renderer, CompassDirection direction, int frame, const Projection& projection,
                        uint8_t bottomAlpha, uint8_t topAlpha) {
    SDL_Vertex v[4];
    SDL_Texture* t = nullptr;
    if (!litQuad(renderer, direction, frame, projection, bottomAlpha, topAlpha, v, t))
        return false;
    applyTextureScaleMode(t);
    RenderScale::renderGeometry(renderer, t, v, 4, kQuadIndices, 6);
    return true;
}

// qx, qy is the tested point and x, y the anchor the frame is drawn at. The frame is unpacked if
// necessary, which also marks the sources as recently used.
bool Animation::hitTest(float qx, float qy, float x, float y, CompassDirection direction, int frame) {
    std::string name = directionName(direction, sources);
    const bool mirrored = lastMirrored == 1;
    auto slots = sources.find(name);
    auto origin = origins.find(name);
    if (slots == sources.end() || slots->second.empty() || origin == origins.end())
        return false;
    const size_t count = slots->second.size();
    const int wanted = frame >= 0 ? frame : currentFrame;
    const uint32_t index = static_cast<uint32_t>(static_cast<size_t>(wanted < 0 ? 0 : wanted) % count);
    SDL_Surface* s = sourceFrame(name, index);
    if (!s)
        return false;
    const int ox = mirrored ? s->w - origin->second.first : origin->second.first;
    // floor matters for points just outside: -0.5 becomes -1 and misses, while a plain cast would
    // give 0 and hit the first column.
    int lx = static_cast<int>(std::floor(qx - x + static_cast<float>(ox)));
    const int ly = static_cast<int>(std::floor(qy - y + static_cast<float>(origin->second.second)));
    if (lx < 0 || lx >= s->w || ly < 0 || ly >= s->h)
        return false;
    // Surfaces are stored unmirrored, so the column is reflected back: in a 40-wide frame column 5
    // reads column 34. The shadow spans below use unmirrored columns too.
    if (mirrored)
        lx = s->w - 1 - lx;

    const int bpp = s->format->BytesPerPixel;
    if (SDL_LockSurface(s) != 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + ly * s->pitch + lx * bpp;
    uint32_t pixel = 0;
    switch (bpp) {
    case 1:
        pixel = p[0];
        break;
    case 2:
        pixel = *reinterpret_cast<const uint16_t*>(p);
        break;
    case 3:
        pixel =
            SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | (p[1] << 8) | (p[2] << 16)) : ((p[0] << 16) | (p[1] << 8) | p[2]);
        break;
    default:
        pixel = *reinterpret_cast<const uint32_t*>(p);
        break;
    }
    SDL_UnlockSurface(s);
    uint8_t r, g, b, a;
    getRgba(pixel, s->format->format, &r, &g, &b, &a);

    if (ExtraFlags::daynight && isWorld && !usesRealShadows && hasShadowPixels) {
        // The painted shadows give way to the lighting's own: they are not part of the figure.
        auto spans = shadowSpans.find(name);
        if (spans != shadowSpans.end() && index < spans->second.size()) {
            // Spans hold a start offset in the high 32 bits and a length in the low 32, counted
            // row by row. In a 100-wide frame, row 2 column 7 is offset 207, inside a span that
            // starts at 200 with length 10.
            const uint64_t at = static_cast<uint64_t>(ly) * static_cast<uint64_t>(s->w) + static_cast<uint64_t>(lx);
            const Spans& list = spans->second[index];
            // Filling the low half with ones finds the first span starting after this pixel, so
            // the one before it is the last that could cover it. This needs spans sorted by start
            // and not overlapping.
            auto next = std::upper_bound(list.begin(), list.end(), (at << 32) | 0xFFFFFFFFu);
            if (next != list.begin()) {
                uint64_t span = *(next - 1);
                if (at >= (span >> 32) && at < (span >> 32) + (span & 0xFFFFFFFFu))
                    return false;
            }
        }
    }
    // Nearly transparent pixels, such as soft edges, do not count as a hit: alpha 31 misses and 32
    // hits.
    return a >= 32;
}

} // namespace kx1
