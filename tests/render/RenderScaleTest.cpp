/*
 * Checks scaled drawing by its effect: the tests draw on a small Canvas through RenderScale and
 * the drawScaled functions, then compare the lit output pixels, or the state read back, with
 * worked-out values. Shapes are described in logical units as PixelSets, which span, border and
 * join build and scaledUp enlarges to output pixels. The rule behind them is that RenderScale
 * multiplies coordinates itself, so SDL holds viewport and clip in output pixels and keeps its own
 * scale at 1. Later tests cover switching render targets, the frame renderer's hooks, collected
 * bounds and draws cut by the clip.
 */
#include "render/RenderScale.h"

#include "Canvas.h"
#include "foundation/ScopedHook.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

using rendertest::Canvas;
using rendertest::PixelSet;

namespace {

// Both ends count, so span(1, 1, 4, 1) holds the four pixels x 1..4 of row 1; a reversed range
// gives an empty set.
PixelSet span(int x0, int y0, int x1, int y1) {
    PixelSet s;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            s.insert({x, y});
    return s;
}

// A white 4 x 4 texture of the renderer.
SDL_Texture* whiteSquare(SDL_Renderer* r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    // The texture has its own copy of the pixels by now, so the surface can go. The texture itself
    // is left for the caller to destroy.
    SDL_FreeSurface(s);
    return t;
}

// Takes the full rectangle and erases its interior, which leaves a ring one pixel thick: border(1,
// 1, 4, 3) is 12 pixels less the 2 inside, so 10. A rectangle at most two pixels wide or high has
// no interior and stays full.
PixelSet border(int x0, int y0, int x1, int y1) {
    PixelSet s = span(x0, y0, x1, y1);
    for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x)
            s.erase({x, y});
    return s;
}

// Works on its own copy of the first set. A shared corner counts once: the open polyline's two
// arms of four pixels each join to seven.
PixelSet join(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Each logical pixel covers a scale x scale block of output pixels.
PixelSet scaledUp(const PixelSet& logical, int scale) {
    // Logical pixel (1, 2) at scale 2 becomes x 2..3, y 4..5; at scale 1 the set comes back
    // unchanged.
    PixelSet s;
    for (auto [x, y] : logical)
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                s.insert({x * scale + dx, y * scale + dy});
    return s;
}

// The expected pixels are in logical units, so one case serves for both scales. The text in what
// becomes part of the test's name and must stay distinct between cases even after its spaces have
// turned into underscores.
struct DrawCase {
    const char* what;
    std::function<void(SDL_Renderer*)> draw;
    PixelSet logical;
};

// The first point is repeated to close the shape, so the last segment ends on a pixel where the
// first one began. That pixel, like the other corners, must still be painted a single time.
const SDL_FPoint closedSquare[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}};
const SDL_FPoint openCorner[] = {{1, 1}, {4, 1}, {4, 4}};
// Its slanted side runs from (5, 1) to (1, 5) through (4, 2), (3, 3) and (2, 4), the three pixels
// that the expected set adds to the two straight sides.
const SDL_FPoint closedTriangle[] = {{1, 1}, {5, 1}, {1, 5}, {1, 1}};

// The shapes stay within logical 0..6, which at scale 2 ends at output pixel 13, inside the 20 x
// 20 canvas. A new case has to fit as well, or its expected set would name pixels that can't be
// lit.
const DrawCase drawCases[] = {
    {"line to the right", [](SDL_Renderer* r) { drawScaledLine(r, 1, 1, 4, 1); }, span(1, 1, 4, 1)},
    {"line to the left", [](SDL_Renderer* r) { drawScaledLine(r, 4, 1, 1, 1); }, span(1, 1, 4, 1)},
    {"line downwards", [](SDL_Renderer* r) { drawScaledLine(r, 2, 1, 2, 5); }, span(2, 1, 2, 5)},
    {"line upwards", [](SDL_Renderer* r) { drawScaledLine(r, 2, 5, 2, 1); }, span(2, 1, 2, 5)},
    {"diagonal line", [](SDL_Renderer* r) { drawScaledLine(r, 0, 0, 3, 3); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"closed square polyline", [](SDL_Renderer* r) { drawScaledLines(r, closedSquare, 5); }, border(1, 1, 4, 4)},
    {"open polyline", [](SDL_Renderer* r) { drawScaledLines(r, openCorner, 3); },
     join(span(1, 1, 4, 1), span(4, 1, 4, 4))},
    {"closed triangle polyline", [](SDL_Renderer* r) { drawScaledLines(r, closedTriangle, 4); },
     join(join(span(1, 1, 5, 1), span(1, 1, 1, 5)), {{4, 2}, {3, 3}, {2, 4}})},
    {"outline rectangle",
     [](SDL_Renderer* r) {
         // Width 4 from x 1 ends at pixel 4 and height 3 from y 1 at pixel 3: the last pixel is
         // start plus size minus one.
         SDL_Rect rect{1, 1, 4, 3};
         drawScaledRect(r, &rect);
     },
     border(1, 1, 4, 3)},
    {"outline float rectangle",
     [](SDL_Renderer* r) {
         SDL_FRect rect{2, 1, 3, 4};
         drawScaledFRect(r, &rect);
     },
     border(2, 1, 4, 4)},
    {"outline of the whole viewport",
     [](SDL_Renderer* r) {
         // The viewport is given in logical units too. Its 5 x 4 size from (1, 1) puts the outline
         // at x 1..5, y 1..4 of the canvas, so both its offset and its size must be followed.
         SDL_Rect vp{1, 1, 5, 4};
         RenderScale::setViewport(r, &vp);
         drawScaledRect(r, nullptr);
     },
     border(1, 1, 5, 4)},
    {"filled rectangle",
     [](SDL_Renderer* r) {
         SDL_Rect rect{1, 2, 3, 2};
         RenderScale::fillRect(r, &rect);
     },
     span(1, 2, 3, 3)},
    {"points",
     [](SDL_Renderer* r) {
         RenderScale::renderPoint(r, 0, 5);
         RenderScale::renderPoint(r, 6, 1);
     },
     {{0, 5}, {6, 1}}},
};

class RenderScaleDrawing : public ::testing::TestWithParam<std::tuple<DrawCase, int>> {};

// Drawn half-transparent over black: a pixel drawn twice would come out brighter than the others.
TEST_P(RenderScaleDrawing, CoversExactlyItsPixelsOnce) {
    const auto& [c, scale] = GetParam();
    Canvas canvas(20, 20);
    SDL_Renderer* r = canvas.renderer;
    RenderScale::setScale(r, static_cast<float>(scale), static_cast<float>(scale));
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 128);
    c.draw(r);
    // One of the cases leaves a viewport set; the whole output is the view again before the pixels
    // are read.
    RenderScale::setViewport(r, nullptr);

    PixelSet expected = scaledUp(c.logical, scale);
    PixelSet got;
    // Red value of the first lit pixel, -1 until there is one. White at alpha 128 over black gives
    // about 128 when drawn once and about 192 when drawn twice. Comparing with the first pixel
    // shows uneven coverage without fixing the exact rounding of the blend.
    int once = -1;
    for (auto& [xy, red] : canvas.lit()) {
        got.insert(xy);
        if (once < 0)
            once = red;
        EXPECT_EQ(red, once) << "pixel " << xy.first << "," << xy.second << " drawn more than once";
    }
    EXPECT_EQ(got, expected);
    // SDL's own scale is never touched.
    float sx = 0, sy = 0;
    SDL_RenderGetScale(r, &sx, &sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RenderScaleDrawing,
                         ::testing::Combine(::testing::ValuesIn(drawCases), ::testing::Values(1, 2)),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest wants letters, digits and underscores in a name, so
                             // other characters are replaced: "line to the right" at scale 2
                             // becomes line_to_the_right_x2. The cast is needed because isalnum is
                             // undefined for a negative char.
                             for (const char* p = std::get<0>(info.param).what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_x" + std::to_string(std::get<1>(info.param));
                         });

TEST(RenderScaleState, ViewportAndClipAreKeptInOutputPixels) {
    Canvas canvas(40, 40);
    SDL_Renderer* r = canvas.renderer;
    RenderScale::setScale(r, 2, 2);
    SDL_Rect vp{2, 3, 8, 6};
    RenderScale::setViewport(r, &vp);
    SDL_Rect sdl;
    SDL_RenderGetViewport(r, &sdl);
    // SDL holds the viewport already multiplied: 2, 3, 8, 6 at scale 2 is 4, 6, 16, 12.
    EXPECT_EQ(sdl.x, 4);
    EXPECT_EQ(sdl.y, 6);
    EXPECT_EQ(sdl.w, 16);
    EXPECT_EQ(sdl.h, 12);

    // A new scale leaves the viewport where it was and reports it in the new logical units.
    RenderScale::setScale(r, 4, 4);
    SDL_Rect got;
    RenderScale::getViewport(r, &got);
    // The kept 4, 6, 16, 12 divided by the new scale 4; the y of 1.5 is rounded down to 1.
    EXPECT_EQ(got.x, 1);
    EXPECT_EQ(got.y, 1);
    EXPECT_EQ(got.w, 4);
    EXPECT_EQ(got.h, 3);
    SDL_RenderGetViewport(r, &sdl);
    EXPECT_EQ(sdl.x, 4);

    // Width 0 clips everything away; a negative width switches clipping off.
    SDL_Rect empty{1, 1, 0, 5};
    RenderScale::setClipRect(r, &empty);
    // An empty clip still counts as enabled, which keeps "draw nothing" apart from "no clipping".
    EXPECT_TRUE(RenderScale::clipEnabled(r));
    EXPECT_TRUE(SDL_RenderIsClipEnabled(r));
    RenderScale::fillRect(r, nullptr);
    EXPECT_TRUE(canvas.lit().empty());
    SDL_Rect off{1, 1, -1, 5};
    RenderScale::setClipRect(r, &off);
    EXPECT_FALSE(RenderScale::clipEnabled(r));
    RenderScale::getClipRect(r, &got);
    // With clipping off the rectangle reads back with size 0, not with the -1 x 5 that was passed
    // in.
    EXPECT_EQ(got.w, 0);
    EXPECT_EQ(got.h, 0);

    // A whole-output viewport reads as the output in logical units.
    RenderScale::setScale(r, 3, 3);
    RenderScale::setViewport(r, nullptr);
    RenderScale::getViewport(r, &got);
    // 40 / 3 = 13.33 is rounded down to 13, so the last output row and column lie beyond the
    // reported size.
    EXPECT_EQ(got.w, 13);
    EXPECT_EQ(got.h, 13);
}

// The route is canvas, a, b, canvas, with no stop in between. The view to bring back at the end is
// therefore the one from before a, not the one that was current when b was left or entered.
TEST(RenderScaleState, NestedTargetsRestoreTheWindowView) {
    Canvas canvas(32, 32);
    SDL_Renderer* r = canvas.renderer;
    RenderScale::setScale(r, 2, 2);
    SDL_Rect vp{2, 2, 8, 8}, clip{1, 1, 4, 4};
    RenderScale::setViewport(r, &vp);
    RenderScale::setClipRect(r, &clip);

    SDL_Texture* a = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    SDL_Texture* b = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 12, 12);
    ASSERT_TRUE(a && b);

    // A texture target starts at scale 1, without a clip and with a viewport of its own full size,
    // whatever the target before it had set.
    auto expectFresh = [&](int size) {
        float sx = 0, sy = 0;
        RenderScale::getScale(r, &sx, &sy);
        EXPECT_EQ(sx, 1.0f);
        EXPECT_EQ(sy, 1.0f);
        EXPECT_FALSE(RenderScale::clipEnabled(r));
        SDL_Rect got;
        RenderScale::getViewport(r, &got);
        EXPECT_EQ(got.w, size);
        EXPECT_EQ(got.h, size);
    };
    ASSERT_TRUE(RenderScale::setRenderTarget(r, a));
    expectFresh(16);
    EXPECT_EQ(RenderScale::getRenderTarget(r), a);
    // Gives a its own scale, viewport and clip. If these leaked, expectFresh(12) would fail on b,
    // or the checks after the return to the null target would find them in place of the first
    // values.
    RenderScale::setScale(r, 3, 3);
    SDL_Rect inner{1, 1, 2, 2};
    RenderScale::setViewport(r, &inner);
    RenderScale::setClipRect(r, &inner);
    ASSERT_TRUE(RenderScale::setRenderTarget(r, b));
    expectFresh(12);
    ASSERT_TRUE(RenderScale::setRenderTarget(r, nullptr));

    float sx = 0, sy = 0;
    RenderScale::getScale(r, &sx, &sy);
    EXPECT_EQ(sx, 2.0f);
    SDL_Rect got;
    RenderScale::getViewport(r, &got);
    EXPECT_EQ(got.x, 2);
    EXPECT_EQ(got.w, 8);
    RenderScale::getClipRect(r, &got);
    EXPECT_EQ(got.x, 1);
    EXPECT_EQ(got.w, 4);
    SDL_Rect sdl;
    // SDL's state is checked as well, since RenderScale could report the right logical values
    // while SDL still held those of a texture. SDL's clip is relative to the viewport, so its x is
    // 1 * 2 = 2 and not 4 + 2.
    SDL_RenderGetViewport(r, &sdl);
    EXPECT_EQ(sdl.x, 4);
    EXPECT_EQ(sdl.w, 16);
    SDL_RenderGetClipRect(r, &sdl);
    EXPECT_EQ(sdl.x, 2);
    EXPECT_EQ(sdl.w, 8);

    // A fill of the whole target lands in the clip inside the viewport only: output 6..13.
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    // The viewport's 4 plus the clip's 2 makes 6 the first pixel painted; the clip's 4 logical
    // pixels are 8 in the output, which makes 13 the last.
    RenderScale::fillRect(r, nullptr);
    PixelSet painted;
    for (auto& [xy, red] : canvas.lit())
        painted.insert(xy);
    EXPECT_EQ(painted, span(6, 6, 13, 13));

    // The target is null again by now, so neither texture is destroyed while it is being drawn to.
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
}

TEST(RenderScaleState, FrameRendererHooks) {
    Canvas canvas(16, 16);
    SDL_Renderer* r = canvas.renderer;
    SDL_Texture* frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    // The counters tell which way a call went: they stay at 0 while r is an ordinary renderer and
    // rise once it is the frame renderer.
    int presents = 0, readBacks = 0;
    ScopedHook presentHook(RenderScale::presentHook, [&](SDL_Renderer*) {
        ++presents;
        return false;
    });
    ScopedHook readBackHook(RenderScale::readBackHook, [&] { ++readBacks; });

    // Not the frame renderer: SDL's own calls.
    EXPECT_TRUE(RenderScale::renderPresent(r));
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    EXPECT_EQ(RenderScale::readPixels(r, &one, 0, &px, 4), 0);
    EXPECT_EQ(presents + readBacks, 0);

    ScopedHook frameRenderer(RenderScale::frameRenderer, r);
    ScopedHook frameTexture(RenderScale::frameTexture, frame);
    // For the frame renderer a null target is redirected: SDL draws into frame, while
    // getRenderTarget still answers null, so calling code sees what it asked for.
    ASSERT_TRUE(RenderScale::setRenderTarget(r, nullptr));
    EXPECT_EQ(SDL_GetRenderTarget(r), frame);
    EXPECT_EQ(RenderScale::getRenderTarget(r), nullptr);
    // The false comes from the hook, whose result is handed on to the caller.
    EXPECT_FALSE(RenderScale::renderPresent(r));
    RenderScale::readPixels(r, &one, 0, &px, 4);
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(readBacks, 1);

    SDL_DestroyTexture(frame);
}

TEST(RenderScaleState, ReadBackInTheTargetsOwnFormat) {
    Canvas canvas(4, 4);
    SDL_Renderer* r = canvas.renderer;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    ASSERT_TRUE(RenderScale::setRenderTarget(r, target));
    // Three different components, so that channels in the wrong order would show in the values
    // read back.
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    SDL_Rect px{1, 1, 1, 1};
    RenderScale::fillRect(r, &px);
    uint32_t own = 0, argb = 0;
    // Format 0 asks for the target's own format, here ABGR8888: 10, 20, 30 are 0A, 14, 1E, packed
    // from the top as FF 1E 14 0A. The second call converts the same pixel to ARGB8888, where red
    // and blue change places.
    EXPECT_EQ(RenderScale::readPixels(r, &px, 0, &own, 4), 0);
    EXPECT_EQ(RenderScale::readPixels(r, &px, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0);
    EXPECT_EQ(own, 0xFF1E140Au); // R, G, B, A in memory
    EXPECT_EQ(argb, 0xFF0A141Eu);
    RenderScale::setRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    // Without a window or target texture format 0 still reads back.
    EXPECT_EQ(RenderScale::readPixels(r, &px, 0, &own, 4), 0);
}

TEST(RenderScaleGeometry, CountsAndScale) {
    Canvas canvas(12, 12);
    SDL_Renderer* r = canvas.renderer;
    RenderScale::setScale(r, 2, 2);
    SDL_Color white{255, 255, 255, 255};
    // A square of two logical pixels: output 0..3 at scale 2.
    SDL_Vertex quad[4] = {
        {{0, 0}, white, {0, 0}}, {{2, 0}, white, {0, 0}}, {{2, 2}, white, {0, 0}}, {{0, 2}, white, {0, 0}}};
    // Two triangles that share the diagonal from corner 0 to corner 2 and together fill the
    // square.
    int indices[6] = {0, 1, 2, 0, 2, 3};

    // A vertex count of 0 succeeds and draws nothing, even with null arrays, while a negative
    // count or a null renderer gives -1.
    EXPECT_EQ(RenderScale::renderGeometry(r, nullptr, quad, 0, indices, 6), 0);
    EXPECT_EQ(RenderScale::renderGeometry(r, nullptr, quad, -1, indices, 6), -1);
    EXPECT_EQ(RenderScale::renderGeometry(nullptr, nullptr, quad, 4, indices, 6), -1);
    EXPECT_EQ(RenderScale::renderGeometry(r, nullptr, nullptr, 0, nullptr, 0), 0);
    EXPECT_TRUE(canvas.lit().empty());

    EXPECT_EQ(RenderScale::renderGeometry(r, nullptr, quad, 4, indices, 6), 0);
    PixelSet painted;
    for (auto& [xy, red] : canvas.lit())
        painted.insert(xy);
    EXPECT_EQ(painted, span(0, 0, 3, 3));
}

TEST(RenderScaleBounds, EachDrawAddsWhereItMayLandInOutputPixels) {
    Canvas canvas(32, 32);
    SDL_Renderer* r = canvas.renderer;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_TRUE(t);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex tri[3] = {{{1, 2}, white, {0, 0}}, {{5, 2}, white, {1, 0}}, {{3, 7}, white, {0, 1}}};
    const SDL_Rect rect{2, 3, 4, 5};
    // At scale 2 this is 8 x 10 output pixels about the middle (8, 11). Half its diagonal is the
    // root of 4 * 4 + 5 * 5 = 41, about 6.4, the radius used for the turned case.
    const SDL_FRect frect{2, 3, 4, 5};
    // With whole set, the draw counts as possibly touching the entire target and box isn't looked
    // at. Otherwise box is left, top, right, bottom with the far edges exclusive: the rectangle 2,
    // 3, 4, 5 doubles to 4, 6, 12, 16.
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool whole;
        std::array<float, 4> box; // at scale 2
    } cases[] = {
        {"fill", [&] { RenderScale::fillRect(r, &rect); }, false, {4, 6, 12, 16}},
        {"copy", [&] { RenderScale::renderTexture(r, t, nullptr, &rect); }, false, {4, 6, 12, 16}},
        {"float copy", [&] { RenderScale::renderTextureF(r, t, nullptr, &frect); }, false, {4, 6, 12, 16}},
        {"flipped width",
         [&] {
             // Starts at the right edge and runs left, from 6 back to 2. The bounds must come out
             // in order, so the box equals that of the plain copy.
             const SDL_FRect back{6, 3, -4, 5};
             RenderScale::renderTextureRectF(r, t, nullptr, &back);
         },
         false,
         {4, 6, 12, 16}},
        // Turned a quarter about its middle (8, 11): within the circle through its corners, plus a pixel.
        {"turned",
         [&] { RenderScale::renderTextureRotated(r, t, nullptr, &frect, 90, nullptr, SDL_FLIP_NONE); },
         false,
         {8 - std::sqrt(41.0f) - 1, 11 - std::sqrt(41.0f) - 1, 8 + std::sqrt(41.0f) + 1, 11 + std::sqrt(41.0f) + 1}},
        {"geometry", [&] { RenderScale::renderGeometry(r, nullptr, tri, 3, nullptr, 0); }, false, {2, 4, 10, 14}},
        {"whole target", [&] { RenderScale::renderTexture(r, t, nullptr, nullptr); }, true, {}},
        {"line", [&] { drawScaledLine(r, 0, 0, 3, 3); }, true, {}},
        {"point", [&] { RenderScale::renderPoint(r, 1, 1); }, true, {}},
    };
    RenderScale::setScale(r, 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScale::DrawnBounds bounds;
        // The call returns the collector it replaces. Null here shows that the previous case left
        // none behind, and the call after the draw must return this one. It has to be taken out
        // within the loop body, because bounds ends with it.
        EXPECT_EQ(RenderScale::collectDrawnBounds(&bounds), nullptr);
        c.draw();
        EXPECT_EQ(RenderScale::collectDrawnBounds(nullptr), &bounds);
        EXPECT_EQ(bounds.whole, c.whole);
        if (c.whole)
            continue;
        ASSERT_TRUE(bounds.any);
        EXPECT_NEAR(bounds.x0, c.box[0], 1e-4);
        EXPECT_NEAR(bounds.y0, c.box[1], 1e-4);
        EXPECT_NEAR(bounds.x1, c.box[2], 1e-4);
        EXPECT_NEAR(bounds.y1, c.box[3], 1e-4);
    }
    // Two draws give the box around both; without a collector nothing is kept.
    RenderScale::DrawnBounds both;
    RenderScale::collectDrawnBounds(&both);
    RenderScale::fillRect(r, &rect);
    // In output pixels this is 20, 2 to 24, 6. Together with the first fill's 4, 6 to 12, 16 it
    // gives the box 4, 2 to 24, 16.
    const SDL_Rect far{10, 1, 2, 2};
    RenderScale::fillRect(r, &far);
    RenderScale::collectDrawnBounds(nullptr);
    RenderScale::fillRect(r, nullptr);
    EXPECT_FALSE(both.whole);
    EXPECT_EQ((std::array<float, 4>{both.x0, both.y0, both.x1, both.y1}), (std::array<float, 4>{4, 2, 24, 16}));
    RenderScale::setScale(r, 1, 1);
    SDL_DestroyTexture(t);
}

TEST(RenderScaleTextures, DestinationScaledSourceNot) {
    Canvas canvas(16, 16);
    SDL_Renderer* r = canvas.renderer;
    SDL_Texture* t = whiteSquare(r);
    RenderScale::setScale(r, 2, 2);

    // Clears the canvas before each draw, so that a result holds that draw's pixels alone.
    auto paintedAfter = [&](const std::function<void()>& draw) {
        canvas.clear();
        draw();
        PixelSet p;
        for (auto& [xy, red] : canvas.lit())
            p.insert(xy);
        return p;
    };
    // The destination doubles to x 2, y 2, width 6, height 4, so pixels 2..7 by 2..5. The same set
    // is expected whichever part of the white texture is taken.
    SDL_Rect src{0, 0, 2, 2}, dst{1, 1, 3, 2};
    EXPECT_EQ(paintedAfter([&] { RenderScale::renderTexture(r, t, &src, &dst); }), span(2, 2, 7, 5));
    SDL_FRect fdst{1, 1, 3, 2};
    EXPECT_EQ(paintedAfter([&] { RenderScale::renderTextureRectF(r, t, nullptr, &fdst); }), span(2, 2, 7, 5));
    SDL_FRect fsrc{0, 0, 4, 4};
    EXPECT_EQ(paintedAfter([&] { RenderScale::renderTextureF(r, t, &fsrc, &fdst); }), span(2, 2, 7, 5));
    EXPECT_EQ(
        paintedAfter([&] { RenderScale::renderTextureRotated(r, t, nullptr, &fdst, 0, nullptr, SDL_FLIP_HORIZONTAL); }),
        span(2, 2, 7, 5));
    // A null destination is the whole target, unscaled.
    EXPECT_EQ(paintedAfter([&] { RenderScale::renderTexture(r, t, nullptr, nullptr); }).size(), 256u);

    SDL_DestroyTexture(t);
}

// Draws that lie wholly outside the clip are not sent to SDL; one that reaches into it by a pixel, or only
// with the corners of its turned rectangle, still shows exactly its part inside the clip.
TEST(RenderScaleTextures, ClippedDrawsShowTheirPartInsideTheClip) {
    Canvas canvas(48, 48);
    SDL_Renderer* r = canvas.renderer;
    SDL_Texture* t = whiteSquare(r);
    SDL_Color white{255, 255, 255, 255};
    RenderScale::setScale(r, 2, 2);
    const SDL_Rect vp{2, 2, 20, 20};
    // In output pixels: the viewport starts at 4, the clip covers x 36..43 of the output.
    const SDL_Rect clip{16, 0, 4, 20};
    // The viewport covers output 4..43 both ways. The clip starts 16 * 2 = 32 into it, at 36, and
    // is 8 wide and as high as the viewport.
    const PixelSet inClip = span(36, 4, 43, 43);

    // Runs the same draw with or without the clip and then removes clip and viewport before the
    // pixels are read. The unclipped run is the reference from which the clipped one is predicted.
    auto painted = [&](bool clipped, const std::function<int()>& draw) {
        canvas.clear();
        RenderScale::setViewport(r, &vp);
        RenderScale::setClipRect(r, clipped ? &clip : nullptr);
        EXPECT_EQ(draw(), 0);
        RenderScale::setClipRect(r, nullptr);
        RenderScale::setViewport(r, nullptr);
        PixelSet p;
        for (auto& [xy, red] : canvas.lit())
            p.insert(xy);
        return p;
    };
    auto inside = [&](const PixelSet& all) {
        PixelSet kept;
        for (const auto& xy : all)
            if (inClip.count(xy))
                kept.insert(xy);
        return kept;
    };
    // The turned square's own rectangle ends four pixels before the clip; its corner reaches nearly two in.
    const SDL_FRect touching{0, 2, 16.5f, 4}, turned{0, 2, 14, 14}, beyond{0, 2, 8, 4};
    struct Case {
        const char* what;
        std::function<int()> draw;
        bool reaches;
    };
    // Relative to the viewport the clip starts at 32. The touching copy ends at 16.5 * 2 = 33. The
    // turned square has its middle at 7 and half a diagonal of about 9.9, so its corner reaches
    // 16.9 * 2 = 33.8. The triangles' tips lie at 34 and 26, so the first enters and the second
    // falls short.
    const std::vector<Case> cases = {
        {"copy reaching one pixel in",
         [&] { return RenderScale::renderTextureRotated(r, t, nullptr, &touching, 0, nullptr, SDL_FLIP_NONE); }, true},
        {"turned copy reaching in with its corner",
         [&] { return RenderScale::renderTextureRotated(r, t, nullptr, &turned, 45, nullptr, SDL_FLIP_NONE); }, true},
        {"copy left of the clip",
         [&] { return RenderScale::renderTextureRotated(r, t, nullptr, &beyond, 0, nullptr, SDL_FLIP_NONE); }, false},
        {"triangle reaching in",
         [&] {
             const SDL_Vertex v[3] = {{{2, 2}, white, {0, 0}}, {{17, 8}, white, {0, 0}}, {{2, 14}, white, {0, 0}}};
             return RenderScale::renderGeometry(r, nullptr, v, 3, nullptr, 0);
         },
         true},
        {"triangle left of the clip",
         [&] {
             const SDL_Vertex v[3] = {{{2, 2}, white, {0, 0}}, {{13, 8}, white, {0, 0}}, {{2, 14}, white, {0, 0}}};
             return RenderScale::renderGeometry(r, nullptr, v, 3, nullptr, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        const PixelSet whole = painted(false, c.draw);
        const PixelSet clipped = painted(true, c.draw);
        EXPECT_EQ(clipped, inside(whole)) << c.what;
        // Without this check a draw dropped by mistake could pass unnoticed if the reference
        // missed the clip as well.
        EXPECT_EQ(!clipped.empty(), c.reaches) << c.what;
    }
    // A call SDL refuses is still refused outside the clip.
    RenderScale::setClipRect(r, &clip);
    const SDL_Vertex v[3] = {{{2, 2}, white, {0, 0}}, {{4, 2}, white, {0, 0}}, {{2, 4}, white, {0, 0}}};
    // Index 3 is one past the three vertices. The triangle lies left of the clip, so skipping it
    // unseen would return 0 and hide the error.
    const int outOfRange[3] = {0, 1, 3};
    EXPECT_EQ(RenderScale::renderGeometry(r, nullptr, v, 3, outOfRange, 3), -1);
    RenderScale::setClipRect(r, nullptr);

    SDL_DestroyTexture(t);
}

TEST(RenderScaleState, GpuClipKeepsTheRectangleInsideTheOutput) {
    RenderScale::View v;
    v.wholeOutput = false;
    v.viewportX = 10;
    v.viewportY = 20;
    // The rectangle is relative to the viewport. In the output it spans x -10..30 and y 25..225,
    // is cut to 0..30 and 25..100, and goes back to viewport terms as -10, 5, 30, 75.
    SDL_Rect inside = RenderScale::gpuClipRectIn(100, 100, v, SDL_Rect{-20, 5, 40, 200});
    EXPECT_EQ(inside.x, -10);
    EXPECT_EQ(inside.y, 5);
    EXPECT_EQ(inside.w, 30);
    EXPECT_EQ(inside.h, 75);
    // Nothing visible: an empty rectangle at the viewport origin, moved into the output when that
    // origin lies outside it.
    SDL_Rect outside = RenderScale::gpuClipRectIn(100, 100, v, SDL_Rect{200, 200, 10, 10});
    EXPECT_EQ(outside.x, 0);
    EXPECT_EQ(outside.y, 0);
    EXPECT_EQ(outside.w, 0);
    EXPECT_EQ(outside.h, 0);
    v.viewportX = -30;
    outside = RenderScale::gpuClipRectIn(100, 100, v, SDL_Rect{200, 200, 10, 10});
    // The viewport now starts 30 left of the output, so an offset of 30 puts the empty rectangle
    // at output x 0.
    EXPECT_EQ(outside.x, 30);
}

TEST(RenderScaleState, RendererInfoAndDestroy) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    RendererInfo info;
    EXPECT_EQ(getRendererInfo(nullptr, &info), -1);
    EXPECT_EQ(getRendererInfo(r, nullptr), -1);
    ASSERT_EQ(getRendererInfo(r, &info), 0);
    EXPECT_STREQ(info.name, "software");
    // Bit 4 is masked out and may be set or not; the remaining flags must be exactly 8 and 1.
    EXPECT_EQ(info.flags & ~4u, 9u);

    // A scale other than the default, so that state surviving the renderer would show in the check
    // further down.
    RenderScale::setScale(r, 2, 2);
    // The software renderer draws into the surface, so it has to go before the surface is freed.
    EXPECT_TRUE(RenderScale::destroyRenderer(r));
    SDL_FreeSurface(s);
    // The next renderer starts from the defaults even if it gets the same address.
    s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    r = SDL_CreateSoftwareRenderer(s);
    float sx = 0;
    RenderScale::getScale(r, &sx, nullptr);
    EXPECT_EQ(sx, 1.0f);
    RenderScale::destroyRenderer(r);
    SDL_FreeSurface(s);
}

} // namespace

} // namespace kx1
