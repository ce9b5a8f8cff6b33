#include "render/GpuFsr.h"

#include "render/RenderScale.h"

#include <cstring>

namespace kx1 {

namespace GpuFsr {

namespace {

struct Choices {
    int filter = 0;
    float strength = 1.0f;
    float brightness = 1.0f;
    bool upscale = false;
    bool stylized = false;
    float sharpness = 0.2f;
};
Choices choices;

} // namespace

void setColour(int filter, float strength, float brightness) {
    choices.filter = filter;
    choices.strength = strength;
    choices.brightness = brightness;
}

void setUpscale(bool on) {
    choices.upscale = on;
}

void setStylized(bool on) {
    choices.stylized = on;
}

bool onOpenGl() {
    return modShadersOnOpenGl();
}

bool init(SDL_Renderer* renderer, float) {
    RendererInfo info;
    const char* name = renderer && getRendererInfo(renderer, &info) == 0 && info.name ? info.name : nullptr;
    if (!name || std::strcmp(name, "opengl") != 0) {
        initModShaders(nullptr);
        SDL_Log("[GpuFsr] needs the OpenGL renderer (have %s)", name ? name : "none");
        return false;
    }
    initModShaders(renderer);
    return false; // no upscaling passes yet
}

bool enabled() {
    return false;
}

void setSharpness(float stops) {
    choices.sharpness = stops;
}

bool upscalesZoom(float) {
    return false;
}

void beginLayer(SDL_Renderer*, int, int, int, SDL_Color) {}

void drawLayer(SDL_Renderer*, int, float, float, bool) {}

void presentFrame(SDL_Renderer*) {}

bool d3dPresentHdr(SDL_Renderer*, SDL_Texture*, float) {
    return false;
}

} // namespace GpuFsr

void releaseOffscreenLayers(SDL_Renderer*) {}

} // namespace kx1
