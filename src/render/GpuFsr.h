#pragma once
// Upscaling and the final colour pass on the graphics card. Not available yet: nothing runs on the
// graphics card, the colour and upscaling choices are only kept, and presenting a frame is left to SDL.

#include <SDL.h>

namespace kx1 {

namespace GpuFsr {

// Colour-blindness filter (0 off .. 3), its strength (0..1) and the brightness (the final pass's gamma).
void setColour(int filter, float strength, float brightness);
void setUpscale(bool on);
void setStylized(bool on);
bool onOpenGl();
// Sets up upscaling on the graphics card; answers whether it is available (never here).
bool init(SDL_Renderer* renderer, float sharpness);
// Upscaling and its shader passes were set up (never here).
bool enabled();
// The sharpening of the upscaling from the next frame, in stops: 0 the sharpest to 2.
void setSharpness(float stops);
// Upscaling on the graphics card is on and the scale is above 1.001.
bool upscalesZoom(float scale);
// Makes offscreen layer `layer` of w by h pixels the target, cleared to the colour.
void beginLayer(SDL_Renderer* renderer, int layer, int w, int h, SDL_Color clear);
// Draws the layer onto the current target, upscaled to the logical size.
void drawLayer(SDL_Renderer* renderer, int layer, float logicalW, float logicalH, bool flip);
// Draws the offscreen frame target to the window through the final pass; nothing while no target exists.
void presentFrame(SDL_Renderer* renderer);
// Draws a texture to an HDR10 back buffer; false: there is none here.
bool d3dPresentHdr(SDL_Renderer* renderer, SDL_Texture* texture, float whiteNits);

} // namespace GpuFsr

// Destroys the renderer's pooled offscreen layer textures.
void releaseOffscreenLayers(SDL_Renderer* renderer);

} // namespace kx1
