// The card shadow-surface module: back-end choice, content keys, the sun-map upload with its tile cache, and
// the draws, over whichever back end was chosen. Neither Direct3D 11 nor SDL's GPU renderer exists on this
// platform, so `choose` finds none and the callers keep their processor paths; a back end installed with
// `useBackend` runs the same module logic.

#include "lighting/GpuSurfaces.h"

#include "render/D3D11.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace kx1 {

namespace GpuSurfaces {

namespace {

// Incremented before it is read, so the first identity is 1 and 0 is not handed out. Being atomic,
// it gives objects made on different threads different numbers.
std::atomic<uint64_t> identityCounter{0};

// What one of the back end's two sun-map slots holds. `uploadSunMaps` compares size and generation
// with the incoming map to choose between no new texture, a partial upload and a full one.
struct CardSlot {
    int size = 0;            // 0: no textures
    uint64_t generation = 0; // of the SunDepth held; 0: none
    // Dirty rectangles of the map last put in this slot. The next partial upload covers them
    // again, because a place that was dirty then and is not now would otherwise keep its old
    // texels.
    std::vector<LightingAssets::SunDepth::Rect> saved;
};

// All state tied to the chosen back end. `present` tells whether the latest upload of each array
// succeeded, and a key is `kNone` unless its upload went through. `slotOf` maps a sun map to its
// card slot; `serial` and `lastResult` let a repeated sun-map call be answered without work.
struct Module {
    std::optional<bool> chosen;
    std::unique_ptr<Backend> backend;
    bool present[kArrayCount] = {};
    uint64_t statics = kNone, lights = kNone, ground = kNone, pointSun = kNone;
    CardSlot slots[2];
    std::array<int, 2> slotOf{0, 1};
    std::optional<uint64_t> serial;
    bool lastResult = false;
    SunMaps block;
};

Module& module() {
    static Module m;
    return m;
}

// An empty optional means not probed yet; a stored false is an answer too and is not probed again
// before `reset`.
struct Readiness {
    std::optional<bool> d3d11, sdlGpu;
};
Readiness& readiness() {
    static Readiness r;
    return r;
}

// Unset, empty and exactly "0" leave the card allowed; any other text, such as "1" or "00", keeps
// the work on the processor.
bool keepOnProcessor() {
    const char* v = std::getenv("KX_LIGHTING_CPU");
    return v && *v && std::strcmp(v, "0") != 0;
}

template <class T> bool put(Array which, std::span<const T> items) {
    Module& m = module();
    if (!m.backend)
        return false;
    const bool ok = m.backend->upload(which, items.data(), items.size_bytes(), sizeof(T));
    // Overwritten on failure as well, so the draws refuse an array whose latest upload failed even
    // if an earlier one worked.
    m.present[int(which)] = ok;
    return ok;
}

// The key is cleared before the upload and set only after success, so a failure never leaves a key
// that matches contents the card may not hold. `stored` refers straight into the module.
template <class T> bool keyed(Array which, std::span<const T> items, uint64_t key, uint64_t& stored) {
    stored = kNone;
    if (!put(which, items))
        return false;
    stored = key;
    return true;
}

// The Direct3D 11 programs and states, and the SDL GPU pipelines, have no device to live on here.
bool initD3d11(SDL_Renderer*) {
    return false;
}
bool initSdlGpu(SDL_Renderer*) {
    return false;
}

bool validMap(const LightingAssets::SunDepth& d) {
    // The resolution is raised to 0 before the cast, since a negative int would become a huge
    // size_t. A 64 x 64 map needs exactly 4096 heights and 4096 ids.
    const size_t n = size_t(std::max(d.resolution, 0)) * size_t(std::max(d.resolution, 0));
    return d.resolution > 0 && d.heights.size() == n && d.ids.size() == n;
}

constexpr int kTile = 32;

// The runs of 32 x 32 tiles that the rectangles touch, as rectangles of an r x r map.
void tileRuns(int r, int cardSlot, int sunSlot, const std::vector<LightingAssets::SunDepth::Rect>& a,
              const std::vector<LightingAssets::SunDepth::Rect>& b, std::vector<SunRect>& out) {
    // Rounded up, so a map of 100 texels has 4 tiles a side, the last covering only texels 96 to
    // 99.
    const int tiles = (r + kTile - 1) / kTile;
    // One flag per tile makes overlapping rectangles, within a list or across both, upload their
    // tiles once.
    std::vector<uint8_t> flagged(size_t(tiles) * size_t(tiles), 0);
    for (const auto* list : {&a, &b})
        for (const LightingAssets::SunDepth::Rect& rc : *list) {
            if (rc.width <= 0 || rc.height <= 0)
                continue;
            const int x0 = std::clamp(rc.x / kTile, 0, tiles - 1);
            const int y0 = std::clamp(rc.y / kTile, 0, tiles - 1);
            // The last texel touched is x + width - 1: x 30 with width 4 ends at 33 and so touches
            // tiles 0 and 1.
            const int x1 = std::clamp((rc.x + rc.width - 1) / kTile, 0, tiles - 1);
            const int y1 = std::clamp((rc.y + rc.height - 1) / kTile, 0, tiles - 1);
            // Needed because the clamps above pull outside rectangles onto border tiles: in a map
            // of 100, x 200 gives tile 6, clamped to 3, which would be flagged for nothing.
            if (rc.x + rc.width <= 0 || rc.y + rc.height <= 0 || rc.x >= r || rc.y >= r)
                continue;
            for (int ty = y0; ty <= y1; ++ty)
                for (int tx = x0; tx <= x1; ++tx)
                    flagged[size_t(ty) * size_t(tiles) + size_t(tx)] = 1;
        }
    // Joins flagged neighbours along a row only; tiles 1 and 2 become one rectangle at x 32, 64
    // wide. Rows are not merged with each other.
    for (int ty = 0; ty < tiles; ++ty)
        for (int tx = 0; tx < tiles;) {
            if (!flagged[size_t(ty) * size_t(tiles) + size_t(tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tiles && flagged[size_t(ty) * size_t(tiles) + size_t(end)])
                ++end;
            SunRect s;
            s.cardSlot = cardSlot;
            s.sunSlot = sunSlot;
            s.x = tx * kTile;
            s.y = ty * kTile;
            // Trims the run to the map: tiles 2 and 3 of a 100-texel map give x 64 and width 100 -
            // 64 = 36, not 64.
            s.width = std::min(end * kTile, r) - s.x;
            s.height = std::min(s.y + kTile, r) - s.y;
            out.push_back(s);
            tx = end;
        }
}

} // namespace

Identity::Identity() : value_(++identityCounter) {}
// A copy takes a new number instead of the source's, so the two can change separately without
// sharing an identity.
Identity::Identity(const Identity&) : value_(++identityCounter) {}
// Assignment replaces the contents, so the target is renumbered and its former number no longer
// stands for it.
Identity& Identity::operator=(const Identity&) {
    value_ = ++identityCounter;
    return *this;
}

SurfaceBlock surfaceBlock(const SurfaceConstants& c) {
    SurfaceBlock b;
    b.originX = c.originX;
    b.originY = c.originY;
    b.scale = c.scale;
    b.lamps = c.lamps;
    b.sun = {c.sunX, c.sunY, c.sunZ, c.sunW};
    b.reference = c.reference;
    b.shadowK = c.shadowK;
    b.sunBlend = c.sunBlend;
    b.targetW = float(c.targetW);
    b.targetH = float(c.targetH);
    return b;
}

// Probes on the first call and then repeats that answer, whatever renderer is passed, until
// `reset`. `initD3d11` runs only after `D3D11::init` succeeded.
bool d3d11Ready(SDL_Renderer* renderer) {
    Readiness& r = readiness();
    if (!r.d3d11) {
        if (keepOnProcessor()) {
            r.d3d11 = false;
        } else {
            r.d3d11 = D3D11::init(renderer) && initD3d11(renderer);
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "[GpuSurfaces] receiving surfaces on the graphics card: %s",
                        *r.d3d11 ? "yes" : "no (CPU)");
        }
    }
    return *r.d3d11;
}

bool sdlGpuReady(SDL_Renderer* renderer) {
    Readiness& r = readiness();
    if (!r.sdlGpu) {
        SDL_RendererInfo info{};
        // The order matters: `info.name` is read only once the renderer is known to be non-null
        // and the query has succeeded. Only SDL's renderer named "gpu" goes on to `initSdlGpu`.
        if (keepOnProcessor() || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
            std::strcmp(info.name, "gpu") != 0) {
            r.sdlGpu = false;
        } else {
            r.sdlGpu = initSdlGpu(renderer);
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                        "[GpuSurfaces] receiving surfaces on the graphics card (SDL GPU, %s layers): %s", "byte",
                        *r.sdlGpu ? "yes" : "no (CPU)");
        }
    }
    return *r.sdlGpu;
}

// Needs both a positive choice and an installed back end. The probes run once, and not at all
// after `useBackend`, which sets `chosen` itself.
bool choose(SDL_Renderer* renderer) {
    Module& m = module();
    if (!m.chosen)
        m.chosen = d3d11Ready(renderer) || sdlGpuReady(renderer);
    return *m.chosen && m.backend;
}

void useBackend(std::unique_ptr<Backend> backend) {
    // Clears keys, presence flags and card slots along with the old back end; kept, they would
    // claim data that the new one never received.
    reset();
    Module& m = module();
    m.backend = std::move(backend);
    // Passing null stores false rather than leaving the choice open, so `choose` does not probe
    // afterwards.
    m.chosen = m.backend != nullptr;
}

// Assigns fresh values into the same static objects, so references from `sunMaps` and `cardSlotOf`
// stay valid but now show defaults. The back end is destroyed here, and the next `choose` probes
// again.
void reset() {
    module() = Module{};
    readiness() = Readiness{};
}

uint64_t staticsKey() {
    return module().statics;
}
uint64_t lightsKey() {
    return module().lights;
}
uint64_t groundKey() {
    return module().ground;
}
uint64_t pointSunKey() {
    return module().pointSun;
}

bool uploadStatics(std::span<const Face> faces, uint64_t key) {
    return keyed(Array::StaticFaces, faces, key, module().statics);
}

bool uploadLights(std::span<const FaceLight> lights, uint64_t key) {
    return keyed(Array::FaceLights, lights, key, module().lights);
}

// Points and quads share one key, stored only when both are up. If the quads fail after the points
// succeeded, the key stays `kNone` and `drawGround` refuses.
bool uploadGround(std::span<const GroundPoint> points, std::span<const Quad> quads, uint64_t key) {
    Module& m = module();
    m.ground = kNone;
    if (!put(Array::GroundPoints, points) || !put(Array::Quads, quads))
        return false;
    m.ground = key;
    return true;
}

bool uploadPointSun(std::span<const PointSun> values, uint64_t key) {
    return keyed(Array::PointSun, values, key, module().pointSun);
}

// Has no key; `drawGround` relies on the presence flag alone.
bool uploadLive(std::span<const uint32_t> words) {
    return put(Array::LiveWords, words);
}

bool uploadSunMaps(const std::array<LightingAssets::SunDepth, 2>& maps, const std::vector<float>& opacity,
                   uint64_t serial) {
    Module& m = module();
    if (!m.backend)
        return false;
    // A repeat of the same serial returns the earlier result, failures included, so nothing is
    // retried until the serial changes.
    if (m.serial && *m.serial == serial)
        return m.lastResult;
    // Dirty rectangles carry a slot over one step only. Going from serial 7 to 8 keeps the slots,
    // while 7 to 9 zeroes their generations and forces full uploads; the sizes stay, so the
    // textures are reused.
    if (!m.serial || serial != *m.serial + 1)
        for (CardSlot& s : m.slots)
            s.generation = 0;
    m.serial = serial;
    // Set before the work, so each early return below leaves false for repeats of this serial.
    m.lastResult = false;

    // Each map keeps the card slot that already holds its generation at its size; card slot 1 is preferred
    // when both hold it.
    int assigned[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const LightingAssets::SunDepth& d = maps[size_t(i)];
        // Generation 0 marks an empty slot, so a map carrying it must not be matched with one.
        if (d.generation == 0)
            continue;
        for (int c : {1, 0})
            if (m.slots[c].generation == d.generation && m.slots[c].size == d.resolution && assigned[1 - i] != c) {
                assigned[i] = c;
                break;
            }
    }
    // Hands out what is left so that the maps never share a slot: if map 0 kept slot 1, map 1 gets
    // slot 0; if neither matched, map i gets slot i.
    for (int i = 0; i < 2; ++i)
        if (assigned[i] < 0)
            assigned[i] = assigned[1 - i] >= 0 ? 1 - assigned[1 - i] : i;
    m.slotOf = {assigned[0], assigned[1]};

    std::vector<SunRect> rects;
    for (int i = 0; i < 2; ++i) {
        const LightingAssets::SunDepth& d = maps[size_t(i)];
        CardSlot& card = m.slots[assigned[i]];
        const bool valid = validMap(d);
        const int r = d.resolution;
        // The fourth value is the resolution, and 0 there marks a map that failed `validMap`.
        m.block.sunMapA[i] = {d.originX, d.originY, d.pixelsPerUnit, valid ? float(r) : 0.0f};
        m.block.sunMapB[i] = {d.shiftX, d.shiftY, d.extent, d.softness};
        if (valid) {
            if (card.size != r) {
                if (!m.backend->makeSunSlot(assigned[i], r)) {
                    m.backend->releaseSunSlot(assigned[i]);
                    card = CardSlot{};
                    return false;
                }
                card.size = r;
                // New textures hold nothing of the map, so clearing the generation sends it down
                // the full-upload branch.
                card.generation = 0;
            }
            // Same generation means only the dirty places, past and present, can differ; a
            // different one replaces the whole r x r map.
            if (card.generation == d.generation) {
                tileRuns(r, assigned[i], i, card.saved, d.dirtyRects, rects);
            } else {
                rects.push_back({assigned[i], i, 0, 0, r, r});
                card.generation = d.generation;
            }
            card.saved = d.dirtyRects;
        } else {
            // An invalid map still gets textures, of size 1 if the slot has none; existing ones
            // are kept at their size. Generation 0 stops later maps from matching the slot.
            if (card.size == 0) {
                if (!m.backend->makeSunSlot(assigned[i], 1)) {
                    m.backend->releaseSunSlot(assigned[i]);
                    card = CardSlot{};
                    return false;
                }
                card.size = 1;
            }
            card.generation = 0;
        }
    }
    const LightingAssets::SunDepth* sources[2] = {&maps[0], &maps[1]};
    // Rectangles of both maps go in one call, each naming its source through `sunSlot`; with none,
    // the call is skipped.
    if (!rects.empty() && !m.backend->uploadSunRects(rects, sources))
        return false;
    m.block.sunOpacityCount = uint32_t(opacity.size());
    const bool ok =
        put(Array::OwnerOpacity, std::span<const float>(opacity)) && m.backend->setSunMaps(m.block, m.slotOf);
    m.lastResult = ok;
    return ok;
}

bool drawSurfaces(SDL_Renderer* renderer, SDL_Texture* mask, std::span<const OrderEntry> order,
                  std::span<const Face> moving, std::span<const Shape> shapes, const SurfaceConstants& constants) {
    Module& m = module();
    if (!m.backend || !m.present[int(Array::StaticFaces)] || !m.present[int(Array::FaceLights)] || m.lights == kNone)
        return false;
    // Nothing to draw counts as success, so false is left for a draw that could not be done.
    if (order.empty())
        return true;
    // The mask atlas's latest pixels must be on the card before the faces sample it.
    releaseOwnUploadBuffer();
    if (!mask)
        return false;
    return m.backend->drawSurfaces(renderer, mask, order, moving, shapes, surfaceBlock(constants));
}

bool drawGround(SDL_Renderer* renderer, std::span<const uint32_t> order, const GroundConstants& constants) {
    Module& m = module();
    // All four arrays must be up, and the two keyed uploads must hold a key: `m.ground` also
    // covers the case where only one of its two arrays was replaced.
    if (!m.backend || !m.present[int(Array::GroundPoints)] || !m.present[int(Array::Quads)] ||
        !m.present[int(Array::LiveWords)] || !m.present[int(Array::PointSun)] || m.ground == kNone ||
        m.pointSun == kNone)
        return false;
    if (order.empty())
        return true;
    // The size is taken from the scaled viewport and goes to the back end with the current render
    // scale; an empty viewport fails before the draw.
    const SDL_Rect viewport = scaledViewport(renderer);
    if (viewport.w <= 0 || viewport.h <= 0)
        return false;
    const RenderScale::State& st = RenderScale::state(renderer);
    GroundBlock g;
    g.originX = constants.originX;
    g.originY = constants.originY;
    g.strength = constants.strength;
    g.sunBlend = constants.sunBlend;
    g.renderScaleX = st.current.scaleX;
    g.renderScaleY = st.current.scaleY;
    g.viewW = float(viewport.w);
    g.viewH = float(viewport.h);
    return m.backend->drawGround(renderer, order, g);
}

// Refers to the module's own block, which the next `uploadSunMaps` rewrites in place.
const SunMaps& sunMaps() {
    return module().block;
}
const std::array<int, 2>& cardSlotOf() {
    return module().slotOf;
}

} // namespace GpuSurfaces

} // namespace kx1
