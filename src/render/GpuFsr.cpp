/*
 * Chooses a GPU back end for FSR 1 from the renderer's name and keeps the settings its passes
 * read. init must succeed before enabled, upscalesZoom or presentFrame do anything useful; it
 * resets the back end but leaves the colour, stylized and upscale choices alone. setColour turns a
 * colour-vision filter and gamma into a matrix once, and presentFrame applies it to the finished
 * frame through OpenGL. All of this shares one unlocked module state.
 */
#include "render/GpuFsr.h"

#include "render/D3D11.h"
#include "render/GpuFsrGl.h"
#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kx1 {

namespace GpuFsr {

namespace {

// A con of 1 stands for zero stops, the sharpest setting. `enabled` and `backEnd` change together:
// NoBackEnd goes with false.
struct Module {
    bool enabled = false;
    int backEnd = NoBackEnd;
    float con = 1.0f;
    bool upscale = true;
    bool stylized = false;
    bool software = false;
    Colour colour;
};
Module module;

// The full-severity simulation matrices of each kind of colour-vision deficiency, row-major.
constexpr float kSimulation[4][9] = {
    {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f},
    {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.01182f, 0.04294f, 0.968881f},
    {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.3039f},
};
// Where the colour's lost difference goes: into green and blue for red-green kinds, red and green for tritanopia.
constexpr float kShiftRedGreen[9] = {0, 0, 0, 0.7f, 1, 0, 0.7f, 0, 1};
constexpr float kShiftTritan[9] = {1, 0, 0.7f, 0, 1, 0.7f, 0, 0, 0};

std::string rendererName(SDL_Renderer* renderer) {
    RendererInfo info;
    return renderer && getRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

// Direct3D 11 needs the renderer's device, which this platform never has.
bool initD3d11(SDL_Renderer* renderer) {
    return D3D11::deviceOf(renderer) != nullptr;
}

// SDL's GPU renderer does not exist in SDL2: there is no device to take.
bool initSdlGpu(SDL_Renderer*) {
    return false;
}

// The passes address texels of plain 2D textures; rectangle textures are sized in texels instead.
bool plainTextures(SDL_Renderer* renderer) {
    // The probe is 4 x 4 because a plain texture reports an extent of 1.0 and a rectangle one its
    // width, here 4; a single-pixel probe could not tell them apart. If creating or binding fails,
    // the scale stays 0 and the answer is false.
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    float scale = 0;
    if (probe && bindGlTexture(probe, &scale, nullptr) == 0)
        unbindGlTexture(probe);
    if (probe)
        SDL_DestroyTexture(probe);
    if (std::fabs(scale - 1.0f) < 0.001f)
        return true;
    SDL_Log("[GpuFsr] rectangle textures are not supported");
    return false;
}

// A missing colour or stylized program only switches that pass off.
bool linkPrograms(SDL_Renderer* renderer) {
    GlState& s = glState();
    s.renderer = renderer;
    s.easu = linkGlProgram(easuSource, "EASU");
    s.rcas = linkGlProgram(rcasSource, "RCAS");
    s.colour = linkGlProgram(colourSource, "colour");
    s.stylized = linkGlProgram(stylizedSource, "stylized");
    // EASU and RCAS are both required. Without the colour program presentFrame returns early and
    // the frame stays as drawn.
    return s.easu && s.rcas;
}

} // namespace

// Sharpness, colour and the other choices survive, so a later init can pick them up.
void backEndGone() {
    module.enabled = false;
    module.backEnd = NoBackEnd;
}

bool stylizedChosen() {
    return module.stylized;
}

// Everything tied to the old renderer is cleared first, so a failure on any branch leaves the
// module disabled.
bool init(SDL_Renderer* renderer, float sharpness) {
    module.enabled = false;
    module.backEnd = NoBackEnd;
    module.software = false;
    setSharpness(sharpness);
    resetGlState();
    const std::string name = rendererName(renderer);
    const double stops = sharpness;
    if (name == "direct3d11") {
        module.enabled = initD3d11(renderer);
        module.backEnd = module.enabled ? Direct3d11 : NoBackEnd;
        SDL_Log("[GpuFsr] GPU FSR 1 on Direct3D 11 %s (sharpness %.2f)", module.enabled ? "ready" : "unavailable",
                stops);
    } else if (name == "gpu") {
        module.enabled = initSdlGpu(renderer);
        module.backEnd = module.enabled ? SdlGpu : NoBackEnd;
        SDL_Log("[GpuFsr] GPU FSR 1 on SDL GPU %s (sharpness %.2f)", module.enabled ? "ready" : "unavailable", stops);
    } else if (name == "opengl") {
        if (loadGlFunctions() && plainTextures(renderer)) {
            module.enabled = linkPrograms(renderer);
            module.backEnd = module.enabled ? OpenGl : NoBackEnd;
            if (!module.enabled)
                resetGlState();
            SDL_Log("[GpuFsr] GPU FSR 1 %s (sharpness %.2f)", module.enabled ? "ready" : "unavailable", stops);
            using GetString = const unsigned char*(APIENTRY*)(unsigned int);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            // Asked only once the back end is enabled. A null name counts as hardware.
            const unsigned char* glRenderer = module.enabled && getString ? getString(0x1F01) : nullptr; // GL_RENDERER
            module.software = namesSoftwareRasteriser(reinterpret_cast<const char*>(glRenderer));
            if (module.software)
                SDL_Log("[GpuFsr] %s draws on the processor: zoomed views are not upscaled",
                        reinterpret_cast<const char*>(glRenderer));
        }
    } else {
        SDL_Log("[GpuFsr] needs the OpenGL renderer (have %s)", renderer ? name.c_str() : "none");
    }
    return module.enabled;
}

bool enabled() {
    return module.enabled;
}

int backEnd() {
    return module.backEnd;
}

bool onOpenGl() {
    return module.enabled && module.backEnd == OpenGl;
}

void setSharpness(float stops) {
    // Each stop halves the value: 0 gives 1, 1 gives 0.5, 2 gives 0.25. Negative stops count as 0,
    // so con never exceeds 1.
    module.con = std::exp2(-std::max(stops, 0.0f));
}

float con() {
    return module.con;
}

float stylizedStrength() {
    // At 0 stops 1.15 is clamped to 1; at 1 stop the result is 0.575.
    return std::clamp(module.con * 1.15f, 0.0f, 1.0f);
}

void setStylized(bool on) {
    module.stylized = on;
}

void setUpscale(bool on) {
    module.upscale = on;
}

bool upscalesZoom(float scale) {
    // The small margin keeps a scale of 1 with rounding error from counting as zoomed in.
    return module.enabled && module.upscale && !module.software && scale > 1.001f;
}

bool softwareRasteriser() {
    return module.software;
}

bool namesSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer)
        return false;
    const std::string name = glRenderer;
    // A case-sensitive search anywhere in the name, since drivers add version details around it.
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

void setSoftwareRasteriser(bool software) {
    // Holds until the next init, which detects it afresh.
    module.software = software;
}

void setColour(int filter, float strength, float gamma) {
    Colour& c = module.colour;
    // Clamped before use, as the filter indexes kSimulation below.
    c.filter = std::clamp(filter, 0, 3);
    c.strength = std::clamp(strength, 0.0f, 1.0f);
    c.gamma = std::clamp(gamma, 0.25f, 4.0f);
    // M = I + strength x W x (I - T)
    const float* t = kSimulation[c.filter];
    const float* w = c.filter == 3 ? kShiftTritan : kShiftRedGreen;
    // T is what the viewer sees, I - T what is lost, and W moves that loss into other channels.
    // For filter 1 at full strength, row 1, column 0 is 0.7 * (1 - 0.152286) - 0.114503, about
    // 0.479. The rows of T each sum to 1 within rounding, so greys stay unchanged.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            float shifted = 0;
            for (int k = 0; k < 3; ++k)
                shifted += w[r * 3 + k] * ((k == col ? 1.0f : 0.0f) - t[k * 3 + col]);
            c.matrix[r * 3 + col] = (r == col ? 1.0f : 0.0f) + (c.filter == 0 ? 0.0f : c.strength * shifted);
        }
    // False when the pass would change nothing visible, which spares presentFrame a copy of the
    // whole frame.
    c.passNeeded = (c.filter != 0 && c.strength > 0) || std::fabs(c.gamma - 1.0f) > 0.001f;
}

const Colour& colour() {
    return module.colour;
}

// Copies the drawn window into a texture and draws it back through the colour program, so it
// belongs after the frame's last drawing and before it is shown. The renderer must be the one the
// programs were linked for.
void presentFrame(SDL_Renderer* renderer) {
    GlState& s = glState();
    const Colour& c = module.colour;
    if (!onOpenGl() || !s.colour || !c.passNeeded || !renderer || renderer != s.renderer)
        return;
    RenderTargetGuard restore(renderer);
    RenderScale::setRenderTarget(renderer, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    SDL_Texture* copy = ownTexture(renderer, s.frameCopy, w, h);
    if (!copy)
        return;
    // SDL batches its drawing; without the flush the copy could miss what is still queued.
    SDL_RenderFlush(renderer);
    if (bindGlTexture(copy, nullptr, nullptr) != 0)
        return;
    {
        // The inner block ends the life of `saved` before SDL's texture is unbound.
        SavedGl saved;
        gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
        gl.Viewport(0, 0, w, h);
        gl.UseProgram(s.colour);
        uniform1i(s.colour, "src", 0);
        uniform2f(s.colour, "size", static_cast<float>(w), static_cast<float>(h));
        // Each vector carries one matrix row, its fourth component unused at 0.
        uniform4f(s.colour, "r0", c.matrix[0], c.matrix[1], c.matrix[2], 0);
        uniform4f(s.colour, "r1", c.matrix[3], c.matrix[4], c.matrix[5], 0);
        uniform4f(s.colour, "r2", c.matrix[6], c.matrix[7], c.matrix[8], 0);
        uniform1f(s.colour, "gamma", c.gamma);
        drawQuad();
    }
    unbindGlTexture(copy);
}

// Nothing is presented here, and false tells the caller so.
bool d3dPresentHdr(SDL_Renderer*, SDL_Texture*, float) {
    return false;
}

} // namespace GpuFsr

} // namespace kx1
