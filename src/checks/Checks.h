#pragma once
// Check suites that the program's entry and the Lab host start: the audio checks and the camera-render
// checks. Each answers its report text; a failure line contains "FAIL ".

#include <SDL.h>

#include <string>

namespace kx1 {

class ResourceManager;

std::string runAudioChecks(ResourceManager* resources, const std::string& folder);
// The ground drawing's culling, partial redraw, kept draw calls and fresh draw after a change, checked on a map
// and a ground renderer of its own into a target texture; answers the one result line. The renderer's target,
// viewport, clip, scale and ground-culling switch are as they were afterwards.
std::string runCameraRenderChecks(SDL_Renderer* renderer);
// Faults the check's own tests seed into its subject: no target texture, a ground renderer that keeps no draw
// calls, a ground change the renderer is not told of.
struct CameraRenderSeeds {
    bool noTarget = false;
    bool forgetKeptCalls = false;
    bool staleGround = false;
};
std::string runCameraRenderChecks(SDL_Renderer* renderer, const CameraRenderSeeds& seeds);

} // namespace kx1
