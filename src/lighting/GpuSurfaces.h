#pragma once
// Shadow receivers drawn on the graphics card: the lit surfaces of the lighting models and the ground's sun
// shadow, both sampling the two sun maps on the card with the processor's filter. A process-wide module of
// free functions over one back end, chosen once per run; with none every key reads `kNone` and every upload
// or draw answers false, so the callers draw on the processor. The card records below are the shaders' own
// layouts (little-endian, 4-byte words); their sizes are fixed.
//
// Main thread only: the module state is unguarded.

#include "lighting/SunDepth.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kx1 {

namespace GpuSurfaces {

constexpr uint64_t kNone = ~0ull;          // a key naming nothing on the card
constexpr uint32_t kMovingFace = 1u << 31; // set in an order entry's face index for a moving face

struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;
};
struct Uint4 {
    uint32_t x = 0, y = 0, z = 0, w = 0;
};

// One surface quad. world: x, y, z, terrain distance (negative below the terrain); screen: x, y relative to the
// screen position of the world origin at zoom 1; normal.w 1 when drawn; local: lamp light 0..1; info.x: shape.
struct Face {
    Float4 world[4];
    Float4 screen[4];
    Float4 normal;
    Float4 local;
    Uint4 info;
};
// A static face's projected sun shadow per corner for sun slots 0 and 1, and its lamp light.
struct FaceLight {
    Float4 sun0, sun1, local;
};
// One instance: sky colour 0..255, mask bounds (absolute, zoom 1), mask rectangle in the texture, and flags x =
// has a mask texture, y = mask mapped by the bounds, z = mirrored.
struct Shape {
    Float4 ambient, bounds, uv;
    Uint4 flags;
};
// Face index (with `kMovingFace`) and the corners that sample the sun maps live (bit c for corner c).
struct OrderEntry {
    uint32_t face = 0;
    uint32_t live = 0;
};
// The ground shaders' `Point`.
struct GroundPoint {
    Float4 world, normal, screen;
};
// Four ground point indices in drawing order a, b, c, d.
struct Quad {
    uint32_t a = 0, b = 0, c = 0, d = 0;
};
// A ground point's sun shadow for slot 0 and slot 1.
struct PointSun {
    float sun0 = 0, sun1 = 0;
};

// The surface constant block `C`; the SDL GPU clip pass reads the order count from the first final word.
struct SurfaceBlock {
    float originX = 0, originY = 0;
    float scale = 0;
    float lamps = 0;
    Float4 sun; // sun vector and direct strength k
    float reference = 0, shadowK = 0, sunBlend = 0, pad = 0;
    float targetW = 0, targetH = 0;
    uint32_t final0 = 0, final1 = 0;
};
// The ground constant block `G`.
struct GroundBlock {
    float originX = 0, originY = 0;
    float strength = 0; // shadow alpha at full shadow, 0..255
    float sunBlend = 0;
    float renderScaleX = 1, renderScaleY = 1;
    float viewW = 0, viewH = 0;
};
// Both sun slots as the shaders see them: A = origin x, y, pixels per world unit, size (0: no valid map);
// B = sun offset x, y per unit of height, extent, soften.
struct SunMaps {
    Float4 sunMapA[2];
    Float4 sunMapB[2];
    uint32_t sunOpacityCount = 0;
    uint32_t pad[3] = {0, 0, 0};
};

// What the callers hand in.
struct SurfaceConstants {
    float originX = 0, originY = 0, scale = 1, lamps = 0;
    float sunX = 0, sunY = 0, sunZ = 0, sunW = 0;
    float reference = 1, shadowK = 0, sunBlend = 0;
    int32_t targetW = 0, targetH = 0;
};
struct GroundConstants {
    float originX = 0, originY = 0, strength = 0, sunBlend = 0;
};

static_assert(sizeof(Face) == 176 && sizeof(FaceLight) == 48 && sizeof(Shape) == 64 && sizeof(OrderEntry) == 8);
static_assert(sizeof(GroundPoint) == 48 && sizeof(Quad) == 16 && sizeof(PointSun) == 8);
static_assert(sizeof(SurfaceBlock) == 64 && sizeof(GroundBlock) == 32 && sizeof(SunMaps) == 80);
static_assert(sizeof(SurfaceConstants) == 52 && sizeof(GroundConstants) == 16);

// `C` from the caller's constants; both final words 0.
SurfaceBlock surfaceBlock(const SurfaceConstants& c);

// Content keys: 64-bit words folded as h = (h XOR w) x FNV prime from a fixed start.
struct ContentKey {
    static constexpr uint64_t kStart = 0x14650FB0739D0383ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h = kStart;
    ContentKey& add(uint64_t w) {
        h = (h ^ w) * kPrime;
        return *this;
    }
};

// A process-wide unique number for an owner of card content (a `DayNightLighting`, a surface-buffer set). The
// card's keys are module state shared by every owner, while the counters that keys are made from belong to one
// owner: every key compared with the module's starts from its owner's identity, so two worlds one after the
// other never match each other's contents. A copy is a new owner.
class Identity {
public:
    Identity();
    Identity(const Identity&);
    Identity& operator=(const Identity&);
    uint64_t value() const { return value_; }

private:
    uint64_t value_;
};
// A key started from the owner's identity.
inline ContentKey keyFor(const Identity& owner) {
    ContentKey k;
    k.add(owner.value());
    return k;
}

// Which array of the card an upload fills.
enum class Array : int {
    StaticFaces,
    MovingFaces,
    Order,
    Shapes,
    FaceLights,
    GroundPoints,
    Quads,
    GroundOrder,
    LiveWords,
    PointSun,
    OwnerOpacity,
};
constexpr int kArrayCount = 11;

// A rectangle of a sun map to copy into a card sun slot; rows of the map's resolution values.
struct SunRect {
    int cardSlot = 0;
    int sunSlot = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// A back end of the module: the card work of one graphics interface. The module decides what travels (keys,
// slots, tiles); the back end only moves bytes and draws. Every call answers false on any failure and then
// leaves nothing half-done that a later call would read.
class Backend {
public:
    virtual ~Backend() = default;
    // Replaces the contents of one card array.
    virtual bool upload(Array which, const void* data, size_t bytes, size_t stride) = 0;
    // Gives a card sun slot size x size depth (float) and owner (u32) textures, remade when the size changes.
    virtual bool makeSunSlot(int cardSlot, int size) = 0;
    virtual void releaseSunSlot(int cardSlot) = 0;
    // Copies the rectangles of the two maps (indexed by `SunRect::sunSlot`) into the card slots, depth and
    // owners alike; all rectangles of one sun-map upload arrive in one call.
    virtual bool uploadSunRects(std::span<const SunRect> rects, const LightingAssets::SunDepth* const maps[2]) = 0;
    // The shaders' sun block, and the card slot that holds each sun-map slot (their sunDepth0 and sunDepth1).
    virtual bool setSunMaps(const SunMaps& block, const std::array<int, 2>& cardSlotOf) = 0;
    // Draws the ordered faces into the renderer's current target; the moving faces, order and shapes travel
    // with the draw. The static faces and face lights are those uploaded last.
    virtual bool drawSurfaces(SDL_Renderer* renderer, SDL_Texture* mask, std::span<const OrderEntry> order,
                              std::span<const Face> moving, std::span<const Shape> shapes,
                              const SurfaceBlock& block) = 0;
    // Darkens the current target by the ground's sun shadow, one quad per order entry.
    virtual bool drawGround(SDL_Renderer* renderer, std::span<const uint32_t> order, const GroundBlock& block) = 0;
};

// Selects the back end once per run (later calls repeat the answer): Direct3D 11, then SDL GPU.
bool choose(SDL_Renderer* renderer);
// The two readiness tests, each decided once per run. Neither interface exists on this platform: both answer
// false, with the Parts' log lines for a renderer that asks.
bool d3d11Ready(SDL_Renderer* renderer);
bool sdlGpuReady(SDL_Renderer* renderer);
// Installs a back end as the chosen one and starts the module state afresh (a test's recording back end).
void useBackend(std::unique_ptr<Backend> backend);
// Forgets the choice, the back end, the keys and the sun slots.
void reset();

// The keys of what is on the card; `kNone` when nothing is.
uint64_t staticsKey();
uint64_t lightsKey();
uint64_t groundKey();
uint64_t pointSunKey();

// Put an array on the card; on success the key is recorded, on failure `kNone`, so the caller uploads again.
bool uploadStatics(std::span<const Face> faces, uint64_t key);
bool uploadLights(std::span<const FaceLight> lights, uint64_t key);
bool uploadGround(std::span<const GroundPoint> points, std::span<const Quad> quads, uint64_t key);
bool uploadPointSun(std::span<const PointSun> values, uint64_t key);
bool uploadLive(std::span<const uint32_t> words);
// Brings both sun maps to the card, whole when their generation is new, else only the 32 x 32 tiles that this
// frame's or the last upload's dirty rectangles touch; the same serial twice answers the first result.
bool uploadSunMaps(const std::array<LightingAssets::SunDepth, 2>& slots, const std::vector<float>& opacity,
                   uint64_t serial);
bool drawSurfaces(SDL_Renderer* renderer, SDL_Texture* mask, std::span<const OrderEntry> order,
                  std::span<const Face> moving, std::span<const Shape> shapes, const SurfaceConstants& constants);
bool drawGround(SDL_Renderer* renderer, std::span<const uint32_t> order, const GroundConstants& constants);

// The sun block and slot assignment of the last sun-map upload (what the draws sample).
const SunMaps& sunMaps();
const std::array<int, 2>& cardSlotOf();

} // namespace GpuSurfaces

} // namespace kx1
