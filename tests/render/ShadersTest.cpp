// Shader mods without OpenGL: the descriptions of a mod's "shaders" folder, the player's stored choices,
// the relief map of a sprite, and the software renderer's one line per shader.

#include "render/Shaders.h"

#include "Canvas.h"
#include "TestFiles.h"
#include "foundation/ModLink.h"
#include "foundation/Settings.h"
#include "render/GpuFsr.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// One switched-on mod "Glow" whose shaders folder the test fills.
class ShaderMods : public ::testing::Test {
protected:
    // Shaders learns about mods through the global ModLink hooks, so these are saved and replaced.
    // The one mod has two settings: warmth, which no shader declares, and amount, whose 9 clashes
    // on purpose with a shader parameter of that name.
    void SetUp() override {
        saved = ModLink::hooks();
        ModLink::hooks().enabledFolders = [this] { return std::vector<std::string>{(dir / "mods/Glow").string()}; };
        ModLink::hooks().list = [this] {
            ModLink::ModEntry e{"Glow", (dir / "mods/Glow").string(), true, {{"warmth", 0.25f}, {"amount", 9.0f}}};
            return std::vector<ModLink::ModEntry>{e};
        };
        fs::create_directories(dir / "mods/Glow/shaders");
    }
    // The hooks must be back before the scan. In the other order the global shader list would be
    // filled from this test's folder again.
    void TearDown() override {
        ModLink::hooks() = saved;
        Shaders::scan();
    }
    void put(const std::string& file, const std::string& text) {
        testkit::writeFile(dir / "mods/Glow/shaders" / file, text);
    }
    // The result points into the list of the last scan, so look it up again after scanning.
    const Shaders::Shader* find(const std::string& id) {
        for (const Shaders::Shader& s : Shaders::all())
            if (s.id == id)
                return &s;
        return nullptr;
    }

    // Must stay above config, whose initialiser already uses the folder. The settings the tests
    // write then land in a file inside it.
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    ModLink::Hooks saved;
};

TEST_F(ShaderMods, DescriptionsTheirDefaultsAndTheStoredChoices) {
    put("zz.json", R"({"stage": "screen"})");
    // Only three of the five settings entries are usable: the one without a name and the bare
    // number are dropped. The limits of mix are the wrong way round on purpose.
    put("tint.json", R"({"name": "Tint", "stage": "art", "on": false, "shader": "sub/tint.glsl",
        "settings": [{"name": "amount", "min": 0, "max": 2}, {"label": "no name"}, 7,
                     {"name": "mix", "min": 3, "max": 1, "value": 2}, {"name": "bias"}]})");
    // The about text is a number here, which reads as an empty text and doesn't cost the shader
    // its place in the list.
    put("alpha.json", R"({"stage": "art", "about": 5})");
    put("odd.json", R"({"stage": "sepia"})");
    put("away.json", R"({"stage": "screen", "shader": "../../../secret.frag"})");
    put("root.json", R"({"stage": "screen", "shader": "/etc/hostname"})");
    put("broken.json", "{ not json");
    put("notes.txt", "not a description");
    // Choices stored before the scan, as if from an earlier run. A parameter's key is the shader's
    // id, a dot and its name; the id alone is the on/off switch.
    writeSetting("Shaders", "Glow/tint.amount", "5");
    writeSetting("Shaders", "Glow/tint.mix", "0");
    writeSetting("Shaders", "Glow/tint.bias", "nan");
    writeSetting("Shaders", "Glow/alpha", "yes");
    writeSetting("Shaders", "Glow/zz", "0");

    testkit::LogCapture log;
    Shaders::scan();
    // One for each .json file, the unreadable one included; notes.txt isn't counted.
    EXPECT_TRUE(log.contains("[Shaders] 7 shader(s) in the mods switched on"));
    std::vector<std::string> ids;
    for (const Shaders::Shader& s : Shaders::all())
        ids.push_back(s.id);
    // Art shaders first, then every other stage (a file that is no JSON has the default "art").
    EXPECT_EQ(ids, (std::vector<std::string>{"Glow/alpha", "Glow/broken", "Glow/tint", "Glow/away", "Glow/odd",
                                             "Glow/root", "Glow/zz"}));

    const Shaders::Shader* zz = find("Glow/zz");
    ASSERT_TRUE(zz);
    // With nothing but a stage given, the name and the .frag path both come from the description's
    // file name.
    EXPECT_EQ(zz->name, "zz");
    EXPECT_EQ(zz->about, "");
    EXPECT_EQ(zz->mod, "Glow");
    EXPECT_EQ(fs::path(zz->fragmentPath), dir / "mods/Glow/shaders/zz.frag");
    EXPECT_FALSE(zz->enabled); // stored "0"
    EXPECT_TRUE(zz->params.empty());
    EXPECT_TRUE(find("Glow/alpha")->enabled); // any stored text but "0" is on
    EXPECT_EQ(find("Glow/alpha")->about, "");

    const Shaders::Shader* tint = find("Glow/tint");
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->name, "Tint");
    EXPECT_FALSE(tint->enabled); // "on": false and nothing stored
    EXPECT_EQ(fs::path(tint->fragmentPath), dir / "mods/Glow/shaders/sub/tint.glsl");
    ASSERT_EQ(tint->params.size(), 3u);
    EXPECT_EQ(tint->params[0].label, "amount");
    EXPECT_EQ(tint->params[0].defaultValue, 0.0f);
    EXPECT_EQ(tint->params[0].value, 2.0f); // stored 5, clamped
    EXPECT_EQ(tint->params[1].value, 3.0f); // a minimum above the maximum wins
    EXPECT_EQ(tint->params[2].value, 0.0f); // stored "nan" counts as absent
    EXPECT_EQ(tint->params[2].max, 1.0f);

    // A parameter hides the mod setting of its name; the other settings follow it.
    std::vector<std::pair<std::string, float>> values;
    // Amount arrives as the shader's own 2 and not as the mod's 9, and it appears once. Warmth has
    // no parameter of its name, so it is added at the end.
    for (const GpuFsr::Param& p : tint->passValues())
        values.emplace_back(p.name, p.value);
    EXPECT_EQ(values, (std::vector<std::pair<std::string, float>>{
                          {"amount", 2.0f}, {"mix", 3.0f}, {"bias", 0.0f}, {"warmth", 0.25f}}));

    // Files outside the mod's shaders folder are never read.
    EXPECT_EQ(find("Glow/away")->fragmentPath, "");
    EXPECT_EQ(find("Glow/root")->fragmentPath, "");
    EXPECT_EQ(log.count("lies outside the mod's shaders folder"), 2u);
}

TEST_F(ShaderMods, SwitchesValuesAndModSettingsRaiseTheGenerationOnlyWhenTheyChange) {
    put("tint.json", R"({"stage": "art", "settings": [{"name": "amount", "min": 0, "max": 2, "value": 1}]})");
    put("frame.json", R"({"stage": "screen", "settings": [{"name": "amount", "min": 0, "max": 1}]})");
    Shaders::scan();
    // The counter is shared by the whole process and may have any value by now, so the checks
    // compare with this starting point.
    const int g = Shaders::generation();
    Shaders::saveValue("Glow/tint", "amount", 1.0f); // the current value
    EXPECT_EQ(Shaders::generation(), g);
    // The fallback "none" comes back because saving an unchanged value writes nothing.
    EXPECT_EQ(readSetting("Shaders", "Glow/tint.amount", "none"), "none");
    Shaders::saveValue("Glow/tint", "amount", 7.0f);
    EXPECT_EQ(Shaders::generation(), g + 1);
    // 7 is clamped to the maximum 2 before it is stored.
    EXPECT_EQ(readSetting("Shaders", "Glow/tint.amount", ""), "2");
    Shaders::saveValue("Glow/frame", "amount", 0.5f); // a screen shader's value redraws no sprite
    EXPECT_EQ(Shaders::generation(), g + 1);
    EXPECT_EQ(readSetting("Shaders", "Glow/frame.amount", ""), "0.5");
    // Unlike its value, a screen shader's switch does raise the generation. The second, identical
    // call adds nothing, hence 2 in all.
    Shaders::setEnabled("Glow/frame", false);
    Shaders::setEnabled("Glow/frame", false);
    EXPECT_EQ(Shaders::generation(), g + 2);
    EXPECT_EQ(readSetting("Shaders", "Glow/frame", ""), "0");
    Shaders::setModSetting("Glow", "warmth", 0.75f);
    EXPECT_EQ(Shaders::generation(), g + 3); // the art shader carries the setting
    Shaders::setModSetting("Glow", "warmth", 0.75f);
    EXPECT_EQ(Shaders::generation(), g + 3);
}

TEST_F(ShaderMods, OnTheSoftwareRendererEachShaderFailsOnceAndNothingIsDrawn) {
    put("tint.json", R"({"stage": "art"})");
    put("frame.json", R"({"stage": "screen"})");
    // The source exists, so the failure logged below is due to the renderer and not to a missing
    // file.
    testkit::writeFile(dir / "mods/Glow/shaders/frame.frag", "void main() { gl_FragColor = vec4(1.0); }\n");
    rendertest::Canvas canvas(16, 16);
    GpuFsr::init(canvas.renderer, 0.0f);
    Shaders::scan();
    testkit::LogCapture log;
    EXPECT_FALSE(Shaders::haveSpriteShaders());
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_EQ(Shaders::spriteTexture(canvas.renderer, sprite, 0, 8), nullptr);
    SDL_FreeSurface(sprite);
    Shaders::applyFrame(canvas.renderer);
    // The second frame must not log again: the first failure is remembered in the shader's failed
    // flag.
    Shaders::applyFrame(canvas.renderer);
    EXPECT_EQ(log.count("[Shaders] Glow/frame didn't compile: mods' shaders need the OpenGL renderer"), 1u);
    EXPECT_EQ(log.count("didn't compile"), 1u); // the art shader is never compiled here
    EXPECT_TRUE(find("Glow/frame")->failed);
    // Still the opaque black of the untouched canvas.
    EXPECT_EQ(canvas.pixels()[0], 0xFF000000u);
}

TEST(ShaderRelief, AnOpaqueSpriteRisesFromItsBorder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 220, 220, 255));
    SDL_Surface* relief = Shaders::reliefMap(s);
    ASSERT_TRUE(relief);
    // Steps by pitch because rows may be padded. With four bytes to a pixel, byte 3 is the alpha,
    // which holds the depth, and byte 0 the red, which holds the sideways lean with 128 as level.
    auto at = [&](int x, int y) { return static_cast<uint8_t*>(relief->pixels) + y * relief->pitch + x * 4; };
    // Depth is the distance from the border as a share of M: 1 / 5 of 255 is 51, and 5 / 5 is the
    // full 255.
    EXPECT_EQ(at(0, 0)[3], 51);  // distance 1 of M = 5
    EXPECT_EQ(at(4, 4)[3], 255); // the centre lies 5 deep
    EXPECT_LT(at(0, 5)[0], 128); // the left border leans left
    SDL_FreeSurface(relief);
    // A surface in this other byte order is refused with null, not converted.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(Shaders::reliefMap(other), nullptr);
    SDL_FreeSurface(other);
    SDL_FreeSurface(s);
}

} // namespace

} // namespace kx1
