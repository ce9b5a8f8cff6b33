// The graphics card's passes without OpenGL: the colour settings, the sharpness, the back-end choice for other
// renderers, and the post effects' settings and the passes they ask for.

#include "render/GpuFsr.h"

#include "Canvas.h"
#include "TestFiles.h"
#include "foundation/Settings.h"
#include "render/GraphicsEffects.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// The results show the ranges: filter 0 to 3, strength 0 to 1, gamma 0.25 to 4. The pass is needed
// when a filter has some strength or gamma is clearly off 1: gamma 1.0005 is kept as it is but
// doesn't ask for a pass, nor does filter 1 at strength 0.
TEST(GpuFsrColour, SettingsClampAndSayWhetherThePassIsNeeded) {
    struct Case {
        int filter;
        float strength, gamma;
        int wantFilter;
        float wantStrength, wantGamma;
        bool needed;
    } cases[] = {
        {5, 2, 10, 3, 1, 4, true},      {0, 1, 1.0005f, 0, 1, 1.0005f, false}, {1, 0, 1, 1, 0, 1, false},
        {0, 0, 0.9f, 0, 0, 0.9f, true}, {-2, -1, 0.1f, 0, 0, 0.25f, true},     {2, 0.5f, 1, 2, 0.5f, 1, true},
    };
    for (const Case& c : cases) {
        GpuFsr::setColour(c.filter, c.strength, c.gamma);
        // A reference to the shared colour state, so it has to be read before the next setColour.
        const GpuFsr::Colour& got = GpuFsr::colour();
        EXPECT_EQ(got.filter, c.wantFilter) << c.filter;
        EXPECT_FLOAT_EQ(got.strength, c.wantStrength) << c.filter;
        EXPECT_FLOAT_EQ(got.gamma, c.wantGamma) << c.filter;
        EXPECT_EQ(got.passNeeded, c.needed) << c.filter << " " << c.strength << " " << c.gamma;
    }
    // Back to neutral, as the colour settings outlive this test.
    GpuFsr::setColour(0, 1, 1);
}

TEST(GpuFsrColour, TheMatrixMovesTheLostDifferenceIntoSeenChannels) {
    // Protanopia at full strength: M = I + W (I - T), W's first row empty, so red passes unchanged.
    GpuFsr::setColour(1, 1, 1);
    // Nine values, row by row: m[3] to m[5] make the new green, m[6] to m[8] the new blue.
    const float* m = GpuFsr::colour().matrix;
    EXPECT_FLOAT_EQ(m[0], 1);
    EXPECT_FLOAT_EQ(m[1], 0);
    EXPECT_FLOAT_EQ(m[2], 0);
    EXPECT_NEAR(m[3], 0.7f * (1 - 0.152286f) - 0.114503f, 1e-5); // 0.7 x (1 - T00) + 1 x (0 - T10)
    // 1 + 0.7 x (0 - T01) + 1 x (1 - T11), with T01 = 1.052583 and T11 = 0.786281, is about 0.477.
    EXPECT_NEAR(m[4], 1 + 0.7f * -1.052583f + (1 - 0.786281f), 1e-5);
    // Half strength halves the shift; tritanopia leaves blue's row alone.
    GpuFsr::setColour(1, 0.5f, 1);
    // The entry is off the diagonal, where the identity adds nothing, so it halves as a whole:
    // from about 0.479 to 0.239.
    EXPECT_NEAR(GpuFsr::colour().matrix[3], 0.5f * (0.7f * (1 - 0.152286f) - 0.114503f), 1e-5);
    GpuFsr::setColour(3, 1, 1);
    EXPECT_FLOAT_EQ(GpuFsr::colour().matrix[6], 0);
    EXPECT_FLOAT_EQ(GpuFsr::colour().matrix[8], 1);
    GpuFsr::setColour(0, 1, 1);
    // Without a filter the matrix is the identity; indices 0, 4 and 8 are its diagonal.
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(GpuFsr::colour().matrix[i], i % 4 == 0 ? 1.0f : 0.0f);
}

// Sharpness counts in stops, and each stop halves con: 2 stops give 1 / 4 = 0.25. A negative value
// counts as 0 stops and gives 1, not 2. The stylized strength falls along with it but less far, to
// 0.2875 at 2 stops.
TEST(GpuFsrSharpness, StopsBecomeTheSharpenerAndTheStylizedStrength) {
    GpuFsr::setSharpness(-1);
    EXPECT_FLOAT_EQ(GpuFsr::con(), 1.0f);
    EXPECT_FLOAT_EQ(GpuFsr::stylizedStrength(), 1.0f);
    GpuFsr::setSharpness(2);
    EXPECT_FLOAT_EQ(GpuFsr::con(), 0.25f);
    EXPECT_FLOAT_EQ(GpuFsr::stylizedStrength(), 0.2875f);
}

// Mesa's and the other processor-drawn implementations by the GL_RENDERER strings they report; cards' own are not.
TEST(GpuFsrInit, SoftwareRasterisersAreKnownByTheirRendererString) {
    struct Case {
        const char* name;
        bool software;
    };
    // The AMD string also contains "LLVM", so that word alone must not mark a renderer as
    // software; matching has to rest on the other names.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.7, 256 bits)", true},
                          {"softpipe", true},
                          {"Mesa X11 Software Rasterizer", true},
                          {"SWR (LLVM 12.0.0, 256 bits)", true},
                          {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                          {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7, DRM 3.49, 6.1.0)", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(GpuFsr::namesSoftwareRasteriser(c.name), c.software) << c.name;
    // The name may be null, which counts as no software rasteriser.
    EXPECT_FALSE(GpuFsr::namesSoftwareRasteriser(nullptr));
}

TEST(GpuFsrInit, OtherRenderersNeedOpenGlAndNothingIsDrawn) {
    testkit::LogCapture log;
    EXPECT_FALSE(GpuFsr::init(nullptr, 0.2f));
    EXPECT_TRUE(log.contains("[GpuFsr] needs the OpenGL renderer (have none)"));
    rendertest::Canvas canvas(16, 16);
    // A real renderer of another kind is refused too, and the log line names it.
    EXPECT_FALSE(GpuFsr::init(canvas.renderer, 0.2f));
    EXPECT_TRUE(log.contains("[GpuFsr] needs the OpenGL renderer (have software)"));
    EXPECT_FALSE(GpuFsr::enabled());
    EXPECT_FALSE(GpuFsr::onOpenGl());
    // Asking for upscaling is allowed without a back end, but upscalesZoom still says no.
    GpuFsr::setUpscale(true);
    EXPECT_FALSE(GpuFsr::upscalesZoom(2.0f));

    // Every pass does nothing: the frame stays as drawn, the target where it was.
    SDL_SetRenderDrawColor(canvas.renderer, 10, 20, 30, 255);
    SDL_RenderClear(canvas.renderer);
    // Colours that do need a pass, so an unchanged frame below means the pass was left out and not
    // that it had nothing to change.
    GpuFsr::setColour(1, 1, 0.5f);
    GpuFsr::presentFrame(canvas.renderer);
    GpuFsr::beginLayer(canvas.renderer, 0, 8, 8, 0xff0000ffu);
    EXPECT_EQ(RenderScale::getRenderTarget(canvas.renderer), nullptr);
    GpuFsr::drawLayer(canvas.renderer, 0, 8, 8, false);
    std::string error;
    // 0 stands for no program, and the reason comes back through error.
    EXPECT_EQ(GpuFsr::compileEffect("void main() {}", error), 0);
    EXPECT_EQ(error, "mods' shaders need the OpenGL renderer");
    EXPECT_FALSE(GpuFsr::applyShader(canvas.renderer, 1, {}, false));
    EXPECT_FALSE(GpuFsr::d3dPresentHdr(canvas.renderer, nullptr, 200));
    // The clear colour 10, 20, 30 is 0A, 14, 1E in hexadecimal with full alpha in front.
    EXPECT_EQ(canvas.pixels()[0], 0xFF0A141Eu);
    GpuFsr::setColour(0, 1, 1);
}

// Gives the post effects a settings file of their own. The settings are remembered after the first
// read, so forget must run before each test, or values from an earlier file would still count.
class GraphicsEffectsSettings : public ::testing::Test {
protected:
    void SetUp() override { GraphicsEffects::forget(); }
    void TearDown() override { GraphicsEffects::forget(); }

    testkit::TempDir dir;
    // Uses dir, so it has to stay below it.
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
};

TEST_F(GraphicsEffectsSettings, StoredValuesAreClampedAsTheyLoad) {
    writeSettingInt("user", "bloom", 5);
    writeSettingInt("user", "contrast", -20);
    writeSettingInt("user", "vibrance", 250);
    writeSettingInt("user", "fxaa", 7);
    writeSettingInt("user", "tiltshift", -1);
    // SetUp forgot the remembered settings, so this first call reads the file; the writes above
    // must come before it.
    const GraphicsEffects::Settings& s = GraphicsEffects::settings();
    EXPECT_EQ(s.bloom, 2);
    EXPECT_EQ(s.contrast, 0);
    EXPECT_EQ(s.vibrance, 100);
    // The stored 7 counts as on: the switch is a bool, not a clamped number.
    EXPECT_TRUE(s.fxaa);
    EXPECT_EQ(s.tiltshift, 0);
}

// The file keeps the numbers as they were given, 150 and 5, while settings() returns 100 and 2
// both now and after a new read. Without clamping in set, a picture would look different after a
// restart.
TEST_F(GraphicsEffectsSettings, SetUsesTheClampedValuesThisRunAsTheNextRunReadsThem) {
    GraphicsEffects::Settings s;
    s.contrast = 150;
    s.bloom = 5;
    s.grain = true;
    GraphicsEffects::set(s);
    EXPECT_EQ(readSetting("user", "contrast", ""), "150");
    EXPECT_EQ(readSetting("user", "bloom", ""), "5");
    EXPECT_EQ(GraphicsEffects::settings().contrast, 100);
    EXPECT_EQ(GraphicsEffects::settings().bloom, 2);
    // Taken before forget, so it holds the passes of the run that made the change.
    const std::vector<GraphicsEffects::Pass> now = GraphicsEffects::passes(GraphicsEffects::settings());
    GraphicsEffects::forget(); // the next run
    EXPECT_EQ(GraphicsEffects::settings().contrast, 100);
    EXPECT_EQ(GraphicsEffects::settings().bloom, 2);
    const std::vector<GraphicsEffects::Pass> next = GraphicsEffects::passes(GraphicsEffects::settings());
    ASSERT_EQ(now.size(), next.size());
    // The passes are compared as well, since their parameters are what the shaders get in the end.
    for (size_t i = 0; i < now.size(); ++i)
        for (size_t k = 0; k < now[i].params.size(); ++k)
            EXPECT_FLOAT_EQ(now[i].params[k].value, next[i].params[k].value);
}

TEST(GraphicsEffectsPasses, EachSettingAsksForItsPassInOrder) {
    using GraphicsEffects::Pass;
    GraphicsEffects::Settings s;
    EXPECT_TRUE(GraphicsEffects::passes(s).empty());

    // Grain is part of the grading pass, so one switch brings all four parameters, with 0 for the
    // effects that are off.
    s.grain = true;
    std::vector<Pass> p = GraphicsEffects::passes(s);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].effect, GraphicsEffects::Grade);
    EXPECT_FALSE(p[0].linear);
    const char* names[] = {"contrast", "vibrance", "vignette", "grain"};
    const float values[] = {0, 0, 0, 0.045f};
    ASSERT_EQ(p[0].params.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[0].params[i].name, names[i]);
        EXPECT_FLOAT_EQ(p[0].params[i].value, values[i]);
    }

    // All effects together: the order is Fxaa, Bloom, TiltShift and then grading, whatever order
    // the fields were set in.
    s = {};
    s.fxaa = true;
    s.bloom = 1;
    s.tiltshift = 2;
    s.contrast = 40;
    s.vibrance = 30;
    s.vignette = true;
    p = GraphicsEffects::passes(s);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].effect, GraphicsEffects::Fxaa);
    EXPECT_TRUE(p[0].params.empty());
    EXPECT_EQ(p[1].effect, GraphicsEffects::Bloom);
    EXPECT_FLOAT_EQ(p[1].params.at(0).value, 0.5f);
    EXPECT_EQ(p[2].effect, GraphicsEffects::TiltShift);
    EXPECT_FLOAT_EQ(p[2].params.at(0).value, 1.0f);
    // Contrast 40 becomes 0.2, a two-hundredth per step, but vibrance 30 becomes 0.3, a hundredth
    // per step. Vignette is a switch with the fixed strength 0.35.
    EXPECT_FLOAT_EQ(p[3].params.at(0).value, 0.2f);
    EXPECT_FLOAT_EQ(p[3].params.at(1).value, 0.3f);
    EXPECT_FLOAT_EQ(p[3].params.at(2).value, 0.35f);
    EXPECT_FLOAT_EQ(p[3].params.at(3).value, 0.0f);
    // The three passes before grading ask for linear sampling; grading doesn't, as checked with
    // grain alone above.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(p[i].linear);

    // The other levels of the two stepped effects: bloom 2 doubles the 0.5 of level 1, while
    // tilt-shift 1 gives 0.55 against 1.0 at level 2.
    s = {};
    s.bloom = 2;
    s.tiltshift = 1;
    p = GraphicsEffects::passes(s);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0].params.at(0).value, 1.0f);
    EXPECT_FLOAT_EQ(p[1].params.at(0).value, 0.55f);
}

TEST_F(GraphicsEffectsSettings, WithoutABackEndApplyCompilesNothing) {
    rendertest::Canvas canvas(8, 8);
    // A software renderer is refused, which makes sure no back end is active for the rest of the
    // test.
    GpuFsr::init(canvas.renderer, 0.2f);
    GraphicsEffects::Settings s;
    s.fxaa = true;
    s.grain = true;
    GraphicsEffects::set(s);
    // Started only now, so the line that init logs about the renderer isn't counted.
    testkit::LogCapture log;
    GraphicsEffects::apply(canvas.renderer);
    // tried would be set by an attempt to compile. With two effects switched on it is still false,
    // so apply stopped before that.
    EXPECT_FALSE(GraphicsEffects::effect(GraphicsEffects::Fxaa).tried);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace

} // namespace kx1
