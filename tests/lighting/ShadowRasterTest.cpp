// The processor's shadow triangles against SDL's software renderer drawing the same geometry: the same pixels,
// byte for byte, under the render-scale layer's viewport, scale and clip.

#include "lighting/ShadowRaster.h"

#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kx1 {

namespace {

struct Frame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // `reachable`: made through the render-scale layer, so that the lighting can reach its pixels.
    Frame(int w, int h, bool reachable) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = reachable ? RenderScale::createSoftwareRenderer(surface) : SDL_CreateSoftwareRenderer(surface);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x)
                row[x] = 0xFF000000u | uint32_t(40 + (x * 7 + y) % 216) << 16 | uint32_t(255 - (x ^ y) % 200) << 8 |
                         uint32_t((x * y) % 256);
        }
    }
    ~Frame() {
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
    }
};

struct View {
    SDL_Rect viewport; // w 0: the whole output
    float scale;
    SDL_Rect clip; // w 0: none
};

void apply(SDL_Renderer* r, const View& v) {
    RenderScale::setViewport(r, v.viewport.w ? &v.viewport : nullptr);
    RenderScale::setScale(r, v.scale, v.scale);
    RenderScale::setClipRect(r, v.clip.w ? &v.clip : nullptr);
}

// The largest difference of a colour channel, and how many pixels differ at all.
void compare(const Frame& a, const Frame& b, int& worst, int& differing) {
    worst = differing = 0;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            int d = 0;
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
            worst = std::max(worst, d);
            differing += d != 0;
        }
}

// A sprite's art of one colour and its alpha texels, the alpha of each texel from `alphaAt`.
template <class AlphaAt>
SDL_Surface* spriteArt(ShadowTexels& texels, int width, int height, uint32_t colour, AlphaAt alphaAt) {
    texels.width = width;
    texels.height = height;
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t a = alphaAt(x, y);
            texels.alpha.push_back(a);
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(art->pixels) + y * art->pitch)[x] =
                uint32_t(a) << 24 | colour;
        }
    return art;
}

struct Random {
    uint32_t state;
    float next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1 << 24);
    }
};

const View kViews[] = {
    {{0, 0, 0, 0}, 1.0f, {0, 0, 0, 0}},
    {{13, 7, 250, 200}, 1.7f, {0, 0, 0, 0}},
    {{0, 0, 0, 0}, 0.6f, {20, 30, 200, 120}},
};

// What a layer holds before the draws, with an alpha that changes from pixel to pixel.
std::vector<uint32_t> layerStart(int w, int h) {
    std::vector<uint32_t> start(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            start[size_t(y) * size_t(w) + size_t(x)] = uint32_t((x * 3 + y * 5) % 256) << 24 |
                                                       uint32_t(40 + (x * 7 + y) % 216) << 16 |
                                                       uint32_t(255 - (x ^ y) % 200) << 8 | uint32_t((x * y) % 256);
    return start;
}

// What a w x h texture target of `r` holds after `draw` ran with it as the target under `view`.
template <class Draw>
std::vector<uint32_t> layerAfter(SDL_Renderer* r, int w, int h, const std::vector<uint32_t>& start, const View& view,
                                 Draw draw) {
    std::vector<uint32_t> picture(start.size());
    SDL_Texture* layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    EXPECT_TRUE(layer);
    if (!layer)
        return picture;
    SDL_UpdateTexture(layer, nullptr, start.data(), w * 4);
    EXPECT_TRUE(RenderScale::setRenderTarget(r, layer));
    apply(r, view);
    draw();
    const SDL_Rect all{0, 0, w, h};
    EXPECT_TRUE(RenderScale::readOutputPixels(r, &all, 1, SDL_PIXELFORMAT_ARGB8888, picture.data()));
    RenderScale::setRenderTarget(r, nullptr);
    SDL_DestroyTexture(layer);
    return picture;
}

// How many pixels of our picture differ from SDL's, and how many SDL's draws changed.
struct LayerDifference {
    int differing = 0, changed = 0;
};
LayerDifference differenceOf(const std::vector<uint32_t>& sdl, const std::vector<uint32_t>& ours,
                             const std::vector<uint32_t>& start) {
    LayerDifference d;
    for (size_t i = 0; i < start.size(); ++i) {
        d.differing += sdl[i] != ours[i];
        d.changed += sdl[i] != start[i];
    }
    return d;
}

} // namespace

TEST(ShadowRaster, ShadesTrianglesAsTheSoftwareRenderer) {
    for (const View& view : kViews) {
        Frame sdl(320, 240, false);
        Random rng{7};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // Small quads as the ground's receivers are, and large triangles of either winding reaching past the edges.
        for (int q = 0; q < 300; ++q) {
            const float x = rng.next(-20, 330), y = rng.next(-20, 250);
            const int n = int(vertices.size());
            for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {16.0f, 8.0f}, {0.0f, 16.0f}, {-16.0f, 8.0f}})
                vertices.push_back({{x + dx, y + dy}, {0, 0, 0, Uint8(rng.next(0, 255.9f))}, {0, 0}});
            for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
                indices.push_back(i);
        }
        for (int t = 0; t < 40; ++t)
            for (int k = 0; k < 3; ++k) {
                indices.push_back(int(vertices.size()));
                vertices.push_back(
                    {{rng.next(-80, 400), rng.next(-80, 320)}, {0, 0, 0, Uint8(rng.next(0, 255.9f))}, {0, 0}});
            }
        apply(sdl.renderer, view);
        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometry(sdl.renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                                    int(indices.size()));
        SDL_RenderFlush(sdl.renderer);
        // Drawn at once; kept and drawn in bands of rows on the worker pool; and so drawn while the caller goes on.
        for (const char* how : {"at once", "queued", "laid later"}) {
            const bool queued = how != std::string_view("at once"), later = how == std::string_view("laid later");
            Frame ours(320, 240, true);
            apply(ours.renderer, view);
            ShadowRaster raster;
            ASSERT_TRUE(raster.begin(ours.renderer));
            if (queued)
                raster.queue(vertices.data(), indices.data(), indices.size());
            else
                raster.shade(vertices.data(), indices.data(), indices.size());
            if (later) {
                raster.endLater();
                raster.finish();
                EXPECT_FALSE(raster.active());
            } else {
                raster.end();
            }
            int worst = 0, differing = 0;
            compare(ours, sdl, worst, differing);
            EXPECT_EQ(differing, 0) << "scale " << view.scale << ", " << how << ", largest difference " << worst;
        }
    }
}

TEST(ShadowRaster, ShadesSpritesAsTheSoftwareRenderer) {
    // A sprite whose alpha changes from texel to texel, with a transparent border.
    ShadowTexels texels;
    SDL_Surface* art = spriteArt(texels, 37, 29, 0x00C08040u, [](int x, int y) {
        const bool border = x < 2 || y < 2 || x >= 37 - 2 || y >= 29 - 2;
        return border ? uint8_t(0) : uint8_t((x * 13 + y * 29) % 256);
    });
    for (const View& view : kViews) {
        // Each sprite drawn on its own, and all of them kept and drawn in bands of rows on the worker pool.
        Frame ours(320, 240, true), queued(320, 240, true), sdl(320, 240, false);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl.renderer, art);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        apply(sdl.renderer, view);
        apply(ours.renderer, view);
        apply(queued.renderer, view);
        ShadowRaster raster, kept;
        ASSERT_TRUE(kept.begin(queued.renderer));
        Random rng{11};
        for (int s = 0; s < 60; ++s) {
            // A sheared, flattened copy of the sprite, as a shadow along the sun, mirrored in half of them.
            const float x = rng.next(-30, 330), y = rng.next(-30, 250);
            const float ax = rng.next(10, 60), ay = rng.next(-15, 15), bx = rng.next(-25, 25), by = rng.next(5, 40);
            const bool mirrored = s % 2 == 1;
            const Uint8 top = Uint8(rng.next(0, 120)), bottom = Uint8(rng.next(60, 255.9f));
            const float u0 = mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
            SDL_Vertex quad[4] = {{{x, y}, {0, 0, 0, top}, {u0, 0}},
                                  {{x + ax, y + ay}, {0, 0, 0, top}, {u1, 0}},
                                  {{x + ax + bx, y + ay + by}, {0, 0, 0, bottom}, {u1, 1}},
                                  {{x + bx, y + by}, {0, 0, 0, bottom}, {u0, 1}}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            RenderScale::renderGeometry(sdl.renderer, texture, quad, 4, order, 6);
            ASSERT_TRUE(raster.begin(ours.renderer));
            raster.shadeSprite(quad, texels);
            raster.end();
            kept.queueSprite(quad, texels);
        }
        kept.end();
        SDL_RenderFlush(sdl.renderer);
        int worst = 0, differing = 0;
        compare(ours, sdl, worst, differing);
        EXPECT_EQ(differing, 0) << "scale " << view.scale << ", largest difference " << worst;
        compare(queued, sdl, worst, differing);
        EXPECT_EQ(differing, 0) << "scale " << view.scale << ", queued, largest difference " << worst;
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(art);
}

// A texture target of a software renderer is reached through a store: the ground's triangles and sprite shadows
// leave the texture as SDL's own draws leave it, alpha included, under the same views.
TEST(ShadowRaster, ShadesATextureTargetAsTheSoftwareRendererThroughAStore) {
    ShadowTexels texels;
    SDL_Surface* art =
        spriteArt(texels, 23, 17, 0x00408020u, [](int x, int y) { return uint8_t((x * 31 + y * 17) % 256); });
    constexpr int kW = 300, kH = 220;
    const std::vector<uint32_t> start = layerStart(kW, kH);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Random rng{5};
    for (int q = 0; q < 200; ++q) {
        const float x = rng.next(-20, 310), y = rng.next(-20, 230);
        const int n = int(vertices.size());
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {16.0f, 8.0f}, {0.0f, 16.0f}, {-16.0f, 8.0f}})
            vertices.push_back({{x + dx, y + dy}, {0, 0, 0, Uint8(rng.next(0, 255.9f))}, {0, 0}});
        for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
            indices.push_back(i);
    }
    for (int k = 0; k < 3; ++k) {
        indices.push_back(int(vertices.size()));
        vertices.push_back({{rng.next(-80, 380), rng.next(-80, 300)}, {0, 0, 0, 255}, {0, 0}});
    }
    std::vector<std::array<SDL_Vertex, 4>> sprites;
    for (int s = 0; s < 30; ++s) {
        const float x = rng.next(-30, 310), y = rng.next(-30, 230), ax = rng.next(10, 60), by = rng.next(5, 40);
        const Uint8 top = Uint8(rng.next(0, 120)), bottom = Uint8(rng.next(60, 255.9f));
        sprites.push_back({SDL_Vertex{{x, y}, {0, 0, 0, top}, {0, 0}},
                           SDL_Vertex{{x + ax, y + 3}, {0, 0, 0, top}, {1, 0}},
                           SDL_Vertex{{x + ax + 9, y + by}, {0, 0, 0, bottom}, {1, 1}},
                           SDL_Vertex{{x + 9, y + by}, {0, 0, 0, bottom}, {0, 1}}});
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // One store for every view, kept as the lighting keeps it from frame to frame: what it held for the last
    // view must not show in the next.
    ShadowStore store;
    for (const View& view : kViews) {
        // The same layer on SDL's renderer and on ours; the frames around them are never touched.
        Frame sdlFrame(64, 64, false), ourFrame(64, 64, false);
        SDL_Texture* sdlArt = SDL_CreateTextureFromSurface(sdlFrame.renderer, art);
        ASSERT_TRUE(sdlArt);
        SDL_SetTextureBlendMode(sdlArt, SDL_BLENDMODE_BLEND);
        const std::vector<uint32_t> sdl = layerAfter(sdlFrame.renderer, kW, kH, start, view, [&] {
            SDL_SetRenderDrawBlendMode(sdlFrame.renderer, SDL_BLENDMODE_BLEND);
            RenderScale::renderGeometry(sdlFrame.renderer, nullptr, vertices.data(), int(vertices.size()),
                                        indices.data(), int(indices.size()));
            for (const auto& quad : sprites)
                RenderScale::renderGeometry(sdlFrame.renderer, sdlArt, quad.data(), 4, order, 6);
        });
        const std::vector<uint32_t> ours = layerAfter(ourFrame.renderer, kW, kH, start, view, [&] {
            ShadowRaster raster;
            ASSERT_TRUE(raster.begin(ourFrame.renderer, &store));
            raster.queue(vertices.data(), indices.data(), indices.size());
            for (const auto& quad : sprites)
                raster.queueSprite(reinterpret_cast<const SDL_Vertex(&)[4]>(*quad.data()), texels);
            raster.end();
        });
        SDL_DestroyTexture(sdlArt);
        const LayerDifference d = differenceOf(sdl, ours, start);
        EXPECT_GT(d.changed, 1000);
        EXPECT_EQ(d.differing, 0) << "scale " << view.scale;
    }
    SDL_FreeSurface(art);
}

// The lit surfaces' masks painted into a light target: an atlas of silhouettes whose texels are clear or white,
// polygons of four to six corners (a surface clipped by the ground or its mask's bounds) in colours that change
// from corner to corner, mapped onto a cell of the atlas, mirrored or not, or onto its one white texel. The
// target and its alpha are left as SDL's own textured triangles leave them.
TEST(ShadowRaster, PaintsMaskedSurfacesAsTheSoftwareRendererThroughAStore) {
    constexpr int kSide = 256, kW = 320, kH = 200;
    std::vector<uint32_t> atlas(size_t(kSide) * kSide, 0u);
    ShadowTexels texels;
    texels.width = texels.height = kSide;
    atlas[0] = 0xFFFFFFFFu;
    for (int y = 8; y < 120; ++y)
        for (int x = 8; x < 200; ++x)
            if ((x * 7 + y * 3) % 11 < 6 || (x / 9 + y / 7) % 3 == 0)
                atlas[size_t(y) * kSide + size_t(x)] = 0xFFFFFFFFu;
    for (const uint32_t t : atlas)
        texels.alpha.push_back(uint8_t(t >> 24));
    const std::vector<uint32_t> start = layerStart(kW, kH);
    Random rng{23};
    std::vector<std::vector<SDL_Vertex>> polygons;
    auto colour = [&] {
        return SDL_Color{Uint8(rng.next(0, 255.9f)), Uint8(rng.next(0, 255.9f)), Uint8(rng.next(0, 255.9f)), 255};
    };
    for (int n = 0; n < 400; ++n) {
        // A parallelogram whose mask cell is laid over its bounds as the lighting lays an actor's.
        const float x = rng.next(-20, kW + 10), y = rng.next(-20, kH + 10);
        const float ax = rng.next(2, 40), ay = rng.next(-12, 12), bx = rng.next(-10, 10), by = rng.next(2, 30);
        const float cellX = float(int(rng.next(8, 150))), cellY = float(int(rng.next(8, 80)));
        const float cellW = rng.next(4, 50), cellH = rng.next(4, 40);
        const bool mapped = n % 5 != 0, mirrored = n % 3 == 1;
        const float left = std::min({x, x + ax, x + bx, x + ax + bx}), top = std::min({y, y + ay, y + by, y + ay + by});
        const float width = std::max({x, x + ax, x + bx, x + ax + bx}) - left;
        const float height = std::max({y, y + ay, y + by, y + ay + by}) - top;
        auto corner = [&](float px, float py) {
            SDL_Vertex v{{px, py}, colour(), {0.5f / kSide, 0.5f / kSide}};
            if (mapped) {
                float u = (px - left) / width;
                if (mirrored)
                    u = 1 - u;
                v.tex_coord = {(cellX + 1.0f / 256 + u * cellW) / kSide,
                               (cellY + 1.0f / 256 + (py - top) / height * cellH) / kSide};
            }
            return v;
        };
        std::vector<SDL_Vertex> quad = {corner(x, y), corner(x + ax, y + ay), corner(x + ax + bx, y + ay + by),
                                        corner(x + bx, y + by)};
        // Some lose a corner to a cut, as a clipped surface does: five or six corners then.
        for (int cut = 0; cut < n % 3; ++cut) {
            const size_t k = size_t(cut) * 2 % quad.size(), next = (k + 1) % quad.size(),
                         last = (k + quad.size() - 1) % quad.size();
            auto between = [&](const SDL_Vertex& a, const SDL_Vertex& b) {
                const float t = 0.35f;
                return SDL_Vertex{{a.position.x + (b.position.x - a.position.x) * t,
                                   a.position.y + (b.position.y - a.position.y) * t},
                                  colour(),
                                  {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
            };
            const SDL_Vertex toLast = between(quad[k], quad[last]), toNext = between(quad[k], quad[next]);
            quad[k] = toNext;
            quad.insert(quad.begin() + std::ptrdiff_t(k), toLast);
        }
        polygons.push_back(quad);
    }
    ShadowStore store;
    for (const View& view : kViews) {
        Frame sdlFrame(64, 64, false), ourFrame(64, 64, false);
        SDL_Texture* mask =
            SDL_CreateTexture(sdlFrame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        ASSERT_TRUE(mask);
        SDL_UpdateTexture(mask, nullptr, atlas.data(), kSide * 4);
        SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(mask, SDL_ScaleModeNearest);
        const std::vector<uint32_t> sdl = layerAfter(sdlFrame.renderer, kW, kH, start, view, [&] {
            for (const auto& polygon : polygons) {
                std::vector<int> fan;
                for (int c = 1; c + 1 < int(polygon.size()); ++c)
                    fan.insert(fan.end(), {0, c, c + 1});
                RenderScale::renderGeometry(sdlFrame.renderer, mask, polygon.data(), int(polygon.size()), fan.data(),
                                            int(fan.size()));
            }
        });
        const std::vector<uint32_t> ours = layerAfter(ourFrame.renderer, kW, kH, start, view, [&] {
            ShadowRaster raster;
            ASSERT_TRUE(raster.begin(ourFrame.renderer, &store));
            for (const auto& polygon : polygons)
                raster.queuePainted(polygon.data(), polygon.size(), texels);
            raster.end();
        });
        SDL_DestroyTexture(mask);
        const LayerDifference d = differenceOf(sdl, ours, start);
        EXPECT_GT(d.changed, 5000) << "scale " << view.scale;
        EXPECT_EQ(d.differing, 0) << "scale " << view.scale;
    }
}

// The store keeps room for about the largest flush of the frame that ended last, however large the frames before
// it were: a frame a little larger than the last finds its room, a much smaller one gives the rest back, and a
// frame that took none leaves none.
TEST(ShadowRaster, StoreKeepsRoomForTheLastFramesFlushesOnly) {
    Frame frame(64, 64, true);
    constexpr int kW = 640, kH = 480;
    SDL_Texture* layer = SDL_CreateTexture(frame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    ASSERT_TRUE(layer);
    ASSERT_TRUE(RenderScale::setRenderTarget(frame.renderer, layer));
    ShadowStore store;
    // A frame whose one flush shades a w x h rectangle at the layer's corner (whole tiles: w x h pixels read),
    // and the store's room once the frame has ended.
    auto frameOf = [&](float w, float h) {
        const SDL_Vertex quad[4] = {{{0, 0}, {0, 0, 0, 128}, {0, 0}},
                                    {{w, 0}, {0, 0, 0, 128}, {0, 0}},
                                    {{w, h}, {0, 0, 0, 128}, {0, 0}},
                                    {{0, h}, {0, 0, 0, 128}, {0, 0}}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        ShadowRaster raster;
        EXPECT_TRUE(raster.begin(frame.renderer, &store));
        if (w > 0 && h > 0)
            raster.queue(quad, order, 6);
        raster.end();
        store.settle();
        return store.bytes();
    };
    const uint64_t whole = uint64_t{kW} * kH * 4, part = uint64_t{320} * 160 * 4;
    const uint64_t afterWhole = frameOf(kW, kH);
    EXPECT_GE(afterWhole, whole);
    EXPECT_LE(afterWhole, whole * 3 / 2);
    EXPECT_LE(frameOf(320, 160), part * 3 / 2);
    const uint64_t afterPart = frameOf(320, 160);
    EXPECT_GE(afterPart, part);
    EXPECT_LE(afterPart, part * 3 / 2);
    EXPECT_EQ(frameOf(320, 176), afterPart);
    EXPECT_EQ(frameOf(320, 160), afterPart);
    EXPECT_EQ(frameOf(0, 0), 0u);
    // The output surface itself is reached without the store.
    RenderScale::setRenderTarget(frame.renderer, nullptr);
    frameOf(320, 160);
    EXPECT_EQ(frameOf(64, 64), 0u);
    SDL_DestroyTexture(layer);
}

// Without a store, a texture as the target leaves nothing for the processor to reach: the caller draws through
// the renderer.
TEST(ShadowRaster, RefusesATextureTargetAndARendererOfUnknownPixels) {
    Frame reachable(64, 64, true), unknown(64, 64, false);
    ShadowRaster raster;
    EXPECT_FALSE(raster.begin(unknown.renderer));
    SDL_Texture* layer =
        SDL_CreateTexture(reachable.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 32, 32);
    ASSERT_TRUE(RenderScale::setRenderTarget(reachable.renderer, layer));
    EXPECT_FALSE(raster.begin(reachable.renderer));
    ShadowStore store;
    EXPECT_TRUE(raster.begin(reachable.renderer, &store));
    raster.end();
    RenderScale::setRenderTarget(reachable.renderer, nullptr);
    EXPECT_TRUE(raster.begin(reachable.renderer));
    raster.end();
    SDL_DestroyTexture(layer);
}

} // namespace kx1
