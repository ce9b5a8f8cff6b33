#pragma once
// The glowing parts of one animation frame as the night lighting draws them: the records an animation
// keeps per lighting definition, frame and view. They are made by the lighting's material lookup; the
// animation owns their textures.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace kx1 {

struct LightMaterial {
    SDL_Texture* texture = nullptr;              // the lit pixels
    int32_t x = 0, y = 0, width = 0, height = 0; // in the frame's pixels, origin its top-left, unmirrored
    float centreX = 0, centreY = 0;              // the patch's centre relative to the frame's anchor
    uint32_t colour = 0;                         // bytes R, G, B, A in memory order
    int32_t weight = 0;                          // lit pixels the patch stands for
    const char* label = "";
    bool surfaceOnly = false;    // lights only its own pixels, no halo
    SDL_Texture* glow = nullptr; // the halo over the rectangle grown by glowRadius on every side
    int32_t glowRadius = 6;
};

struct LightMaterialKey {
    int32_t id = 0;
    int32_t frame = 0;
    std::string text; // direction name ":" direction "@" HD folders "@" ("hd" | "native")

    bool operator<(const LightMaterialKey& other) const {
        return std::tie(text, frame, id) < std::tie(other.text, other.frame, other.id);
    }
    bool operator==(const LightMaterialKey& other) const = default;
};

} // namespace kx1
