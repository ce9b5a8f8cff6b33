/*
 * Provides the common ground of the projection check groups: drawing and reading back frames,
 * comparing them, saving shots, writing reports and streaming film. A harness carries the world,
 * the renderer and the frame callback through a group, and its methods add their failures to one
 * shared log. Reports state the count as it stands when they are finished, so shots and tables
 * have to come before them. The entry point picks the group from an environment variable.
 */
#include "checks/lighting/ProjectionChecks.h"

#include "checks/CheckKit.h"
#include "checks/lighting/LightingVideo.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace ProjectionChecks {

const char* const kLogPrefix = "[ProjectionChecks]";

// Empty frames are never equal, since readFrame returns an empty one on failure and two failed
// reads must not pass as a match.
bool sameFrame(const FrameImage& a, const FrameImage& b) {
    return !a.empty() && a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(uint32_t)) == 0;
}

// Compares the three colour bytes with a tolerance of one step and ignores the alpha byte: 0x10
// against 0x11 is unchanged, 0x10 against 0x12 is changed.
bool pixelChanged(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int x = int((a >> shift) & 0xFF), y = int((b >> shift) & 0xFF);
        if (std::abs(x - y) > 1)
            return true;
    }
    return false;
}

// Returns a reference to the one static function, so a caller can put another reader in its place;
// that one then serves every later readFrame until it is replaced again.
ReadBack& readBack() {
    static ReadBack read = [](SDL_Renderer* r, const SDL_Rect* rect, uint32_t format, void* pixels, int pitch) {
        return RenderScale::readPixels(r, rect, format, pixels, pitch);
    };
    return read;
}

Harness::Harness(World& w, ResourceManager* r, SDL_Renderer* rr, std::string out, std::function<void()> f)
    : world(w), resources(r), renderer(rr), outDir(std::move(out)), frame(std::move(f)) {}

void Harness::draw() const {
    if (frame)
        frame();
}

void Harness::draws(int count) const {
    for (int i = 0; i < count; ++i) {
        SDL_PumpEvents();
        draw();
    }
}

// Measures what a read-back would see: the current target texture if one is set, else the
// renderer's output. On failure both sizes are 0, so callers can test the width alone.
bool Harness::outputSize(int& w, int& h) const {
    w = h = 0;
    if (!renderer)
        return false;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        w = h = 0;
    if (w <= 0 || h <= 0) {
        w = h = 0;
        return false;
    }
    return true;
}

FrameImage Harness::readFrame() const {
    int w = 0, h = 0;
    if (!outputSize(w, h) || !readBack())
        return {};
    // Widened before multiplying, so the product is not computed in int.
    FrameImage pixels(size_t(w) * size_t(h));
    if (readBack()(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return {};
    return pixels;
}

// Draws a fresh frame first, so the shot shows the state at the call. A failure is counted and
// logged once, whichever step it comes from.
bool Harness::captureShot(const std::string& name) {
    draw();
    int w = 0, h = 0;
    outputSize(w, h);
    SDL_Surface* surface = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (!surface) {
        ++log.failures;
        SDL_Log("[ProjectionChecks] shot %s: no picture of the output could be made", name.c_str());
        return false;
    }
    const FrameImage pixels = readFrame();
    // Each step runs only if the one before succeeded; the conversion reorders the ARGB words into
    // the R, G, B, A bytes of the surface.
    bool ok = !pixels.empty() && SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4,
                                                   SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    ok = ok && IMG_SavePNG(surface, file(name + ".png").c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        ++log.failures;
        SDL_Log("[ProjectionChecks] shot %s: the output could not be read back or saved", name.c_str());
    }
    return ok;
}

// The failure line is composed before the file is written, so a failed write shows only in the
// count, which callers must read afterwards. A null prefix keeps the text out of the application
// log.
void Harness::finishReport(const std::string& fileName, const char* logPrefix, const std::string& closing) {
    log.report << closing << "Failures: " << log.failures << "\n";
    const std::string text = log.report.str();
    // A report that is not on disk is no pass, whatever its lines say.
    if (!writeCheckFile(logPrefix ? logPrefix : kLogPrefix, file(fileName), text))
        ++log.failures;
    if (logPrefix)
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s %s", logPrefix, text.c_str());
}

void Harness::finishTable(CheckFile& table) {
    if (!table.finish())
        ++log.failures;
}

// For each frame the setup runs before the drawing and the caption goes on top of it. The first
// frame that cannot be written ends the loop, yet finish is still called for the last flush.
bool Harness::stream(int count, const std::function<void(int)>& setup, const std::function<std::string(int)>& caption) {
    LightingVideoVariant variant;
    variant.pumpEvents = true;
    LightingVideoStream video(renderer, resources, variant, videoOut);
    bool ok = video.startVideoStream(count);
    for (int k = 0; ok && k < count; ++k) {
        if (setup)
            setup(k);
        draw();
        video.drawReviewCaption(caption ? caption(k) : std::string());
        ok = video.writeVideoFrame(k);
    }
    video.finish();
    if (!ok) {
        log.failures = 1;
        SDL_Log("[ProjectionChecks] the frame stream could not be written");
    }
    return ok;
}

// Gives a group a blank, paused world at hour 0 with day and night switched on. The old switch is
// saved in the initializer, before the body changes it.
GroupStart::GroupStart(World& world) : savedDaynight(featureFlags().daynight) {
    world.loadBlank(96, 96);
    world.paused = true;
    featureFlags().daynight = true;
    world.lightingHour() = 0;
}

GroupStart::~GroupStart() {
    // Only the switch is put back; the world stays blank and paused.
    featureFlags().daynight = savedDaynight;
}

} // namespace ProjectionChecks

int runProjectionChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                        const std::function<void()>& frame) {
    const char* value = std::getenv("KX_LIGHTING_BENCH");
    // An unset variable becomes an empty word, which, like any unknown word, leads to the
    // projection group without video.
    const std::string word = value ? value : "";
    ProjectionChecks::Harness h(world, resources, renderer, outDir, frame);
    if (word == "hd-review")
        return ProjectionChecks::hdReviewGroup(h);
    if (word == "hd-materials")
        return ProjectionChecks::hdMaterialGroup(h);
    if (word == "fixtures" || word == "fixtures-video")
        return ProjectionChecks::fixtureGroup(h, word == "fixtures-video");
    return ProjectionChecks::projectionGroup(h, word == "projection-video");
}

} // namespace kx1
