/*
 * Compares lighting drawn by the graphics card with the same lighting computed by the processor,
 * pixel by pixel, and turns the largest channel difference into pass or fail. A small synthetic
 * ground grid is tried first; then a scratch world is drawn repeatedly under different values of
 * the GPU switch. Both stages read back the renderer's current target, so a frame must be read
 * before the next one is drawn. The switch and the day-night flag are process-wide state,
 * remembered at the start and put back before returning. Differences, counters and failures
 * collect in one log that becomes the report.
 */
#include "checks/lighting/GpuLightingChecks.h"

#include "checks/ShowFixtures.h"
#include "foundation/CheckLog.h"
#include "foundation/Extras.h"
#include "lighting/GpuLighting.h"
#include "lighting/SunDepth.h"
#include "platform/FileReplace.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace GpuLightingChecks {

int imageDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Two failed reads are both empty and would otherwise compare as equal, so an empty picture
    // counts as the worst difference.
    if (a.empty() || a.size() != b.size())
        return 255;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // The four bytes of a word are compared one by one, alpha included: 0xFF102030 against
        // 0xFF122030 gives 2, not the large difference of the whole words.
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    return worst;
}

LightingAssets::SunDepth roofMap() {
    LightingAssets::SunDepth map;
    map.reset(64, -4, -4, 16, 12.0, 0.6f, 0.2f);
    std::fill(map.heights.begin(), map.heights.end(), -1.0f);
    // The owner is set before the triangles are added. The two triangles share the diagonal from
    // (1, 1) to (3, 3) and together cover the square.
    map.currentId = 3;
    map.addTriangle({1, 1, 4}, {3, 1, 4}, {3, 3, 4});
    map.addTriangle({1, 1, 4}, {3, 3, 4}, {1, 3, 4});
    map.saveTerrain();
    return map;
}

} // namespace GpuLightingChecks

namespace {

using GpuLightingChecks::imageDifference;
using GpuLightingChecks::roofMap;
using LightingAssets::SunDepth;

// The size of what the renderer draws into now: its target texture, else the window's output.
void targetSize(SDL_Renderer* renderer, int& w, int& h) {
    // Zeroed first, so that a failed query gives an empty size; readTarget then returns no pixels.
    w = h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer, &w, &h);
}

// The current target as ARGB8888 words row by row; empty when the read fails.
std::vector<uint32_t> readTarget(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    targetSize(renderer, w, h);
    std::vector<uint32_t> pixels(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
    // The row pitch is w * 4 because the vector has no padding. A failed read empties the vector,
    // which imageDifference rates as 255.
    if (pixels.empty() ||
        RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        pixels.clear();
    return pixels;
}

void saveShot(SDL_Renderer* renderer, const std::string& folder, const std::string& name) {
    int w = 0, h = 0;
    targetSize(renderer, w, h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot)
        return;
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0)
        IMG_SavePNG(shot, (folder + "/" + name + ".png").c_str());
    SDL_FreeSurface(shot);
}

// The synthetic scene twice into one 128 x 128 target, SDL's geometry with processor shading against the card's
// ground shadow, unscaled and at 0.75 under a clip; then SDL's own drawing after the card's.
void pairedTarget(CheckLog& log, SDL_Renderer* r, GpuLighting& gpu) {
    SDL_Texture* const remembered = RenderScale::getRenderTarget(r);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 128, 128);
    writeCheckLine(log, "paired target allocated", target != nullptr);
    if (!target)
        return;

    // The two maps are identical, yet they are still mixed 0.75 to 0.25 below so that the
    // processor does the same blend that uploadDepth is given as 0.25.
    const SunDepth maps[2] = {roofMap(), roofMap()};
    std::vector<GpuLighting::GroundVertex> grid;
    std::vector<SDL_Vertex> reference;
    // 17 x 17 vertices, half a world unit and 7 pixels apart: world 0 to 8 becomes screen 4 to
    // 116, inside the 128-pixel target. Height -1 is the ground of roofMap.
    for (int row = 0; row <= 16; ++row)
        for (int c = 0; c <= 16; ++c) {
            GpuLighting::GroundVertex v;
            v.world[0] = 0.5f * float(c);
            v.world[1] = 0.5f * float(row);
            v.world[2] = -1;
            v.screen[0] = 4 + 7.0f * float(c);
            v.screen[1] = 4 + 7.0f * float(row);
            grid.push_back(v);
            const LightingAssets::Point p{v.world[0], v.world[1], -1};
            const float shade =
                0.75f * maps[0].shadowAt(p, {0, 0}, ~0u, false) + 0.25f * maps[1].shadowAt(p, {0, 0}, ~0u, false);
            // The reference is black with the shadow as its alpha, so a shade of 1 gives alpha 100
            // and a shade of 0.25 gives 25.
            reference.push_back({{v.screen[0], v.screen[1]}, {0, 0, 0, Uint8(shade * 100)}, {0, 0}});
        }
    std::vector<uint32_t> indices;
    std::vector<int> sdlIndices;
    for (int row = 0; row < 16; ++row)
        for (int c = 0; c < 16; ++c) {
            // Rows are 17 vertices long, so the cell at vertex 0 becomes the triangles 0, 1, 18
            // and 0, 18, 17. Both drawings get the same order; a different diagonal would
            // interpolate the shadow differently.
            const uint32_t v = uint32_t(17 * row + c);
            for (uint32_t i : {v, v + 1, v + 18, v, v + 18, v + 17}) {
                indices.push_back(i);
                sdlIndices.push_back(int(i));
            }
        }

    RenderScale::setRenderTarget(r, target);
    const SDL_Rect clip{12, 9, 100, 100};
    for (int pass = 0; pass < 2; ++pass) {
        const float scale = pass == 0 ? 1.0f : 0.75f;
        // Both drawings of a pass must start from the same grey and the same scale and clip, or
        // the comparison would measure leftovers of the previous drawing. The state is made
        // neutral before the clear and set for the pass after it.
        auto clear = [&] {
            RenderScale::setViewport(r, nullptr);
            RenderScale::setScale(r, 1, 1);
            RenderScale::setClipRect(r, nullptr);
            SDL_SetRenderDrawColor(r, 178, 189, 200, 255);
            SDL_RenderClear(r);
            RenderScale::setScale(r, scale, scale);
            RenderScale::setClipRect(r, pass == 0 ? nullptr : &clip);
        };
        clear();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometry(r, nullptr, reference.data(), int(reference.size()), sdlIndices.data(),
                                    int(sdlIndices.size()));
        const std::vector<uint32_t> processor = readTarget(r);
        clear();
        // The depth maps must be on the card before the ground can be drawn from them, so a failed
        // upload skips the draw and fails the check below.
        const bool uploaded = gpu.uploadDepth(r, maps[0], maps[1], 0.25f, 1.0f);
        const bool drawn = uploaded && gpu.drawGround(r, grid, indices, 1, 0, 0);
        const std::vector<uint32_t> card = readTarget(r);
        const int delta = imageDifference(processor, card);
        log.report << "target delta scaled=" << pass << " max=" << delta << '\n';
        writeCheckLine(log, "GPU shadow filter matches CPU target scale/clip " + std::to_string(pass),
                       uploaded && drawn && delta <= 2);
    }

    RenderScale::setScale(r, 1, 1);
    RenderScale::setClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 23, 190, 66, 255);
    const SDL_Rect fill{3, 4, 11, 13};
    RenderScale::fillRect(r, &fill);
    const std::vector<uint32_t> after = readTarget(r);
    // Index 4 * 128 + 3 is the top left pixel of the rectangle at (3, 4), and 16384 is 128 * 128.
    // The colour 23, 190, 66 reads back as FF 17 BE 42, which shows that SDL's own state survived
    // the card's pass.
    writeCheckLine(log, "SDL drawing works after direct GL pass",
                   after.size() == 16384 && after[4 * 128 + 3] == 0xFF17BE42u);

    // The former target is bound again before the texture is destroyed.
    RenderScale::setRenderTarget(r, remembered);
    RenderScale::setScale(r, 1, 1);
    RenderScale::setViewport(r, nullptr);
    RenderScale::setClipRect(r, nullptr);
    SDL_DestroyTexture(target);
}

// The scene of the world stage: the marine fixture, a restaurant, a street light, a lighthouse and a carousel on
// a blank 80 x 80 map, paused and lit at a fixed noon.
void buildWorld(CheckLog& log, World& w, ResourceManager* resources) {
    w.loadBlank(80, 80);
    w.mapEdit = true;
    log.report << dolphinShowFixture(w, resources) << '\n';
    writeCheckLine(log, "marine fixture has two tanks", w.fences.exhibits.size() >= 2);
    w.objects.add("scenery/building/restrant.ai", 40.5f, 29.5f, 0);
    w.objects.add("scenery/other/streetlt.ai", 36.5f, 31.5f, 0);
    w.objects.add("scenery/other/lightho.ai", 48.5f, 30.5f, 0);
    w.objects.add("scenery/building/carousal.ai", 46.5f, 25.5f, 0);
    w.rebuildIndex();
    // The pause and the fixed clock keep frames of one configuration comparable; otherwise
    // movement between two draws would count as a lighting difference.
    w.paused = true;
    w.renderer.centerOn(36, 32, 0);
    featureFlags().daynight = true;
    w.lighting.hourOverride = 12;
    w.lighting.clockOverride = 0;
}

// False, with the path logged, when the report could not be written: the checks then fail.
bool writeReport(const CheckLog& log, const std::string& folder) {
    std::error_code ec;
    // An error here is not tested, because writing into a missing folder fails below and is logged
    // there.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/gpu-checks.txt";
    if (platform::replaceFileContents(path, log.report.str()))
        return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[GpuLighting] the checks could not write %s", path.c_str());
    return false;
}

} // namespace

int runGpuLightingChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& folder,
                         const std::function<void(World&)>& drawFrame) {
    const std::optional<std::string> rememberedSwitch = GpuLighting::overriddenSwitch();
    const bool rememberedLighting = featureFlags().daynight;
    // The switch is turned on before readiness is asked, so that a remembered "off" does not
    // decide the answer.
    GpuLighting::overrideSwitch("1");
    CheckLog log;
    auto local = std::make_unique<GpuLighting>();
    writeCheckLine(log, "production SDL context supports GPU receivers", local->ready(renderer));
    // Without a usable card path the report holds the failure and the backend's name. The
    // day-night flag has not been changed yet, so the switch is all there is to put back.
    if (!local->ready(renderer)) {
        log.report << local->backendName() << '\n';
        GpuLighting::overrideSwitch(rememberedSwitch);
        writeReport(log, folder);
        return 1;
    }

    pairedTarget(log, renderer, *local);

    auto made = std::make_unique<World>(resources);
    World& scratch = *made;
    scratch.setViewport(world.viewport, world.viewportScale);
    buildWorld(log, scratch, resources);
    auto frame = [&] { drawFrame(scratch); };
    auto use = [](const char* value) { GpuLighting::overrideSwitch(std::string(value)); };
    // The frames before the first comparison run with the switch still at "1".
    for (int i = 0; i < 36; ++i)
        frame();

    // A reference into the scratch world, so the counters read below are current at each use. The
    // earlier `local` object has counters of its own.
    const GpuLighting& gpu = scratch.lighting.gpuLighting;
    int worst = 0;
    int n = 0;
    for (int rotation = 0; rotation < 4; ++rotation) {
        for (float zoom : {0.5f, 1.0f, 1.5f})
            for (double hour : {12.0, 17.5}) {
                // Four rotations, three zooms and two hours make 24 configurations; n numbers them
                // from 1 and ties report lines and picture names together.
                ++n;
                scratch.renderer.zoom = zoom;
                scratch.lighting.hourOverride = hour;
                // Ground and surface draws are summed before switching to "0". If the sum moved
                // during the reference frame, the card would have drawn part of its own reference.
                const uint64_t cardDraws = gpu.stats().groundDraws + gpu.stats().surfaceDraws;
                use("0");
                frame();
                const std::vector<uint32_t> a = readTarget(renderer);
                writeCheckLine(log, "reference skipped GPU draws",
                               gpu.stats().groundDraws + gpu.stats().surfaceDraws == cardDraws);
                // The same frame is drawn again with the switch still at "0". The difference
                // between the two is logged as a measure of how steady the reference is, but does
                // not decide a check.
                frame();
                const std::vector<uint32_t> reference = readTarget(renderer);
                const int referenceDelta = imageDifference(a, reference);
                // Ground and surface alone are logged to show which part a difference comes from;
                // the pass or fail rests on "1", where both work together.
                use("ground");
                frame();
                const int groundDelta = imageDifference(reference, readTarget(renderer));
                use("surface");
                frame();
                const int surfaceDelta = imageDifference(reference, readTarget(renderer));
                use("1");
                frame();
                const std::vector<uint32_t> paired = readTarget(renderer);
                const int d = imageDifference(reference, paired);
                worst = std::max(worst, d);
                // The atlas picture is compared with the "1" picture, not with the processor's.
                // The dispatch counter must also rise, since a switch value without effect would
                // give a matching picture too.
                const uint64_t dispatches = gpu.stats().atlasDispatches;
                use("atlas");
                frame();
                const int atlasDelta = imageDifference(paired, readTarget(renderer));
                writeCheckLine(log, "GPU atlas matches uploaded reference map " + std::to_string(n),
                               atlasDelta <= 2 && (hour == 0 || gpu.stats().atlasDispatches > dispatches));
                log.report << "atlas_delta=" << atlasDelta << '\n';
                log.report << "reference_delta=" << referenceDelta << " ground_delta=" << groundDelta
                           << " surface_delta=" << surfaceDelta << '\n';
                log.report << "rotation=" << rotation << " zoom=" << zoom << " hour=" << hour << " delta=" << d << '\n';
                writeCheckLine(log, "paired world " + std::to_string(n), d <= 2);
                if (d > 2) {
                    saveShot(renderer, folder, "failed-gpu-" + std::to_string(n));
                    use("0");
                    frame();
                    saveShot(renderer, folder, "reference-" + std::to_string(n));
                }
                use("1");
            }
        scratch.rotateView(1);
    }
    writeCheckLine(log, "real world exercised GPU ground draws", gpu.stats().groundDraws > 0);

    featureFlags().daynight = false;
    frame();
    const std::vector<uint32_t> x = readTarget(renderer);
    // A midnight frame is drawn between the two unlit ones, so anything the lighting leaves behind
    // would show in the second. Equality is exact here, and the empty test stops two failed reads
    // from passing.
    featureFlags().daynight = true;
    scratch.lighting.hourOverride = 0;
    frame();
    featureFlags().daynight = false;
    frame();
    const std::vector<uint32_t> y = readTarget(renderer);
    writeCheckLine(log, "off restores exact daylight", !x.empty() && x == y);

    log.report << "backend=" << gpu.backendName() << '\n'
               << "ground_draws=" << gpu.stats().groundDraws << '\n'
               << "atlas_dispatches=" << gpu.stats().atlasDispatches << '\n'
               << "upload_bytes=" << gpu.stats().uploadBytes << '\n'
               << "ground_gpu_ms=" << gpu.stats().groundGpuMs << '\n'
               << "max_delta=" << worst << '\n'
               << "failures=" << log.failures << '\n';

    scratch.lighting.hourOverride = -1;
    scratch.lighting.clockOverride = -1;
    featureFlags().daynight = rememberedLighting;
    GpuLighting::overrideSwitch(rememberedSwitch);
    const bool written = writeReport(log, folder);
    local.reset();
    // A report that could not be written fails the run even when the checks passed.
    return log.failures != 0 || !written ? 1 : 0;
}

} // namespace kx1
