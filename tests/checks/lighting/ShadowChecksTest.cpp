// The shadow checks' groups that need no zoo, each with its subject broken: the model cache rows with faulty
// codecs, the sun depth rows with a map whose switches are wrong, and the fixture without tank walls.

#include "checks/lighting/ShadowChecks.h"

#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace kx1 {

namespace {

using namespace ShadowChecks;
using LightingAssets::Model;

struct Report {
    std::ostringstream out;
    int failures = 0;
    LightingCheckLog log{&out, &failures};
    std::string text() const { return out.str(); }
};

const char* const kCacheRows = "PASS compressed geometry cache round-trips the actual solid and surface\n"
                               "PASS different source-shape key rejects stale cached geometry\n"
                               "PASS corrupt compressed geometry is rejected safely\n"
                               "PASS truncated cache cannot replace a valid model\n"
                               "PASS oversized cache allocation is rejected before decompression\n"
                               "PASS non-finite geometry is never cached\n";

const char* const kSunRows =
    "PASS roof casts a displaced shadow onto lower ground\n"
    "PASS ground outside the projected roof stays lit\n"
    "PASS a receiver at roof height stays lit\n"
    "PASS a lower object receives a taller object's shadow\n"
    "PASS coarse surface edges do not shadow their own smooth artwork\n"
    "PASS moving actor adds its own current shadow\n"
    "PASS ground below an actor stays eligible for current-pose shadow sampling\n"
    "PASS low ground actor cannot invalidate a taller roof's cached shadow\n"
    "PASS height-aware pruning matches complete depth sampling at all skipped receivers\n"
    "PASS airborne actor still casts onto a building roof\n"
    "PASS fine actor blocks preserve full PCF results at fractional borders and raised receivers\n"
    "PASS actual changed texels reject empty parts of actor bounding boxes\n"
    "PASS previous actor position leaves no shadow trail\n"
    "PASS a raised terrace and its cliff shadow the ground below\n"
    "PASS top of an isolated terrace does not self-shadow\n"
    "PASS night returns no sun occlusion\n";

// The real codec's verdicts, and the bytes it writes: a 32-byte header before the compressed data.
TEST(ShadowChecksCache, TheSixRowsPassOnTheRealCodec) {
    Report r;
    cacheChecks(r.log);
    EXPECT_EQ(r.text(), kCacheRows);
    EXPECT_EQ(r.failures, 0);

    const std::vector<uint8_t> bytes = LightingAssets::encodeModel(123, testModel());
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "LTCACHE1");
    Model out;
    ASSERT_TRUE(LightingAssets::decodeModel(123, bytes, out));
    std::vector<uint8_t> huge = bytes;
    for (size_t i = 20; i < 24; ++i)
        huge[i] = 0xFF;
    EXPECT_FALSE(LightingAssets::decodeModel(123, huge, out)); // no 4 GiB allocation first
    EXPECT_EQ(out.quads.size(), 1u);
}

// Each fault turns its own row, and only it, to FAIL.
TEST(ShadowChecksCache, AFaultyCodecFailsItsRowAndTheRestGoesOn) {
    struct Case {
        const char* name;
        CacheCodec codec;
        const char* failed;
    };
    static std::vector<uint8_t> (*const realEncode)(uint64_t, const Model&) = LightingAssets::encodeModel;
    static bool (*const realDecode)(uint64_t, const std::vector<uint8_t>&, Model&) = LightingAssets::decodeModel;
    const Case cases[] = {
        {"a decoder that ignores the key",
         {realEncode, [](uint64_t, const std::vector<uint8_t>& b, Model& m) { return realDecode(123, b, m); }},
         "different source-shape key rejects stale cached geometry"},
        {"a decoder that empties the model when it refuses",
         {realEncode,
          [](uint64_t k, const std::vector<uint8_t>& b, Model& m) {
              if (realDecode(k, b, m))
                  return true;
              m = Model{};
              return false;
          }},
         "truncated cache cannot replace a valid model"},
        {"an encoder that writes a non-finite cell size",
         {[](uint64_t k, const Model& m) {
              Model finite = m;
              if (std::isnan(finite.cell.x))
                  finite.cell.x = 1;
              return realEncode(k, finite);
          },
          realDecode},
         "non-finite geometry is never cached"},
    };
    for (const Case& c : cases) {
        Report r;
        cacheChecks(r.log, c.codec);
        std::string expected = kCacheRows;
        const std::string row = std::string("PASS ") + c.failed + "\n";
        expected.replace(expected.find(row), row.size(), std::string("FAIL ") + c.failed + "\n");
        EXPECT_EQ(r.text(), expected) << c.name;
        EXPECT_EQ(r.failures, 1) << c.name;
    }
    // An encoder that writes nothing fails the round trip and, through it, the truncated copy's model.
    Report empty;
    cacheChecks(empty.log, {[](uint64_t, const Model&) { return std::vector<uint8_t>{}; }, realDecode});
    EXPECT_TRUE(empty.text().starts_with("FAIL compressed geometry"));
    EXPECT_NE(empty.text().find("FAIL truncated cache cannot replace a valid model"), std::string::npos);
}

TEST(ShadowChecksSunDepth, TheSixteenRowsPassInOrder) {
    Report r;
    sunDepthChecks(r.log);
    EXPECT_EQ(r.text(), kSunRows);
    EXPECT_EQ(r.failures, 0);
}

// A map that lets sunlight through the roof's texels fails the roof rows while the actors' rows still pass; one
// that ignores the sun's shift casts the roof straight down.
TEST(ShadowChecksSunDepth, AFaultyMapFailsTheRowsThatDependOnIt) {
    static const std::vector<float> clearRoof = {1, 0}; // id 1, the roof, lets all light through
    Report clear;
    sunDepthChecks(clear.log, [](LightingAssets::SunDepth& map) { map.opacity = &clearRoof; });
    EXPECT_NE(clear.text().find("FAIL roof casts a displaced shadow onto lower ground\n"), std::string::npos);
    EXPECT_NE(clear.text().find("FAIL a lower object receives a taller object's shadow\n"), std::string::npos);
    EXPECT_NE(clear.text().find("PASS moving actor adds its own current shadow\n"), std::string::npos);
    EXPECT_NE(clear.text().find("PASS night returns no sun occlusion\n"), std::string::npos);

    Report straight;
    sunDepthChecks(straight.log, [](LightingAssets::SunDepth& map) { map.shiftX = 0; });
    EXPECT_TRUE(straight.text().starts_with("FAIL roof casts a displaced shadow onto lower ground\n"))
        << straight.text();
    EXPECT_GE(straight.failures, 1);
}

// Without a tank wall type there is no tank: no line is written and no picture is taken.
TEST(ShadowChecksFixture, AWorldWithNoTankWallTypeHasNoTankShotsAndNoTankLine) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(48, 48));
    ASSERT_LT(world.fences.typeIndex("tankwall"), 0);
    Report r;
    int shots = 0;
    EXPECT_FALSE(marineTank(r.log, world, nullptr, [&](const char*) { ++shots; }));
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(world.fences.exhibitAt(30, 24), -1);
}

} // namespace

} // namespace kx1
