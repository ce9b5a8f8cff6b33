#include "render/Shaders.h"

namespace kx1 {

namespace Shaders {

const std::vector<ShaderMod>& all() {
    static const std::vector<ShaderMod> none;
    return none;
}

bool haveSpriteShaders() {
    return false;
}

int generation() {
    return 0;
}

SDL_Texture* spriteTexture(SDL_Renderer*, SDL_Surface*, int, int) {
    return nullptr;
}

void applyFrame(SDL_Renderer*) {}

} // namespace Shaders

} // namespace kx1
