#pragma once
// Upscaling and the final colour pass on the graphics card. Upscaling and the colour pass are not
// available yet: the colour and upscaling choices are only kept, and presenting a frame is left to SDL. On
// the OpenGL renderer the mods' shader passes run (full-frame passes and sprites drawn through a program).

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

namespace GpuFsr {

// Colour-blindness filter (0 off .. 3), its strength (0..1) and the brightness (the final pass's gamma).
void setColour(int filter, float strength, float brightness);
void setUpscale(bool on);
void setStylized(bool on);
// The mods' shaders run here: the OpenGL back end is set up.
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

// One named float handed to a pass as a uniform.
struct Param {
    std::string name;
    float value = 0;
};
// A mod's GLSL fragment source linked with the pass-through vertex shader: the program, or 0 with the
// compiler's or linker's log in `error` ("mods' shaders need the OpenGL renderer" on other back ends).
int compileModShader(const std::string& source, std::string& error);
// One pass of the program over the whole frame drawn so far ("uColor" a copy of it).
bool applyShader(SDL_Renderer* renderer, int program, const std::vector<Param>& params, bool linear);
// Draws through the program into `target` (width x height), "uColor" and "uNormal" the two textures.
bool drawWithModShader(SDL_Renderer* renderer, int program, SDL_Texture* colour, SDL_Texture* normal,
                       SDL_Texture* target, int width, int height, const std::vector<Param>& params);
// "uSize", "uTime" and one float uniform per parameter, on the program in use.
void setShaderParams(unsigned program, float width, float height, const std::vector<Param>& params);
// The OpenGL part of init: false on other renderers or without the entry points.
bool initModShaders(SDL_Renderer* renderer);
bool modShadersOnOpenGl();

} // namespace GpuFsr

// Destroys the renderer's pooled offscreen layer textures.
void releaseOffscreenLayers(SDL_Renderer* renderer);

} // namespace kx1
