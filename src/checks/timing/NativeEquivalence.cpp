// The renderer equivalence comparisons of the speed checks: the fixture world drawn with the plain geometry
// path, then with the portal cache, with the tank insides kept from the previous frame and with the GPU tank
// layer, compared pixel for pixel over two viewports, four hours, four rotations and four zoom levels.

#include "checks/timing/SpeedChecks.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "render/OffscreenLayers.h"
#include "render/PngWriter.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kx1 {

// The frame gets its full size in zeroes before anything can fail, so a caller that gets false
// still holds a buffer of the expected length.
bool readComparisonFrame(SDL_Renderer* renderer, std::vector<uint8_t>& frame) {
    frame.assign(static_cast<size_t>(kFramePitch) * kFrameHeight, 0);
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        return false;
    // An output of another size (a display scale) is refused rather than read past the frame.
    if (w != kFrameWidth || h != kFrameHeight) {
        SDL_Log("[SpeedCheck] the output is %dx%d, not %dx%d: no comparison frame", w, h, kFrameWidth, kFrameHeight);
        return false;
    }
    const SDL_Rect whole{0, 0, kFrameWidth, kFrameHeight};
    if (RenderScale::readPixels(renderer, &whole, SDL_PIXELFORMAT_ABGR8888, frame.data(), kFramePitch) != 0) {
        // A failed read may have filled part of the buffer, so it is blanked again.
        std::fill(frame.begin(), frame.end(), 0);
        return false;
    }
    return true;
}

namespace {

// Holds references only, so the run and the world must outlive it. The rect is changed by
// runNativeEquivalence for each viewport.
struct Comparison {
    SpeedRun& run;
    World& world;
    SDL_Rect rect{0, 0, kFrameWidth, kFrameHeight};

    // Brings the renderer to the same state before every compared draw. The target is reset first,
    // so that the viewport, scale and clear that follow act on the window's output. SDL's clear
    // ignores viewport and clip, so the pixels around a smaller rect are black in every frame and
    // compare equal.
    void prepare() {
        SDL_Renderer* r = run.renderer;
        RenderScale::setRenderTarget(r, nullptr);
        RenderScale::State& st = RenderScale::state(r);
        st.current.wholeOutput = true;
        RenderScale::applyViewport(r, st);
        if (st.current.clipEnabled)
            RenderScale::applyClipRect(r, st);
        RenderScale::setScale(r, 1, 1);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        world.setViewport(rect, 1.0f);
    }

    // A failed read is recorded as a failed check, and the zeroed frame is still returned.
    std::vector<uint8_t> read() {
        std::vector<uint8_t> frame;
        run.rec.check(readComparisonFrame(run.renderer, frame), "native comparison frame read");
        return frame;
    }

    std::vector<uint8_t> capture(bool readBack) {
        prepare();
        world.draw(run.renderer);
        if (readBack)
            return read();
        // A draw without reading back still has its queued commands sent to the driver, so it does
        // its rendering work instead of leaving it to the next frame.
        SDL_RenderFlush(run.renderer);
        return {};
    }

    void savePng(const std::vector<uint8_t>& pixels, const std::string& name) {
        // The surface below takes width, height and pitch on trust, so a buffer of another size
        // would be read out of bounds.
        if (pixels.size() != static_cast<size_t>(kFramePitch) * kFrameHeight)
            return;
        // The surface borrows the pixels without copying them; freeing it leaves the vector's
        // memory alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(pixels.data()), kFrameWidth, kFrameHeight, 32, kFramePitch, SDL_PIXELFORMAT_ABGR8888);
        if (!surface)
            return;
        writePng(surface, run.outDir + "/" + name + ".png");
        SDL_FreeSurface(surface);
    }
};

const char* hourWord(double hour) {
    if (hour < 0)
        return "off";
    if (hour == 12)
        return "day";
    if (hour == 0)
        return "night";
    return "sunset";
}

} // namespace

void runNativeEquivalence(SpeedRun& run, World& world) {
    SpeedRecorder& rec = run.rec;
    // Lets the zoo run for pixelsAt seconds with no key held, in sixtieths: a setting of 2 makes
    // 120 updates.
    if (run.settings.pixelsAtSet && run.settings.pixelsAt * 60 > 0) {
        const std::vector<Uint8> released(512, 0);
        for (int i = 0; i < run.settings.pixelsAt * 60; ++i)
            world.update(released.data(), 1.0f / 60.0f, -1.0f);
    }
    world.paused = true;
    // A copy, since programZoom() gives access to the value itself and the loop below overwrites
    // it.
    const float zoomAtStart = programZoom();
    Comparison cmp{run, world};
    for (bool centred : {false, true}) {
        // The smaller view covers x 240 to 1040 and y 60 to 660, so drawing that forgets the
        // viewport's offset shows up as a difference.
        cmp.rect = centred ? SDL_Rect{240, 60, 800, 600} : SDL_Rect{0, 0, kFrameWidth, kFrameHeight};
        for (double hour : {-1.0, 12.0, 17.5, 0.0}) {
            if (!run.settings.fenceView(centred, hourWord(hour)))
                continue;
            for (int rotation = 0; rotation < 4; ++rotation) {
                for (float zoom : {0.5f, 0.75f, 1.0f, 1.5f}) {
                    char zoomText[32];
                    // "%f" prints six decimals, so a label reads like "day-r0-z0.500000-centred".
                    // It names both the checks and the pictures.
                    std::snprintf(zoomText, sizeof zoomText, "%f", zoom);
                    const std::string label = std::string(hourWord(hour)) + "-r" + std::to_string(rotation) + "-z" +
                                              zoomText + (centred ? "-centred" : "");
                    programZoom() = zoom;
                    world.renderer.zoom = zoom;
                    // Hours -1 and 0 both set the lighting hour to 0 and differ only in this flag:
                    // off for the first, on for the second.
                    ExtraFlags::daynight = hour >= 0;
                    world.lightingHour() = hour > 0 ? hour : 0;
                    Fences::usePortalCache(false);
                    Fences::useGpuTankLayer(false);
                    // Sixteen draws are thrown away after the change of zoom and hour, so the
                    // reference is taken from a settled picture with both shortcuts off.
                    for (int i = 0; i < 16; ++i)
                        cmp.capture(false);
                    const std::vector<uint8_t> reference = cmp.capture(true);

                    Fences::usePortalCache(true);
                    cmp.prepare();
                    world.draw(run.renderer);
                    const std::vector<uint8_t> portal = cmp.read();
                    rec.check(portal.size() == reference.size() && portal == reference,
                              "CPU geometry and portal reuse retains exact pixels " + label);
                    // Nothing changes between the previous draw and this one, so this frame can
                    // reuse what that one left behind. Another draw or setting in between would
                    // spoil the case.
                    const std::vector<uint8_t> kept = cmp.capture(true);
                    rec.check(kept.size() == reference.size() && kept == reference,
                              "tank insides kept from the last frame retain exact pixels " + label);

                    // Reset just before the GPU frame, so the counts belong to that single draw.
                    resetOffscreenLayerStats();
                    Fences::useGpuTankLayer(true);
                    cmp.prepare();
                    world.draw(run.renderer);
                    const std::vector<uint8_t> gpu = cmp.read();
                    const OffscreenLayerStats stats = offscreenLayerStats();
                    rec.text("GPU layer usage " + label + " builds=" + std::to_string(stats.renders) + " copies=" +
                             std::to_string(stats.draws) + " peak_bytes=" + std::to_string(stats.peak) + "\n");
                    // More copies than builds means some layer was used again: 2 builds with 3
                    // copies pass, 2 with 2 fail. At the other zooms the counts are only logged.
                    if (zoom == 1.0f || zoom == 0.5f)
                        rec.check(stats.renders > 0 && stats.draws > stats.renders,
                                  "GPU composition was exercised " + label);
                    int largest = 0;
                    long long changed = 0, over3 = 0;
                    for (size_t i = 0; i < reference.size(); ++i) {
                        // Compares channel by channel. A byte absent from the GPU frame counts as
                        // 255, so a short frame fails. 120 against 117 is a change but still
                        // allowed; 121 against 117 goes into over3.
                        const int d = i < gpu.size() ? std::abs(int(gpu[i]) - int(reference[i])) : 255;
                        largest = std::max(largest, d);
                        changed += d > 0 ? 1 : 0;
                        over3 += d > 3 ? 1 : 0;
                    }
                    rec.text("GPU difference " + label + " max=" + std::to_string(largest) +
                             " changed_channels=" + std::to_string(changed) + " over3=" + std::to_string(over3) + "\n");
                    rec.check(over3 == 0, "GPU tank composite stays within 3 colour levels " + label);
                    cmp.savePng(reference, "reference-" + label);
                    cmp.savePng(gpu, "gpu-" + label);
                    // Turned after the last zoom, so all four zooms share one view. The rotation
                    // variable only labels the pass; this call does the turning, and four of them
                    // bring the view round for the next hour.
                    if (zoom == 1.5f)
                        world.rotateView(1);
                }
            }
        }
    }
    programZoom() = zoomAtStart;
    Fences::usePortalCache(true);
    Fences::useGpuTankLayer(false);
    ExtraFlags::daynight = run.dayNightAtStart;
    rec.total(" Native renderer equivalence.");
}

} // namespace kx1
