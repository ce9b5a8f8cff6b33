// Shader mods on SDL's OpenGL renderer (Mesa under Xvfb): a screen shader over the finished frame and an art
// shader over a sprite.

#include "GlWindow.h"
#include "TestFiles.h"
#include "foundation/ModLink.h"
#include "render/GpuFsr.h"
#include "render/Shaders.h"
#include "render/TextureTags.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class ShadersGl : public ::testing::Test {
protected:
    // The window needs an X display, so without one the tests are skipped, not failed. The last
    // check matters because on another renderer the shaders would not compile, and the tests below
    // would fail for that reason alone.
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        saved = ModLink::hooks();
        ModLink::hooks().enabledFolders = [this] { return std::vector<std::string>{(dir / "mods/Neg").string()}; };
        ModLink::hooks().list = [] { return std::vector<ModLink::ModEntry>{}; };
        fs::create_directories(dir / "mods/Neg/shaders");
        gl = std::make_unique<rendertest::GlWindow>(32, 32);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
        GpuFsr::init(gl->renderer, 0.0f);
        ASSERT_TRUE(GpuFsr::onOpenGl());
    }
    // Scanning with the old hooks back drops this mod's shaders while the OpenGL context still
    // exists; the window, and the context with it, may go only afterwards.
    void TearDown() override {
        ModLink::hooks() = saved;
        Shaders::scan(); // the compiled programs go with the renderer's context
        gl.reset();
    }
    void put(const std::string& file, const std::string& text) {
        testkit::writeFile(dir / "mods/Neg/shaders" / file, text);
    }

    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    ModLink::Hooks saved;
    std::unique_ptr<rendertest::GlWindow> gl;
};

TEST_F(ShadersGl, AnInvertingScreenShaderFlipsTheFrame) {
    put("invert.json", R"({"stage": "screen", "settings": [{"name": "amount", "value": 1}]})");
    // Dividing the fragment's position by uSize gives texture coordinates from 0 to 1. The
    // description sets amount to 1, so mix returns the fully inverted colour; at 0 it would return
    // the frame unchanged.
    put("invert.frag", R"(#version 120
uniform sampler2D uColor;
uniform vec2 uSize;
uniform float amount;
void main() {
    vec4 c = texture2D(uColor, gl_FragCoord.xy / uSize);
    gl_FragColor = vec4(mix(c.rgb, 1.0 - c.rgb, amount), 1.0);
}
)");
    testkit::LogCapture log;
    Shaders::scan();
    SDL_SetRenderDrawColor(gl->renderer, 200, 30, 60, 255);
    SDL_RenderClear(gl->renderer);
    Shaders::applyFrame(gl->renderer);
    EXPECT_TRUE(log.contains("[Shaders] Neg/invert ready (screen)"));
    uint8_t px[4] = {};
    const SDL_Rect one{5, 5, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(gl->renderer, &one, SDL_PIXELFORMAT_ABGR8888, px, 4), 0) << SDL_GetError();
    // 255 - 200 = 55, 255 - 30 = 225 and 255 - 60 = 195, with one step allowed for rounding.
    EXPECT_NEAR(px[0], 55, 1);
    EXPECT_NEAR(px[1], 225, 1);
    EXPECT_NEAR(px[2], 195, 1);
}

TEST_F(ShadersGl, ArtShadersRecolourSpritesAndABrokenOneIsSkipped) {
    // The name sorts before b-red, so the broken shader comes first and its failure must not keep
    // the next one from running.
    put("a-broken.json", R"({"stage": "art"})");
    put("a-broken.frag", "this is no GLSL");
    put("b-red.json", R"({"stage": "art"})");
    // Writes its inputs into the colour so that one pixel can prove them: green carries uKind,
    // blue tells whether the relief map has any depth at this point, and red is simply full.
    put("b-red.frag", R"(#version 120
uniform sampler2D uColor;
uniform sampler2D uNormal;
uniform vec2 uSize;
uniform float uKind;
void main() {
    vec4 c = texture2D(uColor, gl_FragCoord.xy / uSize);
    float depth = texture2D(uNormal, gl_FragCoord.xy / uSize).a;
    gl_FragColor = vec4(1.0, uKind / 2.0, depth > 0.0 ? 1.0 : 0.0, c.a);
}
)");
    testkit::LogCapture log;
    Shaders::scan();
    EXPECT_TRUE(Shaders::haveSpriteShaders());
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(sprite, nullptr, SDL_MapRGBA(sprite->format, 200, 200, 200, 255));
    SDL_Texture* t = Shaders::spriteTexture(gl->renderer, sprite, 2, 8);
    SDL_FreeSurface(sprite);
    ASSERT_TRUE(t);
    EXPECT_EQ(log.count("[Shaders] Neg/a-broken didn't compile:"), 1u);
    EXPECT_EQ(textureFactor(t), 2);
    // Reading pixels works on the current target, so the texture is made the target for the read
    // and released again before it is destroyed.
    SDL_SetRenderTarget(gl->renderer, t);
    uint8_t px[4] = {};
    const SDL_Rect one{8, 4, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(gl->renderer, &one, SDL_PIXELFORMAT_ABGR8888, px, 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(gl->renderer, nullptr);
    EXPECT_EQ(px[0], 255);
    EXPECT_NEAR(px[1], 255, 1); // uKind 2: an object
    EXPECT_EQ(px[2], 255);      // deep inside the sprite
    SDL_DestroyTexture(t);
}

} // namespace

} // namespace kx1
