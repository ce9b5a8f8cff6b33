#pragma once
// Shader mods. None are read yet: the list is empty and no sprite-stage shader path exists.

#include <SDL.h>

#include <vector>

namespace kx1 {

namespace Shaders {

struct ShaderMod {
    bool enabled = false;
};

const std::vector<ShaderMod>& all();
bool haveSpriteShaders();
int generation();
// A texture made through the sprite-stage shaders, or null when that path is not available.
SDL_Texture* spriteTexture(SDL_Renderer* renderer, SDL_Surface* surface, int artKind, int nativeWidth);
// Runs the screen-stage shaders over the finished frame.
void applyFrame(SDL_Renderer* renderer);

} // namespace Shaders

} // namespace kx1
