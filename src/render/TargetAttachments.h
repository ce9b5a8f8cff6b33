#pragma once
// SDL's OpenGL renderers keep one framebuffer object per render-target size and leave the last texture drawn
// into attached to it. A texture attached to a framebuffer that is not bound keeps its storage after
// SDL_DestroyTexture, so every target size the program ever used (each zoom step and window size) would keep
// one dead texture's memory for the renderer's life. `detachOutgoingTarget` takes the texture off the bound
// framebuffer before the target changes; SDL attaches it again whenever it becomes the target once more.
// Main thread only.

#include <SDL.h>

namespace kx1 {

namespace RenderScale {

// True for SDL's "opengl" and "opengles2" renderers.
bool usesGlFramebuffers(SDL_Renderer* renderer);
// Called right after SDL made a texture the target: notes the renderer's context.
void noteTargetBound(SDL_Renderer* renderer);
// Called while a texture is still the target and another target is about to be set: SDL's queued drawing is
// sent, then the texture is taken off the framebuffer. Nothing on other renderers or another context.
void detachOutgoingTarget(SDL_Renderer* renderer);
// Textures that were taken off a framebuffer so far (for checks).
uint64_t detachedTargets();

} // namespace RenderScale

} // namespace kx1
