// What the harness records: the clock, timing marks, verdicts, and pictures of the game screen or one layout.

#include "checks/PanelShots.h"
#include "platform/ProcessStats.h"
#include "render/GraphicsEffects.h"
#include "render/RenderScale.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace {

// Hands each surface back through SDL when its owner goes out of scope, so the early returns below
// need no cleanup of their own.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Only the presence of a variable counts: one set to 0 still turns PNG on.
bool pngShots() {
    return std::getenv("KX_HUD_CLOCK_CHECKS") || std::getenv("KX_SPEED_HUD_CHECKS");
}

} // namespace

// Counter ticks since start_ divided by ticks per second: 25,000,000 ticks at 10,000,000 a second
// give 2500 ms.
double PanelShots::elapsedMs() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// A second call closes the earlier file first, and mode "w" empties an existing timings.txt. After
// a failure timings_ is null and mark writes to the log alone.
bool PanelShots::openTimings() {
    if (timings_)
        std::fclose(timings_);
    timings_ = std::fopen((std::filesystem::path(outDir) / "timings.txt").string().c_str(), "w");
    if (!timings_)
        SDL_Log("[PanelShots] can't write timings.txt in %s", outDir.c_str());
    return timings_ != nullptr;
}

void PanelShots::closeTimings() {
    if (timings_)
        std::fclose(timings_);
    // The null keeps a later mark or closeTimings from touching a closed file.
    timings_ = nullptr;
}

void PanelShots::mark(const char* text) {
    SDL_Log("[PanelShots] %s at %.0f ms", text, elapsedMs());
    if (timings_) {
        std::fprintf(timings_, "%s %.0f ms\n", text, elapsedMs());
        std::fflush(timings_); // a run that is killed keeps every line written so far
    }
}

// Goes through mark, so a verdict also carries its time: "shot a" with false is written as "shot a
// FAILED 1200 ms".
void PanelShots::report(const char* text, bool ok) {
    ++verdictCount_;
    if (!ok)
        ++verdictFailures_;
    mark((std::string(text) + (ok ? " ok" : " FAILED")).c_str());
}

// Passes ok through unchanged, so a check can be wrapped in place. It adds to failureList_ and
// leaves the verdict counters alone.
bool PanelShots::noteIfFailed(bool ok, const std::string& text) {
    if (!ok)
        failureList_.push_back(text);
    return ok;
}

void PanelShots::presentFrame() {
    RenderScale::renderPresent(renderer);
}

void PanelShots::setGameViewport() {
    if (!world)
        return;
    int w = 0, h = 0;
    uiOutputSize(renderer, w, h);
    const float scale = uiScale(w, h);
    // The setting, when the shell supplies a pointer to one, wins over the shell's own widescreen
    // flag.
    if (shell.widescreenSetting ? *shell.widescreenSetting : shell.widescreen) {
        world->uiRect = {0, 0, w, h};
    } else {
        // Outside widescreen the game keeps the centred 800 by 600 area: at scale 1.5 the
        // rectangle is 1200 by 900, placed at the rounded offsets.
        const UiTransform t = uiTransform(renderer);
        world->uiRect = {static_cast<int>(std::lround(t.offsetX)), static_cast<int>(std::lround(t.offsetY)),
                         static_cast<int>(std::lround(800 * scale)), static_cast<int>(std::lround(600 * scale))};
    }
    world->uiScale = scale > 0 ? scale : 1.0f;
}

// Reads the whole output back into an ARGB8888 surface of its size and saves it; false when any step failed.
bool PanelShots::saveOutput(const std::string& path, bool png) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_Log("[PanelShots] no picture for %s: the output has no size", path.c_str());
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        SDL_Log("[PanelShots] no picture for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // The read must come before the frame is presented, because SDL does not promise the back
    // buffer's contents afterwards.
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        SDL_Log("[PanelShots] can't read the frame for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const int saved = png ? IMG_SavePNG(surface.get(), path.c_str()) : SDL_SaveBMP(surface.get(), path.c_str());
    if (saved != 0) {
        SDL_Log("[PanelShots] can't save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

// Draws the world alone, without the HUD, overlays or graphics effects that shot adds. The centre
// is 4 tiles and 2 tiles on from the given point, so 10,20 looks at 14,22.
bool PanelShots::renderView(float x, float y, float height, std::vector<uint32_t>& pixels, int& w, int& h) {
    pixels.clear();
    w = h = 0;
    if (!world)
        return false;
    setGameViewport();
    world->renderer.centerOn(x + 4, y + 2, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    world->draw(renderer);
    bool ok = SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0;
    if (ok) {
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        // The rows are packed with no padding, so the pixel at column px and row py is pixels[py *
        // w + px].
        ok = RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 4 * w) == 0;
    }
    presentFrame();
    if (!ok) {
        SDL_Log("[PanelShots] can't read the view back: %s", SDL_GetError());
        // Callers loop up to w and h, so the sizes go back to zero together with the pixels.
        pixels.clear();
        w = h = 0;
    }
    return ok;
}

// Draws three frames and presents the first two. The third is saved first and presented after, and
// a success is marked with the picture's name.
bool PanelShots::shot(const char* name) {
    for (int frame = 0; frame < 3; ++frame) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        setGameViewport();
        if (world) {
            world->draw(renderer);
            GraphicsEffects::apply(renderer);
        }
        if (shell.drawHud)
            shell.drawHud(renderer, resources);
        if (shell.drawOverlays)
            shell.drawOverlays(renderer, resources);
        if (frame < 2)
            presentFrame();
    }
    const bool png = pngShots();
    const std::string path = (std::filesystem::path(outDir) / (std::string(name) + (png ? ".png" : ".bmp"))).string();
    const bool written = saveOutput(path, png);
    presentFrame();
    std::error_code ec;
    if (written && std::filesystem::is_regular_file(path, ec)) {
        mark(name);
        return true;
    }
    // A picture the run was told to take and could not is a failed verdict of the run.
    report((std::string("shot ") + name).c_str(), false);
    return false;
}

// A null layout still gives a picture, a black one. The result goes to the caller only; no verdict
// is counted here.
bool PanelShots::shootLayout(const char* name, UiLayout* layout) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (layout) {
        const UiTransform t = uiTransform(renderer);
        drawAtUiScale(renderer, resources, t.scale, [&](SDL_Renderer* r) {
            drawInCentredArea(r, t, [&] {
                const SDL_Rect area{0, 0, 800, 600};
                layout->draw(r, &area);
            });
        });
    }
    const bool written = saveOutput((std::filesystem::path(outDir) / (std::string(name) + ".bmp")).string(), false);
    presentFrame();
    return written;
}

// Takes the shot, loads it back from disk and returns red minus green for each pixel, row by row,
// between -255 and 255. The list is empty when the picture can't be loaded or converted.
std::vector<int> PanelShots::bulldozeShot(const char* name) {
    std::vector<int> out;
    shot(name);
    const std::string path = (std::filesystem::path(outDir) / (std::string(name) + ".bmp")).string();
    SurfacePtr loaded(SDL_LoadBMP(path.c_str()));
    if (!loaded)
        return out;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || argb->pitch < argb->w * 4)
        return out;
    out.reserve(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, since a surface may pad its rows beyond four bytes a pixel.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
        // The shift binds tighter than the mask: 0xFFC83214 has red 200 and green 50, which gives
        // 150.
        for (int x = 0; x < argb->w; ++x)
            out.push_back(static_cast<int>(row[x] >> 16 & 255) - static_cast<int>(row[x] >> 8 & 255));
    }
    return out;
}

double PanelShots::memoryMb() {
    return static_cast<double>(platform::residentBytes()) / (1024.0 * 1024.0);
}

} // namespace kx1
