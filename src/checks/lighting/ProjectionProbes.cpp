// The projection group's second half on the showcase: in four views, buried receivers stay hidden, the
// restaurant's proxy surfaces stay inside its sprite, the fast receiver path equals complete clipping; then the
// day ground shadow, the clearance shortcut, the report, the frame-time table and the projection film.

#include "checks/CheckKit.h"
#include "checks/lighting/ProjectionParts.h"
#include "foundation/Extras.h"
#include "lighting/SunDepth.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kx1 {

namespace ProjectionChecks {

namespace {

using Point = LightingAssets::Point;

// Any stencil pixel set in the square of half-side `r` around (x, y).
bool stencilNear(const std::vector<uint8_t>& s, int w, int h, int x, int y, int r) {
    // Both ranges are clipped to the w x h image, so a square that hangs over an edge tests just
    // its inner part and one wholly outside gives false. `s` must hold w * h bytes. With r = 4 up
    // to 9 x 9 pixels are read.
    for (int yy = std::max(y - r, 0); yy <= std::min(y + r, h - 1); ++yy)
        for (int xx = std::max(x - r, 0); xx <= std::min(x + r, w - 1); ++xx)
            if (s[size_t(yy) * size_t(w) + size_t(xx)])
                return true;
    return false;
}

// The frames the probes compare hold the whole output, or they are left out.
bool fullFrame(const FrameImage& f, int w, int h) {
    // The empty test matters for an output without a size: 0 x 0 would otherwise match an empty
    // frame and count as usable.
    return f.size() == size_t(w) * size_t(h) && !f.empty();
}

// Results folded over the four views. The flags start true and can only fall to false, so a run
// without a single probe would still look good; the final checks therefore also require minimum
// counts.
struct LoopTally {
    int comparisons = 0;
    bool allEqual = true;
    bool clearanceHolds = true;
    int buriedRows = 0;
    bool noChange = true;
};

// Compares frame `a`, drawn with surface lighting, with `b`, drawn without it, at points just
// outside the tank and below the ground. Light painted on a buried wall would show as a difference
// on the grass in front of it. Both frames and the stencil must come from the same view and clock.
void buriedProbes(Harness& h, int r, const FrameImage& a, const FrameImage& b, const std::vector<uint8_t>& stencil,
                  int w, int hgt, std::ofstream& csv, LoopTally& t) {
    World& world = h.world;
    // Picks the tank side by view. For rotations 0 and 1 the outside point is at x = 45.975, just
    // beyond the wall at 46, and the inside point at 59.85, just within the wall at 60. Rotations
    // 2 and 3 swap the sides.
    const int s = world.renderer.rotation % 4 < 2 ? -1 : 1;
    const bool usable = fullFrame(a, w, hgt) && fullFrame(b, w, hgt) && stencil.size() == size_t(w) * size_t(hgt);
    for (float d : {-0.5f, -1.0f, -2.0f})
        for (int yi : {30, 32, 34, 36, 38}) {
            const float y = float(yi);
            const Point outside{s < 0 ? 45.975f : 60.025f, y, d};
            const Point inside{s < 0 ? 59.85f : 46.15f, y, d};
            // A negative clearance means that the ground hides the point. This test comes before
            // the screen limits below, so all 15 pairs of depth and y count in a view even when
            // their pixels are skipped.
            if (!(actorViewClearance(world.lighting, outside, world.renderer) < 0 &&
                  actorViewClearance(world.lighting, inside, world.renderer) >= 0))
                t.clearanceHolds = false;
            const WorldRenderer::Screen p = world.renderer.worldToScreen(outside.x, outside.y, outside.z);
            const int x = int(std::floor(p.x)), sy = int(std::floor(p.y));
            // `usable` stands first because the stencil and both frames are indexed without
            // further tests. The margins keep the 3 x 3 square inside the image, and points within
            // 4 pixels of a placed sprite are dropped, since its own lighting may differ between
            // the frames.
            if (!usable || x < 40 || sy < 10 || x >= w - 10 || sy >= hgt - 80 || stencilNear(stencil, w, hgt, x, sy, 4))
                continue;
            int changed = 0;
            for (int yy = sy - 1; yy <= sy + 1; ++yy)
                for (int xx = x - 1; xx <= x + 1; ++xx) {
                    const size_t i = size_t(yy) * size_t(w) + size_t(xx);
                    changed += pixelChanged(a[i], b[i]) ? 1 : 0;
                }
            csv << r << "," << d << "," << x << "," << sy << "," << changed << "\n";
            ++t.buriedRows;
            t.noChange = t.noChange && changed == 0;
        }
}

// Expects the output to hold a frame just drawn with surface lighting, and compares it with one
// drawn without. Pixels around the restaurant must stay equal while pixels on it must differ.
void outlineProbes(Harness& h, int w, int hgt) {
    World& world = h.world;
    const FrameImage f1 = h.readFrame();
    // Built before the next draw, because the sprite list describes the last frame drawn.
    const std::vector<uint8_t> s2 = buildSpriteStencil(world, w, hgt);
    skipSurfaceLighting = true;
    h.captureShot("diagnostic_without_proxy_surfaces");
    const FrameImage f0 = h.readFrame();
    skipSurfaceLighting = false;

    uint64_t protectedCount = 0, changedOutside = 0, changedInside = 0;
    CheckFile probes(kLogPrefix, h.file("outline-probes.csv"));
    probes << "index\n";
    // The restaurant, the second object placed, as the lighting recorded it for the frame.
    const DayNightLighting::SpriteRect* sprite = nullptr;
    for (const DayNightLighting::SpriteRect& rect : world.lighting.sprites)
        if (rect.ownerId == 1 && rect.animation)
            sprite = &rect;
    // The object count is tested too, since the restaurant is read below as objects[1].
    const bool usable = fullFrame(f1, w, hgt) && fullFrame(f0, w, hgt) && world.objects.objects.size() > 1;
    if (sprite && usable) {
        const PlacedObjects::Object& o = world.objects.objects[1];
        const Animation::LightingFrame lf =
            sprite->animation->lightingFrame(static_cast<CompassDirection>(sprite->facing), sprite->frame);
        if (lf.surface) {
            const WorldRenderer::Screen sp = world.renderer.worldToScreen(o.x, o.y, 0);
            const int sw = lf.surface->w, sh = lf.surface->h;
            // A mirrored sprite has its origin measured from the right edge. With a width of 100,
            // originX 30 and the object at screen x 500, the left edge is 470 unmirrored and 430
            // mirrored.
            const int left = int(lf.mirrored ? sp.x + float(lf.originX) - float(sw) : sp.x - float(lf.originX));
            const int top = int(sp.y - float(lf.originY));
            for (int y = std::max(top - 6, 5); y < std::min(top + sh + 6, hgt - 80); ++y)
                for (int x = std::max(left - 6, 40); x < std::min(left + sw + 6, w - 5); ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    // Pixels with no sprite within 3 pixels must not change, and pixels on a
                    // sprite are counted as receiving light. Those in between, close to a sprite
                    // but not on it, count for neither, so a blended edge cannot decide the
                    // result.
                    if (!stencilNear(s2, w, hgt, x, y, 3)) {
                        probes << uint64_t(i) << "\n";
                        ++protectedCount;
                        changedOutside += pixelChanged(f1[i], f0[i]) ? 1 : 0;
                    } else if (s2[i]) {
                        changedInside += pixelChanged(f1[i], f0[i]) ? 1 : 0;
                    }
                }
        }
    }
    // The minimum of 51 protected pixels makes the check fail when the sprite was not found or a
    // frame could not be read, where zero changes would prove nothing.
    h.check(protectedCount >= 51 && changedOutside == 0,
            "native building stencil does not paint a proxy outline onto surrounding pixels");
    h.check(changedInside > 50, "visible native building surfaces still receive projected illumination");
    h.finishTable(probes);
    CheckFile result(kLogPrefix, h.file("outline-result.txt"));
    result << "protected=" << protectedCount << " changed_outside=" << changedOutside
           << " changed_inside=" << changedInside << "\n";
    h.finishTable(result);
}

// Each view is drawn at clock 0 and at 2.5, both times with the fast receiver path and with
// complete clipping. `r` counts turns from the starting view and is not the renderer's own
// rotation, which buriedProbes reads for itself.
void rotationLoop(Harness& h) {
    World& world = h.world;
    LoopTally t;
    CheckFile buried(kLogPrefix, h.file("buried-probes.csv"));
    buried << "rotation,depth,x,y,changed_pixels\n";
    for (int r = 0; r < 4; ++r) {
        world.lighting.clockOverride = 0;
        h.captureShot("projection_night_" + std::to_string(r));
        int w = 0, hgt = 0;
        h.outputSize(w, hgt);
        // Reading back does not draw, so this is the frame of the shot above. It and the stencil
        // have to be taken before the next draw replaces them.
        const FrameImage a = h.readFrame();
        const std::vector<uint8_t> stencil = buildSpriteStencil(world, w, hgt);

        forceSurfaceClip = true;
        h.draw();
        // The frame comparison stands before the running flag so that the read-back still happens
        // after an earlier mismatch. A failed read-back counts as a mismatch.
        t.allEqual = sameFrame(h.readFrame(), a) && t.allEqual;
        ++t.comparisons;
        forceSurfaceClip = false;

        skipSurfaceLighting = true;
        h.captureShot("diagnostic_no_receivers_" + std::to_string(r));
        const FrameImage b = h.readFrame();
        skipSurfaceLighting = false;

        buriedProbes(h, r, a, b, stencil, w, hgt, buried, t);

        world.lighting.clockOverride = 2.5;
        h.captureShot("projection_turn_" + std::to_string(r));
        const FrameImage c = h.readFrame();
        forceSurfaceClip = true;
        h.draw();
        t.allEqual = sameFrame(c, h.readFrame()) && t.allEqual;
        ++t.comparisons;
        forceSurfaceClip = false;
        // By now the output holds the frame with complete clipping at clock 2.5, which
        // outlineProbes takes as its lit frame. One view is enough for this probe.
        if (r == 2)
            outlineProbes(h, w, hgt);
        world.rotateView(1);
    }
    h.finishTable(buried);
    h.check(t.allEqual && t.comparisons == 8,
            "fast receiver path matches complete clipping in eight four-view captures");
    h.check(t.clearanceHolds,
            "terrain hides buried wall receivers but keeps exposed inner wall receivers in four views");
    h.check(t.buriedRows > 3 && t.noChange, "buried tank posts do not change visible grass pixels in four views");
    const size_t pages = world.lighting.maskPages.size();
    h.check(pages >= 1 && pages <= 4, "native receiver mask storage remains within four atlas pages");
}

void dayGround(Harness& h) {
    World& world = h.world;
    world.lightingHour() = 12;
    h.captureShot("projection_day");
    size_t count = 0, pit = 0;
    // Starts at 0, so only hidden corners, whose clearance is negative, can lower it. The check
    // accepts down to -0.1, which leaves room for corners lying right on the edge of what is seen.
    float least = 0;
    for (const DayNightLighting::Receiver& q : world.lighting.receivers) {
        ++count;
        pit += q.corner[0].z < 0 ? 1 : 0;
        for (const Point& c : q.corner)
            least = std::min(least, actorViewClearance(world.lighting, c, world.renderer));
    }
    h.log.report << "day receivers=" << count << " in the pit=" << pit << " most hidden corner=" << least << "\n";
    h.check(count > 0 && least > -0.1f && pit > 0,
            "day ground shadow stops where nearer ground hides it, and the pit's seen floor keeps its own");
}

// Samples the map on a slanting-free grid at four heights and tests the quick height against the
// full clearance. On the blank 96 x 96 map this gives 74 x 57 positions, so 16872 points a view
// and 67488 in all.
void clearanceShortcut(Harness& h) {
    World& world = h.world;
    uint64_t seen = 0, total = 0;
    bool holds = true;
    const float width = float(world.map.width), height = float(world.map.height);
    for (int v = 0; v < 4; ++v) {
        // Repeated after each turn because the ground heights are worked out for the current view.
        world.lighting.updateGroundHeights(world.map, world.renderer);
        for (int yi = 0;; ++yi) {
            const float y = 0.3f + 1.7f * float(yi);
            if (!(y < height))
                break;
            for (int xi = 0;; ++xi) {
                const float x = 0.6f + 1.3f * float(xi);
                if (!(x < width))
                    break;
                for (float offset : {0.0f, 0.3f, 1.0f, 2.5f}) {
                    const Point p{x, y, groundHeightAt(world.map, x, y) + offset};
                    const float above = world.lighting.heightAboveGround(p);
                    ++total;
                    // A point more than 0.005 above the stored ground is taken as seen without the
                    // full test. For such a point the full clearance has to be positive and no
                    // smaller than the quick value, apart from 0.0001 for rounding.
                    if (above > 0.005f) {
                        ++seen;
                        const float c = actorViewClearance(world.lighting, p, world.renderer);
                        holds = holds && c > 0 && c + 0.0001f >= above;
                    }
                }
            }
        }
        world.rotateView(1);
    }
    h.log.report << "clearance shortcut: " << seen << " of " << total << " points taken as seen\n";
    // Requiring some points on both sides of the limit keeps the check from passing when the
    // shortcut accepts everything or nothing.
    h.check(holds && seen > 0 && seen < total,
            "the ground's clearance shortcut never shows a hidden point, in four views");
}

// Times the same camera path and clock with lighting off and then on, so that the two modes can be
// compared frame by frame. The camera circles (44, 36) at a radius of 2.
void frameTimes(Harness& h, std::ofstream& csv) {
    World& world = h.world;
    csv << "mode,frame,frame_ms\n";
    const double frequency = double(SDL_GetPerformanceFrequency());
    for (const char* mode : {"off", "night"}) {
        featureFlags().daynight = std::string(mode) == "night";
        for (int f = 0; f < 144; ++f) {
            SDL_PumpEvents();
            world.lighting.clockOverride = f / 24.0;
            world.renderer.centerOn(44 + 2 * std::sin(0.03f * float(f)), 36 + 2 * std::cos(0.03f * float(f)), 0);
            const uint64_t start = SDL_GetPerformanceCounter();
            h.draw();
            if (h.renderer)
                RenderScale::renderPresent(h.renderer);
            const uint64_t ticks = SDL_GetPerformanceCounter() - start;
            // The first 24 frames of a mode are drawn but left out, so caches can fill before
            // times are kept. That leaves 120 rows for each mode, numbered from 0.
            if (f >= 24)
                csv << mode << "," << (f - 24) << "," << double(ticks) * 1000.0 / frequency << "\n";
        }
    }
    featureFlags().daynight = true;
    world.renderer.centerOn(44, 36, 0);
}

// 1152 frames at 24 a second make 48 seconds, 12 seconds or 288 frames for each of the four views.
void projectionFilm(Harness& h) {
    World& world = h.world;
    int view = 0;
    h.stream(
        1152,
        [&](int k) {
            const double t = k / 24.0;
            const int v = int(std::floor(t / 12));
            if (v != view) {
                // Turns by the difference from the view now shown, so the camera moves once at
                // frames 288, 576 and 864 and stays still in between.
                world.rotateView(v - view);
                view = v;
            }
            world.lighting.clockOverride = t;
            // Animal animations are set straight from the film's time, while placed objects
            // advance by one 24th of a second per frame. Neither depends on how long a frame takes
            // to draw.
            for (Animals::Member& m : world.animals.members)
                m.animElapsed = float(t);
            world.objects.tick(1.0f / 24);
        },
        [&](int k) {
            return "Projected lighthouse light and fluorescence - view " + std::to_string(int(k / 288) + 1) + " of 4";
        });
}

} // namespace

void projectionSecondHalf(Harness& h, bool video) {
    World& world = h.world;
    rotationLoop(h);
    dayGround(h);
    clearanceShortcut(h);
    featureFlags().daynight = false;
    h.captureShot("projection_original");
    featureFlags().daynight = true;
    world.lightingHour() = 0;
    // The report is closed before the frame times are measured, so a failure to write that table
    // is counted in the result but does not appear in the report.
    h.finishReport("projection-checks.txt", "[ProjectionChecks]");
    CheckFile csv(kLogPrefix, h.file("projection-frames.csv"));
    frameTimes(h, csv);
    h.finishTable(csv);
    // The film is made only after a run without failures, including those from writing the report
    // and the tables.
    if (video && h.log.failures == 0)
        projectionFilm(h);
    world.lighting.clockOverride = -1;
    world.lightingHour() = -1;
}

int projectionGroup(Harness& h, bool video) {
    // `start` lives until the return, so its destructor runs after both halves. The second half
    // needs the showcase that the first half leaves in the world.
    GroupStart start(h.world);
    projectionFirstHalf(h);
    projectionSecondHalf(h, video);
    return h.log.failures;
}

std::vector<uint8_t> buildSpriteStencil(World& world, int width, int height) {
    // A negative size is taken as 0 and gives an empty stencil, which the pixel limits below then
    // never write to.
    std::vector<uint8_t> stencil(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    for (const DayNightLighting::SpriteRect& sprite : world.lighting.sprites) {
        // Placed objects are owned by their index; actors, structures and lit sprites by tagged ids.
        if (!sprite.animation || sprite.ownerId >= (uint64_t{1} << 52))
            continue;
        const Animation::LightingFrame lf =
            sprite.animation->lightingFrame(static_cast<CompassDirection>(sprite.facing), sprite.frame);
        SDL_Surface* s = lf.surface;
        // The rows are read as 32-bit words below, so surfaces with another pixel size are
        // skipped.
        if (!s || !s->format || s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0)
            continue;
        const size_t total = size_t(s->w) * size_t(s->h);
        std::vector<uint8_t> leftOut(total, 0);
        if (lf.shadowSpans)
            for (uint64_t span : *lf.shadowSpans) {
                // A span packs its first pixel in the upper 32 bits and its length in the lower
                // 32. Offset 10 with length 3 leaves out pixels 10, 11 and 12, counted row after
                // row by width and not by pitch. A length past the end is cut off.
                const uint64_t offset = span >> 32, length = span & 0xFFFFFFFFu;
                if (offset < total)
                    std::fill_n(leftOut.begin() + ptrdiff_t(offset), size_t(std::min<uint64_t>(length, total - offset)),
                                uint8_t{1});
            }
        const float ox = lf.mirrored ? float(s->w - lf.originX) : float(lf.originX);
        const float oy = float(lf.originY);
        if (SDL_LockSurface(s) != 0)
            continue;
        for (int i = 0; i < s->h; ++i) {
            // Rows are stepped by pitch in bytes, which may be larger than four times the width.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                    size_t(i) * size_t(s->pitch));
            for (int j = 0; j < s->w; ++j) {
                // `j` runs across the screen and `column` across the stored picture. In a mirrored
                // sprite 100 wide, j = 0 reads column 99; the left-out pixels are looked up by the
                // stored column as well.
                const int column = lf.mirrored ? s->w - 1 - j : j;
                if ((row[column] & s->format->Amask) == 0 || leftOut[size_t(i) * size_t(s->w) + size_t(column)])
                    continue;
                // Rounds to the nearest pixel. The floor is needed left of the screen: -0.7 + 0.5
                // gives -1, which is rejected, where a plain cast would give 0 and mark the edge
                // column.
                const int X = int(std::floor(sprite.x - ox + float(j) + 0.5f));
                const int Y = int(std::floor(sprite.y - oy + float(i) + 0.5f));
                if (X >= 0 && Y >= 0 && X < width && Y < height)
                    stencil[size_t(Y) * size_t(width) + size_t(X)] = 1;
            }
        }
        SDL_UnlockSurface(s);
    }
    return stencil;
}

} // namespace ProjectionChecks

} // namespace kx1
