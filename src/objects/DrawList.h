#pragma once
// The frame's ground draw list: one record per thing standing on the ground (fences, tank insides, piles,
// units, the ghost of an object being placed), painted back to front by depth together with the placed
// objects. Records that belong to units can be moved to the right side of the fence halves they overlap.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kx1 {

class Animation;

struct Drawable {
    float depth = 0; // larger is nearer the viewer and painted later
    float x = 0;     // screen point, logical pixels
    float y = 0;
    Animation* animation = nullptr; // not owned; null when `paint` draws or nothing is drawn
    int32_t direction = 0;
    std::array<uint8_t, 4> tint{255, 255, 255, 255}; // RGBA
    bool tinted = false;
    int32_t frame = -1; // -1: the animation's current frame
    std::function<void(SDL_Renderer*)> paint;
    bool clip = false;
    float clipLeft = 0;      // below -1e8: no left limit; also the record's extent in the fence test
    float clipRight = 0;     // above 1e8: no right limit
    float clipBottom = 1e9f; // above 1e8: no lower limit
    int32_t fenceAxis = -1;  // fence halves only: 0 the edge runs along x, 1 along y
    float fenceLine = 0;
    float fenceStart = 0;
    float fenceLeft = 0;
    float fenceRight = 0;
    bool highSideNear = true;
    bool orderAgainstFences = false;
    bool showTrick = false;
    float worldX = 0;
    float worldY = 0;
    bool batchable = false;
};

// Moves the depth of every record flagged `orderAgainstFences` to the near or far side of each fence half
// it overlaps on screen and lies close to in the world. Fence halves themselves never move.
void sortAgainstFences(std::vector<Drawable>& list);

// Runs `draw` so that, at a render scale above 1, what it draws is composed at its own resolution in one
// layer and then scaled up as one picture. At scale 1 it draws straight to the target.
void drawLayered(SDL_Renderer* renderer, const std::function<void()>& draw);

// The diagnostics of drawLayered: how many calls drew directly and how many through the layer.
struct LayeredDrawStats {
    uint64_t direct = 0;
    uint64_t layered = 0;
    SDL_ScaleMode lastFilter = SDL_ScaleModeNearest; // the filtering the layer was last drawn with
};
LayeredDrawStats& layeredDrawStats();

// Draws one record as the painter does: through its clip, by its paint callback or its animation.
// Answers the milliseconds spent changing clips when `clipMs` is given.
void paintClipped(SDL_Renderer* renderer, bool clip, float clipLeft, float clipRight, float clipBottom,
                  const std::function<void()>& draw, double* clipMs = nullptr);

} // namespace kx1
