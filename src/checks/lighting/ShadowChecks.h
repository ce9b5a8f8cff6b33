#pragma once
// The named checks of the sun shadows and of the lighting model cache under KX_SHADOW_CHECKS: the on-disk model
// form and its refusals, the sun depth map on small scenes of explicit triangles and boxes, and a fixture zoo of
// hills, buildings, lamps, animals, guests, staff and a marine tank drawn through the real frame path. Every
// verdict is one line of "shadow-checks.txt" in the output folder, which ends with the lighting's actor counters
// and "Failures: N".

#include "checks/lighting/LightingCheckLog.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightingModel.h"
#include "lighting/LightingModelCache.h"
#include "lighting/SunDepth.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

// 1 when a check failed, else 0. The world is left holding the shadow fixture zoo.
int runShadowChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                    const std::function<void(const char*)>& shot);

namespace ShadowChecks {

// The model cache's two halves; the real ones unless a test hands faulty ones.
struct CacheCodec {
    std::vector<uint8_t> (*encode)(uint64_t, const LightingAssets::Model&) = LightingAssets::encodeModel;
    bool (*decode)(uint64_t, const std::vector<uint8_t>&, LightingAssets::Model&) = LightingAssets::decodeModel;
};

// One solid cell at (-1, -1, 0) with one flat quad over (0, 0) to (1, 1).
LightingAssets::Model testModel();
// The six cache rows: round trip, stale key, corrupt, truncated, oversized and non-finite.
void cacheChecks(const LightingCheckLog& log, const CacheCodec& codec = {});
// The sun depth rows 7 to 22. `afterReset` sees every map right after its reset (a test's seeded fault).
void sunDepthChecks(const LightingCheckLog& log, const std::function<void(LightingAssets::SunDepth&)>& afterReset = {});
// The fixture zoo in the world, drawn with the renderer; its screenshots go through `shot`. Returns the
// lighting's counters of the land scene as its checks saw them (the marine tank's scene follows it).
DayNightLighting::Statistics fixtureZoo(const LightingCheckLog& log, World& world, SDL_Renderer* renderer,
                                        const std::function<void(const char*)>& shot);
// The fixture's marine tank, its animals and its shots; false, with nothing written or shot, when the world has
// no tank wall type.
bool marineTank(const LightingCheckLog& log, World& world, SDL_Renderer* renderer,
                const std::function<void(const char*)>& shot);

} // namespace ShadowChecks

} // namespace kx1
