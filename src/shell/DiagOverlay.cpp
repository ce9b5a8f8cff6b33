#include "shell/DiagOverlay.h"

#include "foundation/Paths.h"
#include "platform/ProcessStats.h"
#include "render/RenderScale.h"
#include "render/Window.h"
#include "shell/ShellState.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// The panel's font: the Parts' Consolas and Arial files where they exist, then the faces the build puts
// beside the program in their place, then the game's own font.
std::vector<std::string> fontCandidates() {
    std::vector<std::string> out;
    if (const char* windir = std::getenv("WINDIR"))
        out.push_back(std::string(windir) + "/Fonts/consola.ttf");
    out.push_back("C:/Windows/Fonts/consola.ttf");
    std::string engine = Paths::engineFolder();
    if (engine.empty()) {
        char* base = SDL_GetBasePath();
        engine = base ? base : "./";
        SDL_free(base);
    }
    out.push_back(engine + "fonts/DejaVuSansMono.ttf");
    if (std::string arial = FontManager::systemFontPath("Arial"); !arial.empty())
        out.push_back(arial);
    out.push_back(engine + "fonts/LiberationSans-Regular.ttf");
    out.push_back("ui/font.ttf");
    return out;
}

std::string oneDecimal(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

} // namespace

DiagOverlay::DiagOverlay() {
    SDL_Log("--- [DIAG] Upgrading Diagnostic Utility ---");
    // Its own hold on the font library, which counts its users: the font stays valid when the window's and the
    // font manager's holds go (an engine shut down and started again in one process).
    ttfHeld = TTF_Init() == 0;
    for (const std::string& path : fontCandidates())
        if ((font = TTF_OpenFont(path.c_str(), 14)))
            break;
    processorCount = platform::processorCount();
    lastWallTime = platform::wallTime();
    lastCpuTime = platform::processCpuTime();
}

DiagOverlay::~DiagOverlay() {
    if (font && TTF_WasInit())
        TTF_CloseFont(font);
    if (ttfHeld)
        TTF_Quit();
}

void DiagOverlay::tick() {
    const uint32_t now = SDL_GetTicks();
    ++frames;
    if (now - lastTicks < 500)
        return;
    fps = static_cast<float>(frames) / (static_cast<float>(now - lastTicks) / 1000.0f);
    frameMs = 1000.0f / fps;
    frames = 0;
    lastTicks = now;
    refresh();
}

void DiagOverlay::refresh(SDL_Renderer* renderer) {
    if (uint64_t bytes = platform::residentBytes())
        ramMb = bytes >> 20;
    const uint64_t wall = platform::wallTime();
    const uint64_t cpu = platform::processCpuTime();
    // No time passed on the wall clock gives no new figure (and no division by zero).
    if (processorCount >= 1 && wall > lastWallTime) {
        double used =
            static_cast<double>(cpu - lastCpuTime) * 100.0 / static_cast<double>(wall - lastWallTime) / processorCount;
        cpuPercent = 0.7 * cpuPercent + 0.3 * used;
        lastWallTime = wall;
        lastCpuTime = cpu;
    }
    if (renderer && gpuName == "Unknown") {
        SDL_RendererInfo info;
        gpuName = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0)
            resolution = std::to_string(w) + "x" + std::to_string(h);
    }
}

void DiagOverlay::drawText(SDL_Renderer* renderer, const std::string& text, int x, int y, SDL_Color colour) {
    if (!font || text.empty())
        return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!surface)
        return;
    SDL_Texture* texture = nullptr;
    if (renderer == RenderScale::frameRenderer && textureCreationHook)
        texture = textureCreationHook(renderer, surface);
    if (!texture)
        texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_Rect at{x, y, surface->w, surface->h};
        RenderScale::renderTexture(renderer, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

void DiagOverlay::draw(SDL_Renderer* renderer) {
    if (!renderer)
        return;
    if (gpuName == "Unknown")
        refresh(renderer);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0)
        resolution = std::to_string(w) + "x" + std::to_string(h);

    // Drawn in output pixels, whatever scale and viewport the frame left.
    RenderScale::State& st = RenderScale::state(renderer);
    st.current.scaleX = st.current.scaleY = 1.0f;
    st.current.wholeOutput = true;
    st.current.clipEnabled = false;
    RenderScale::reapply(renderer);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Rect panel{10, 10, 260, 110};
    SDL_SetRenderDrawColor(renderer, 10, 10, 10, 220);
    RenderScale::fillRect(renderer, &panel);
    if (fps < 30)
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    else
        SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
    drawScaledRect(renderer, &panel);
    if (!font)
        return;
    const SDL_Color white{255, 255, 255, 255}, grey{200, 200, 200, 255}, yellow{255, 255, 0, 255};
    drawText(renderer, "FPS: " + oneDecimal(fps) + " (" + oneDecimal(frameMs) + "ms)", 20, 15, white);
    drawText(renderer, "RAM: " + std::to_string(ramMb) + " MB", 20, 35, grey);
    // The share is of all the processors together; the line says so, with their number.
    drawText(renderer,
             "CPU: " + oneDecimal(cpuPercent) + "% of " + std::to_string(std::max(processorCount, 1)) +
                 (processorCount == 1 ? " core" : " cores"),
             20, 55, grey);
    drawText(renderer, "GPU: " + gpuName, 20, 75, yellow);
    drawText(renderer, "RES: " + resolution, 20, 95, grey);
}

double processMemoryMb() {
    return static_cast<double>(platform::residentBytes()) / (1024.0 * 1024.0);
}

void installDiagOverlay() {
    Window::overlay = [](SDL_Renderer* renderer) {
        static DiagOverlay* overlay = new DiagOverlay; // made at the first frame, kept until the program ends
        if (!showDiagOverlay)
            return;
        overlay->tick();
        overlay->draw(renderer);
    };
}

} // namespace kx1
