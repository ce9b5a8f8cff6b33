// The harness of the projection, fixture and HD groups: the frame comparison, the channel difference, the
// read-back and shots over a software renderer (a failed read-back is an empty frame and a counted shot), and
// the frame stream's header and size.

#include "checks/lighting/ProjectionChecks.h"

#include "TestFiles.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx1 {

namespace {

using ProjectionChecks::FrameImage;
using ProjectionChecks::Harness;
namespace fs = std::filesystem;

TEST(ProjectionChecksFrames, EqualFramesHoldTheSamePixels) {
    struct Case {
        FrameImage a, b;
        bool same;
    } cases[] = {
        {{}, {}, false}, // two failed read-backs are not the same picture
        {{1, 2}, {}, false},     {{}, {1, 2}, false},        {{1, 2}, {1, 2}, true},
        {{1, 2}, {1, 3}, false}, {{1, 2}, {1, 2, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectionChecks::sameFrame(c.a, c.b), c.same) << c.a.size() << " " << c.b.size();
}

TEST(ProjectionChecksFrames, APixelChangesByMoreThanOneInAColourByte) {
    struct Case {
        uint32_t a, b;
        bool changed;
    } cases[] = {
        {0xFF102030u, 0xFF102030u, false}, {0xFF102030u, 0x00102030u, false}, // alpha is not compared
        {0xFF102030u, 0xFF112131u, false}, {0xFF102030u, 0xFF102032u, true},  // blue
        {0xFF102030u, 0xFF101E30u, true},  {0xFF102030u, 0xFF0E2030u, true},  // green, red
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectionChecks::pixelChanged(c.a, c.b), c.changed) << std::hex << c.a << " " << c.b;
}

class ProjectionHarness : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 36, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = RenderScale::createSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        saved = ProjectionChecks::readBack();
    }
    void TearDown() override {
        ProjectionChecks::readBack() = saved;
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A frame that fills the output with one colour.
    std::function<void()> fill(uint8_t r, uint8_t g, uint8_t b) {
        return [this, r, g, b] {
            SDL_SetRenderDrawColor(renderer, r, g, b, 255);
            SDL_RenderClear(renderer);
        };
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    ProjectionChecks::ReadBack saved;
    World world{nullptr};
    testkit::TempDir dir;
};

TEST_F(ProjectionHarness, ShotsAndReadBacksOfTheOutput) {
    Harness h(world, nullptr, renderer, dir.path().string(), fill(10, 200, 30));
    EXPECT_TRUE(h.captureShot("green"));
    EXPECT_TRUE(fs::exists(dir.path() / "green.png"));
    const FrameImage frame = h.readFrame();
    ASSERT_EQ(frame.size(), 64u * 36u);
    EXPECT_EQ(frame[0] & 0xFFFFFFu, 0x0AC81Eu);
    EXPECT_EQ(h.log.failures, 0);

    // A failed read-back: an empty frame, a counted shot with no file, never the same as another failure.
    ProjectionChecks::readBack() = [](SDL_Renderer*, const SDL_Rect*, uint32_t, void*, int) { return -1; };
    EXPECT_TRUE(h.readFrame().empty());
    EXPECT_FALSE(h.captureShot("broken"));
    EXPECT_FALSE(fs::exists(dir.path() / "broken.png"));
    EXPECT_EQ(h.log.failures, 1);
    EXPECT_FALSE(ProjectionChecks::sameFrame(h.readFrame(), h.readFrame()));
    EXPECT_TRUE(h.log.report.str().empty()); // a shot is never a check line
}

TEST_F(ProjectionHarness, TheReportEndsWithItsFailureCount) {
    Harness h(world, nullptr, renderer, dir.path().string(), {});
    h.check(true, "first");
    h.check(false, "second");
    h.finishReport("r.txt", "[ProjectionChecks]", "Totals: 3\n");
    EXPECT_EQ(testkit::readFile(dir.path() / "r.txt"), "PASS first\nFAIL second\nTotals: 3\nFailures: 1\n");
    EXPECT_EQ(h.log.failures, 1);
}

TEST_F(ProjectionHarness, TheStreamWritesItsAnnouncedFrames) {
    const fs::path raw = dir.path() / "v.raw";
    std::FILE* out = std::fopen(raw.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    Harness h(world, nullptr, renderer, dir.path().string(), fill(0, 0, 255));
    h.videoOut = out;
    int set = 0;
    EXPECT_TRUE(h.stream(
        1152, [&](int k) { set += k == set ? 1 : 0; }, [](int) { return std::string("caption"); }));
    std::fclose(out);
    EXPECT_EQ(set, 1152);
    const std::string header = "\nKX_LIGHTING_FRAMES 64 36 24 1152\n";
    const std::string bytes = testkit::readFile(raw);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(bytes.size(), header.size() + 1152u * 64u * 36u * 4u);
    EXPECT_EQ(h.log.failures, 0);

    // A stream that cannot be written makes the count 1.
    std::FILE* closed = std::fopen(raw.c_str(), "rb");
    ASSERT_NE(closed, nullptr);
    h.videoOut = closed;
    h.log.failures = 3;
    EXPECT_FALSE(h.stream(10, {}, {}));
    std::fclose(closed);
    EXPECT_EQ(h.log.failures, 1);
}

} // namespace

} // namespace kx1
