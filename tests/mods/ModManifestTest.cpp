// Installed mods read from their folders and manifests, with the stored values of their settings.

#include "TestFiles.h"
#include "foundation/Json.h"
#include "mods/Mods.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Gives each test a mods folder, a switch file and a settings file of its own, found through two
// environment variables, with the temporary folder as the working directory. Members are built in
// order, so dir comes first and each ScopedEnv follows the path it passes on.
class ModsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Mods::loadModsFlag;
        Mods::loadModsFlag = true;
        Mods::resetState();
        fs::create_directories(mods);
        switchOn({});
    }
    void TearDown() override {
        Mods::loadModsFlag = saved;
        Mods::resetState();
    }
    // Writes the whole switch file anew, so each call replaces the earlier set of switched-on
    // mods; an empty list switches all of them off.
    void switchOn(const std::vector<std::string>& names) {
        std::string text = "folder=" + mods.string() + "\r\nloadMods=1\r\n";
        for (const std::string& n : names)
            text += "enabled=" + n + "\r\n";
        testkit::writeFile(cfg, text);
    }
    // An empty manifest text means a folder without any mod.json, not an empty file.
    void addMod(const std::string& folder, const std::string& manifest) {
        fs::create_directories(mods / folder);
        if (!manifest.empty())
            testkit::writeFile(mods / folder / "mod.json", manifest);
    }
    // Lists the mods afresh on each call, so changes to the files since the last call are seen.
    // ADD_FAILURE marks the test as failed but lets it go on with an empty Mod.
    Mod find(const std::string& folder) {
        for (const Mod& m : Mods::list())
            if (m.folder == folder)
                return m;
        ADD_FAILURE() << "no mod " << folder;
        return {};
    }
    // The pointer leads into m.settings, so it is valid as long as m is. Passing the result of
    // find() directly works within one expression and no longer. Null means there is no such
    // setting.
    const ModSetting* setting(const Mod& m, const std::string& key) {
        for (const ModSetting& s : m.settings)
            if (s.key == key)
                return &s;
        return nullptr;
    }

    bool saved = true;
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    fs::path mods = dir / "mods";
    fs::path cfg = dir / "mods.cfg";
    fs::path ini = dir / "zoo.ini";
    testkit::ScopedEnv cfgEnv{"KX1_MODS_CONFIG", cfg.string()};
    testkit::ScopedEnv iniEnv{"KX1_CONFIG_PATH", ini.string()};
};

TEST_F(ModsFolder, ManifestFields) {
    // Covers values of the wrong type. The number given as author reads as empty text. A
    // dependency may be a text or an object with an id, and the empty object and the 3 are
    // dropped, while the 4 in replaces stays as an empty text.
    addMod("Deps", R"({"id": "deps-id", "name": "", "author": 7, "version": "1.2",
                       "dependencies": ["a", {"id": "b"}, {}, 3], "requires": "single",
                       "replaces": ["x", 4], "preview": "p.png", "picture": "pics/p.png"})");
    fs::create_directories(mods / "Deps" / "pics");
    testkit::writeFile(mods / "Deps" / "pics" / "p.png", "png");
    addMod("Bare", "");
    // A folder with a leading dot and a loose file are not mods, so just Deps and Bare are listed.
    addMod(".modcrate", "");
    testkit::writeFile(mods / "loose.txt", "not a mod");

    std::vector<Mod> all = Mods::list();
    ASSERT_EQ(all.size(), 2u);
    // Sorted by name: the empty name of Deps comes first.
    const Mod& deps = all[0];
    EXPECT_EQ(deps.folder, "Deps");
    // A name that is present but empty is kept; the folder name stands in only when the manifest
    // gives none, as for Bare below.
    EXPECT_EQ(deps.name, "");
    EXPECT_EQ(deps.id, "deps-id");
    EXPECT_EQ(deps.author, "");
    EXPECT_EQ(deps.version, "1.2");
    EXPECT_EQ(deps.dependencies, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(deps.replaces, (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(deps.preview, "p.png");
    // The picture is turned into a full path once its file is found, while preview stays as the
    // manifest wrote it, though no such file exists here.
    EXPECT_EQ(deps.picture, (mods / "Deps" / "pics/p.png").string());
    EXPECT_EQ(deps.path, (mods / "Deps").string());

    const Mod& bare = all[1];
    EXPECT_EQ(bare.id, "Bare");
    EXPECT_EQ(bare.name, "Bare");
    EXPECT_TRUE(bare.dependencies.empty());
    EXPECT_TRUE(bare.picture.empty());
}

TEST_F(ModsFolder, PictureOutsideTheModOrMissingIsRefused) {
    // Both files really exist, so the empty result for paths leading to them comes from where they
    // are, not from a missing file.
    testkit::writeFile(mods / "p.png", "outside");
    testkit::writeFile(dir / "abs.png", "outside");
    for (const std::string& text :
         std::vector<std::string>{"../p.png", "pics/../../p.png", "C:/p.png", "c:p.png", (dir / "abs.png").string(),
                                  "\\\\p.png", "missing.png", ""}) {
        // Each round overwrites the manifest of the same mod, and find() then reads the new text.
        addMod("Pic", R"({"picture": ")" + text + "\"}");
        EXPECT_EQ(find("Pic").picture, "") << text;
    }
}

TEST_F(ModsFolder, SettingsAndTheirStoredValues) {
    // Settings without a name, a choice with nothing to choose from and an item that isn't an
    // object are left out. For slide the limits are kept as written although min is above max, and
    // its value 20 comes out as min, 10.
    addMod("M", R"({"settings": [
        {"name": "slide", "min": 10, "max": 0, "value": 20},
        {"name": "plain"},
        {"name": "pick", "type": "choice", "choices": ["a", "b", "c"], "value": "b"},
        {"name": "pick2", "type": "choice", "choices": ["a", "b", "c"]},
        {"name": "pick3", "type": "choice", "choices": ["a", "b", "c"]},
        {"name": "nanpick", "type": "choice", "choices": ["a", "b", "c"], "value": 1},
        {"name": "flip", "type": "toggle", "value": "no"},
        {"name": "flop", "type": "toggle", "value": 0},
        {"name": "none", "type": "choice", "choices": []},
        {"name": ""}, 5]})");
    // A stored choice is a number that is rounded and then held to the valid indexes: 1.6 gives 2,
    // and 7 gives 2, the last of three. The text junk reads as 0, while nan and inf are ignored in
    // favour of the default.
    testkit::writeFile(ini, "[Mod:M]\r\npick=1.6\r\npick2=7\r\npick3=junk\r\nnanpick=nan\r\nplain=inf\r\n");
    const Mod m = find("M");
    std::vector<std::string> keys;
    for (const ModSetting& s : m.settings)
        keys.push_back(s.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"slide", "plain", "pick", "pick2", "pick3", "nanpick", "flip", "flop"}));

    const ModSetting* slide = setting(m, "slide");
    EXPECT_EQ(slide->type, "slider");
    EXPECT_EQ(slide->label, "slide");
    EXPECT_EQ(slide->min, 10);
    EXPECT_EQ(slide->max, 0);
    EXPECT_EQ(slide->defaultValue, 10);
    EXPECT_EQ(slide->value, 10);

    // A choice's default is kept as an index, so "b" becomes 1. For a toggle any non-empty text
    // counts as on, even "no", while the number 0 is off.
    struct Case {
        const char* key;
        float defaultValue, value;
    } cases[] = {{"plain", 0, 0}, // a stored infinity counts as nothing stored
                 {"pick", 1, 2},  {"pick2", 0, 2}, {"pick3", 0, 0}, {"nanpick", 1, 1}, {"flip", 1, 1}, {"flop", 0, 0}};
    for (const Case& c : cases) {
        const ModSetting* s = setting(m, c.key);
        ASSERT_NE(s, nullptr) << c.key;
        EXPECT_EQ(s->defaultValue, c.defaultValue) << c.key;
        EXPECT_EQ(s->value, c.value) << c.key;
    }
    EXPECT_EQ(setting(m, "pick")->max, 2);

    Mods::setSetting("M", "slide", 2.5f);
    // The setting is looked up in a new list because m is a copy and still holds the old value.
    EXPECT_EQ(setting(find("M"), "slide")->value, 2.5f);
}

TEST_F(ModsFolder, TheHighDefinitionChoiceOnlyForASwitchedOnModWithHdArt) {
    addMod("Hd", "");
    // The hd folder alone, even empty, is enough for the choice to appear once the mod is switched
    // on; no manifest is needed.
    fs::create_directories(mods / "Hd" / "hd");
    EXPECT_EQ(setting(find("Hd"), "hdcompression"), nullptr);

    switchOn({"Hd"});
    const Mod on = find("Hd");
    ASSERT_EQ(on.settings.size(), 1u);
    const ModSetting& hd = on.settings[0];
    EXPECT_EQ(hd.type, "choice");
    EXPECT_EQ(hd.label, "Graphics card memory");
    EXPECT_EQ(hd.choices.size(), 3u);
    EXPECT_EQ(hd.defaultValue, 1);
    EXPECT_EQ(hd.value, 1);

    // Numbers are rounded and held to 0 to 2, so 1.5 gives 2, -4 gives 0 and 9 gives 2. Values
    // that aren't finite and an empty value give the default, 1, but text that isn't a number
    // reads as 0.
    struct Case {
        const char* stored;
        int value;
    } cases[] = {{"0", 0}, {"1.5", 2}, {"-4", 0}, {"9", 2}, {"nan", 1}, {"-inf", 1}, {"", 1}, {"x", 0}};
    for (const Case& c : cases) {
        testkit::writeFile(ini, std::string("[Mod:Hd]\r\nhdcompression=") + c.stored + "\r\n");
        EXPECT_EQ(Mods::hdCompression("Hd"), c.value) << c.stored;
    }

    // Loading off: no mod is switched on.
    testkit::writeFile(cfg, "folder=" + mods.string() + "\r\nloadMods=0\r\nenabled=Hd\r\n");
    // The name is still in the file; loadMods=0 is what turns the mod off, and its high definition
    // choice goes with it.
    EXPECT_FALSE(find("Hd").enabled);
    EXPECT_TRUE(find("Hd").settings.empty());
}

TEST_F(ModsFolder, FoldersDifferingInCaseGiveOneMod) {
    // Where the file system tells case apart these are two folders, elsewhere they are one; the
    // list must hold a single mod in both situations.
    addMod("Same", "");
    addMod("same", "");
    EXPECT_EQ(Mods::list().size(), 1u);
}

} // namespace

} // namespace kx1
