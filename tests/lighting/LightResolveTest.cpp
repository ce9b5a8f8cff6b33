// The composite's multiply on the processor against SDL's own scaled modulate copy.

#include "lighting/LightResolve.h"

#include "lighting/DayNightLighting.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kx1 {

namespace {

// A busy picture: every channel changes from pixel to pixel.
void paint(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 5 + (x ^ y)),
                                 static_cast<Uint8>(255 - x - 3 * y), static_cast<Uint8>(128 + x % 100));
    }
}

int largestDifference(SDL_Surface* a, SDL_Surface* b) {
    int worst = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w * 4; ++x) {
            const auto pa = static_cast<uint8_t*>(a->pixels)[static_cast<ptrdiff_t>(y) * a->pitch + x];
            const auto pb = static_cast<uint8_t*>(b->pixels)[static_cast<ptrdiff_t>(y) * b->pitch + x];
            worst = std::max(worst, std::abs(pa - pb));
        }
    return worst;
}

struct Lit {
    DayNightLighting lighting;
    Lit(const WorldMap& map, const WorldRenderer& view) {
        lighting.hourOverride = 0;
        lighting.chooseHour(0);
        const auto under = view.screenToWorld(500, 300, 0);
        DayNightLighting::Light lamp;
        lamp.x = under.x;
        lamp.y = under.y;
        lamp.z = 3;
        lamp.reach = 6;
        lamp.power = 3;
        lighting.lights.push_back(lamp);
        lighting.buildIrradiance(map);
    }
};

} // namespace

// The processor's multiply gives SDL's picture within 2 a channel, with the frame's alpha kept, for frames
// inside the output and reaching past its edges, in either byte order. SDL's picture is the frame drawn into a
// render target, which the lighting multiplies with SDL's modulate copy; on SDL's own software renderer, whose
// output surface the lighting does not know, it reads the frame back and multiplies it as on the program's own.
TEST(LightResolve, MatchesSdlsScaledModulateCopy) {
    struct Case {
        uint32_t format;
        SDL_Rect frame;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, {0, 0, 1280, 720}},
                          {SDL_PIXELFORMAT_ABGR8888, {0, 0, 1280, 720}},
                          {SDL_PIXELFORMAT_ARGB8888, {-37, 20, 1300, 733}},
                          {SDL_PIXELFORMAT_ARGB8888, {300, 200, 333, 111}}};
    WorldMap map;
    ASSERT_TRUE(map.makeBlank(40, 40, 0));
    WorldRenderer view;
    view.halfWidth = 640;
    view.halfHeight = 360;
    view.camX = 0;
    view.camY = -20 * 16;
    for (const Case& c : cases) {
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, c.format);
        SDL_Surface* hidden = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, c.format);
        SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, c.format);
        ASSERT_TRUE(ours && hidden && sdls);
        paint(ours);
        paint(hidden);
        paint(sdls);
        SDL_Renderer* reachable = RenderScale::createSoftwareRenderer(ours);
        SDL_Renderer* unreachable = SDL_CreateSoftwareRenderer(hidden);
        SDL_Surface* under = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, c.format);
        SDL_Renderer* intoTarget = SDL_CreateSoftwareRenderer(under);
        SDL_Texture* frame = SDL_CreateTexture(intoTarget, c.format, SDL_TEXTUREACCESS_TARGET, 1280, 720);
        ASSERT_TRUE(frame);
        ASSERT_EQ(SDL_UpdateTexture(frame, nullptr, sdls->pixels, sdls->pitch), 0);
        ASSERT_EQ(SDL_SetRenderTarget(intoTarget, frame), 0);
        ASSERT_EQ(RenderScale::outputSurface(reachable), ours);
        ASSERT_EQ(RenderScale::outputSurface(unreachable), nullptr);
        {
            Lit a(map, view), b(map, view), d(map, view);
            a.lighting.composite(reachable, view, map, c.frame);
            b.lighting.composite(unreachable, view, map, c.frame);
            d.lighting.composite(intoTarget, view, map, c.frame);
            ASSERT_EQ(SDL_RenderReadPixels(intoTarget, nullptr, c.format, sdls->pixels, sdls->pitch), 0);
            EXPECT_LE(largestDifference(ours, sdls), 2) << c.frame.x << "," << c.frame.y << " " << c.frame.w;
            EXPECT_EQ(largestDifference(ours, hidden), 0) << c.frame.x << "," << c.frame.y << " " << c.frame.w;
            // The night darkened the frame, and the lamp lit its pool.
            SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, c.format);
            paint(fresh);
            EXPECT_GT(largestDifference(ours, fresh), 40);
            SDL_FreeSurface(fresh);
        }
        SDL_DestroyTexture(frame);
        RenderScale::destroyRenderer(reachable);
        RenderScale::destroyRenderer(unreachable);
        RenderScale::destroyRenderer(intoTarget);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(hidden);
        SDL_FreeSurface(sdls);
        SDL_FreeSurface(under);
    }
}

// A light picture of one pixel multiplies the whole rectangle by it, and nothing outside the rectangle changes.
TEST(LightResolve, OnePixelLightAndTheRectangleEdges) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(frame);
    SDL_FillRect(frame, nullptr, 0xFFC8A078);
    const uint32_t light = 0xFF8040FF;
    multiplyByLight(frame, {-5, 10, 30, 100}, &light, 1, 1);
    const auto* p = static_cast<const uint32_t*>(frame->pixels);
    const int stride = frame->pitch / 4;
    const uint32_t lit = 0xFF000000u | (0xC8u * 0x80 / 255) << 16 | (0xA0u * 0x40 / 255) << 8 | 0x78u;
    EXPECT_EQ(p[10 * stride + 0], lit);
    EXPECT_EQ(p[29 * stride + 24], lit);
    EXPECT_EQ(p[9 * stride + 0], 0xFFC8A078u);   // above the rectangle
    EXPECT_EQ(p[10 * stride + 25], 0xFFC8A078u); // right of it
    SDL_FreeSurface(frame);
}

// The stretched light rows are kept from call to call: through a run of calls that change one light row, move
// the rectangle and change the light's size, each multiply gives what a first call on empty buffers gives.
TEST(LightResolve, KeptRowsFollowTheLightAndTheStretch) {
    auto light = [](int w, int h, int changedRow) {
        std::vector<uint32_t> l(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                l[static_cast<size_t>(y) * w + x] = 0xFF000000u | uint32_t(40 + x * 3 % 200) << 16 |
                                                    uint32_t(y == changedRow ? 250 : 60 + y % 150) << 8 | 90u;
        return l;
    };
    struct Call {
        SDL_Rect to;
        int w, h, changedRow;
    };
    const Call calls[] = {{{0, 0, 120, 90}, 40, 30, -1}, {{0, 0, 120, 90}, 40, 30, 7},   {{0, 0, 120, 90}, 40, 30, 7},
                          {{0, 0, 120, 90}, 40, 30, -1}, {{5, -4, 120, 90}, 40, 30, -1}, {{5, -4, 120, 90}, 30, 40, 2},
                          {{10, 20, 30, 20}, 10, 7, 3},  {{0, 0, 120, 90}, 40, 30, 5}};
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(frame && fresh);
    releaseLightResolveBuffers();
    for (const Call& c : calls) {
        const std::vector<uint32_t> l = light(c.w, c.h, c.changedRow);
        paint(frame);
        multiplyByLight(frame, c.to, l.data(), c.w, c.h);
        // The fresh call leaves the buffers made for this light and stretch, as the kept call does.
        paint(fresh);
        releaseLightResolveBuffers();
        multiplyByLight(fresh, c.to, l.data(), c.w, c.h);
        EXPECT_EQ(largestDifference(frame, fresh), 0) << c.to.x << " " << c.w << " row " << c.changedRow;
    }
    SDL_FreeSurface(frame);
    SDL_FreeSurface(fresh);
}

// What the multiply keeps between calls follows the stretch: a much smaller one than the last gives the rest
// back.
TEST(LightResolve, KeptRowsShrinkWithTheStretch) {
    SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, 1200, 900, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(large && small);
    const std::vector<uint32_t> light(400 * 300, 0xFF8090A0u);
    releaseLightResolveBuffers();
    multiplyByLight(large, {0, 0, 1200, 900}, light.data(), 400, 300);
    const uint64_t afterLarge = lightResolveBytes();
    multiplyByLight(small, {0, 0, 120, 90}, light.data(), 40, 30);
    EXPECT_LT(lightResolveBytes(), afterLarge / 20) << "of " << afterLarge;
    SDL_FreeSurface(large);
    SDL_FreeSurface(small);
}

} // namespace kx1
