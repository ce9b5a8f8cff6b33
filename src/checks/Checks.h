#pragma once
// Check suites that the program's entry and the Lab host start: the audio checks and the camera-render
// checks. Each answers its report text; a failure line contains "FAIL ".

#include <SDL.h>

#include <string>

namespace kx1 {

class ResourceManager;

std::string runAudioChecks(ResourceManager* resources, const std::string& folder);
std::string runCameraRenderChecks(SDL_Renderer* renderer);

} // namespace kx1
