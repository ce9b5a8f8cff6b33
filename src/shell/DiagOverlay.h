#pragma once
// The diagnostic panel in the window's top-left corner: frame rate and frame time, the process's memory
// and processor use, the renderer's name and the output size. Switched with F3; the window's present step
// ticks and draws it at the end of every frame while it is on.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

namespace kx1 {

class DiagOverlay {
public:
    DiagOverlay();
    ~DiagOverlay();
    DiagOverlay(const DiagOverlay&) = delete;
    DiagOverlay& operator=(const DiagOverlay&) = delete;

    // Once per drawn frame: a new measurement every 500 ms.
    void tick();
    // A memory and processor sample; with a renderer, its name and output size the first time.
    void refresh(SDL_Renderer* renderer = nullptr);
    void draw(SDL_Renderer* renderer);
    void drawText(SDL_Renderer* renderer, const std::string& text, int x, int y, SDL_Color colour);

    int frames = 0;
    uint32_t lastTicks = 0;
    float fps = 0;
    float frameMs = 0;
    uint64_t ramMb = 0;
    double cpuPercent = 0;
    std::string gpuName = "Unknown";
    std::string resolution = "Unknown";
    TTF_Font* font = nullptr;
    bool ttfHeld = false;
    uint64_t lastWallTime = 0;
    uint64_t lastCpuTime = 0;
    int processorCount = 0;
};

// The process's resident memory in MB; 0 when it cannot be read.
double processMemoryMb();

// Sets the window's overlay hook: the one overlay, made at the first presented frame, ticked and drawn
// while `showDiagOverlay` is on.
void installDiagOverlay();

} // namespace kx1
