// The graphics card's passes on SDL's OpenGL renderer (Mesa under Xvfb), read back as pixels: layer upscaling,
// the final colour pass, the post effects, and SDL's own drawing after each pass.

#include "GlWindow.h"
#include "TestFiles.h"
#include "render/GpuFsr.h"
#include "render/GraphicsEffects.h"
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// The window is exactly four times the 100 by 75 layers that several tests enlarge, so the centre
// of window column x falls at layer column (x + 0.5) / 4 - 0.5.
constexpr int kW = 400, kH = 300;

// Shift 16 gives red, 8 green and 0 blue in the ARGB words that read() returns:
// channel(0xff3c64c8, 16) is 0x3c, or 60.
int channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xff);
}

// What the stylized pass makes of a flat opaque colour (channels 0..1): no edges, no sharpening, only the
// saturation and contrast steps.
void stylizedFlat(float rgb[3], float strength) {
    // Luma and saturation are taken before the loop, since it overwrites rgb in place. The weights
    // add up to 1, so a grey has its own value as luma and the saturation step leaves it alone.
    const float luma = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
    const float sat = std::max({rgb[0], rgb[1], rgb[2]}) - std::min({rgb[0], rgb[1], rgb[2]});
    for (int i = 0; i < 3; ++i) {
        // The boost fades as the colour is already saturated. For 60, 100, 200 at strength 1, sat
        // is 140 / 255 = 0.549 and the factor is 1 + 0.55 x 0.451 = 1.248; at sat 1 it would be 1.
        // The contrast step below then stretches around 0.5, and the clamp keeps the result
        // displayable.
        float u = luma + (rgb[i] - luma) * (1.0f + 0.55f * strength * (1.0f - sat));
        rgb[i] = std::clamp((u - 0.5f) * (1.0f + 0.12f * strength) + 0.5f, 0.0f, 1.0f);
    }
}

// Gives a test its own OpenGL window and known pass settings. Those settings live in GpuFsr and
// GraphicsEffects, outside the fixture, so they outlast a test and are reset both before and after
// it.
class GpuFsrGl : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, but TearDown still runs,
    // so it has to cope with a null gl and r.
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        gl = std::make_unique<rendertest::GlWindow>(kW, kH);
        if (!gl->renderer)
            GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
        r = gl->renderer;
        GraphicsEffects::forget();
        testkit::LogCapture log;
        ASSERT_TRUE(GpuFsr::init(r, 0.2f));
        EXPECT_TRUE(log.contains("[GpuFsr] GPU FSR 1 ready (sharpness 0.20)"));
        EXPECT_EQ(log.count("failed to"), 0u);
        // The passes are tested on whatever card there is, Mesa's software rasteriser under Xvfb included.
        GpuFsr::setSoftwareRasteriser(false);
        GpuFsr::setUpscale(true);
        GpuFsr::setStylized(false);
        GpuFsr::setColour(0, 1, 1);
    }
    // The window goes last, so the resets before it, forget() included, run while the renderer
    // still exists.
    void TearDown() override {
        GpuFsr::setColour(0, 1, 1);
        GpuFsr::setStylized(false);
        GpuFsr::setSharpness(0.2f);
        GraphicsEffects::forget();
        gl.reset();
    }

    // SDL_RenderClear ignores the blend mode; it is set for the fill() calls that follow, which
    // then overwrite, alpha included. A test that wants blending has to set it after clear().
    void clear(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, red, green, blue, alpha);
        SDL_RenderClear(r);
    }
    // Draws into whatever target is current, under the blend mode and viewport that are set at
    // that moment.
    void fill(int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        SDL_SetRenderDrawColor(r, red, green, blue, alpha);
        const SDL_Rect rect{x, y, w, h};
        RenderScale::fillRect(r, &rect);
    }
    // The current target's pixels as ARGB8888.
    std::vector<uint32_t> read(int w, int h) {
        std::vector<uint32_t> out(static_cast<size_t>(w) * h);
        const SDL_Rect all{0, 0, w, h};
        EXPECT_EQ(RenderScale::readPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4), 0) << SDL_GetError();
        return out;
    }

    // dir has to stay above config: members are initialised in the order they are declared, and
    // config's path is built from dir.
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    std::unique_ptr<rendertest::GlWindow> gl;
    // Borrowed from gl, which owns the renderer; not valid after gl.reset().
    SDL_Renderer* r = nullptr;
};

TEST_F(GpuFsrGl, UpscalingStartsAboveAZoomOf1001) {
    EXPECT_TRUE(GpuFsr::onOpenGl());
    // The bound itself is excluded: 1.001 is drawn straight, 1.0011 is upscaled.
    EXPECT_FALSE(GpuFsr::upscalesZoom(1.001f));
    EXPECT_TRUE(GpuFsr::upscalesZoom(1.0011f));
    // On a software rasteriser a zoom is drawn straight.
    GpuFsr::setSoftwareRasteriser(true);
    EXPECT_FALSE(GpuFsr::upscalesZoom(2.0f));
    // The flag is put back before upscaling is turned off, so the next refusal of zoom 2 can come
    // from the upscale setting alone.
    GpuFsr::setSoftwareRasteriser(false);
    GpuFsr::setUpscale(false);
    EXPECT_FALSE(GpuFsr::upscalesZoom(2.0f));
}

TEST_F(GpuFsrGl, AFlatLayerKeepsItsColourWhenEnlarged) {
    for (bool stylized : {false, true}) {
        GpuFsr::setStylized(stylized);
        clear(0, 0, 0);
        // A layer's fill colour has blue above red, the reverse of what read() returns: 0xffc8643c
        // here is read back as 0xff3c64c8.
        GpuFsr::beginLayer(r, 0, 100, 75, 0xffc8643cu); // R 60, G 100, B 200
        ASSERT_NE(RenderScale::getRenderTarget(r), nullptr);
        EXPECT_EQ(read(1, 1)[0], 0xff3c64c8u);
        // beginLayer made the layer the render target; drawLayer draws it into the window and
        // leaves the window, a null target, as current.
        GpuFsr::drawLayer(r, 0, 100, 75, false);
        EXPECT_EQ(RenderScale::getRenderTarget(r), nullptr);
        float want[3] = {60 / 255.0f, 100 / 255.0f, 200 / 255.0f};
        if (stylized)
            stylizedFlat(want, GpuFsr::stylizedStrength());
        const std::vector<uint32_t> px = read(kW, kH);
        int worst = 0;
        // Index i runs over red, green and blue at shifts 16, 8 and 0. The largest error over the
        // whole window is kept, so a fault at a border counts as much as one in the middle.
        for (uint32_t p : px)
            for (int i = 0; i < 3; ++i)
                worst = std::max(worst, std::abs(channel(p, 16 - 8 * i) - int(std::lround(want[i] * 255))));
        EXPECT_LE(worst, 1) << (stylized ? "stylized" : "RCAS");
    }
}

TEST_F(GpuFsrGl, EnlargedEdgesStayWithinTheirNearestSourcePixels) {
    clear(0, 0, 0);
    GpuFsr::beginLayer(r, 0, 100, 75, 0xff282828u);
    fill(30, 0, 30, 75, 200, 90, 10);
    fill(60, 0, 40, 75, 120, 220, 60);
    fill(10, 20, 80, 15, 250, 250, 250);
    for (int i = 0; i < 30; ++i) // a stepped diagonal
        fill(20 + i, 40 + i, 3, 1, 5, 5, 140);
    // The layer has to be read here, while it is still the target; after drawLayer the same call
    // reads the window.
    const std::vector<uint32_t> source = read(100, 75);
    // Without sharpening the result is EASU's, which keeps each pixel between its four nearest source pixels.
    GpuFsr::setSharpness(40);
    GpuFsr::drawLayer(r, 0, 100, 75, false);
    const std::vector<uint32_t> out = read(kW, kH);
    int outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Finds the upper left of the four source pixels around this one. Window column 0 lies
            // at 0.5 / 4 - 0.5 = -0.375, so fx is -1; column 399 lies at 99.375, so fx is 99 and
            // its right neighbour would be 100.
            const int fx = static_cast<int>(std::floor((x + 0.5) / 4 - 0.5));
            const int fy = static_cast<int>(std::floor((y + 0.5) / 4 - 0.5));
            for (int shift : {0, 8, 16}) {
                int lo = 255, hi = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // At the borders a neighbour outside the layer is replaced by the edge
                        // pixel, so -1 becomes 0 and 100 becomes 99.
                        const int sx = std::clamp(fx + dx, 0, 99), sy = std::clamp(fy + dy, 0, 74);
                        const int v = channel(source[size_t(sy) * 100 + sx], shift);
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                const int v = channel(out[size_t(y) * kW + x], shift);
                // One step of slack allows for rounding to 8 bits.
                if (v < lo - 1 || v > hi + 1)
                    ++outside;
            }
        }
    EXPECT_EQ(outside, 0);
    // The top left stays the layer's top left: rows are not flipped.
    EXPECT_NEAR(channel(out[0], 16), 0x28, 1);
    // Window pixel (200, 100) lies at about (49.6, 24.6) in the layer, inside the white bar of
    // rows 20 to 34. With the rows flipped it would come from about row 49, where the stripe has
    // red 200.
    EXPECT_NEAR(channel(out[size_t(100) * kW + 200], 16), 250, 1);
}

TEST_F(GpuFsrGl, ALayerGoesIntoItsDestinationAndAnInterfaceLayerBlends) {
    clear(10, 20, 30);
    GpuFsr::beginLayer(r, 0, 50, 40, 0xff0000ffu); // opaque red
    // Covers columns 100 to 299 and rows 60 to 219, so (299, 219) below is its last pixel, while
    // (99, 150) and (200, 221) lie just outside.
    const SDL_Rect destination{100, 60, 200, 160};
    GpuFsr::drawLayer(r, 0, 50, 40, false, &destination);
    // The interface: transparent but for a half-transparent white square, drawn blended as SDL draws.
    GpuFsr::beginLayer(r, 1, 100, 75, 0);
    // Blending white at alpha 128 into a clear layer stores about 128 in colour and alpha alike,
    // so the colour is already multiplied by alpha. Over red 10 the window should get about 128 +
    // 10 x 127 / 255 = 133; multiplying by alpha a second time would give about 69.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    fill(0, 0, 25, 25, 255, 255, 255, 128);
    GpuFsr::drawLayer(r, 1, 100, 75, true);
    const std::vector<uint32_t> px = read(kW, kH);
    auto at = [&](int x, int y) { return px[size_t(y) * kW + x] & 0xffffff; };
    EXPECT_EQ(at(300, 250), 0x0a141eu); // outside both
    EXPECT_EQ(at(99, 150), 0x0a141eu);
    EXPECT_EQ(at(200, 140), 0xff0000u); // inside the destination
    EXPECT_EQ(at(299, 219), 0xff0000u);
    EXPECT_EQ(at(200, 221), 0x0a141eu);
    // The 25 pixel square covers 100 window pixels each way after enlarging, so (40, 40) is inside
    // it and clear of the red layer.
    const uint32_t blended = at(40, 40); // white at half over the window's colour
    EXPECT_NEAR(channel(blended, 16), 10 + (255 - 10) / 2, 2);
    EXPECT_NEAR(channel(blended, 0), 30 + (255 - 30) / 2, 2);
}

TEST_F(GpuFsrGl, ALayerNoLongerTheTargetOrOfAnotherIndexDrawsNothing) {
    clear(10, 20, 30);
    GpuFsr::beginLayer(r, 0, 20, 20, 0xff00ff00u);
    // Taking the target away between beginLayer and drawLayer makes the draw do nothing.
    RenderScale::setRenderTarget(r, nullptr);
    GpuFsr::drawLayer(r, 0, 20, 20, false);
    GpuFsr::beginLayer(r, 2, 20, 20, 0xff00ff00u);
    // Index 2 is refused by beginLayer already: the window stays the target, and the drawLayer
    // below has nothing to draw.
    EXPECT_EQ(RenderScale::getRenderTarget(r), nullptr);
    GpuFsr::drawLayer(r, 2, 20, 20, false);
    // One read settles both attempts, since either layer would have turned this pixel green.
    EXPECT_EQ(read(1, 1)[0], 0xff0a141eu);
    // A zero width still makes a layer, one pixel wide.
    GpuFsr::beginLayer(r, 0, 0, 5, 0xff00ff00u);
    int w = 0, h = 0;
    SDL_QueryTexture(RenderScale::getRenderTarget(r), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 5);
    RenderScale::setRenderTarget(r, nullptr);
}

TEST_F(GpuFsrGl, TheColourPassFiltersAndBrightensTheWholeWindow) {
    struct Case {
        int filter;
        float strength, gamma;
        uint8_t rgb[3];
    } cases[] = {
        {1, 1, 1, {200, 60, 30}},    // protanopia
        {2, 0.6f, 1, {30, 180, 90}}, // deuteranopia, partly
        {3, 1, 1, {90, 40, 220}},    // tritanopia
        {0, 0, 2, {64, 128, 192}},   // brightness alone
    };
    for (const Case& c : cases) {
        clear(c.rgb[0], c.rgb[1], c.rgb[2]);
        GpuFsr::setColour(c.filter, c.strength, c.gamma);
        GpuFsr::presentFrame(r);
        // The matrix is stored row by row, three factors for each output channel.
        const float* m = GpuFsr::colour().matrix;
        const uint32_t got = read(kW, kH)[size_t(150) * kW + 200];
        for (int row = 0; row < 3; ++row) {
            float v = 0;
            for (int k = 0; k < 3; ++k)
                v += m[row * 3 + k] * c.rgb[k] / 255.0f;
            // Brightness is applied after the matrix, as a power of 1 / gamma. A channel that
            // reaches this point as 64 gives sqrt(64 / 255) = 0.501 at gamma 2, or about 128.
            const float want = std::pow(std::clamp(v, 0.0f, 1.0f), 1.0f / c.gamma) * 255.0f;
            EXPECT_NEAR(channel(got, 16 - 8 * row), want, 2) << "filter " << c.filter << " row " << row;
        }
    }
    // Not needed: the window is left as drawn.
    clear(200, 60, 30);
    // A filter at strength 0 and a gamma within 0.0005 of 1 count as no change, so the pixel has
    // to match exactly, without the tolerance used above.
    GpuFsr::setColour(1, 0, 1.0005f);
    GpuFsr::presentFrame(r);
    EXPECT_EQ(read(1, 1)[0], 0xffc83c1eu);
}

TEST_F(GpuFsrGl, EffectsRunInOrderAndAFailedOneLeavesTheOthers) {
    // Bloom, FXAA and tilt-shift leave a flat frame below the glow threshold as it is.
    GraphicsEffects::Settings s;
    s.fxaa = true;
    s.bloom = 2;
    s.tiltshift = 2;
    GraphicsEffects::set(s);
    testkit::LogCapture log;
    clear(102, 102, 102);
    GraphicsEffects::apply(r);
    EXPECT_EQ(log.count("[GraphicsEffects]"), 0u);
    for (uint32_t p : read(kW, kH))
        ASSERT_NEAR(channel(p, 8), 102, 1);

    // Full contrast stretches grey 64 to (0.251 - 0.5) x 1.5 + 0.5; bloom fails to compile and is skipped.
    GraphicsEffects::forget();
    // This is a reference to the effect the passes themselves use, so the bad source outlives the
    // test unless it is put back. Bloom already ran with its own source above, hence the forget()
    // first.
    GraphicsEffects::Effect& bloom = GraphicsEffects::effect(GraphicsEffects::Bloom);
    const char* source = bloom.glsl;
    bloom.glsl = "#version 120\nthis is no shader";
    s = {};
    s.bloom = 1;
    s.contrast = 100;
    GraphicsEffects::set(s);
    // Two frames, but the log must hold one message at the end: the failed compile is not repeated
    // per frame. The expected grey is (0.251 - 0.5) x 1.5 x 255 + 127.5 = 32.25.
    for (int frame = 0; frame < 2; ++frame) {
        clear(64, 64, 64);
        GraphicsEffects::apply(r);
        EXPECT_NEAR(channel(read(1, 1)[0], 8), (64 / 255.0 - 0.5) * 1.5 * 255 + 127.5, 1);
    }
    bloom.glsl = source;
    EXPECT_EQ(log.count("[GraphicsEffects] a shader didn't compile:"), 1u);
}

// A HUD drawn after a pass, with the viewport, texture and blend mode SDL already holds from before the pass, comes
// out as it does when no pass runs.
TEST_F(GpuFsrGl, SdlDrawsAfterEveryPassAsIfNoPassHadRun) {
    SDL_Texture* hud = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 32);
    ASSERT_TRUE(hud);
    std::vector<uint32_t> pattern(64 * 32);
    // Red grows with x and green with y, so no two pixels are alike and a shifted, flipped or
    // wrongly bound texture shows.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            pattern[size_t(y) * 64 + x] = 0xff000000u | uint32_t(x * 4) << 16 | uint32_t(y * 8) << 8 | 0x40u;
    SDL_UpdateTexture(hud, nullptr, pattern.data(), 64 * 4);
    SDL_SetTextureBlendMode(hud, SDL_BLENDMODE_BLEND);
    SDL_Texture* spriteTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    std::string error;
    const int program = GpuFsr::compileModShader(
        "#version 120\nuniform sampler2D uColor;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n", error);
    ASSERT_NE(program, 0) << error;

    const SDL_Rect view{20, 30, 200, 150};
    // The viewport starts at (20, 30) and the texture at (10, 10) inside it, so it lands on window
    // columns 30 to 93 and rows 40 to 71. The half-transparent fill lies within that area and
    // tests the blend mode.
    auto drawHud = [&] {
        RenderScale::setViewport(r, &view);
        const SDL_Rect dst{10, 10, 64, 32};
        RenderScale::renderTexture(r, hud, nullptr, &dst);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        fill(20, 20, 30, 12, 255, 255, 255, 128);
    };
    // The HUD is drawn before the pass so that SDL already holds its state, and again after it,
    // when a pass that changed OpenGL behind SDL's back would show.
    auto frame = [&](const std::function<void()>& pass) {
        RenderScale::setViewport(r, nullptr);
        clear(90, 60, 30);
        drawHud();
        pass();
        drawHud();
        RenderScale::setViewport(r, nullptr);
        std::vector<uint32_t> all = read(kW, kH);
        std::vector<uint32_t> hudPixels;
        // Just the HUD's rectangle is compared. Its texture is opaque, so the second drawing
        // covers whatever the pass painted there and the result does not depend on the pass.
        for (int y = 40; y < 72; ++y)
            for (int x = 30; x < 94; ++x)
                hudPixels.push_back(all[size_t(y) * kW + x]);
        return hudPixels;
    };
    const std::vector<uint32_t> reference = frame([] {});

    GraphicsEffects::Settings grade;
    grade.contrast = 80;
    GraphicsEffects::set(grade);
    const std::vector<std::pair<const char*, std::function<void()>>> passes = {
        {"world layer",
         [&] {
             GpuFsr::beginLayer(r, 0, 100, 75, 0xff102030u);
             const SDL_Rect d{0, 0, kW, kH};
             GpuFsr::drawLayer(r, 0, 100, 75, false, &d);
             // Sets the viewport that drawHud asks for next, so its own request brings no new
             // value.
             RenderScale::setViewport(r, &view);
         }},
        {"interface layer",
         [&] {
             GpuFsr::beginLayer(r, 1, 200, 150, 0x80402010u);
             GpuFsr::drawLayer(r, 1, 200, 150, true);
             RenderScale::setViewport(r, &view);
         }},
        {"post effect", [&] { GraphicsEffects::apply(r); }},
        {"mod screen shader", [&] { GpuFsr::applyShader(r, program, {}, true); }},
        {"sprite through a mod shader",
         [&] { GpuFsr::drawWithModShader(r, program, hud, hud, spriteTarget, 16, 16, {}); }},
        {"colour pass",
         [&] {
             GpuFsr::setColour(2, 1, 1.5f);
             GpuFsr::presentFrame(r);
             GpuFsr::setColour(0, 1, 1);
         }},
    };
    for (const auto& [name, pass] : passes) {
        const std::vector<uint32_t> got = frame(pass);
        size_t differing = 0;
        // An exact comparison: a single pixel off by one step fails the pass.
        for (size_t i = 0; i < got.size(); ++i)
            differing += got[i] != reference[i];
        EXPECT_EQ(differing, 0u) << name;
    }
    SDL_DestroyTexture(spriteTarget);
    SDL_DestroyTexture(hud);
}

TEST_F(GpuFsrGl, FullFramePassesPutTheRememberedTargetBack) {
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 32, 32);
    ASSERT_TRUE(target);
    std::string error;
    const int program = GpuFsr::compileModShader(
        "#version 120\nuniform sampler2D uColor;\nuniform vec2 uSize;\n"
        "void main() { gl_FragColor = vec4(1.0) - texture2D(uColor, gl_FragCoord.xy / uSize); }\n",
        error);
    ASSERT_NE(program, 0) << error;
    clear(0, 0, 0);
    RenderScale::setRenderTarget(r, target);
    // A colour unlike the window's black, so that a pass working on the wrong surface would be
    // seen in either read below.
    clear(1, 2, 3);
    EXPECT_TRUE(GpuFsr::applyShader(r, program, {}, false));
    EXPECT_EQ(RenderScale::getRenderTarget(r), target);
    // A gamma away from 1 makes the colour pass run. White stays white under it, since 1 to any
    // power is 1, so the last read still shows the inversion.
    GpuFsr::setColour(0, 0, 0.5f);
    GpuFsr::presentFrame(r);
    EXPECT_EQ(RenderScale::getRenderTarget(r), target);
    EXPECT_EQ(read(1, 1)[0], 0xff010203u); // the passes worked on the window, not on the target
    RenderScale::setRenderTarget(r, nullptr);
    // Inverted black, then brightened: white.
    EXPECT_EQ(read(1, 1)[0], 0xffffffffu);
    SDL_DestroyTexture(target);
}

} // namespace

} // namespace kx1
