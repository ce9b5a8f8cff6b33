// The render-scale layer's drawing calls: fills, outlines, lines, points, textures and geometry, with
// logical coordinates multiplied by the renderer's scale before they reach SDL.

#include "render/ClippedStretch.h"
#include "render/RenderScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kx1 {

namespace {

// Exact comparison, so a scale of 1.001 already takes the scaled path. Callers use it to hand
// coordinates to SDL untouched.
bool unitScale(const RenderScale::View& v) {
    return v.scaleX == 1.0f && v.scaleY == 1.0f;
}

// Fractions are kept rather than rounded, so neighbours still meet: at scale 1.5 a unit box at x 1
// covers 1.5 to 3 and the one at x 2 starts at 3.
SDL_FRect scaled(const RenderScale::View& v, float x, float y, float w, float h) {
    return SDL_FRect{x * v.scaleX, y * v.scaleY, w * v.scaleX, h * v.scaleY};
}

SDL_FRect scaled(const RenderScale::View& v, const SDL_Rect& r) {
    return scaled(v, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                  static_cast<float>(r.h));
}

SDL_FRect scaled(const RenderScale::View& v, const SDL_FRect& r) {
    return scaled(v, r.x, r.y, r.w, r.h);
}

// Folds each SDL failure code into the -1 that the older calling form promises.
int result(int sdl) {
    return sdl == 0 ? 0 : -1;
}

// The closed five-point outline of a rectangle in logical units, or of the whole viewport for null.
bool drawOutline(SDL_Renderer* renderer, const RenderScale::State& st, const SDL_FRect* rect) {
    // Stays unset until one of the two branches below fills it.
    SDL_FRect r;
    if (rect) {
        r = *rect;
    } else {
        SDL_Rect vp = scaledViewport(renderer);
        // Rounded down to whole logical units so that the far edges stay inside the viewport: 101
        // output pixels at scale 2 give a width of 50, not 50.5.
        r = SDL_FRect{0, 0, std::floor(vp.w / st.current.scaleX), std::floor(vp.h / st.current.scaleY)};
    }
    // Corners name the units to be painted, hence the -1: a rectangle at 2,3 sized 4 by 5 has its
    // far corner at 5,7. The first point is repeated at the end so that drawScaledPolyline sees a
    // closed figure and paints that corner once.
    SDL_FPoint points[5] = {
        {r.x, r.y}, {r.x + r.w - 1, r.y}, {r.x + r.w - 1, r.y + r.h - 1}, {r.x, r.y + r.h - 1}, {r.x, r.y}};
    return drawScaledPolyline(renderer, st, points, 5);
}

// SDL's integer source rectangle nearest to a float one (its edges rounded).
SDL_Rect roundedSource(const SDL_FRect& r) {
    // Both edges are rounded and the size taken from their difference, so adjoining sources share
    // an edge. With x 0.4 and width 1.2 the edges 0.4 and 1.6 become 0 and 2, a width of 2, where
    // rounding the width alone would give 1.
    int x0 = static_cast<int>(std::lround(r.x));
    int y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w));
    int y1 = static_cast<int>(std::lround(r.y + r.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Whether SDL's clip rectangle is on and a drawing within [x0, x1] x [y0, y1], in the coordinates SDL is
// given, lies wholly outside it with a margin of two pixels, so that sending it could not change a pixel.
// Tank strips and other clipped columns draw every sprite that may reach them; those that cannot are left
// out here rather than costing the driver a draw each.
bool outsideClip(SDL_Renderer* renderer, float x0, float y0, float x1, float y1) {
    // With no clip set nothing can be ruled out, so the draw goes to SDL.
    if (!SDL_RenderIsClipEnabled(renderer))
        return false;
    SDL_Rect c{};
    SDL_RenderGetClipRect(renderer, &c);
    // Being past one side is enough. For a clip starting at x 100, a drawing that ends at 97 is
    // dropped, while one ending at 98 is still sent because of the margin. A NaN coordinate makes
    // its comparison false, so it cannot by itself cause a skip.
    return x1 < float(c.x) - 2 || y1 < float(c.y) - 2 || x0 > float(c.x + c.w) + 2 || y0 > float(c.y + c.h) + 2;
}

// The box a copy of a texture into `dst` turned by `angle` degrees about `centre` (relative to `dst`, null:
// its middle) stays within: the rectangle itself unturned, else the circle through its farthest corner from
// the centre.
std::array<float, 4> copyBox(const SDL_FRect& dst, double angle, const SDL_FPoint* centre) {
    // The min and max keep the box ordered even when the width or height is negative.
    if (angle == 0.0)
        return {std::min(dst.x, dst.x + dst.w), std::min(dst.y, dst.y + dst.h), std::max(dst.x, dst.x + dst.w),
                std::max(dst.y, dst.y + dst.h)};
    const float cx = dst.x + (centre ? centre->x : dst.w / 2), cy = dst.y + (centre ? centre->y : dst.h / 2);
    // The farther of the two edges on each axis gives the farthest corner, which also holds for a
    // centre off the middle or outside the rectangle.
    const float dx = std::max(std::fabs(dst.x - cx), std::fabs(dst.x + dst.w - cx));
    const float dy = std::max(std::fabs(dst.y - cy), std::fabs(dst.y + dst.h - cy));
    // One pixel is added as slack. A 30 by 40 copy at the origin turned about its middle has dx 15
    // and dy 20, so r is 25 + 1 = 26 and the box runs from -11,-6 to 41,46, whatever the angle.
    const float r = std::sqrt(dx * dx + dy * dy) + 1;
    return {cx - r, cy - r, cx + r, cy + r};
}

// The same test for such a copy.
bool copyOutsideClip(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, double angle,
                     const SDL_FPoint* centre) {
    // A null texture is never skipped, so that SDL still gets the call and can report the error.
    if (!texture)
        return false;
    const std::array<float, 4> box = copyBox(dst, angle, centre);
    return outsideClip(renderer, box[0], box[1], box[2], box[3]);
}

// Belongs to whoever passed it to collectDrawnBounds, and is written through by the note functions
// below. It must stay alive until it is replaced or set to null.
RenderScale::DrawnBounds* collector = nullptr;

void noteWhole() {
    if (collector)
        collector->whole = true;
}

void noteBox(const std::array<float, 4>& box) {
    if (collector)
        collector->add(box[0], box[1], box[2], box[3]);
}

// Takes the destination after scaling, since the bounds are kept in the coordinates SDL is given.
// `centre` must be scaled likewise.
void noteCopy(const SDL_FRect* dst, double angle = 0.0, const SDL_FPoint* centre = nullptr) {
    if (!collector)
        return;
    if (!dst)
        noteWhole();
    else
        noteBox(copyBox(*dst, angle, centre));
}

// Bounds the whole vertex array, including vertices that no index uses, so the box can be too
// large but needs no look at the indices. `xyStride` is in bytes.
void noteVertices(const float* xy, int xyStride, int count) {
    if (!collector || !xy || count <= 0)
        return;
    std::array<float, 4> box{};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(xy);
    for (int i = 0; i < count; ++i, p += xyStride) {
        float pos[2];
        // Copied out bytewise because a caller's stride need not keep the floats aligned.
        std::memcpy(pos, p, sizeof pos);
        box = i == 0 ? std::array<float, 4>{pos[0], pos[1], pos[0], pos[1]}
                     : std::array<float, 4>{std::min(box[0], pos[0]), std::min(box[1], pos[1]),
                                            std::max(box[2], pos[0]), std::max(box[3], pos[1])};
    }
    noteBox(box);
}

// The same for the vertices of a geometry draw that SDL would accept (a call it refuses is left to it, so that
// it still reports the error).
bool verticesOutsideClip(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xyStride,
                         const SDL_Color* color, const float* uv, int count, const void* indices, int indexCount,
                         int indexSize) {
    // The clip test comes first so that unclipped drawing does not pay for the scan of indices and
    // vertices.
    if (!SDL_RenderIsClipEnabled(renderer) || !xy || !color || (texture && !uv) || count <= 0)
        return false;
    if (indices) {
        // SDL draws triangles, so a count that is not a multiple of three is left for it to judge,
        // as is an unknown index size.
        if ((indexSize != 1 && indexSize != 2 && indexSize != 4) || indexCount <= 0 || indexCount % 3 != 0)
            return false;
        for (int i = 0; i < indexCount; ++i) {
            const int j = indexSize == 4   ? static_cast<const Sint32*>(indices)[i]
                          : indexSize == 2 ? static_cast<const Uint16*>(indices)[i]
                                           : static_cast<const Uint8*>(indices)[i];
            // The four-byte form is signed, so a negative index is possible and must be caught
            // along with one past the end.
            if (j < 0 || j >= count)
                return false;
        }
    } else if (count % 3 != 0) {
        return false;
    }
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(xy);
    for (int i = 0; i < count; ++i, p += xyStride) {
        float pos[2];
        std::memcpy(pos, p, sizeof pos);
        // An infinite or NaN position has no usable box, and min and max could silently drop a
        // NaN, so such a draw is sent rather than skipped.
        if (!(std::isfinite(pos[0]) && std::isfinite(pos[1])))
            return false;
        x0 = i == 0 ? pos[0] : std::min(x0, pos[0]);
        x1 = i == 0 ? pos[0] : std::max(x1, pos[0]);
        y0 = i == 0 ? pos[1] : std::min(y0, pos[1]);
        y1 = i == 0 ? pos[1] : std::max(y1, pos[1]);
    }
    return outsideClip(renderer, x0, y0, x1, y1);
}

} // namespace

namespace RenderScale {

// Grows the box to the union of what it held and the new one. Expects ordered corners, with the 0
// pair no greater than the 1 pair.
void DrawnBounds::add(float ax0, float ay0, float ax1, float ay1) {
    if (!(std::isfinite(ax0) && std::isfinite(ay0) && std::isfinite(ax1) && std::isfinite(ay1))) {
        // `whole` is only ever set here, never cleared, and the box keeps its earlier value; a
        // reader must check `whole` before trusting the box.
        whole = true;
        return;
    }
    // The first box replaces the zero start values instead of joining them, which would stretch
    // the bounds to the origin. Adding 10,10,20,20 and then 15,5,30,12 gives 10,5,30,20.
    x0 = any ? std::min(x0, ax0) : ax0;
    y0 = any ? std::min(y0, ay0) : ay0;
    x1 = any ? std::max(x1, ax1) : ax1;
    y1 = any ? std::max(y1, ay1) : ay1;
    any = true;
}

// Returning the previous collector lets a nested run put it back afterwards. Draws made during the
// nested run reach only the inner collector, so the outer one must be told of them separately if
// it needs them.
DrawnBounds* collectDrawnBounds(DrawnBounds* bounds) {
    DrawnBounds* previous = collector;
    collector = bounds;
    return previous;
}

int fillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    const View& v = state(renderer).current;
    if (!rect) {
        noteWhole();
        return result(SDL_RenderFillRectF(renderer, nullptr));
    }
    // Sent without a clip test, unlike rotated copies and geometry.
    SDL_FRect r = scaled(v, *rect);
    noteCopy(&r);
    return result(SDL_RenderFillRectF(renderer, &r));
}

// At scale 1 the point stays an SDL point; otherwise it becomes a rectangle one logical unit in
// size.
bool renderPoint(SDL_Renderer* renderer, float x, float y) {
    noteWhole();
    const State& st = state(renderer);
    SDL_FPoint p{x, y};
    if (unitScale(st.current))
        return SDL_RenderDrawPointsF(renderer, &p, 1) == 0;
    return renderPoints(renderer, st, &p, 1);
}

// Takes the State from the caller, sparing a second lookup. An empty or null list counts as
// success, though the collector is marked whole by then.
bool renderPoints(SDL_Renderer* renderer, const State& st, const SDL_FPoint* points, int count) {
    noteWhole();
    if (count <= 0 || !points)
        return true;
    // Keeps its capacity between calls, so repeated runs of points do not allocate each time.
    thread_local std::vector<SDL_FRect> rects;
    rects.resize(static_cast<size_t>(count));
    const View& v = st.current;
    // At scale 2 the point 3,4 fills 6,8 to 8,10 and its neighbour 4,4 starts at x 8, so adjacent
    // points touch without overlapping.
    for (int i = 0; i < count; ++i)
        rects[i] = SDL_FRect{points[i].x * v.scaleX, points[i].y * v.scaleY, v.scaleX, v.scaleY};
    return SDL_RenderFillRectsF(renderer, rects.data(), count) == 0;
}

int renderTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    // Must come before the copy, which is drawn with the scale mode the texture has at that
    // moment.
    filterForSprites(renderer, texture);
    if (!dst) {
        noteWhole();
        return result(SDL_RenderCopyF(renderer, texture, src, nullptr));
    }
    SDL_FRect d = scaled(state(renderer).current, *dst);
    noteCopy(&d);
    return result(SDL_RenderCopyF(renderer, texture, src, &d));
}

int renderTextureRectF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    filterForSprites(renderer, texture);
    if (!dst) {
        noteWhole();
        return result(SDL_RenderCopyF(renderer, texture, src, nullptr));
    }
    SDL_FRect d = scaled(state(renderer).current, *dst);
    noteCopy(&d);
    // A true answer means the stretch has been drawn there, and the plain copy must then not
    // follow or the sprite would be painted twice.
    if (drawClippedStretch(renderer, texture, src, d, SDL_FLIP_NONE))
        return 0;
    return result(SDL_RenderCopyF(renderer, texture, src, &d));
}

bool renderTextureF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* src, const SDL_FRect* dst) {
    filterForSprites(renderer, texture);
    SDL_Rect s;
    const SDL_Rect* sp = nullptr;
    if (src) {
        // SDL's copy call takes an integer source, so fractions survive only in the destination.
        s = roundedSource(*src);
        sp = &s;
    }
    if (!dst) {
        noteWhole();
        return SDL_RenderCopyF(renderer, texture, sp, nullptr) == 0;
    }
    SDL_FRect d = scaled(state(renderer).current, *dst);
    noteCopy(&d);
    return SDL_RenderCopyF(renderer, texture, sp, &d) == 0;
}

int renderTextureRotated(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                         double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    filterForSprites(renderer, texture);
    const View& v = state(renderer).current;
    if (!dst) {
        noteWhole();
        // With no destination to scale against, `centre` is passed on as given.
        return result(SDL_RenderCopyExF(renderer, texture, src, dst, angle, centre, flip));
    }
    if (unitScale(v)) {
        // The box is noted before the clip test, so a copy that is then skipped still enlarges the
        // collected bounds; they say what may have changed, not what did.
        noteCopy(dst, angle, centre);
        return copyOutsideClip(renderer, texture, *dst, angle, centre)
                   ? 0
                   : result(SDL_RenderCopyExF(renderer, texture, src, dst, angle, centre, flip));
    }
    SDL_FRect d = scaled(v, *dst);
    SDL_FPoint c;
    const SDL_FPoint* cp = nullptr;
    if (centre) {
        // The centre is relative to the destination's corner, so it scales with the size but takes
        // no offset. Left null, SDL turns about the middle of the scaled rectangle.
        c = SDL_FPoint{centre->x * v.scaleX, centre->y * v.scaleY};
        cp = &c;
    }
    noteCopy(&d, angle, cp);
    if (copyOutsideClip(renderer, texture, d, angle, cp))
        return 0;
    // Only unturned copies qualify, since no angle is passed on to this call.
    if (angle == 0.0 && drawClippedStretch(renderer, texture, src, d, flip))
        return 0;
    return result(SDL_RenderCopyExF(renderer, texture, src, &d, angle, cp, flip));
}

int renderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                   const int* indices, int indexCount) {
    // Zero vertices is a successful draw of nothing, even with a null renderer; a null argument
    // with a nonzero count, or a negative count, fails.
    if (!renderer || !vertices || count <= 0)
        return count != 0 ? -1 : 0;
    // The older vertex keeps its colour as four bytes, which is the form SDL takes here.
    return renderGeometryRaw(renderer, texture, &vertices[0].position.x, static_cast<int>(sizeof(SDL_Vertex)),
                             &vertices[0].color, static_cast<int>(sizeof(SDL_Vertex)), &vertices[0].tex_coord.x,
                             static_cast<int>(sizeof(SDL_Vertex)), count, indices, indices ? indexCount : 0,
                             indices ? 4 : 0)
               ? 0
               : -1;
}

bool renderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xyStride,
                       const SDL_Color* color, int colorStride, const float* uv, int uvStride, int count,
                       const void* indices, int indexCount, int indexSize) {
    filterForSprites(renderer, texture);
    const View& v = state(renderer).current;
    // Null positions and empty counts also go this way, so that the scaling loop below does not
    // read them and SDL can answer for them.
    if (unitScale(v) || !xy || count <= 0) {
        noteVertices(xy, xyStride, count);
        if (verticesOutsideClip(renderer, texture, xy, xyStride, color, uv, count, indices, indexCount, indexSize))
            return true;
        return SDL_RenderGeometryRaw(renderer, texture, xy, xyStride, color, colorStride, uv, uvStride, count, indices,
                                     indexCount, indexSize) == 0;
    }
    // The scaled positions are packed as pairs, so their stride becomes two floats, while colours
    // and texture coordinates stay in the caller's arrays with the caller's strides.
    thread_local std::vector<float> positions;
    positions.resize(static_cast<size_t>(count) * 2);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(xy);
    for (int i = 0; i < count; ++i, p += xyStride) {
        float pos[2];
        std::memcpy(pos, p, sizeof pos);
        positions[2 * i] = pos[0] * v.scaleX;
        positions[2 * i + 1] = pos[1] * v.scaleY;
    }
    noteVertices(positions.data(), 2 * static_cast<int>(sizeof(float)), count);
    if (verticesOutsideClip(renderer, texture, positions.data(), 2 * static_cast<int>(sizeof(float)), color, uv, count,
                            indices, indexCount, indexSize))
        return true;
    return SDL_RenderGeometryRaw(renderer, texture, positions.data(), 2 * static_cast<int>(sizeof(float)), color,
                                 colorStride, uv, uvStride, count, indices, indexCount, indexSize) == 0;
}

} // namespace RenderScale

using RenderScale::State;

int drawScaledRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    noteWhole();
    const State& st = RenderScale::state(renderer);
    SDL_FRect r;
    if (rect)
        r = SDL_FRect{static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->w),
                      static_cast<float>(rect->h)};
    if (unitScale(st.current))
        return result(SDL_RenderDrawRectF(renderer, rect ? &r : nullptr));
    // `r` is handed on only when `rect` was given, because it is unset otherwise; null asks for
    // the outline of the whole viewport.
    return drawOutline(renderer, st, rect ? &r : nullptr) ? 0 : -1;
}

bool drawScaledFRect(SDL_Renderer* renderer, const SDL_FRect* rect) {
    noteWhole();
    const State& st = RenderScale::state(renderer);
    if (unitScale(st.current))
        return SDL_RenderDrawRectF(renderer, rect) == 0;
    return drawOutline(renderer, st, rect);
}

bool drawScaledLine(SDL_Renderer* renderer, float x1, float y1, float x2, float y2) {
    noteWhole();
    const State& st = RenderScale::state(renderer);
    SDL_FPoint points[2] = {{x1, y1}, {x2, y2}};
    if (unitScale(st.current))
        return SDL_RenderDrawLinesF(renderer, points, 2) == 0;
    return drawScaledPolyline(renderer, st, points, 2);
}

bool drawScaledLines(SDL_Renderer* renderer, const SDL_FPoint* points, int count) {
    noteWhole();
    const State& st = RenderScale::state(renderer);
    if (unitScale(st.current))
        return SDL_RenderDrawLinesF(renderer, points, count) == 0;
    return drawScaledPolyline(renderer, st, points, count);
}

// Each segment leaves out its end point, which the next segment starts with, so joints are painted
// once and a translucent colour does not blend twice there. Horizontal and vertical segments
// become bands filled in one call at the end; slanted ones are drawn at once, point by point.
bool drawScaledPolyline(SDL_Renderer* renderer, const State& st, const SDL_FPoint* points, int count) {
    noteWhole();
    if (!points || count < 2)
        return true;
    const float sx = st.current.scaleX, sy = st.current.scaleY;
    std::vector<SDL_FRect> rects;
    bool drewSegment = false;
    for (int i = 0; i + 1 < count; ++i) {
        const SDL_FPoint& a = points[i];
        const SDL_FPoint& b = points[i + 1];
        bool sameX = a.x == b.x, sameY = a.y == b.y;
        bool drawLast = false;
        // Only the last segment may paint its end. Without `drewSegment`, two equal points would
        // count as a closed figure and vanish; as it is they paint one unit.
        if (i == count - 2) {
            // A closed figure does not draw its start point a second time.
            drawLast = !(drewSegment && b.x == points[0].x && b.y == points[0].y);
        } else if (sameX && sameY) {
            // A repeated point in the middle adds nothing, and the following segment starts from
            // the same place. A repeated last point is not skipped, as it still has to paint the
            // end the segment before left out.
            continue;
        }
        if (sameX) {
            SDL_FRect r{a.x * sx, std::min(a.y, b.y) * sy, sx, (std::fabs(b.y - a.y) + (drawLast ? 1 : 0)) * sy};
            // Going upwards the omitted end is the top unit, so the band moves down by one. From 5
            // to 2 the length is 3 and the band starts at 3, covering 3, 4 and 5.
            if (!drawLast && b.y < a.y)
                r.y += sy;
            rects.push_back(r);
        } else if (sameY) {
            SDL_FRect r{std::min(a.x, b.x) * sx, a.y * sy, (std::fabs(b.x - a.x) + (drawLast ? 1 : 0)) * sx, sy};
            // The same shift for a segment running left, where the omitted end is the leftmost
            // unit.
            if (!drawLast && b.x < a.x)
                r.x += sx;
            rects.push_back(r);
        } else {
            // Slanted lines step through whole logical units, so their ends are rounded first;
            // bands keep their fractions.
            rasterizeScaledLine(renderer, st, static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                                static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)), drawLast);
        }
        drewSegment = true;
    }
    // An empty band covers nothing; SDL's software renderer would still paint one pixel of it.
    std::erase_if(rects, [](const SDL_FRect& r) { return r.w <= 0 || r.h <= 0; });
    // Reached with nothing to fill when the segments were all slanted, which have been drawn
    // already.
    if (rects.empty())
        return true;
    return SDL_RenderFillRectsF(renderer, rects.data(), static_cast<int>(rects.size())) == 0;
}

// Steps along the longer axis one logical unit at a time, using integers only, and hands the
// collected points to renderPoints in one go.
void rasterizeScaledLine(SDL_Renderer* renderer, const State& st, int x1, int y1, int x2, int y2, bool drawLast) {
    noteWhole();
    SDL_Rect vp = scaledViewport(renderer);
    SDL_Rect bounds{0, 0, vp.w, vp.h};
    // Moves the ends in place to the part inside the bounds, so the steps below are counted from
    // the shortened line; a line that misses them draws nothing.
    if (!SDL_IntersectRectAndLine(&bounds, &x1, &y1, &x2, &y2))
        return;
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int stepX = x1 > x2 ? -1 : 1, stepY = y1 > y2 ? -1 : 1;
    bool alongX = dx >= dy;
    int n = alongX ? dx : dy;
    // Twice the usual error term, which keeps it whole. Below zero the step is along the longer
    // axis alone, otherwise along both. From 0,0 to 4,2, d starts at 0 with incA 4 and incB -4,
    // giving 0,0 then 1,1 then 2,1 then 3,2 and, with `drawLast`, 4,2.
    int d = alongX ? 2 * dy - dx : 2 * dx - dy;
    int incA = alongX ? 2 * dy : 2 * dx;
    int incB = alongX ? 2 * (dy - dx) : 2 * (dx - dy);
    // The number of steps is one less than the number of units on the line, so the end point needs
    // an extra round.
    if (drawLast)
        ++n;
    std::vector<SDL_FPoint> points;
    points.reserve(static_cast<size_t>(n));
    int x = x1, y = y1;
    for (int i = 0; i < n; ++i) {
        // Stored before stepping, so the start is included and the position reached by the last
        // step is not.
        points.push_back(SDL_FPoint{static_cast<float>(x), static_cast<float>(y)});
        if (d < 0) {
            d += incA;
            if (alongX)
                x += stepX;
            else
                y += stepY;
        } else {
            d += incB;
            x += stepX;
            y += stepY;
        }
    }
    RenderScale::renderPoints(renderer, st, points.data(), static_cast<int>(points.size()));
}

} // namespace kx1
