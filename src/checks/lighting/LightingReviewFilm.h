#pragma once
// The lighting review films: frames of the zoo with a caption, streamed as raw video on standard output for an
// encoder to read. "overview" is a 150-second tour of the day-night lighting in six segments; any other value
// of KX_LIGHTING_VIDEO but "catalogue" is one whole 12-minute day at normal speed. Film time is the frame
// index over 24; the films build no scene of their own and never step the simulation.

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <string>

namespace kx1 {

class ResourceManager;
class World;

namespace LightingReview {

constexpr int kOverviewFrames = 3600;   // 150 s
constexpr int kFullCycleFrames = 17280; // 720 s

// What one frame of a film shows.
struct Frame {
    int segment = 2;
    std::string caption;
    bool daynight = true;
    double hour = 0; // the forced lighting hour; -1 follows the world clock
    int turns = 0;   // quarter turns of the view from the first rotation
    float zoom = 1.0f;
    float sway = 0; // sideways camera offset in tiles
    bool pause = false;
};

Frame frame(int index, bool overview);

} // namespace LightingReview

// The film chosen by KX_LIGHTING_VIDEO; 0 when every frame was written, 1 when the stream did not start (an odd
// output size) or was cut short. `out` is standard output in the program.
int runLightingReview(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                      const std::function<void()>& drawFrame, const std::function<void(bool)>& showOptions,
                      std::FILE* out = stdout);

// The catalogue film of native lighting, handed the review's frame function: 5040 frames, any output size; 0 when
// all were written, 1 when a frame was not. It leaves the world holding its last scene.
int runLightingCatalogueVideo(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                              const std::function<void()>& drawFrame, std::FILE* out = stdout);

} // namespace kx1
