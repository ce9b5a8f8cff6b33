// The lighting checks' groups that need no zoo, each with its subject broken: the day-night model rows, the 3-D
// ray rows, the colour-jump row and the probe sprite's baked shadow pixels on the software renderer.

#include "checks/lighting/LightingChecks.h"

#include "TestFiles.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "lighting/LightingModelCache.h"
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kx1 {

namespace {

using namespace LightingChecks;
using LightingAssets::Model;
using LightingAssets::Point;

// Runs the check groups on a log that writes to memory, so each report can be compared as exact
// text. The groups take their subject as an argument (a day-night model, a segment test, a
// palette), which lets a test hand in a broken one and see which rows fail and which still pass.
// The last tests compare models and damage a cache file directly. The log points at its own
// Report's stream and counter, so a Report is used where it was made.
struct Report {
    std::ostringstream out;
    int failures = 0;
    LightingCheckLog log{&out, &failures};
    std::string text() const { return out.str(); }
};

const char* const kModelRows = "PASS visual cycle wraps at twelve minutes\n"
                               "PASS visible clock uses 24-hour time and wraps at midnight\n"
                               "PASS night is readable blue ambient and daytime is untinted\n"
                               "PASS lights turn off in morning and on at night\n"
                               "PASS sun shadows fade out at night\n"
                               "PASS low sun casts longer shadows than noon, no longer than 1.25 heights\n";

TEST(LightingChecksModel, TheSixRowsPassInOrderAndAnInexactHourFailsTheFirst) {
    Report r;
    dayNightChecks(r.log, DayNightModel{});
    colourJumpCheck(r.log, DayNightModel{});
    EXPECT_EQ(r.text(), std::string(kModelRows) + "PASS sunrise and sunset have no abrupt colour jumps\n");
    EXPECT_EQ(r.failures, 0);

    DayNightModel late;
    // Only the sample at 720 seconds, the twelve-minute wrap, is off, by a millionth of an hour.
    // All other times go to the real function, so the first row alone fails and the count is 1.
    late.cycleHour = [](double s) { return s == 720 ? 12.000001 : cycleHour(s); };
    Report f;
    dayNightChecks(f.log, late);
    EXPECT_TRUE(f.text().starts_with("FAIL visual cycle wraps at twelve minutes\nPASS visible clock")) << f.text();
    EXPECT_EQ(f.failures, 1);
}

TEST(LightingChecksModel, ASkyThatJumpsAtSunriseFailsTheColourRow) {
    DayNightModel jumpy;
    jumpy.skyAtHour = [](double hour) {
        SkyState s = skyAtHour(hour);
        // Hours below 6 keep the real colour and later ones gain 3 in one channel, which puts a
        // step exactly at 6. The cap at 255 stops the byte from wrapping: 254 + 3 would otherwise
        // become 1.
        if (hour >= 6)
            s.ambient[1] = uint8_t(std::min(255, s.ambient[1] + 3));
        return s;
    };
    Report r;
    colourJumpCheck(r.log, jumpy);
    EXPECT_EQ(r.text(), "FAIL sunrise and sunset have no abrupt colour jumps\n");
}

TEST(LightingChecksRays, TheGridRowsAndABoxOnlyTest) {
    const Model a = gridA(), b = gridB();
    // Pins the two grids: A's one solid cell is (1,1,1), which is a cell that B leaves empty.
    EXPECT_EQ(a.solidCount, 1);
    EXPECT_EQ(b.solidCount, 24);
    EXPECT_TRUE(b.solidAt(0, 0, 0) && !b.solidAt(1, 1, 1) && a.solidAt(1, 1, 1));
    Report r;
    rayChecks(r.log);
    EXPECT_EQ(r.text(), "PASS 3D ray hits a solid cell\n"
                        "PASS 3D ray passes above geometry\n"
                        "PASS 3D ray handles reverse and inside starts\n"
                        "PASS 3D ray misses parallel empty cells\n"
                        "PASS 3D geometry behind source does not occlude\n"
                        "PASS 3D ray passes through an opening\n");
    // A test that only asks whether the segment crosses the grid's box sees no empty cells.
    const SegmentTest box = [](const Model& m, const Point& p, const Point& q) {
        // Tries 101 points, both ends included, so a segment that starts inside counts at once.
        // The bounds are strict, so touching a face is no hit: from x = -1 to 3, i = 25 gives x =
        // 0 and is outside, i = 26 gives 0.04 and is past that face.
        for (int i = 0; i <= 100; ++i) {
            const float t = i / 100.0f;
            const float x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t, z = p.z + (q.z - p.z) * t;
            if (x > 0 && x < m.nx && y > 0 && y < m.ny && z > 0 && z < m.nz)
                return true;
        }
        return false;
    };
    Report f;
    rayChecks(f.log, box);
    // The two rows that expect a hit still pass, since those segments do enter the box. The four
    // that expect a clear path fail, because empty cells inside the box now block like solid ones.
    EXPECT_EQ(f.text(), "PASS 3D ray hits a solid cell\n"
                        "FAIL 3D ray passes above geometry\n"
                        "PASS 3D ray handles reverse and inside starts\n"
                        "FAIL 3D ray misses parallel empty cells\n"
                        "FAIL 3D geometry behind source does not occlude\n"
                        "FAIL 3D ray passes through an opening\n");
    EXPECT_EQ(f.failures, 4);
}

struct Canvas {
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = RenderScale::createSoftwareRenderer(surface);
    }
    // The renderer draws into the surface, so it has to go first.
    ~Canvas() {
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

TEST(LightingChecksSprites, TheProbeSpritePassesOnTheSoftwareRenderer) {
    // Read before the checks run, so the later comparison holds whichever way the flag was set on
    // entry.
    const bool dayNight = featureFlags().daynight;
    Canvas canvas;
    Report r;
    bakedShadowChecks(r.log, canvas.renderer);
    EXPECT_EQ(r.text(), "PASS interface art keeps its original shadow pixels\n"
                        "PASS invisible old shadows do not block picking or lights\n"
                        "PASS real black animal pigment remains opaque with lighting enabled\n"
                        "PASS baked shadow pixels disappear, near-black ink stays, Off restores source\n");
    // The flag, the static lighting switch and the render target outlive the call, so a value left
    // changed would leak into whatever draws next.
    EXPECT_EQ(featureFlags().daynight, dayNight);
    EXPECT_FALSE(Animation::lightingActive);
    EXPECT_EQ(RenderScale::getRenderTarget(canvas.renderer), nullptr);
}

TEST(LightingChecksSprites, ArtWithoutBakedShadowsFailsTheRemovalChecks) {
    Canvas canvas;
    Pallet palette = probePalette();
    palette.colors[1] = 0xFF000001u; // index 1 is no longer pure black: nothing is a baked shadow
    Report r;
    bakedShadowChecks(r.log, canvas.renderer, palette);
    // Only these two rows are pinned here. The combined one must also close the report, hence the
    // test on the end of the text.
    EXPECT_NE(r.text().find("FAIL invisible old shadows do not block picking or lights\n"), std::string::npos);
    EXPECT_TRUE(r.text().ends_with("FAIL baked shadow pixels disappear, near-black ink stays, Off restores source\n"))
        << r.text();
    // Without a renderer no target can be made: only the combined line, failed.
    Report none;
    bakedShadowChecks(none.log, nullptr);
    EXPECT_EQ(none.text(), "FAIL baked shadow pixels disappear, near-black ink stays, Off restores source\n");
}

TEST(LightingChecksModels, ModelsCompareMemberByMember) {
    Model a = gridA(), b = gridA();
    a.addBox(0, 0, 1, 1, 0, 1);
    b.addBox(0, 0, 1, 1, 0, 1);
    EXPECT_TRUE(sameModel(a, b));
    // The comparison has no tolerance: even at z = 1, where neighbouring floats lie about 1.2e-7
    // apart, adding 1e-6 gives a different value.
    b.quads[3].corners[2].z += 1e-6f;
    EXPECT_FALSE(sameModel(a, b));
    // Copying a back undoes the previous change, so each comparison below fails for one difference
    // alone.
    b = a;
    b.origin.x = 0.5f;
    EXPECT_FALSE(sameModel(a, b));
    b = a;
    // Written straight into the cells, so solidCount stays equal and only the cell contents can
    // give the difference away.
    b.solid[0] = 1;
    EXPECT_FALSE(sameModel(a, b));
}

// A cache file cut short is found, refused and counted; the model asked for is left as it was.
TEST(LightingChecksModels, ATruncatedCacheFileIsRejected) {
    testkit::TempDir dir;
    // Declared after the folder and so destroyed before it: the variable is released while the
    // folder still exists.
    testkit::ScopedEnv cache("KX_LIGHTING_CACHE_DIR", dir.path().string());
    Model grid = gridA();
    grid.addBox(0, 0, 1, 1, 0, 1);
    LightingAssets::storeCachedModel(0x1234, grid);
    const std::filesystem::path file = LightingAssets::modelCachePath(0x1234);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);
    // The count runs on across loads, so the test looks for a rise of one, not for a fixed number.
    const uint64_t rejected = LightingAssets::modelCacheStats().rejected;
    // Starts as a grid unlike the stored one, so a load that filled in part of the model before
    // refusing the file would show in the last comparison.
    Model out = gridB();
    EXPECT_FALSE(LightingAssets::loadCachedModel(0x1234, out));
    EXPECT_EQ(LightingAssets::modelCacheStats().rejected, rejected + 1);
    EXPECT_TRUE(sameModel(out, gridB()));
}

} // namespace

} // namespace kx1
