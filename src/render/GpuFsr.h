#pragma once
// Shader passes on the graphics card on top of SDL's 2D renderer: FSR 1 upscaling of offscreen layers (EASU,
// then RCAS or the stylized pass), full-frame passes for the post effects and the mods' shaders, sprites drawn
// through a mod's shader, and the final colour pass (colour-blindness filter and brightness).
//
// The one back end here is OpenGL (GLSL 1.20 compiled at run time). Direct3D 11 and SDL's GPU renderer do not
// exist on this platform: a renderer of those names gets their "unavailable" answers, and HDR10 output is
// never possible. Main thread only.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

namespace GpuFsr {

enum BackEnd { NoBackEnd = 0, OpenGl = 1, Direct3d11 = 2, SdlGpu = 3 };

// Once at start-up: chooses the back end by the renderer's name and builds its passes; answers `enabled`.
bool init(SDL_Renderer* renderer, float sharpness);
// Set up on some back end (it goes off again when its renderer is destroyed).
bool enabled();
int backEnd();
// Enabled on OpenGL, the one back end that runs the mods' shaders.
bool onOpenGl();
// RCAS's sharpening from the next frame: con = 2^-max(stops, 0), 0 stops the sharpest.
void setSharpness(float stops);
float con();
// The stylized pass's strength, clamp(con x 1.15, 0, 1).
float stylizedStrength();
// The stylized pass takes RCAS's place in layer upscaling (when it exists).
void setStylized(bool on);
// Layers are upscaled on the graphics card.
void setUpscale(bool on);

// Colour-blindness filter (0 none, 1 protanopia, 2 deuteranopia, 3 tritanopia), its strength (0..1) and the
// brightness as the final pass's gamma (0.25..4), each clamped.
void setColour(int filter, float strength, float gamma);
struct Colour {
    int filter = 0;
    float strength = 1.0f;
    float gamma = 1.0f;
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // row-major, applied to (r, g, b)
    bool passNeeded = false;                       // the final pass changes the picture
};
const Colour& colour();
// End of the frame, before presenting: the colour pass over the whole window when it is needed.
void presentFrame(SDL_Renderer* renderer);
// HDR10 output of a finished frame: Direct3D 11 only, so false here.
bool d3dPresentHdr(SDL_Renderer* renderer, SDL_Texture* frame, float whiteNits);

// Enabled, upscaling on, the scale above 1.001 and the card a real one: on a software rasteriser (Mesa's
// llvmpipe or softpipe) the two full-window passes cost several times the frame they upscale, so a zoom is drawn
// straight, filtered, as without the card's upscaler.
bool upscalesZoom(float scale);
// The OpenGL implementation init found draws on the processor (its GL_RENDERER names a software rasteriser).
bool softwareRasteriser();
// Whether a GL_RENDERER string names a software rasteriser.
bool namesSoftwareRasteriser(const char* glRenderer);
// Puts the finding of init aside (a test of the passes on a software rasteriser).
void setSoftwareRasteriser(bool software);
// Makes layer `index` (0 the world, 1 the interface) of max(width, 1) x max(height, 1) pixels the render target,
// cleared to `colour` (bytes R, G, B, A from the low byte up).
void beginLayer(SDL_Renderer* renderer, int index, int width, int height, uint32_t colour);
// While the layer is still the render target: draws it upscaled onto the window over `destination` (null: the
// whole output), of which the view width x height of the layer holds picture; `blend` composes it as
// premultiplied alpha. Leaves the window as the render target.
void drawLayer(SDL_Renderer* renderer, int index, float viewWidth, float viewHeight, bool blend,
               const SDL_Rect* destination = nullptr);
// The slot's texture when it has exactly this size; else a new ARGB8888 target texture (nearest scaling, blend
// mode none) in its place; null when it cannot be made.
SDL_Texture* layerTexture(SDL_Renderer* renderer, SDL_Texture*& slot, int& slotWidth, int& slotHeight, int width,
                          int height);

// One named float handed to a pass as a uniform.
struct Param {
    std::string name;
    float value = 0;
};
// A full-frame effect's GLSL fragment source: the handle, or 0 with the reason in `error`.
int compileEffect(const std::string& glsl, std::string& error);
// A mod's GLSL fragment source linked with the pass-through vertex shader: the program, or 0 with the
// compiler's or linker's log in `error` ("mods' shaders need the OpenGL renderer" on other back ends).
int compileModShader(const std::string& source, std::string& error);
// One pass of the effect over the whole frame drawn so far ("uColor" a copy of it).
bool applyShader(SDL_Renderer* renderer, int effect, const std::vector<Param>& params, bool linear);
// Draws through the program into `target` (width x height), "uColor" and "uNormal" the two textures.
bool drawWithModShader(SDL_Renderer* renderer, int program, SDL_Texture* colour, SDL_Texture* normal,
                       SDL_Texture* target, int width, int height, const std::vector<Param>& params);
// "uSize", "uTime" and one float uniform per parameter, on the program in use.
void setShaderParams(unsigned program, float width, float height, const std::vector<Param>& params);

// Gives back the upscaler's layers and copies of the frame of that renderer (part of
// `releaseOffscreenLayers`).
void releaseLayers(SDL_Renderer* renderer);

} // namespace GpuFsr

} // namespace kx1
