#include "render/GraphicsEffects.h"

namespace GraphicsEffects {

void apply(SDL_Renderer*) {}

} // namespace GraphicsEffects
