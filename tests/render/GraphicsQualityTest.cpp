/*
 * Checks how graphics quality settings are read from an ini file, matched to a preset, changed,
 * replaced for one run and turned into rendering limits, and which preset a graphics adapter gets.
 * The settings are held by GraphicsQuality between calls, so the fixture forgets them around each
 * test, and a test that needs an ini file writes it before its first GraphicsQuality call. Changes
 * go through set(), and key() reads the stored result back from the file. The adapter cases need
 * none of this: they pass plain values to classifyAdapter and compare the preset and description.
 */
#include "render/GraphicsQuality.h"

#include "TestFiles.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace kx1 {

namespace {

using GraphicsQuality::Settings;

// Points the configuration at an ini file in a temporary directory and unsets KX_GRAPHICS_PRESET,
// so neither the user's own settings nor a preset in the environment reaches a test. dir has to
// stay declared before config, whose path is built from it.
class GraphicsPresets : public ::testing::Test {
protected:
    void SetUp() override { GraphicsQuality::forget(); }
    void TearDown() override { GraphicsQuality::forget(); }
    // The fallback -99 lies outside the range of these settings, so a key that was not written
    // cannot pass for a stored value.
    int key(const std::string& name) { return readSettingInt("user", name, -99); }

    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    testkit::ScopedEnv presetEnv{"KX_GRAPHICS_PRESET", std::nullopt};
};

struct QualityLoadCase {
    const char* what;
    std::string user;
    // Filled by position in the cases below: preset, shadowquality, shadowrange, creatureshadows,
    // lampquality, lightingdevice.
    Settings expected;
};

class GraphicsPresetLoad : public GraphicsPresets, public ::testing::WithParamInterface<QualityLoadCase> {};

// The preset is worked out from the four quality values, not from the stored graphicspreset.
// Stored 3, 2, 2, 2 give preset 3 although the file says 1; with shadowrange 3 no row fits and the
// result is 4. The lighting device takes no part in the match.
TEST_P(GraphicsPresetLoad, MatchesThePresetOfTheStoredValues) {
    const QualityLoadCase& c = GetParam();
    testkit::writeFile(dir / "zoo.ini", "[user]\n" + c.user);
    const Settings& s = GraphicsQuality::settings();
    const Settings& e = c.expected;
    EXPECT_EQ(s.preset, e.preset);
    EXPECT_EQ(s.shadowquality, e.shadowquality);
    EXPECT_EQ(s.shadowrange, e.shadowrange);
    EXPECT_EQ(s.creatureshadows, e.creatureshadows);
    EXPECT_EQ(s.lampquality, e.lampquality);
    EXPECT_EQ(s.lightingdevice, e.lightingdevice);
}

// In the clamped case -4, -1, 7 and -2 become 0, 0, 2 and 0. That differs from the Low row 0, 0,
// 1, 0 in creatureshadows alone, which is enough for preset 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsPresetLoad,
    ::testing::Values(
        QualityLoadCase{"stored number is not trusted",
                        "graphicspreset=1\nshadowquality=3\nshadowrange=2\ncreatureshadows=2\nlampquality=2\n",
                        {3, 3, 2, 2, 2, 0}},
        QualityLoadCase{"no row matches",
                        "graphicspreset=1\nshadowquality=3\nshadowrange=3\ncreatureshadows=2\nlampquality=2\n",
                        {4, 3, 3, 2, 2, 0}},
        QualityLoadCase{
            "missing values take their defaults", "graphicspreset=0\nlightingdevice=1\n", {2, 2, 2, 2, 2, 1}},
        QualityLoadCase{"out of range values are clamped",
                        "graphicspreset=9\nshadowquality=-4\nshadowrange=-1\ncreatureshadows=7\nlampquality=-2\n"
                        "lightingdevice=5\n",
                        {4, 0, 0, 2, 0, 1}},
        QualityLoadCase{"low",
                        "graphicspreset=4\nshadowquality=0\nshadowrange=0\ncreatureshadows=1\nlampquality=0\n",
                        {0, 0, 0, 1, 0, 0}}),
    testkit::CaseName());

TEST_F(GraphicsPresets, FirstStartWithoutAnAdapterIsHighAndWritesAllKeys) {
    // The dummy video driver has no OpenGL, so the adapter cannot be identified.
    testkit::LogCapture log;
    EXPECT_EQ(GraphicsQuality::settings().preset, GraphicsQuality::High);
    EXPECT_TRUE(log.contains("[Graphics] first start: graphics not identified, so the High preset"));
    // One number serves for all five keys because High has index 2 and its row is 2 throughout.
    for (const char* name : {"graphicspreset", "shadowquality", "shadowrange", "creatureshadows", "lampquality"})
        EXPECT_EQ(key(name), 2) << name;
    EXPECT_EQ(key("lightingdevice"), 0);
}

TEST_F(GraphicsPresets, SettingTheSameSettingsTwiceRaisesTheGenerationOnce) {
    testkit::writeFile(dir / "zoo.ini", "[user]\ngraphicspreset=2\n");
    uint64_t start = GraphicsQuality::generation();
    // The current settings are the base, so the lighting device is carried over while the quality
    // values come from the Low row.
    Settings low = GraphicsQuality::preset(GraphicsQuality::Low, GraphicsQuality::settings());
    GraphicsQuality::set(low);
    GraphicsQuality::set(low);
    // The second set() finds nothing different and leaves the generation alone, so code that
    // compares generations sees one change.
    EXPECT_EQ(GraphicsQuality::generation(), start + 1);
    EXPECT_EQ(key("graphicspreset"), 0);
    EXPECT_EQ(key("creatureshadows"), 1);

    // Only the lighting device differs: a change, but no preset change.
    low.lightingdevice = 1;
    GraphicsQuality::set(low);
    EXPECT_EQ(GraphicsQuality::generation(), start + 2);
    EXPECT_EQ(GraphicsQuality::settings().preset, GraphicsQuality::Low);

    // Out-of-range fields are clamped before the comparison and the write.
    Settings wild = low;
    wild.shadowquality = 9;
    // The caller's preset number is not kept: shadowquality 9 is clamped to 3, which does not fit
    // the Low row, so 4 is stored instead of 0.
    wild.preset = 0;
    GraphicsQuality::set(wild);
    EXPECT_EQ(GraphicsQuality::settings().shadowquality, 3);
    EXPECT_EQ(key("graphicspreset"), 4);
}

TEST_F(GraphicsPresets, PresetCopiesTheBaseWithTheTableRow) {
    // The base differs from the Ultra row, so it shows which fields are replaced: shadowrange goes
    // from 3 to 2, while lightingdevice 1 is kept.
    Settings base{4, 1, 3, 0, 1, 1};
    Settings ultra = GraphicsQuality::preset(GraphicsQuality::Ultra, base);
    EXPECT_EQ(ultra.preset, 3);
    EXPECT_EQ(ultra.shadowquality, 3);
    EXPECT_EQ(ultra.shadowrange, 2);
    EXPECT_EQ(ultra.lightingdevice, 1);
    // An index outside the table, 7 or -1, gives the base back unchanged.
    EXPECT_EQ(GraphicsQuality::preset(7, base).shadowrange, 3);
    EXPECT_EQ(GraphicsQuality::preset(-1, base).preset, 4);
}

TEST_F(GraphicsPresets, RunPresetIsForThisRunOnly) {
    struct Case {
        std::optional<std::string> env;
        int index, expected;
    };
    GraphicsQuality::useRunPreset(GraphicsQuality::High); // no stored settings are read
    // A known name in the environment wins over the index, as "low" with index 2 gives 0. Names
    // are case-sensitive: "LOW" is not recognised and gives High, not the index 0 passed in. The
    // index counts when the variable is unset.
    for (const Case& c : {Case{std::nullopt, 0, 0}, Case{"low", 2, 0}, Case{"LOW", 0, 2}, Case{"medium", 3, 1},
                          Case{"ultra", 0, 3}, Case{"", 0, 2}}) {
        testkit::ScopedEnv env("KX_GRAPHICS_PRESET", c.env);
        testkit::LogCapture log;
        uint64_t before = GraphicsQuality::generation();
        GraphicsQuality::useRunPreset(c.index);
        EXPECT_EQ(GraphicsQuality::settings().preset, c.expected) << c.env.value_or("unset");
        // Unlike set(), this raises the generation even if the preset stays the same, as from the
        // first case to the second, both Low.
        EXPECT_EQ(GraphicsQuality::generation(), before + 1);
        EXPECT_TRUE(log.contains(std::string("[Graphics] this run: the ") + GraphicsQuality::presetName(c.expected)));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini"));
}

// Tests the two ends of the table. Map size and texels per tile grow together: 512 / 4 and 1536 /
// 12 both come to 128 tiles across.
TEST_F(GraphicsPresets, DerivedLimitsFollowTheSettings) {
    GraphicsQuality::useRunPreset(GraphicsQuality::Low);
    EXPECT_FALSE(GraphicsQuality::sunShadows());
    EXPECT_EQ(GraphicsQuality::sunMapSize(), 512);
    EXPECT_EQ(GraphicsQuality::sunTexelsPerTile(), 4);
    EXPECT_EQ(GraphicsQuality::shadowRange(), 20000);
    EXPECT_EQ(GraphicsQuality::creatureShadows(), 1);
    EXPECT_EQ(GraphicsQuality::lampScale(), 0.5f);
    EXPECT_EQ(GraphicsQuality::lampLimit(), 32);
    EXPECT_TRUE(GraphicsQuality::gpuLighting());
    GraphicsQuality::useRunPreset(GraphicsQuality::Ultra);
    EXPECT_TRUE(GraphicsQuality::sunShadows());
    EXPECT_EQ(GraphicsQuality::sunMapSize(), 1536);
    EXPECT_EQ(GraphicsQuality::sunTexelsPerTile(), 12);
    EXPECT_EQ(GraphicsQuality::shadowRange(), 60000);
    EXPECT_EQ(GraphicsQuality::lampScale(), 1.0f);
    EXPECT_EQ(GraphicsQuality::lampLimit(), 96);
}

// Plain values, the adapter made in the test: g++ 12 warns, wrongly, that the strings of a table of adapters may
// be used uninitialised.
struct AdapterFields {
    bool found;
    const char* name;
    uint32_t vendorId;
    bool software;
    // -1 means the driver did not report the size, which the description says in words; 0 is a
    // reported size and is printed as 0 MB.
    long long memoryMB;
};

struct AdapterCase {
    const char* what;
    AdapterFields fields;
    int preset;
    const char* description;
};

class GraphicsAdapter : public ::testing::TestWithParam<AdapterCase> {};

// Checks both results of classifyAdapter: the preset it returns and the description it writes
// through the pointer.
TEST_P(GraphicsAdapter, ChoosesLowForSoftwareAndIntegratedGraphics) {
    const AdapterCase& c = GetParam();
    GraphicsQuality::Adapter adapter;
    adapter.found = c.fields.found;
    adapter.name = c.fields.name;
    adapter.vendorId = c.fields.vendorId;
    adapter.software = c.fields.software;
    adapter.memoryMB = c.fields.memoryMB;
    std::string description;
    EXPECT_EQ(GraphicsQuality::classifyAdapter(adapter, &description), c.preset);
    EXPECT_EQ(description, c.description);
}

// Neighbouring cases differ in what decides. 512 MB gives Low for a plain card but High for the
// Arc name, so the name outweighs the memory. UHD gives Low with vendor 0x8086 but High with
// 0x10DE. Unreported memory alone does not mean Low. In the last case each of the two bytes above
// 127 becomes a question mark, so one accented letter turns into two.
const AdapterCase kAdapterCases[] = {
    AdapterCase{"not identified", {false, "", 0, false, -1}, 2, "graphics not identified"},
    AdapterCase{"software rasterizer",
                {true, "llvmpipe (LLVM 15.0.6, 256 bits)", 0, true, -1},
                0,
                "llvmpipe (LLVM 15.0.6, 256 bits), its own memory not reported (no graphics card driver)"},
    AdapterCase{"the system's own driver",
                {true, "GDI Generic", 0x1414, false, 0},
                0,
                "GDI Generic, 0 MB of its own memory (no graphics card driver)"},
    AdapterCase{
        "little memory", {true, "Card", 0x10DE, false, 512}, 0, "Card, 512 MB of its own memory (integrated graphics)"},
    AdapterCase{"Arc is dedicated",
                {true, "Intel(R) Arc(TM) A380", 0x8086, false, 512},
                2,
                "Intel(R) Arc(TM) A380, 512 MB of its own memory"},
    AdapterCase{"Intel UHD",
                {true, "Intel(R) UHD Graphics 620", 0x8086, false, 2048},
                0,
                "Intel(R) UHD Graphics 620, 2048 MB of its own memory (integrated graphics)"},
    AdapterCase{
        "UHD of another vendor", {true, "UHD Card", 0x10DE, false, 2048}, 2, "UHD Card, 2048 MB of its own memory"},
    AdapterCase{"Radeon APU",
                {true, "AMD Radeon Graphics (renoir)", 0x1002, false, -1},
                0,
                "AMD Radeon Graphics (renoir), its own memory not reported (integrated graphics)"},
    AdapterCase{"dedicated, memory unknown",
                {true, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 0x10DE, false, -1},
                2,
                "NVIDIA GeForce RTX 3060/PCIe/SSE2, its own memory not reported"},
    AdapterCase{
        "bytes above 127", {true, "Caf\xc3\xa9 GPU", 0x10DE, false, 8192}, 2, "Caf?? GPU, 8192 MB of its own memory"},
};

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsAdapter, ::testing::ValuesIn(kAdapterCases), testkit::CaseName());

} // namespace

} // namespace kx1
