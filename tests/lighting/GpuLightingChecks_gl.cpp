// The GPU lighting checks: the short report under a renderer that is not OpenGL, the picture difference they
// judge by, and one whole run on the sample game's resources under Mesa (Xvfb), line for line.

#include "../render/GlWindow.h"
#include "../shell/ShellFixture.h"
#include "TestFiles.h"
#include "checks/lighting/GpuLightingChecks.h"
#include "foundation/Extras.h"
#include "lighting/GpuLighting.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

using GpuLightingChecks::imageDifference;

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

TEST(GpuLightingChecksDifference, TheLargestChannelDifferenceOfTwoReads) {
    const std::vector<uint32_t> picture = {0xFF102030u, 0xFFFFFFFFu, 0x00000000u, 0x80706050u};
    struct Case {
        const char* what;
        std::vector<uint32_t> other;
        int expected;
    };
    std::vector<uint32_t> blue = picture, alpha = picture, red = picture, two = picture;
    blue[1] = 0xFFFFFFFCu;  // 3 less in one channel: fails the tolerance of 2
    alpha[2] = 0x05000000u; // the alpha byte counts like the others
    red[3] = 0x80A06050u;
    two[0] = 0xFF122032u; // 2 in two channels: within the tolerance
    const Case cases[] = {
        {"identical", picture, 0},
        {"one channel of one pixel by 3", blue, 3},
        {"alpha", alpha, 5},
        {"red", red, 0x30},
        {"two channels by 2", two, 2},
        {"a failed read", {}, 255},
        {"another size", {0xFF102030u}, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imageDifference(picture, c.other), c.expected) << c.what;
        EXPECT_EQ(imageDifference(c.other, picture), c.expected) << c.what;
    }
    EXPECT_EQ(imageDifference({}, {}), 255); // two failed reads are no match either
}

// Under the software renderer the card's path is never ready: the report is the failed first check and the
// reason, the answer 1, and the switch's override is put back as it was, none or a value.
TEST(GpuLightingChecks, AnotherRendererGivesTheShortReport) {
    testkit::ScopedEnv env("KX_LIGHTING_GPU", std::nullopt);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = RenderScale::createSoftwareRenderer(surface);
    ASSERT_TRUE(software);
    World world(nullptr);
    for (const std::optional<std::string>& before : {std::optional<std::string>{}, std::optional<std::string>{"0"}}) {
        testkit::TempDir dir;
        GpuLighting::overrideSwitch(before);
        int drawn = 0;
        EXPECT_EQ(runGpuLightingChecks(world, nullptr, software, dir.path().string(), [&](World&) { ++drawn; }), 1);
        EXPECT_EQ(testkit::readFile(dir / "gpu-checks.txt"),
                  "FAIL production SDL context supports GPU receivers\nrequires SDL OpenGL renderer\n");
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(GpuLighting::overriddenSwitch(), before);
    }
    GpuLighting::overrideSwitch(std::nullopt);
    RenderScale::destroyRenderer(software);
    SDL_FreeSurface(surface);
}

// The whole run on the sample game: the paired target, the marine fixture with the four lit objects, 24 world
// configurations frame against frame for every switch value, and daylight after the lighting goes off. Every check
// passes: the card draws what the processor draws, see-through tank walls and soft shadow edges included.
TEST(GpuLightingChecksGl, TheSampleGameRunsEveryCheck) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // Models are built inside the frame that needs them, as under the lighting bench.
    testkit::ScopedEnv bench("KX_LIGHTING_BENCH", "gpu");
    testkit::ScopedEnv env("KX_LIGHTING_GPU", std::nullopt);
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    loaded.usePalettes(true);
    testkit::TempDir out;
    std::string report;
    int result = -1;
    const bool dayNight = featureFlags().daynight;
    {
        rendertest::GlWindow gl(640, 400);
        ASSERT_TRUE(gl.renderer) << SDL_GetError();
        World player(&loaded.resources);
        ASSERT_TRUE(player.loadBlank(16, 16));
        int frames = 0;
        // One whole frame: models still building in the background (when another test of this process read the
        // bench switch first) are waited for, so that two frames of one view agree.
        auto drawFrame = [&](World& w) {
            ++frames;
            w.draw(gl.renderer);
            for (int i = 0; i < 500 && !w.lighting.pendingModels.empty(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                w.draw(gl.renderer);
            }
        };
        const auto start = std::chrono::steady_clock::now();
        result = runGpuLightingChecks(player, &loaded.resources, gl.renderer, out.path().string(), drawFrame);
        std::cout << "[ checks  ] " << frames << " frames in "
                  << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count()
                  << " s\n";
        report = testkit::readFile(out / "gpu-checks.txt");
        // The player's world and the switches are as they were.
        EXPECT_EQ(player.map.width, 16);
        EXPECT_TRUE(player.fences.exhibits.empty());
        EXPECT_FALSE(GpuLighting::overriddenSwitch().has_value());
        EXPECT_EQ(featureFlags().daynight, dayNight);
        SpriteManager::instance().clearCache();
        SpriteDatabase::instance().clearCache();
        // The art's textures belong to this window's renderer: let them go while it lives.
        loaded.resources.clearAnimations();
    }

    const std::vector<std::string> got = testkit::splitLines(report);
    if (result != 0)
        std::cout << report; // the deltas of every configuration
    size_t at = 0;
    auto next = [&](const std::string& prefix) {
        ASSERT_LT(at, got.size()) << "missing " << prefix;
        EXPECT_TRUE(startsWith(got[at], prefix)) << "line " << at + 1 << ": " << got[at] << ", not " << prefix;
        ++at;
    };
    next("PASS production SDL context supports GPU receivers");
    next("PASS paired target allocated");
    for (int s = 0; s < 2; ++s) {
        ASSERT_LT(at, got.size());
        const std::string delta = "target delta scaled=" + std::to_string(s) + " max=";
        ASSERT_TRUE(startsWith(got[at], delta)) << got[at];
        EXPECT_LE(std::stoi(got[at].substr(delta.size())), 2);
        ++at;
        next("PASS GPU shadow filter matches CPU target scale/clip " + std::to_string(s));
    }
    next("PASS SDL drawing works after direct GL pass");
    next("Stock marine soak ready; normal needs and timers. home=");
    while (at < got.size() && !startsWith(got[at], "PASS marine fixture") && !startsWith(got[at], "FAIL "))
        ++at; // the fixture's animals and shows
    next("PASS marine fixture has two tanks");
    int n = 0;
    for (int rotation = 0; rotation < 4; ++rotation)
        for (const char* zoom : {"0.5", "1", "1.5"})
            for (const char* hour : {"12", "17.5"}) {
                ++n;
                next("PASS reference skipped GPU draws");
                next("PASS GPU atlas matches uploaded reference map " + std::to_string(n));
                next("atlas_delta=");
                next("reference_delta=");
                next("rotation=" + std::to_string(rotation) + " zoom=" + zoom + " hour=" + hour + " delta=");
                next("PASS paired world " + std::to_string(n));
            }
    next("PASS real world exercised GPU ground draws");
    next("PASS off restores exact daylight");
    next("backend=hybrid-development:");
    for (const char* key : {"ground_draws=", "atlas_dispatches=", "upload_bytes=", "ground_gpu_ms="})
        next(key);
    ASSERT_LT(at, got.size());
    ASSERT_TRUE(startsWith(got[at], "max_delta=")) << got[at];
    EXPECT_LE(std::stoi(got[at].substr(10)), 2);
    ++at;
    next("failures=0");
    EXPECT_EQ(at, got.size());
    EXPECT_EQ(result, 0);
    // Only failed configurations leave pictures.
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        shots += entry.path().extension() == ".png";
    EXPECT_EQ(shots, 0);
}

} // namespace

} // namespace kx1
