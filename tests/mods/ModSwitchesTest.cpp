#include "TestFiles.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class ModSwitchesFile : public ::testing::Test {
protected:
    void SetUp() override { saved = Mods::loadModsFlag; }
    void TearDown() override { Mods::loadModsFlag = saved; }
    bool saved = true;
    testkit::TempDir dir;
    std::filesystem::path cfg = dir / "mods.cfg";
    testkit::ScopedEnv env{"KX1_MODS_CONFIG", cfg.string()};
};

TEST_F(ModSwitchesFile, FirstStartWritesLoadModsOn) {
    Mods::loadModsFlag = true;
    Mods::loadSwitches();
    EXPECT_EQ(testkit::readFile(cfg), "loadMods=1\r\n");
    EXPECT_TRUE(Mods::loadModsFlag);
}

TEST_F(ModSwitchesFile, LoadModsValues) {
    struct Case {
        const char* line;
        bool on;
    } cases[] = {{"loadMods=", true}, {"loadMods=false", true}, {"loadMods=00", true}, {"loadMods=0", false}};
    for (const Case& c : cases) {
        testkit::writeFile(cfg, std::string(c.line) + "\n");
        EXPECT_EQ(Mods::readSwitches().loadMods, c.on) << c.line;
    }
}

TEST_F(ModSwitchesFile, LinesAndRewrites) {
    testkit::writeFile(cfg, "folder=/m\nenabled=b\nenabled=a=x\nenabled =c\nenabled=\nenabled=b\nloadMods=0\n");
    ModSwitches s = Mods::readSwitches();
    EXPECT_EQ(s.folder, "/m");
    EXPECT_EQ(s.enabled, (std::set<std::string>{"a=x", "b"}));
    EXPECT_FALSE(s.loadMods);
    // Loading off drops the switched-on names from the file.
    Mods::loadSwitches();
    EXPECT_EQ(testkit::readFile(cfg), "folder=/m\r\nloadMods=0\r\n");
    EXPECT_FALSE(Mods::loadModsFlag);
}

TEST_F(ModSwitchesFile, ListAndEnabledFolders) {
    testkit::writeFile(cfg, "folder=" + (dir / "mods").string() + "\nloadMods=1\nenabled=Beta\n");
    std::filesystem::create_directories(dir / "mods" / "Beta");
    std::filesystem::create_directories(dir / "mods" / "alpha");
    std::filesystem::create_directories(dir / "mods" / ".modcrate");
    testkit::writeFile(dir / "mods" / "file.txt", "x");
    Mods::loadModsFlag = true;
    std::vector<Mod> mods = Mods::list();
    ASSERT_EQ(mods.size(), 2u);
    EXPECT_EQ(mods[0].folder, "Beta"); // byte order of names: upper case first
    EXPECT_TRUE(mods[0].enabled);
    EXPECT_FALSE(mods[1].enabled);
    EXPECT_EQ(Mods::enabledFolders(), std::vector<std::string>{(dir / "mods" / "Beta").string()});
    Mods::loadModsFlag = false;
    EXPECT_TRUE(Mods::enabledFolders().empty());
}

} // namespace

} // namespace kx1
