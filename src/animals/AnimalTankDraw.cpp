// The animals inside a tank, drawn in the tank's own view and cut to its water: the tank's animals are
// collected and ordered, the water's outline on screen is turned into one-pixel clip columns, and every
// sprite is drawn through the columns it crosses, or once when it lies wholly in the water.

#include "animals/AnimalTank.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

// What is kept for one tank and one layer. The two flags say whether a part has been worked out,
// so an empty list or an empty outline counts as a valid result and is not computed again.
struct TankEntry {
    bool listReady = false;
    bool clipReady = false;
    std::vector<Drawable> drawables;
    std::vector<SDL_FPoint> clipPolygon;
};

// The cache key is the tank number doubled, plus one for the layer pass, so the two passes of a
// tank keep separate lists.
struct TankDrawState {
    bool cacheOn = false;
    bool fastPath = true;
    std::map<int, TankEntry> cache;
};

// The state is built on first use and handed out by reference, so the two switches and the drawing
// work on the same object.
TankDrawState& tankDrawState() {
    static TankDrawState state;
    return state;
}

// Rectangles in output pixels, as SDL's clip takes them.
struct PixelRect {
    // Right and bottom are one past the last pixel: x 10 with w 3 covers pixels 10, 11 and 12.
    long x = 0, y = 0, w = 0, h = 0;
    long right() const { return x + w; }
    long bottom() const { return y + h; }
};

// The huge defaults stand for unknown bounds. Such a rectangle overlaps the water columns, and its
// width of 2e9 keeps the sprite off the draw-once path, which accepts at most 1e8.
struct ScreenRect {
    float left = -1e9f, top = -1e9f, right = 1e9f, bottom = 1e9f;
};

// Convex hull by the monotone chain; collinear points drop out, fewer than 3 points give none.
std::vector<SDL_FPoint> convexHull(std::vector<SDL_FPoint> points) {
    if (points.size() < 3)
        return {};
    // The chain needs the points from left to right, with ties in x settled by y; both passes
    // below walk this order.
    std::sort(points.begin(), points.end(),
              [](const SDL_FPoint& a, const SDL_FPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const SDL_FPoint& o, const SDL_FPoint& a, const SDL_FPoint& b) {
        // Positive when o, a, b turn one way, negative the other way, zero on a line. With o
        // (0,0), a (1,0), b (1,1) it gives 1*1 - 0*1 = 1. The products are taken in double to keep
        // nearly straight corners from flipping sign.
        return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
    };
    // Room for both passes: each adds a point at most once, so twice the input is enough.
    std::vector<SDL_FPoint> hull(points.size() * 2);
    size_t k = 0;
    for (const SDL_FPoint& p : points) {
        // Takes back points that no longer make a positive turn. Because zero counts too, repeated
        // points and points along an edge go here.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The way back starts at the last but one point, as the last already ends the first chain. The
    // limit k + 1 keeps this pass from removing points of the finished first chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The second pass ends on the starting point again, so that repeat is cut off. If the points
    // all lay on one line, fewer than three remain and there is no hull.
    hull.resize(k - 1);
    if (hull.size() < 3)
        return {};
    return hull;
}

// The outline on screen of the tank's water: every tile's corners at the surface and at the floor.
std::vector<SDL_FPoint> waterOutline(const Fences::Exhibit& tank, const WorldRenderer& view) {
    // A surface at or below -1e8 counts as not set; the level is then taken as the floor plus half
    // the water depth.
    const float surface =
        tank.waterSurface > -1e8f ? tank.waterSurface : float(tank.floorHeight + Fences::waterDepth(tank) / 2);
    static constexpr int kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Neighbouring tiles share corners: each grid point is projected once (repeated points change no hull).
    std::vector<std::pair<int, int>> corners;
    corners.reserve(tank.tiles.size() * 4);
    for (const auto& [x, y] : tank.tiles)
        for (const auto& c : kCorners)
            corners.push_back({x + c[0], y + c[1]});
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<SDL_FPoint> points;
    points.reserve(corners.size() * 2);
    for (const auto& [x, y] : corners)
        for (float h : {surface, float(tank.floorHeight)}) {
            const WorldRenderer::Screen s = view.worldToScreen(float(x), float(y), h);
            points.push_back({s.x, s.y});
        }
    // The hull makes each screen column cross the outline in one unbroken span, which the column
    // clip relies on. For an L-shaped tank it therefore spans the notch as well.
    return convexHull(std::move(points));
}

// Depth is left out of the comparison on purpose of the collapse: strips of one animal that differ
// only in depth count as the same picture.
bool sameStrip(const Drawable& a, const Drawable& b) {
    return a.animation == b.animation && a.x == b.x && a.y == b.y && a.direction == b.direction && a.frame == b.frame;
}

// The tint lives on this stack frame, so the pointer handed to the draw call is good only while
// that call runs.
void drawEntry(SDL_Renderer* renderer, const Drawable& d) {
    const SDL_Color tint{d.tint[0], d.tint[1], d.tint[2], d.tint[3]};
    d.animation->draw(renderer, d.x, d.y, CompassDirection(d.direction), d.tinted ? &tint : nullptr, d.frame);
}

} // namespace

// Kept entries are dropped whichever way the switch goes. No other code here empties them, so
// while the cache is on, a change in the animals or the view shows only after another call.
void useTankDrawCache(bool on) {
    TankDrawState& state = tankDrawState();
    state.cache.clear();
    state.cacheOn = on;
}

// Needs no cache reset, since the kept lists and outlines do not depend on how the sprites are
// drawn.
void useClipFastPath(bool on) {
    tankDrawState().fastPath = on;
}

// Works in stages: list, water outline, screen rectangles, columns, pixel rectangles, then the
// sprites. The clip is changed on the way, so each path that draws ends by putting the caller's
// clip back.
void drawTankContents(Animals& animals, SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map,
                      int tank, bool layer) {
    TankDrawState& state = tankDrawState();
    TankEntry local;
    // Tank 3 uses keys 6 and 7. With the cache off the local entry starts with both flags false,
    // so list and outline are rebuilt on each call.
    TankEntry& entry = state.cacheOn ? state.cache[tank * 2 + (layer ? 1 : 0)] : local;

    if (!entry.listReady) {
        std::vector<Drawable> collected;
        // These two members are set just around the collect call and then put back to fixed
        // values, not to what they held before.
        animals.shownTank = tank;
        animals.altArtOnly = layer;
        animals.collect(view, map, collected);
        animals.shownTank = -2;
        animals.altArtOnly = false;
        // A stable sort keeps entries of equal depth in the order they were collected, so their
        // overlap does not change between frames.
        std::stable_sort(collected.begin(), collected.end(),
                         [](const Drawable& a, const Drawable& b) { return a.depth < b.depth; });
        // Inside a tank the water clip orders a big animal's strips: they collapse into one entry.
        entry.drawables.clear();
        // Entries without an animation are dropped here, which is why the code below uses the
        // pointer unchecked. Of equal strips the first in depth order stays.
        for (Drawable& d : collected) {
            if (!d.animation)
                continue;
            if (d.orderAgainstFences && std::any_of(entry.drawables.begin(), entry.drawables.end(),
                                                    [&](const Drawable& kept) { return sameStrip(kept, d); }))
                continue;
            entry.drawables.push_back(std::move(d));
        }
        entry.listReady = true;
    }
    if (!entry.clipReady) {
        // The outline stays empty when the feature is off, the exhibit is missing or no tank, or
        // it has no tiles. An empty outline later means drawing without a water cut.
        entry.clipPolygon.clear();
        const Fences::Exhibit* e = animals.fences ? animals.fences->exhibit(tank) : nullptr;
        if (featureFlags().tankclip && e && e->isTank && !e->tiles.empty())
            entry.clipPolygon = waterOutline(*e, view);
        entry.clipReady = true;
    }
    if (entry.drawables.empty())
        return;

    RenderScale::State& rs = RenderScale::state(renderer);
    // A copy, because setClip overwrites the current view; the copy is what ownClip restores from.
    const RenderScale::View saved = rs.current;
    const float sx = saved.scaleX, sy = saved.scaleY;
    const bool clipping = saved.clipEnabled;
    const PixelRect clip{long(std::floor(saved.clipX)), long(std::floor(saved.clipY)), long(std::floor(saved.clipW)),
                         long(std::floor(saved.clipH))};
    // Narrows a rectangle to the caller's clip. With a clip of x 0 to 100, a rectangle at 90 with
    // width 20 becomes 90 with width 10; one wholly outside gets size 0, not a negative one.
    auto cut = [&](PixelRect r) {
        if (!clipping)
            return r;
        const long x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
        const long x1 = std::min(r.right(), clip.right()), y1 = std::min(r.bottom(), clip.bottom());
        return PixelRect{x0, y0, std::max(x1 - x0, 0L), std::max(y1 - y0, 0L)};
    };

    // The entries' rectangles on screen and the span of screen x they cover.
    std::vector<ScreenRect> rects(entry.drawables.size());
    float workLeft = 1e30f, workRight = -1e30f;
    for (size_t i = 0; i < entry.drawables.size(); ++i) {
        const Drawable& d = entry.drawables[i];
        ScreenRect& r = rects[i];
        // Without known bounds the rectangle is reset to the huge default, so the sprite is still
        // drawn through the columns and the work span is left wide open.
        if (!d.animation->frameBounds(d.x, d.y, CompassDirection(d.direction), &r.left, &r.top, &r.right, &r.bottom))
            r = ScreenRect{};
        workLeft = std::min(workLeft, r.left);
        workRight = std::max(workRight, r.right);
    }
    // Cuts the span to the caller's clip, brought back from pixels to screen units, so that no
    // columns are built where nothing can show. The scale test avoids dividing by zero.
    if (clipping && sx > 0) {
        workLeft = std::max(workLeft, float(clip.x) / sx);
        workRight = std::min(workRight, float(clip.right()) / sx);
    }

    // One-pixel columns of the water outline over the work span.
    struct Column {
        float x0, top, x1, bottom;
    };
    std::vector<Column> columns;
    const std::vector<SDL_FPoint>& polygon = entry.clipPolygon;
    if (!polygon.empty()) {
        // The width of one output pixel in screen units: at scale 2 it is 0.5. The lower bound on
        // the scale avoids a division by zero.
        const float p = 1.0f / std::max(sx, 0.001f);
        float U = polygon[0].x, V = polygon[0].x;
        for (const SDL_FPoint& q : polygon) {
            U = std::min(U, q.x);
            V = std::max(V, q.x);
        }
        const float L = std::min(V, workRight + p);
        // One column beyond the entries on either side, so that a sprite widened by a pixel can lie wholly in
        // the columns.
        const float start = U + p * std::max(std::floor((workLeft - p - U) / p), 0.0f);
        for (long i = 0;; ++i) {
            // Computed from the index instead of by adding p repeatedly, so rounding errors do not
            // pile up over a wide tank.
            const float x0 = start + p * float(i);
            if (!(x0 < L))
                break;
            // The outline is measured at the middle of the column, held back to the right limit
            // for a last, narrower one.
            const float line = std::min(x0 + p / 2, L);
            float top = 1e30f, bottom = -1e30f;
            for (size_t j = 0; j < polygon.size(); ++j) {
                const SDL_FPoint a = polygon[j], b = polygon[(j + 1) % polygon.size()];
                const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
                // The small margin keeps a line that runs through a corner from slipping between
                // the two edges that meet there.
                if (line < lo - 0.001f || line > hi + 0.001f)
                    continue;
                // A nearly upright edge would divide by almost zero, so its first point is taken;
                // the edge after it supplies the other end.
                const float y = hi - lo < 0.001f ? a.y : a.y + (b.y - a.y) * (line - a.x) / (b.x - a.x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (top <= bottom)
                columns.push_back({x0, top, std::min(x0 + p, L), bottom});
        }
    }
    std::vector<PixelRect> water;
    water.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const long x0 = std::lround(c.x0 * sx);
        // A column ends where the next one's rounded start lies, so neighbours share a border and
        // rounding leaves neither a gap nor a doubled pixel column.
        const long x1 = std::lround((i + 1 < columns.size() ? columns[i + 1].x0 : c.x1) * sx);
        const long y0 = long(std::floor(c.top * sy));
        // The extra pixel makes up for the start being rounded down. Top 10.5 and bottom 20.2 at
        // scale 1 give y0 10 and h 11, which reaches 21; without it the rectangle would stop at
        // 20.
        const long h = long(std::ceil((c.bottom - c.top) * sy)) + 1;
        if (x1 - x0 < 1 || h < 1)
            continue;
        // Cut here because setClip replaces the caller's clip instead of narrowing it; an uncut
        // column would let sprites out of the caller's area.
        const PixelRect r = cut({x0, y0, x1 - x0, h});
        if (r.w > 0 && r.h > 0)
            water.push_back(r);
    }

    auto setClip = [&](const PixelRect& r) {
        rs.current.clipEnabled = true;
        rs.current.clipX = double(r.x);
        rs.current.clipY = double(r.y);
        rs.current.clipW = double(r.w);
        rs.current.clipH = double(r.h);
        RenderScale::applyClipRect(renderer, rs);
    };
    auto ownClip = [&]() {
        rs.current.clipEnabled = saved.clipEnabled;
        rs.current.clipX = saved.clipX;
        rs.current.clipY = saved.clipY;
        rs.current.clipW = saved.clipW;
        rs.current.clipH = saved.clipH;
        RenderScale::applyClipRect(renderer, rs);
    };

    // A water rectangle that overlaps an entry's screen rectangle.
    auto overlaps = [&](const PixelRect& w, const ScreenRect& r) {
        // Touching edges do not count as overlap, since right and bottom lie one past the
        // rectangle.
        return float(w.right()) > r.left * sx && float(w.x)<r.right * sx&& float(w.bottom())> r.top * sy &&
               float(w.y) < r.bottom * sy;
    };

    if (water.empty()) {
        ownClip();
        std::vector<const Drawable*> drawnStrips;
        for (const Drawable& d : entry.drawables) {
            // No water rectangle but an outline means the water is out of sight: only entries with
            // showTrick are drawn. Without an outline there is no water cut and the whole list is
            // drawn under the caller's clip.
            if (!polygon.empty()) {
                if (d.showTrick)
                    drawEntry(renderer, d);
                continue;
            }
            if (d.orderAgainstFences) {
                // Direction is not compared here, unlike in sameStrip, so strips the list kept
                // apart by direction alone are drawn once too.
                const bool again = std::any_of(drawnStrips.begin(), drawnStrips.end(), [&](const Drawable* s) {
                    return s->animation == d.animation && s->x == d.x && s->y == d.y && s->frame == d.frame;
                });
                if (again)
                    continue;
                drawnStrips.push_back(&d);
            }
            drawEntry(renderer, d);
        }
        ownClip();
        return;
    }

    // A sprite is finished in all its columns before the next one starts, which keeps the depth
    // order of the list where sprites overlap.
    for (size_t i = 0; i < entry.drawables.size(); ++i) {
        const Drawable& d = entry.drawables[i];
        const ScreenRect& r = rects[i];
        if (d.showTrick) {
            ownClip();
            drawEntry(renderer, d);
            continue;
        }
        if (state.fastPath && r.right - r.left <= 1e8f && r.bottom - r.top <= 1e8f) {
            // Widened by a pixel on each side, so that rounding at the sprite's edge cannot make
            // it count as inside when a border pixel lies out of the water.
            const long left = long(std::floor(r.left * sx)) - 1, right = long(std::ceil(r.right * sx)) + 1;
            const long top = long(std::floor(r.top * sy)) - 1, bottom = long(std::ceil(r.bottom * sy)) + 1;
            const PixelRect box = cut({left, top, right - left, bottom - top});
            // A box with nothing left inside the caller's clip takes the single draw as well;
            // there is nothing to cut.
            bool inside = box.w <= 0 || box.h <= 0;
            if (!inside) {
                // Sweeps the columns from left to right, where edge is how far the box is covered.
                // For a box of x 10 to 13, columns starting at 10, 11 and 12 move edge to 11, 12
                // and 13, and the sprite is inside. A gap, or a column that does not span the
                // box's height, ends the sweep.
                long edge = box.x;
                for (const PixelRect& w : water) {
                    if (w.right() <= edge)
                        continue;
                    if (w.x > edge || w.y > box.y || w.bottom() < box.bottom())
                        break;
                    edge = w.right();
                    if (edge >= box.right()) {
                        inside = true;
                        break;
                    }
                }
            }
            if (inside) {
                ownClip();
                if (!Animation::drawObserver) {
                    drawEntry(renderer, d);
                    continue;
                }
                // What the draw observer paints (a glow) can reach past the sprite's frame, and the column path
                // cuts it to the water columns the sprite overlaps. The sprite is drawn once; the observer's
                // calls are replayed through those columns, so the picture is the column path's.
                struct Call {
                    SDL_Renderer* target;
                    Animation* art;
                    float x, y;
                    CompassDirection direction;
                    int frame;
                };
                std::vector<Call> calls;
                Animation::DrawObserver observer =
                    std::exchange(Animation::drawObserver, [&calls](SDL_Renderer* t, Animation* a, float x, float y,
                                                                    CompassDirection dir, int frame) {
                        calls.push_back({t, a, x, y, dir, frame});
                    });
                drawEntry(renderer, d);
                // The real observer must be back before the replay; with the recorder still in
                // place the loop below would add to the list it is walking.
                Animation::drawObserver = std::move(observer);
                if (calls.empty())
                    continue;
                for (const PixelRect& w : water) {
                    if (!overlaps(w, r))
                        continue;
                    setClip(w);
                    for (const Call& c : calls)
                        Animation::drawObserver(c.target, c.art, c.x, c.y, c.direction, c.frame);
                }
                continue;
            }
        }
        // The general path draws the whole sprite once per overlapped column and lets the clip
        // keep only that column's pixels.
        for (const PixelRect& w : water) {
            if (!overlaps(w, r))
                continue;
            setClip(w);
            drawEntry(renderer, d);
        }
    }
    ownClip();
}

} // namespace kx1
