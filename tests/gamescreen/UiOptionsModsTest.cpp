// The options window's Mods, Mod settings and Shaders pages over mods written into the sample game's mods
// folder: the title and paging of the list, a mod that another needs, each kind of mod setting with its
// stored values, the one choice of every HD art mod, and the shader rows with their parameters.

#include "OptionsFixture.h"
#include "mods/Mods.h"
#include "render/HdArt.h"
#include "render/Shaders.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace optionstest;

struct OptionsMods : OptionsTest {
    // The sample game's own mods leave: each test lists only the mods it writes.
    OptionsMods() {
        std::filesystem::remove_all(mods);
        std::filesystem::create_directories(mods);
    }
    // The mods a test applied (the folders then active) are not the next test's.
    ~OptionsMods() override {
        Shaders::replaceAll({});
        Mods::resetState();
    }
    std::filesystem::path mods = sample.dir / "game" / "mods";
    void addMod(const std::string& folder, const std::string& json) {
        std::filesystem::create_directories(mods / folder);
        testkit::writeFile(mods / folder / "mod.json", json);
    }
    bool disabled(int id) { return element(id)->isDisabled(); }
    bool hidden(int id) { return element(id)->hidden; }
};

TEST_F(OptionsMods, WithNoModsThePageSaysSoAndOffersNothing) {
    open(false, 8);
    EXPECT_EQ(text(17203), "Your mods: none yet");
    EXPECT_EQ(text(17207), "0 mods");
    EXPECT_EQ(text(17204), "Add some to the mods folder (Mod Menu).");
    EXPECT_TRUE(disabled(17205));
    EXPECT_TRUE(disabled(17206));
    EXPECT_TRUE(hidden(17300));
    EXPECT_TRUE(hidden(17500));
    EXPECT_FALSE(disabled(17201)); // the Mod Menu from the main menu
    window->close();
    open(true, 8);
    EXPECT_TRUE(disabled(17201));
}

TEST_F(OptionsMods, ThePageCountsTheModsThereWhenItIsShown) {
    open(false, 1);
    addMod("later", R"({"name": "Added Later"})");
    window->showPage(8);
    EXPECT_EQ(text(17203), "Your mods (1)");
    EXPECT_EQ(text(17207), "Page 1 of 1");
    EXPECT_EQ(text(17301), "Added Later");
}

TEST_F(OptionsMods, AHundredAndOneModsMakeTwoPages) {
    for (int i = 0; i < 101; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "mod%03d", i);
        addMod(name, std::string("{\"name\": \"Mod ") + name + "\"}");
    }
    open(false, 8);
    EXPECT_EQ(text(17203), "Your mods (101)");
    EXPECT_EQ(text(17207), "Page 1 of 2");
    EXPECT_TRUE(disabled(17205));
    EXPECT_FALSE(disabled(17206));
    EXPECT_EQ(text(17301), "Mod mod000");
    EXPECT_FALSE(hidden(17300 + 2 * 99));
    // The help of a mod without an about names its folder.
    EXPECT_EQ(window->helpTexts.at(17301), "A mod in mod000.");

    button(17206)->onPress();
    EXPECT_EQ(window->modsFirst, 100);
    EXPECT_EQ(text(17207), "Page 2 of 2");
    EXPECT_EQ(text(17301), "Mod mod100");
    EXPECT_FALSE(hidden(17300));
    EXPECT_TRUE(hidden(17302));
    EXPECT_TRUE(hidden(17300 + 2 * 99));
    EXPECT_TRUE(disabled(17206));
    // The paging row follows the last row shown.
    draw();
    EXPECT_GT(button(17205)->bounds().y, button(17300)->bounds().y);
    EXPECT_LT(button(17205)->bounds().y, button(17300)->bounds().y + 60);
}

TEST_F(OptionsMods, AModThatAnotherNeedsIsMarkedRequiredAndCannotBeSwitchedOff) {
    addMod("base", R"({"name": "Base Pack", "about": "the base"})");
    addMod("addon", R"({"name": "Add-on", "requires": ["base"]})");
    sample.mods.set({"base", "addon"});
    Mods::markApplied(); // the game started with them
    open(false, 8);
    // In folder order: addon, base.
    EXPECT_EQ(text(17301), "Add-on");
    EXPECT_EQ(text(17303), "Base Pack [Required]");
    EXPECT_TRUE(disabled(17302));
    EXPECT_FALSE(disabled(17300));
    EXPECT_EQ(window->helpTexts.at(17303), "Required by Add-on. Switch that mod off first.");
    EXPECT_TRUE(button(17302)->isSelected());
    EXPECT_EQ(text(17204), "Changes apply in this session.");

    // Switching the add-on off frees the base.
    draw();
    click(17300);
    EXPECT_FALSE(button(17300)->isSelected());
    EXPECT_EQ(text(17303), "Base Pack");
    EXPECT_FALSE(disabled(17302));
}

TEST_F(OptionsMods, EachKindOfSettingIsShownAndStoredAsItIsMoved) {
    addMod("looks", R"({"name": "Looks", "settings": [
        {"name": "glow", "label": "Glow", "type": "slider", "min": 0, "max": 255, "value": 51},
        {"name": "size", "label": "Size", "type": "choice", "choices": ["Small", "Medium", "Large"]},
        {"name": "loose", "label": "Loose", "type": "choice"},
        {"name": "sparkle", "label": "Sparkle", "type": "toggle", "value": true}]})");
    addMod("plain", R"({"name": "Plain"})");
    open(false, 8);
    // Only the mod with settings has its Settings button.
    EXPECT_FALSE(hidden(17500));
    EXPECT_TRUE(hidden(17501));
    button(17500)->onPress();
    EXPECT_EQ(window->shownPage(), 9);
    EXPECT_EQ(text(9103), "Looks settings");
    EXPECT_EQ(text(18202), "Looks  (switched off)");
    EXPECT_TRUE(hidden(18203));
    // The choice without choices is left out when the manifest is read.
    EXPECT_EQ(text(18300), "Glow: 51");
    EXPECT_EQ(slider(18301)->value, 20);
    EXPECT_EQ(text(18304), "Size: Small");
    EXPECT_TRUE(hidden(18308));
    EXPECT_FALSE(hidden(18310));
    EXPECT_EQ(text(18311), "Sparkle");
    EXPECT_TRUE(button(18310)->isSelected());
    EXPECT_TRUE(hidden(18312));

    for (auto [position, stored] : {std::pair{0, "0"}, {25, "0"}, {26, "1"}, {74, "1"}, {75, "2"}, {100, "2"}}) {
        move(18305, position);
        EXPECT_EQ(setting("Mod:looks", "size"), stored) << position;
    }
    EXPECT_EQ(text(18304), "Size: Large");
    move(18301, 100);
    EXPECT_EQ(setting("Mod:looks", "glow"), "255");
    EXPECT_EQ(text(18300), "Glow: 255");

    button(18201)->onPress();
    EXPECT_EQ(window->shownPage(), 8);
    window->modSettingsFolder = "plain";
    window->showModSettings();
    window->showPage(9);
    EXPECT_EQ(text(18203), "This mod has no settings.");
    EXPECT_FALSE(hidden(18203));
    EXPECT_TRUE(hidden(18300));
}

TEST_F(OptionsMods, TheHdChoiceOfOneModIsStoredForEveryHdModAndOnlyWhenItChanges) {
    // The page finds the two mods' HD art folders; they are forgotten with the mods, also when the test ends early.
    struct ForgetHdFolders {
        testkit::SwitchedOnMods& mods;
        ~ForgetHdFolders() {
            mods.set({});
            HdArt::rescan();
        }
    } forget{sample.mods};
    for (const char* folder : {"hd-one", "hd-two"}) {
        addMod(folder, "{}");
        std::filesystem::create_directories(mods / folder / "hd");
    }
    sample.mods.set({"hd-one", "hd-two"});
    open(false, 8);
    button(17500)->onPress();
    ASSERT_EQ(text(18300), "Graphics card memory: Compressed (fast)");
    move(18301, 60); // the same choice: nothing stored
    EXPECT_EQ(setting("Mod:hd-one", "hdcompression"), "<none>");
    move(18301, 100);
    EXPECT_EQ(setting("Mod:hd-one", "hdcompression"), "2");
    EXPECT_EQ(setting("Mod:hd-two", "hdcompression"), "2");
    EXPECT_EQ(Mods::hdCompression("hd-two"), 2);
}

Shaders::Shader shader(const std::string& id, int parameters) {
    Shaders::Shader s;
    s.id = id;
    s.name = "Shader " + id;
    s.mod = "looks";
    s.enabled = false;
    for (int k = 0; k < parameters; ++k)
        s.params.push_back(
            {"p" + std::to_string(k), "Param " + std::to_string(k), "", 0, k == 0 ? 255.0f : 1.0f, 0.5f});
    return s;
}

TEST_F(OptionsMods, ShaderRowsAndTheSelectedShadersParameters) {
    open(false, 6);
    EXPECT_FALSE(hidden(15250));
    EXPECT_TRUE(hidden(15300));
    EXPECT_TRUE(hidden(15400));
    window->close();

    std::vector<Shaders::Shader> list;
    for (int i = 0; i < 25; ++i)
        list.push_back(shader(std::to_string(i), i == 1 ? 30 : 2));
    list[2].failed = true;
    Shaders::replaceAll(list);
    open(false, 6);
    EXPECT_TRUE(hidden(15250));
    EXPECT_FALSE(hidden(15300 + 3 * 19));
    EXPECT_EQ(text(15301), "Shader 0  <");
    EXPECT_EQ(text(15307), "Shader 2  (didn't compile)");
    EXPECT_FALSE(hidden(15402));
    EXPECT_TRUE(hidden(15404));

    button(15305)->onPress(); // the second shader's Settings
    EXPECT_EQ(window->selectedShader, 1);
    EXPECT_EQ(text(15304), "Shader 1  <");
    EXPECT_FALSE(hidden(15400 + 2 * 23));
    EXPECT_EQ(text(15400), "Param 0: 0");
    EXPECT_EQ(text(15402), "Param 1: 0.50");
    move(15401, 100);
    EXPECT_EQ(setting("Shaders", "1.p0"), "255");
    EXPECT_EQ(text(15400), "Param 0: 255");

    draw();
    click(15300 + 3 * 2);
    EXPECT_TRUE(Shaders::all()[2].enabled);
    EXPECT_EQ(setting("Shaders", "2"), "1");
}

} // namespace

} // namespace kx1
