#pragma once
// The checks of the OpenGL lighting against the processor's: a small synthetic scene drawn into a paired target
// by SDL's geometry and by the card's ground shadow, then a world of their own drawn frame against frame for every
// value of the GPU lighting switch over 24 views. The report "gpu-checks.txt" and, for a failed world
// configuration, its two pictures go into the output folder.

#include "lighting/SunDepth.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

// Answers 0 when every check passed, 1 when one failed or the card's path is not ready. The checks build and draw
// a scratch World of their own from `resources` (it takes `world`'s viewport and scale, and `world` is left as it
// was); `drawFrame` draws one whole frame of the world it is given into the renderer's current target. The switch
// goes through GpuLighting's main-thread override and is put back at the end, as are the day-night switch and the
// lighting's fixed hour and clock.
int runGpuLightingChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& folder,
                         const std::function<void(World&)>& drawFrame);

namespace GpuLightingChecks {

// The largest difference of one 8-bit channel between two ARGB8888 reads: 0 for equal pictures, 255 when either
// is empty or their sizes differ.
int imageDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
// A sun map of the paired target: a 2 x 2 roof at height 4 (owner 3) over ground at height -1.
LightingAssets::SunDepth roofMap();

} // namespace GpuLightingChecks

} // namespace kx1
