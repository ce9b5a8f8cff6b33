// The card buffers of the projected surfaces and their drawing order. The order equals the processor path's
// merge of the static and moving lists by depth key (a moving surface before a static one of equal key): each
// moving surface's insert position is the number of static keys below its own, and the statics are split into
// 32 bands whose output offsets follow from prefix sums, so every band writes its own range of the order.

#include "lighting/GpuSurfacesOrder.h"

#include "lighting/WorkerPool.h"
#include "worldcore/FrameProfile.h"

#include <algorithm>

namespace kx1 {

namespace GpuSurfaces {

namespace {

using Surface = DayNightLighting::ProjectedSurface;

// Turns one frame's projected surfaces into the flat arrays the card reads and issues a single
// draw from them. draw runs prepare first, which renews static faces, face lights and boxes only
// when their keys or serials change, but rebuilds shapes, moving faces and the order on each call.
// The steps build on one another: masks and boxes decide what shows, counts of that give offsets,
// and the offsets let the bands write without locks.
constexpr float kSunUp = 0.001f;

// Static faces pass a zero local, because their lamp light travels separately in FaceLight and can
// change without a new face upload; moving faces carry theirs here.
Face faceOf(const Surface& p, float visible, const Float4& local) {
    Face f;
    for (int c = 0; c < 4; ++c) {
        f.world[c] = {p.corners[c].x, p.corners[c].y, p.corners[c].z, p.clearance[c]};
        f.screen[c] = {p.screen[c][0], p.screen[c][1], 0, 0};
    }
    f.normal = {p.samplingNormal.x, p.samplingNormal.y, p.samplingNormal.z, visible};
    f.local = local;
    f.info = {uint32_t(p.instance), 0, 0, 0};
    return f;
}

// The shift by 5 divides by kBands, so the two must change together. With 100 statics, band 1
// starts at 3, band 2 at 6 and band 32, the end, at 100; with fewer than 32 some bands are empty.
size_t bandStart(size_t band, size_t statics) {
    return (band * statics) >> 5;
}

} // namespace

// Holds the generation and the count, not the surfaces themselves, so a change to a static surface
// reaches the card only with a new projectionGeneration or count.
uint64_t SurfaceBuffers::staticsKeyOf(const SurfaceFrame& f) const {
    return keyFor(identity_).add(f.projectionGeneration).add(f.statics.size()).h;
}

// Built on the statics key, so new static faces also renew the lights, which are matched to them
// by index.
uint64_t SurfaceBuffers::lightsKeyOf(const SurfaceFrame& f) const {
    ContentKey k;
    k.add(staticsKeyOf(f)).add(f.lightListHash).add(f.irradianceSerial);
    k.add(f.projectedSunGeneration[0]).add(f.projectedSunGeneration[1]);
    return k.h;
}

bool SurfaceBuffers::prepare(const SurfaceFrame& f) {
    const size_t S = f.statics.size(), M = f.moving.size(), I = f.shapes.size();
    const bool sunUp = f.sunElevation > kSunUp;
    {
        ProfileScope upload("surface upload");
        const uint64_t statics = staticsKeyOf(f);
        if (statics != staticsKey()) {
            staticFaces.resize(S);
            parallelFor(
                S,
                [&](size_t begin, size_t end) {
                    for (size_t j = begin; j < end; ++j) {
                        const Surface& p = f.statics[j];
                        // Only p.lit goes into the face, not the view test, so moving the view
                        // needs no new upload; surfaces out of view are left out of the order
                        // instead.
                        staticFaces[j] = faceOf(p, p.lit ? 1.0f : 0.0f, Float4{});
                    }
                },
                4096);
            if (!uploadStatics(staticFaces, statics))
                return false;
        }
        const uint64_t lights = lightsKeyOf(f);
        if (lights != lightsKey()) {
            // Cleared first because the guarded copies below skip missing data, and a skipped
            // entry has to read as 0 rather than as earlier light.
            faceLights.assign(S, FaceLight{});
            parallelFor(
                S,
                [&](size_t begin, size_t end) {
                    for (size_t j = begin; j < end; ++j) {
                        FaceLight& l = faceLights[j];
                        const Surface& p = f.statics[j];
                        if (j < f.projectedSun[0].size()) {
                            const float* v = f.projectedSun[0][j].value;
                            l.sun0 = {v[0], v[1], v[2], v[3]};
                        }
                        if (j < f.projectedSun[1].size()) {
                            const float* v = f.projectedSun[1][j].value;
                            l.sun1 = {v[0], v[1], v[2], v[3]};
                        }
                        if (f.surfaceLight && p.instance < f.surfaceLight->size() &&
                            p.quad < (*f.surfaceLight)[p.instance].size()) {
                            const DayNightLighting::Rgb& rgb = (*f.surfaceLight)[p.instance][p.quad];
                            l.local = {rgb[0], rgb[1], rgb[2], 0};
                        }
                    }
                },
                4096);
            if (!uploadLights(faceLights, lights))
                return false;
        }
    }

    shapes.resize(I);
    maskPresent_.resize(I);
    for (size_t i = 0; i < I; ++i) {
        const ShapeSource& s = f.shapes[i];
        shapes[i].ambient = {s.sky[0], s.sky[1], s.sky[2], 0};
        shapes[i].bounds = {s.bounds[0], s.bounds[1], s.bounds[2], s.bounds[3]};
        shapes[i].uv = {s.uv[0], s.uv[1], s.uv[2], s.uv[3]};
        shapes[i].flags = {uint32_t(s.texture), uint32_t(s.mapped), uint32_t(s.mirrored), 0};
        maskPresent_[i] = s.texture ? 1 : 0;
    }

    // The boxes live in this object and not on the card, so they have their own serial: another
    // owner's upload changes the card's key without making them stale.
    if (boxesSerial != f.projectionGeneration || boxesCount != S || boxes.size() != S) {
        boxes.resize(S);
        parallelFor(
            S,
            [&](size_t begin, size_t end) {
                for (size_t j = begin; j < end; ++j) {
                    const Surface& p = f.statics[j];
                    boxes[j] = {p.depth,
                                p.bounds[0],
                                p.bounds[1],
                                p.bounds[0] + p.bounds[2],
                                p.bounds[1] + p.bounds[3],
                                uint32_t(p.instance),
                                p.lit ? 1u : 0u};
                }
            },
            4096);
        boxesSerial = f.projectionGeneration;
        boxesCount = S;
    }
    const auto masked = [&](uint64_t instance) { return instance < I && maskPresent_[instance]; };
    const auto staticShown = [&](size_t j) {
        const Box& b = boxes[j];
        return b.visible && masked(b.instance) &&
               !(f.viewMinY > b.maxY || f.viewMinX > b.maxX || f.viewMaxX < b.minX || f.viewMaxY < b.minY);
    };

    movingDrawn_.resize(M);
    insertAt_.resize(M);
    parallelFor(
        M,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const Surface& p = f.moving[i];
                const float minX = p.bounds[0], minY = p.bounds[1];
                const bool onScreen = !(f.viewMinX > minX + p.bounds[2] || minX > f.viewMaxX ||
                                        f.viewMinY > minY + p.bounds[3] || minY > f.viewMaxY);
                movingDrawn_[i] = p.lit && onScreen && masked(p.instance) ? 1 : 0;
                // Static depths 1, 3, 3, 5 and a moving depth of 3 give 1, so the moving surface
                // goes before static 1; a depth of 6 gives 4, behind them all. As both lists
                // ascend, these positions ascend too, which the search per band relies on.
                insertAt_[i] = uint32_t(std::lower_bound(boxes.begin(), boxes.end(), p.depth,
                                                         [](const Box& b, float key) { return b.depth < key; }) -
                                        boxes.begin());
            }
        },
        2048);

    // Counting uses the same staticShown as the writing pass; if the two differed, a band would
    // run into its neighbour's range or leave a gap.
    std::array<size_t, kBands> visible{};
    parallelFor(
        size_t(kBands),
        [&](size_t begin, size_t end) {
            for (size_t b = begin; b < end; ++b) {
                size_t n = 0;
                for (size_t j = bandStart(b, S); j < bandStart(b + 1, S); ++j)
                    n += staticShown(j) ? 1 : 0;
                visible[b] = n;
            }
        },
        1);

    // prefix_[i] is the number of drawn moving surfaces before i, and so also the slot of i in
    // movingFaces: drawn flags 1, 0, 1 give 0, 1, 1, 2.
    prefix_.resize(M + 1);
    prefix_[0] = 0;
    for (size_t i = 0; i < M; ++i)
        prefix_[i + 1] = prefix_[i] + movingDrawn_[i];

    std::array<size_t, kBands + 1> firstMoving{};
    std::array<size_t, kBands> offset{};
    size_t staticsBefore = 0;
    for (size_t b = 0; b < size_t(kBands); ++b) {
        // A band owns the moving surfaces inserted from its first static up to, but not including,
        // the next band's first.
        firstMoving[b] =
            size_t(std::lower_bound(insertAt_.begin(), insertAt_.end(), uint32_t(bandStart(b, S))) - insertAt_.begin());
        offset[b] = prefix_[firstMoving[b]] + staticsBefore;
        staticsBefore += visible[b];
    }
    // Ends the last band at M, so it also takes the surfaces inserted at S, behind the last
    // static, and takes all of them when there are no statics.
    firstMoving[kBands] = M;

    order.resize(staticsBefore + prefix_[M]);
    movingFaces.resize(prefix_[M]);
    const uint32_t movingLive = sunUp ? 15u : 0u;
    {
        ProfileScope ordering("surface order");
        parallelFor(
            size_t(kBands),
            [&](size_t begin, size_t end) {
                for (size_t b = begin; b < end; ++b) {
                    size_t out = offset[b];
                    size_t i = firstMoving[b];
                    const size_t last = firstMoving[b + 1];
                    const auto moving = [&] {
                        if (movingDrawn_[i]) {
                            const Surface& p = f.moving[i];
                            order[out++] = {prefix_[i] | kMovingFace, movingLive};
                            movingFaces[prefix_[i]] =
                                faceOf(p, 1.0f, Float4{p.lampLight[0], p.lampLight[1], p.lampLight[2], 0});
                        }
                        ++i;
                    };
                    for (size_t j = bandStart(b, S); j < bandStart(b + 1, S); ++j) {
                        // Runs before the visibility test, so a moving surface keeps its place
                        // even when static j is hidden. With four shown statics and positions 1
                        // and 4, the order is static 0, moving 0, statics 1 to 3, moving 1.
                        while (i < last && insertAt_[i] == j)
                            moving();
                        if (staticShown(j)) {
                            const uint32_t near = j < f.nearCorners.size() ? f.nearCorners[j] & 15u : 0u;
                            order[out++] = {uint32_t(j), sunUp ? near : 0u};
                        }
                    }
                    while (i < last)
                        moving();
                }
            },
            1);
    }
    return true;
}

bool SurfaceBuffers::draw(SDL_Renderer* renderer, SDL_Texture* mask, const SurfaceFrame& f,
                          const std::array<LightingAssets::SunDepth, 2>& sunSlots, const std::vector<float>& sunOpacity,
                          uint64_t sunVersion) {
    if (!prepare(f))
        return false;
    SurfaceConstants c = f.constants;
    const bool sunUp = f.sunElevation > kSunUp;
    // Without the sun the maps are not uploaded, so the shadow factor goes to 0 along with the
    // live bits that prepare left at 0.
    if (!sunUp)
        c.shadowK = 0;
    if (sunUp && !uploadSunMaps(sunSlots, sunOpacity, sunVersion))
        return false;
    return drawSurfaces(renderer, mask, order, movingFaces, shapes, c);
}

} // namespace GpuSurfaces

} // namespace kx1
