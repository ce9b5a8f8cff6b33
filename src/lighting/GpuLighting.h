#pragma once
// The day-night lighting's OpenGL passes: the two sun atlases rasterised by a compute shader, the ground's sun
// shadow and the lit, clipped and masked surface receivers, drawn straight into the context of SDL's OpenGL
// renderer between its own draws. Opt-in through KX_LIGHTING_GPU ("1", "ground", "surface" or "atlas", read on
// every use); every operation answers false when the card or the renderer cannot take it, and the caller then
// draws the same frame on the processor. Each operation flushes SDL's queue first and leaves the GL state as it
// found it. Main thread only (the thread of the renderer's context).

#include "lighting/SunDepth.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

class GpuLighting {
public:
    // One ground receiver vertex (32 bytes): world position (z = height), normal, and the screen position in
    // logical pixels relative to the screen point of the world origin.
    struct GroundVertex {
        float world[3] = {0, 0, 0};
        float normal[3] = {0, 0, 1};
        float screen[2] = {0, 0};
    };
    // One caster triangle of the sun atlas (64 bytes, the compute shader's layout): the corners in world units,
    // their w parts the caster's facing normal x, y, z; owner[0] the owner number (0 terrain, never culled).
    struct Triangle {
        float a[4] = {0, 0, 0, 0};
        float b[4] = {0, 0, 0, 0};
        float c[4] = {0, 0, 0, 0};
        uint32_t owner[4] = {0, 0, 0, 0};
    };
    // One surface receiver quad (272 bytes): per corner the world position with the mask u in w, the screen
    // position relative to the origin with the terrain distance in z, and the lamp light (0..1) with the mask v
    // in w; the normal, the ambient colour (0..255), the clip rectangle, and flags: x the receiver's owner, w the
    // clip bits (1 at the terrain, 2 to the rectangle).
    struct Face {
        float world[4][4] = {};
        float screen[4][4] = {};
        float illumination[4][4] = {};
        float normal[4] = {};
        float ambient[4] = {};
        float bounds[4] = {};
        float maskUv[4] = {};
        uint32_t flags[4] = {};
    };
    // A run of faces drawn with one mask texture.
    struct SurfaceBatch {
        SDL_Texture* mask = nullptr;
        uint32_t firstFace = 0;
        uint32_t faceCount = 0;
    };
    // The header of one atlas slot: texels per side (0 = empty), origin, span and sun offsets in world units;
    // the stamp is the sun time of the map the record was built from.
    struct AtlasView {
        int32_t resolution = 0;
        float originX = 0, originY = 0, span = 0, offsetX = 0, offsetY = 0;
        double stamp = 0;
        float softness = 0; // tap offset of the five-tap lookup in texels, as the map's; 0: one tap
    };
    struct Stats {
        uint64_t groundDraws = 0, surfaceDraws = 0, atlasDispatches = 0, uploadBytes = 0;
        double groundGpuMs = 0;
        uint64_t residentBytes = 0;
    };

    GpuLighting();
    ~GpuLighting();
    GpuLighting(const GpuLighting&) = delete;
    GpuLighting& operator=(const GpuLighting&) = delete;

    // Whether the card may be used now. The first call that passes the switch test makes the one attempt of the
    // object's life; afterwards only the renderer and context of that attempt are accepted.
    bool ready(SDL_Renderer* renderer);
    // Builds both final atlases on the card from the terrain base (or terrain triangles among the static casters
    // when it is -infinity), the static casters (rebuilt only when their generation or the slot's header
    // changes) and the dynamic casters. Only the header fields, stamps, softness and opacity tables of the two
    // views are read.
    bool buildSunAtlas(SDL_Renderer* renderer, const LightingAssets::SunDepth& view0,
                       const LightingAssets::SunDepth& view1, float sunBlend, float sunStrength,
                       const std::vector<Triangle>& staticCasters, const std::vector<Triangle>& dynamicCasters,
                       uint64_t staticGeneration, float terrainBase);
    // Copies two processor-built maps (the live layers) into the final atlases, with their softness and the
    // first map's opacity table. A map of the wrong size fails before its slot changes: that slot keeps its
    // earlier view and buffers.
    bool uploadDepth(SDL_Renderer* renderer, const LightingAssets::SunDepth& map0, const LightingAssets::SunDepth& map1,
                     float sunBlend, float sunStrength);
    // The ground's sun shadow as indexed triangles into the current target; the vertices are uploaded again only
    // when the key or their count changes. True also for an empty index list.
    bool drawGround(SDL_Renderer* renderer, const std::vector<GroundVertex>& vertices,
                    const std::vector<uint32_t>& indices, uint64_t key, float originX, float originY);
    // Every batch's faces with its mask texture into the current target. False when a mask cannot be bound (a
    // null texture, one whose GL target is not a 2D texture, a fifth distinct mask).
    bool drawSurfaces(SDL_Renderer* renderer, const std::vector<Face>& faces, const std::vector<SurfaceBatch>& batches,
                      float surfaceScale, float originX, float originY, float sunX, float sunY, float sunZ,
                      float sunDirect, float reference, float lamps, float sunStrength);
    // The status text, or "CPU reference" when nothing was attempted.
    const std::string& backendName() const;
    const Stats& stats() const;

    // For the checks: the header the draws use for a slot, and the slot's final atlas read back from the card
    // (false when there is none).
    AtlasView atlasView(int slot) const;
    bool readAtlas(SDL_Renderer* renderer, int slot, std::vector<float>& heights, std::vector<uint32_t>& owners);

    // The text of the KX_LIGHTING_GPU switch: the main thread's override when one is set, else the environment's
    // value; null when neither. The checks switch through the override, so that the environment is never
    // written while background tasks read it; they put back what `overriddenSwitch` answered before.
    static const char* switchValue();
    static void overrideSwitch(const std::optional<std::string>& value);
    static const std::optional<std::string>& overriddenSwitch();

    // The triangle list's two records of a quad: (P0, P1, P2) and (P0, P2, P3), the normal in the w parts.
    static void addQuadTriangles(std::vector<Triangle>& list, const LightingAssets::Point (&corners)[4],
                                 const LightingAssets::Point& normal, uint32_t owner);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

static_assert(sizeof(GpuLighting::GroundVertex) == 32);
static_assert(sizeof(GpuLighting::Triangle) == 64);
static_assert(sizeof(GpuLighting::Face) == 272);

} // namespace kx1
