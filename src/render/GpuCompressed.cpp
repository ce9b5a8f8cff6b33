#include "render/GpuCompressed.h"

namespace kx1 {

namespace GpuCompressed {

bool available() {
    return false;
}

SDL_Texture* encodeAndCreate(SDL_Renderer*, SDL_Surface*, int, bool) {
    return nullptr;
}

SDL_Texture* createFromBlocks(SDL_Renderer*, const HdArt::Blocks&, int) {
    return nullptr;
}

} // namespace GpuCompressed

} // namespace kx1
