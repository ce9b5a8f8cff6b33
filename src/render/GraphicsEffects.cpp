#include "render/GraphicsEffects.h"

namespace kx1 {

namespace GraphicsEffects {

void apply(SDL_Renderer*) {}

} // namespace GraphicsEffects

} // namespace kx1
