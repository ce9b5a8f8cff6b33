/*
 * Works out where the lamps of a scene shine and draws their beams and glows over the frame. Fixed
 * lamps are judged point by point with segmentBlocked, while sweeping beams are split into slow
 * work kept under lightsKey (the reach table and the projector samples) and cheap work done with
 * the current beam direction. The hour and sky set by chooseHour gate the beams and the glowing
 * sprites. Actor effects flow through per-frame lists: addGlowSprite and requestGlow fill them,
 * drawGlows reads the requests back, and clearEffects empties them. Heights count half as much as
 * horizontal distance throughout the light geometry, so z is halved going in and doubled coming
 * out.
 */
#include "lighting/DayNightLighting.h"

#include "lighting/LightMaterial.h"
#include "lighting/SlowPaths.h"
#include "lighting/SunDepth.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kx1 {

namespace {

// As a receiver it means a point on no model; as a skip argument of segmentBlocked it exempts no
// instance.
constexpr uint64_t kNoOwner = ~uint64_t{0};

// Eases 0..1 with a flat slope at both ends, so a fade shows no crease where it starts or stops.
// The input must already be clamped: t = 2 would give -4.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}

// A light needs both a beam edge and a turning speed to count. A fixed spotlight or a turning
// light without a cone takes the single-ray path in lightReaching.
bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

} // namespace

DayNightLighting::DayNightLighting() {
    // The environment is read here, on the thread that makes the lighting, before any of its tasks exist.
    lightingSlowPaths();
    // The callback holds this object's address, so the destructor has to unregister it. The
    // textures are forgotten here without being destroyed, because SDL frees them with their
    // renderer and a second destroy would touch freed memory.
    rendererWatch = RenderScale::watchRenderers([this](SDL_Renderer* gone) {
        if (gone != lightTargetRenderer)
            return;
        // The renderer takes its textures with it.
        lightTarget = nullptr;
        ambientPicture = nullptr;
        framePictures.clear();
        framePictureWidth = framePictureHeight = 0;
        lightTargetWidth = lightTargetHeight = 0;
        lightTargetRenderer = nullptr;
    });
    // The mask atlas records its own renderer, separate from the light target's, so each watch
    // drops only what belongs to the renderer that went away.
    maskWatch = RenderScale::watchRenderers([this](SDL_Renderer* gone) {
        if (gone != maskRenderer)
            return;
        maskPages.clear();
        masks.clear();
        maskTexels.clear();
        maskRenderer = nullptr;
    });
}

// Background work reads this object's state, so the jobs are waited for before anything is freed.
// The watches go next, before the members their callbacks write to disappear. The valid() tests
// matter because waiting on a future without a shared state is undefined.
DayNightLighting::~DayNightLighting() {
    finishShadingAhead();
    finishSunJobs();
    finishReceiverJobs();
    RenderScale::unwatchRenderers(rendererWatch);
    RenderScale::unwatchRenderers(maskWatch);
    for (auto& [key, pending] : pendingModels)
        if (pending.model.valid())
            pending.model.wait();
    for (auto& [key, pending] : pendingActorModels)
        if (pending.model.valid())
            pending.model.wait();
    releaseTextures();
}

// Several pages may point at one texture, so page 0 destroys it and later pages are destroyed only
// when theirs differs: four pages sharing one texture give one destroy call. Every pointer is
// cleared afterwards, so a second call finds nothing to free.
void DayNightLighting::releaseTextures() {
    // A 4096 atlas holds its pages in one texture.
    for (size_t i = 0; i < maskPages.size(); ++i)
        if (maskPages[i].texture && (i == 0 || maskPages[i].texture != maskPages[0].texture))
            SDL_DestroyTexture(maskPages[i].texture);
    maskPages.clear();
    masks.clear();
    maskTexels.clear();
    maskRenderer = nullptr;
    if (lightTarget)
        SDL_DestroyTexture(lightTarget);
    if (ambientPicture)
        SDL_DestroyTexture(ambientPicture);
    releaseFramePictures();
    lightTarget = ambientPicture = nullptr;
    lightTargetWidth = lightTargetHeight = 0;
    lightTargetRenderer = nullptr;
}

// The size is zeroed with the list so that the two never disagree about whether bands exist.
void DayNightLighting::releaseFramePictures() {
    for (SDL_Texture* band : framePictures)
        SDL_DestroyTexture(band);
    framePictures.clear();
    framePictureWidth = framePictureHeight = 0;
}

// Recomputes each pool's box and compares it exactly, without tolerance, so the code that fills
// lightBounds must take the same minima and maxima in float.
bool DayNightLighting::receiversCurrent() const {
    // With differing keys the pools belong to another set of lights, so there is nothing
    // meaningful to compare and the check passes.
    if (lightsKey != irradianceKey)
        return true;
    const float mapTop = map ? static_cast<float>(map->maxHeight) : 0.0f;
    for (size_t i = 0; i < lightBounds.size() && i < irradiance.size(); ++i) {
        const LightBounds& b = lightBounds[i];
        const auto& points = irradiance[i];
        // A box is tested only while it still describes this very list, by address and length; an
        // empty list has no first point to start the box from.
        if (points.empty() || b.points != points.data() || b.count != points.size())
            continue;
        float lo[3] = {points[0].x, points[0].y, points[0].z}, hi[3] = {lo[0], lo[1], lo[2]};
        for (const IrradiancePoint& p : points) {
            const float v[3] = {p.x, p.y, p.z};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], v[a]);
                hi[a] = std::max(hi[a], v[a]);
            }
        }
        // The box reaches up to the map's highest ground even when the points lie lower: points at
        // heights 0 to 1 on a map of height 4 need a stored top of 4.
        hi[2] = std::max(hi[2], mapTop);
        for (int a = 0; a < 3; ++a)
            if (lo[a] != b.lo[a] || hi[a] != b.hi[a])
                return false;
    }
    return true;
}

bool DayNightLighting::instancesConsistent() const {
    if (projectedSurfaces.size() != projectedInstanceIds.size())
        return false;
    for (size_t a = 0; a < projectedSurfaces.size(); ++a) {
        const uint64_t i = projectedSurfaces[a].instance;
        // The range test comes first, so an index past the end is reported as a mismatch and never
        // read.
        if (i >= instances.size() || instances[i].ownerId != projectedInstanceIds[a])
            return false;
    }
    return true;
}

// Hour and phase are chosen separately: with hourOverride 22 and a world clock of 100, the sky is
// that of 22 while phaseClock stays 100, so beams keep turning in a fixed hour.
void DayNightLighting::chooseHour(double worldClock) {
    hour = hourOverride >= 0 ? hourOverride : cycleHour(worldClock);
    sky = skyAtHour(hour);
    phaseClock = clockOverride >= 0 ? clockOverride : worldClock;
}

// Turns about the vertical axis first and moves afterwards. With cosA 0, sinA 1 and position (10,
// 20, 0), the model point (1, 0, 0) lands at (10, 21, 0).
DayNightLighting::Point DayNightLighting::Instance::toWorld(const Point& p) const {
    return {cosA * p.x - sinA * p.y + x, sinA * p.x + cosA * p.y + y, p.z + z};
}

// The exact inverse of toWorld: the move is undone first, then the turn by the transposed
// rotation. This holds only while cosA and sinA are the cosine and sine of one angle.
DayNightLighting::Point DayNightLighting::Instance::toModel(const Point& p) const {
    const float dx = p.x - x, dy = p.y - y;
    return {cosA * dx + sinA * dy, -sinA * dx + cosA * dy, p.z - z};
}

// Compares the cosine between the beam and the line to p with the cosine of the beam's edge, so
// direction must have unit length in the halved-height space. With cone 0.8, a cosine of 0.9 gives
// h = 0.5 and a factor of 0.5; at 0.8 or below the factor is 0. A direction without a cone fades
// with the plain cosine and gives nothing behind the light.
float coneFactor(const DayNightLighting::Light& light, const LightingAssets::Point& p) {
    const auto& a = light.direction;
    if (a.x * a.x + a.y * a.y + a.z * a.z < 1e-6f)
        return 1;
    const float vx = p.x - light.x, vy = p.y - light.y, vz = (p.z - light.z) / 2;
    // The floor keeps the division finite when p coincides with the light.
    const float len = std::sqrt(std::max(vx * vx + vy * vy + vz * vz, 1e-4f));
    const float c = (vx * a.x + vy * a.y + vz * a.z) / len;
    if (light.cone <= 0)
        return std::max(c, 0.0f);
    const float h = std::clamp((c - light.cone) / std::max(1 - light.cone, 1e-4f), 0.0f, 1.0f);
    return smooth(h);
}

// Runs the cheap rejections first (reach, facing, cone) and casts rays only for points that could
// still be lit. Reach is measured horizontally, so a high lamp covers the same circle on the
// ground as a low one.
float DayNightLighting::lightReaching(const Light& light, const Point& p, const Point& normal, uint64_t receiverOwner,
                                      bool useCone) const {
    const float dx = light.x - p.x, dy = light.y - p.y, dz = (light.z - p.z) / 2;
    const float hd = std::hypot(dx, dy);
    if (hd >= light.reach)
        return 0;
    const float m = dx * dx + dy * dy + dz * dz;
    const float dist = std::sqrt(std::max(m, 0.01f));
    const float f = std::max((normal.x * dx + normal.y * dy + normal.z * dz) / dist, 0.0f);
    if (f <= 0)
        return 0;
    float k = 1;
    if (useCone) {
        k = coneFactor(light, p);
        if (k <= 0)
            return 0;
    }
    // The receiver's own model is not skipped by the ray tests, so it can shade itself. Starting
    // 0.04 off the surface along the normal keeps the face the point lies on from blocking its own
    // light; z moves twice as far because heights are halved.
    const float o = receiverOwner == kNoOwner ? 0.0f : 0.04f;
    const Point s{p.x + o * normal.x, p.y + o * normal.y, p.z + 2 * o * normal.z};
    float v = 0;
    if (sweeping(light)) {
        // The floor avoids dividing zero by zero for a point straight below the light, where both
        // tap axes shrink to zero and the four taps coincide.
        const float h = std::max(hd, 0.001f);
        const Point e1{-dy / h, dx / h, 0};
        const Point e2{-dx * dz / (h * dist), -dy * dz / (h * dist), 2 * hd / dist};
        static constexpr float taps[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        // e1 and e2 are perpendicular to the ray, so the taps form a small square facing the
        // point. Each open tap adds a quarter: two blocked out of four give 0.5, which softens the
        // shadow edges of a moving beam.
        for (const auto& tap : taps) {
            const Point from{light.x + 0.08f * (tap[0] * e1.x + tap[1] * e2.x),
                             light.y + 0.08f * (tap[0] * e1.y + tap[1] * e2.y),
                             light.z + 0.08f * (tap[0] * e1.z + tap[1] * e2.z)};
            if (!segmentBlocked(from, s, light.ownerId, kNoOwner))
                v += 0.25f;
        }
    } else {
        v = segmentBlocked({light.x, light.y, light.z}, s, light.ownerId, kNoOwner) ? 0.0f : 1.0f;
    }
    if (v == 0)
        return 0;
    // Full strength until the last 15 % of the reach: with reach 10 the fade starts at 8.5 and
    // halves the light at 9.25, so a pool has no hard rim. The floor of 0.16 caps the
    // inverse-square term at 6.25 close to the lamp.
    const float t = std::clamp((light.reach - hd) / (0.15f * light.reach), 0.0f, 1.0f);
    return v * light.power * f * k / std::max(m, 0.16f) * smooth(t);
}

// The samples carry no cone, so a turning beam needs only coneFactor per frame and no new rays. A
// light without a sample for this receiver, point or slot leaves the exposure as it was.
std::array<float, 3> DayNightLighting::accumulateLights(size_t receiver, size_t point, int slot, const Point& p,
                                                        float r, float g, float b) const {
    std::array<float, 3> exposure{r, g, b};
    for (size_t i = 0; i < projectors.size(); ++i) {
        if (i >= projectorSamples.size() || receiver >= projectorSamples[i].size() ||
            point >= projectorSamples[i][receiver].size() || projectors[i] >= lights.size() || slot < 0 || slot > 3)
            continue;
        const Light& light = lights[projectors[i]];
        const float intensity = coneFactor(light, p) * projectorSamples[i][receiver][point][slot];
        // Each light removes a share of the remaining darkness, so the result never passes 1 and
        // the order of lights does not matter. A channel at 0.5 under full colour and intensity
        // 0.693 becomes 1 - 0.5 x 0.5 = 0.75.
        for (int c = 0; c < 3; ++c)
            exposure[c] = 1 - (1 - exposure[c]) * std::exp(-(light.colour[c] / 255.0f) * intensity);
    }
    return exposure;
}

// Measures how far each beam gets in 128 directions around its light, first against the terrain
// and then against the models. An entry stamped with the current lightsKey is kept, so these rays
// are cast again only after the key changes.
void DayNightLighting::updateProjectorReach() {
    constexpr float kTwoPi = 6.283185307f;
    for (size_t index : projectors) {
        if (index >= lights.size())
            continue;
        const Light& light = lights[index];
        ProjectorReach& entry = projectorReach[{light.ownerId, index}];
        if (entry.key == lightsKey)
            continue;
        entry.key = lightsKey;
        const Point& base = light.baseDirection;
        // World height gained per unit of horizontal distance; the beam's z is doubled back from
        // the halved scale. A base direction of (0.8, 0, -0.6) gives -1.5. The floor keeps a
        // vertical beam finite.
        const float slope = 2 * base.z / std::max(std::hypot(base.x, base.y), 0.001f);
        for (int i = 0; i < 128; ++i) {
            const float a = i * kTwoPi / 128;
            const float ca = std::cos(a), sa = std::sin(a);
            float t = light.reach;
            for (int j = 1; j <= 32; ++j) {
                const float r = j * light.reach / 32;
                const float ground = map ? groundHeightAt(*map, light.x + r * ca, light.y + r * sa) : 0.0f;
                if (light.z + r * slope <= ground + 0.03f) {
                    // Stops one step short of the ground: with reach 8 a step is 0.25, so a hit at
                    // 2 leaves 1.75, and a hit on the first step leaves 0.
                    t = std::max(0.0f, r - light.reach / 32);
                    break;
                }
            }
            const Point from{light.x, light.y, light.z};
            auto end = [&](float d) { return Point{light.x + d * ca, light.y + d * sa, light.z + d * slope}; };
            if (segmentBlocked(from, end(t), light.ownerId, kNoOwner)) {
                float lo = 0, hi = t;
                // Bisection between an open end (lo) and a blocked end (hi). Each test runs from
                // the light itself, so once a model blocks the ray every longer distance is
                // blocked too. Ten halvings leave an error of t / 1024, and taking lo ends the
                // beam in front of the model.
                for (int step = 0; step < 10; ++step) {
                    const float mid = (lo + hi) / 2;
                    (segmentBlocked(from, end(mid), light.ownerId, kNoOwner) ? hi : lo) = mid;
                }
                t = lo;
            }
            entry.reach[i] = t;
        }
    }
    // Entries not stamped in this pass belong to lights that are gone or renumbered, since the
    // index is part of the key.
    std::erase_if(projectorReach, [&](const auto& item) { return item.second.key != lightsKey; });
}

// Draws each beam as a fan of 16 wedges, each cut into 4 bands along its length. It reads the
// table of updateProjectorReach, which must have run for these lights; a beam without an entry is
// left out.
void DayNightLighting::drawProjectorBeams(SDL_Renderer* target, const WorldRenderer& frameView, float scale) {
    if (sky.night <= 0.001f)
        return;
    constexpr float kTwoPi = 6.283185307f;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (size_t index : projectors) {
        if (index >= lights.size())
            continue;
        const Light& light = lights[index];
        const auto found = projectorReach.find({light.ownerId, index});
        if (found == projectorReach.end())
            continue;
        const auto& reach = found->second.reach;
        const float half = std::acos(std::clamp(light.cone, -1.0f, 1.0f));
        const Point& base = light.baseDirection;
        const float slope = 2 * base.z / std::max(std::hypot(base.x, base.y), 0.001f);
        // The left edge of the beam at this moment: the base heading, turned by radians per second
        // times the phase clock, less half the opening.
        const float start = std::atan2(base.y, base.x) + light.sweep * static_cast<float>(phaseClock) - half;
        const float span = 2 * half;
        // Wraps any heading, negative or many turns on, into the table: b = -1 becomes 0.841 of a
        // turn, and k = 107. The shorter of the two neighbouring reaches is used, so a beam does
        // not poke through a wall that only one of them met.
        auto reachAt = [&](float b) {
            double turns = b / kTwoPi + 1000.0;
            turns -= std::floor(turns);
            const int k = static_cast<int>(std::floor(128 * turns)) % 128;
            return std::min(reach[k], reach[(k + 1) % 128]);
        };
        for (int w = 0; w < 16; ++w) {
            const float edges[2] = {start + w * span / 16, start + (w + 1) * span / 16};
            const float edgeReach[2] = {reachAt(edges[0]), reachAt(edges[1])};
            for (int c = 0; c < 4; ++c) {
                const int n = static_cast<int>(vertices.size());
                const std::pair<int, float> corners[4] = {
                    {0, c / 4.0f}, {1, c / 4.0f}, {1, (c + 1) / 4.0f}, {0, (c + 1) / 4.0f}};
                for (const auto& [e, q] : corners) {
                    const float b = edges[e], r = q * edgeReach[e];
                    const auto s = frameView.worldToScreen(light.x + std::cos(b) * r, light.y + std::sin(b) * r,
                                                           light.z + r * slope);
                    // The first factor is 0 at both sides of the beam and 1 in its middle, where w
                    // + e = 8; the rest fades to 0 at the far end. In the middle at night 1, the
                    // alpha is 19 at the lamp and 16 halfway.
                    const float a = std::max(0.0f, 1 - std::fabs((w + e) * 0.125f - 1)) * sky.night * 48 * (1 - q) *
                                    (0.4f + 0.6f * q);
                    SDL_Vertex v{};
                    v.position = {s.x * scale, s.y * scale};
                    v.color = {light.colour[0], light.colour[1], light.colour[2], static_cast<Uint8>(a)};
                    vertices.push_back(v);
                }
                for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
                    indices.push_back(i);
            }
        }
    }
    // Geometry without a texture takes the renderer's draw blend mode, so it is set here; it stays
    // set after the return.
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_ADD);
    if (!vertices.empty())
        RenderScale::renderGeometry(target, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                    static_cast<int>(indices.size()));
}

// Casts the middle of each window or sign outline from the four pictures onto the model's walls,
// then makes one lamp per wall side out of the hits. The cache is keyed by the model's address
// alone, so its entry must go before another model can take that address.
const std::vector<LightingAssets::PointFixture>&
DayNightLighting::outwardWindowLights(const LightingAssets::Model& model,
                                      const std::vector<LightingAssets::Feature> (&views)[4]) {
    const auto cached = windowLightCache.find(&model);
    if (cached != windowLightCache.end())
        return cached->second;
    struct Bucket {
        Point sum, normal;
        int count = 0;
    } buckets[4];
    static constexpr float toward[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int view = 0; view < 4; ++view) {
        for (const LightingAssets::Feature& feature : views[view]) {
            if ((feature.kind != 2 && feature.kind != 3) || feature.outline.empty())
                continue;
            float mx = 0, my = 0;
            for (const auto& [px, py] : feature.outline) {
                mx += px;
                my += py;
            }
            mx /= feature.outline.size();
            my /= feature.outline.size();
            // Turns a picture position back into a ground point, with a quarter turn per view. An
            // outline centred at (32, 16) gives c = e = 1, hence (1, 0) in view 0 and (0, -1) in
            // view 1.
            const float c = my / 16, e = mx / 32;
            const Point grounds[4] = {{(c + e) / 2, (c - e) / 2, 0},
                                      {(c - e) / 2, (-c - e) / 2, 0},
                                      {(-c - e) / 2, (e - c) / 2, 0},
                                      {(e - c) / 2, (c + e) / 2, 0}};
            const Point g = grounds[view];
            const Point v{toward[view][0], toward[view][1], 2};
            const LightingAssets::SurfaceQuad* best = nullptr;
            float bestH = 0;
            Point bestHit;
            for (const LightingAssets::SurfaceQuad& q : model.quads) {
                const Point& n = q.faceNormal;
                // Roofs and floors are passed over, and the next test drops walls turned away from
                // v, which also keeps w clear of zero for the division.
                if (std::fabs(n.z) > 0.2f)
                    continue;
                const float w = v.x * n.x + v.y * n.y + 2 * n.z;
                if (w <= 0.01f)
                    continue;
                const float h =
                    ((q.corners[0].x - g.x) * n.x + (q.corners[0].y - g.y) * n.y + (q.corners[0].z - g.z) * n.z) / w;
                const Point hit{g.x + h * v.x, g.y + h * v.y, g.z + h * v.z};
                Point lo = q.corners[0], hi = lo;
                for (const Point& k : q.corners) {
                    lo = {std::min(lo.x, k.x), std::min(lo.y, k.y), std::min(lo.z, k.z)};
                    hi = {std::max(hi.x, k.x), std::max(hi.y, k.y), std::max(hi.z, k.z)};
                }
                // An upright wall's box has no thickness along its normal, so without the 0.02
                // slack rounding alone would reject true hits.
                const bool inside = hit.x >= lo.x - 0.02f && hit.x <= hi.x + 0.02f && hit.y >= lo.y - 0.02f &&
                                    hit.y <= hi.y + 0.02f && hit.z >= lo.z - 0.02f && hit.z <= hi.z + 0.02f;
                // The greatest h lies furthest along v, so of several walls on the line the
                // foremost one gets the window.
                if (inside && (!best || h > bestH)) {
                    best = &q;
                    bestH = h;
                    bestHit = hit;
                }
            }
            if (!best)
                continue;
            const Point& n = best->faceNormal;
            // Sorts by side: +x, -x, +y, -y. A diagonal normal such as (0.7, 0.7) counts as +x,
            // and the side keeps the normal of its last hit.
            const int b = std::fabs(n.x) > 0.5f ? (n.x > 0 ? 0 : 1) : (n.y > 0 ? 2 : 3);
            buckets[b].sum = {buckets[b].sum.x + bestHit.x, buckets[b].sum.y + bestHit.y, buckets[b].sum.z + bestHit.z};
            buckets[b].normal = n;
            ++buckets[b].count;
        }
    }
    std::vector<LightingAssets::PointFixture> fixtures;
    for (const Bucket& b : buckets) {
        if (b.count <= 0)
            continue;
        LightingAssets::PointFixture f;
        f.label = "outward window light";
        // The mean of the hits, pushed 0.08 out from the wall so that the lamp does not sit inside
        // it.
        f.x = b.sum.x / b.count + 0.08f * b.normal.x;
        f.y = b.sum.y / b.count + 0.08f * b.normal.y;
        f.z = b.sum.z / b.count;
        f.dx = b.normal.x;
        f.dy = b.normal.y;
        f.dz = b.normal.z;
        const uint8_t colour[4] = {255, 215, 161, 255};
        std::copy(colour, colour + 4, f.colour);
        // Brightness grows with the square root of the window count: 1 gives 0.57, 4 give 0.69,
        // and from 63 on the cap of 1.4 holds.
        f.power = std::min(0.45f + 0.12f * std::sqrt(static_cast<float>(b.count)), 1.4f);
        f.reach = 5;
        fixtures.push_back(f);
    }
    // Map nodes do not move, so the returned reference outlives later insertions and ends only
    // when its entry is erased.
    return windowLightCache.emplace(&model, std::move(fixtures)).first->second;
}

// Repeats a sprite's glowing parts additively over the sprite just placed at that point, provided
// requestGlow named the same animation and place this frame.
void DayNightLighting::drawGlows(SDL_Renderer* target, Animation* animation, float screenX, float screenY, int facing,
                                 int frame) {
    if (!Animation::lightingActive || !animation)
        return;
    const GlowRequest* request = glowRequestAt(animation, screenX, screenY);
    if (!request)
        return;
    const auto direction = static_cast<CompassDirection>(facing);
    for (const LightMaterial& part : *findLightMaterial(*animation, target, direction, frame, request->material)) {
        int mirrored = 0;
        SDL_FRect rect = frameLightRect(*animation, part, screenX, screenY, direction, &mirrored);
        const SDL_RendererFlip flip = mirrored == 1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        if (part.glow) {
            // The halo picture is larger than the part by its radius on each side, so the
            // rectangle grows to match: width 20 with radius 6 becomes 32.
            const float m = static_cast<float>(part.glowRadius);
            const SDL_FRect halo{rect.x - m, rect.y - m, rect.w + 2 * m, rect.h + 2 * m};
            SDL_SetTextureAlphaMod(part.glow, static_cast<Uint8>(std::clamp(request->strength * 170, 0.0f, 255.0f)));
            RenderScale::renderTextureRotated(target, part.glow, nullptr, &halo, 0, nullptr, flip);
        }
        if (!part.texture)
            continue;
        SDL_SetTextureBlendMode(part.texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(part.texture, static_cast<Uint8>(std::clamp(request->strength, 0.0f, 1.0f) * 255));
        RenderScale::renderTextureRotated(target, part.texture, nullptr, &rect, 0, nullptr, flip);
        // Alpha modulation stays with the texture, so it is put back to full for whoever draws
        // this texture next.
        SDL_SetTextureAlphaMod(part.texture, 255);
    }
}

namespace LightingAssets {

// The number returned is the material id that addGlowSprite tests: 1001 and 1002 light up as
// camera flashes, 1003 and 1004 as shocks. Guests are settled before the animal table, so an
// unlisted guest frame gives 0.
int effectFor(const std::string& typePath, const std::string& action, int frame) {
    const bool man = typePath == "guests/man";
    if (man || typePath == "guests/woman") {
        if (action == "camera" && frame == 13)
            return man ? 1001 : 1002;
        // The shock flickers: every odd frame from 47 to 67, then 86, 90, 94, 98 and 102, and a
        // last one at 106.
        if (man && action == "fencezap" &&
            ((frame >= 47 && frame <= 67 && frame % 2 == 1) || (frame >= 86 && frame <= 102 && frame % 4 == 2) ||
             frame == 106))
            return 1003;
        return 0;
    }
    if (action != "test_fence" && action != "fencezap")
        return 0;
    struct Row {
        const char* typePath;
        // Both ends are included, and the same range serves both fence actions.
        int first, last;
    };
    static constexpr Row rows[] = {
        {"animals/allo.ai", 10, 27},     {"animals/ankylo.ai", 7, 42},  {"animals/caudipt.ai", 23, 54},
        {"animals/coelo.ai", 23, 54},    {"animals/iguano.ai", 14, 38}, {"animals/lambeo.ai", 13, 38},
        {"animals/smilo.ai", 7, 28},     {"animals/spino.ai", 11, 25},  {"animals/trex.ai", 10, 27},
        {"animals/velocira.ai", 10, 27},
    };
    for (const Row& row : rows)
        if (typePath == row.typePath && frame >= row.first && frame <= row.last)
            return 1004;
    return 0;
}

} // namespace LightingAssets

namespace {

struct Fluorescent {
    std::string_view typePath;
    int material;
};
// Both lookups below read this table, so a new row also extends the length test.
constexpr Fluorescent kFluorescent[] = {
    {"animals/morayeel.ai", 5001}, {"scenery/foliage/anemone.ai", 5002}, {"scenery/foliage/dtcoral.ai", 5003}};

} // namespace

int fluorescenceMaterial(const std::string& typePath) {
    for (const Fluorescent& f : kFluorescent)
        if (typePath == f.typePath)
            return f.material;
    return 0;
}

// True is only a hint: lengths 19 and 26 pass here, and fluorescenceMaterial still has to compare
// the text.
bool fluorescentPathLength(size_t length) {
    for (const Fluorescent& f : kFluorescent)
        if (f.typePath.size() == length)
            return true;
    return false;
}

// The requests and the set of their animations must empty together, because glowRequestAt trusts
// the set to rule an animation out.
void DayNightLighting::clearEffects() {
    effectLights.clear();
    glowRequests.clear();
    glowingAnimations.clear();
}

// Adds a glowing patch for each light part of the sprite and, for flashes, shocks and beacons, one
// real light as well. Nothing happens by day or well outside the view.
void DayNightLighting::addGlowSprite(Animation* animation, int frame, const Point& p, float dirX, float dirY,
                                     uint64_t owner, int definitionId, float strength) {
    if (strength <= 0.001f || !animation || definitionId == 0 || !renderer || !view || sky.night <= 0.001f)
        return;
    const int facing = view->facing(dirX, dirY);
    const auto screen = view->worldToScreen(p.x, p.y, p.z);
    if (screen.x < -200 || screen.x > viewWidth + 200 || screen.y < -300 || screen.y > viewHeight + 200)
        return;
    const auto direction = static_cast<CompassDirection>(facing);
    bool added = false;
    for (const LightMaterial& part : *findLightMaterial(*animation, renderer, direction, frame, definitionId)) {
        Light patch = materialPatch(*animation, part, screen.x, screen.y, direction, definitionId);
        patch.x = p.x;
        patch.y = p.y;
        patch.z = p.z;
        // With no reach the patch is a picture only; the light made below does the illuminating.
        patch.reach = 0;
        patch.ownerId = owner;
        patch.keyDistance = (screen.x - viewWidth / 2) * (screen.x - viewWidth / 2) +
                            (screen.y - viewHeight / 2) * (screen.y - viewHeight / 2);
        patch.power = std::clamp(strength, 0.0f, 1.0f);
        patch.depth = screen.depth;
        patch.groundLit = 1;
        patches.push_back(patch);
        added = true;
    }
    const bool beacon = definitionId == 2001 || definitionId == 2003 || definitionId == 2005 || definitionId == 2007;
    // The light depends on a patch having been added, and stops at eight per frame, while patches
    // go on being added beyond that.
    if (!added || !((definitionId >= 1000 && definitionId <= 1004) || beacon) || effectLights.size() >= 8)
        return;
    Light light;
    light.x = p.x;
    light.y = p.y;
    light.z = beacon ? p.z : p.z + 1.5f;
    // After the test above, the ids left are 1000 to 1002 for flashes, 1003 and 1004 for shocks,
    // and the beacons. The light's direction stays zero, so coneFactor lets it shine all round.
    const bool flash = definitionId <= 1002 && !beacon;
    light.reach = flash ? 2.2f : beacon ? 3.0f : 3.5f;
    light.fixtureHeight = 1.5f;
    light.ownerId = owner;
    light.power = strength * (beacon ? 0.8f : 0.9f);
    const uint8_t flashColour[3] = {245, 240, 215}, beaconColour[3] = {255, 70, 55}, shockColour[3] = {210, 226, 255};
    const uint8_t* colour = flash ? flashColour : beacon ? beaconColour : shockColour;
    std::copy(colour, colour + 3, light.colour);
    light.colour[3] = 255;
    light.groundLit = 1;
    light.haloRadius = 6;
    effectLights.push_back(light);
}

// Requests past the 64th, too faint or far off the screen are dropped silently, and such a sprite
// is then drawn without its glow.
void DayNightLighting::requestGlow(Animation* animation, float screenX, float screenY, float strength, int material) {
    if (!animation || strength <= 0.002f || glowRequests.size() >= 64 || screenX < -250 || screenX > viewWidth + 250 ||
        screenY < -250 || screenY > viewHeight + 350)
        return;
    glowRequests.push_back({animation, screenX, screenY, strength, material});
    glowingAnimations.insert(animation);
}

// The set lookup spares sprites without a request the list scan. The 0.1 pixel tolerance absorbs
// rounding between request and draw, and the first match wins. The pointer is good until the next
// requestGlow or clearEffects, either of which may change the list.
const DayNightLighting::GlowRequest* DayNightLighting::glowRequestAt(Animation* animation, float screenX,
                                                                     float screenY) const {
    if (!glowingAnimations.count(animation))
        return nullptr;
    for (const GlowRequest& request : glowRequests)
        if (request.animation == animation && std::fabs(request.x - screenX) <= 0.1f &&
            std::fabs(request.y - screenY) <= 0.1f && request.strength > 0.002f)
            return &request;
    return nullptr;
}

} // namespace kx1
