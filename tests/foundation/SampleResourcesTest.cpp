// The search order end to end, on the sample game folder with both of its mods switched on.

#include "ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// The game folder is copied once and shared by the suite, while each test gets its own user
// folder, and with it its own list of switched-on mods. The members are built in the order they
// are declared: mods needs user, and cwd needs the copy that SetUpTestSuite has made.
struct SampleResources : ::testing::Test {
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(game(), &error)) << error;
    }
    // The suite owns folder through a raw pointer, and game() dereferences it, so game() may only
    // be called between SetUpTestSuite and this point.
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static std::filesystem::path game() { return *folder / "game"; }

    // The `name` of the text's [source] section: which source supplied it.
    static std::string source(ResourceManager& r, const std::string& name) {
        std::unique_ptr<IniReader> ini(r.getIniReader(name));
        return ini ? ini->get("source", "name", "<none>") : "<null>";
    }

    static testkit::TempDir* folder;
    testkit::TempDir user;
    testkit::ScopedCwd cwd{game()};
    // The order matters: Alpha comes first and wins over Beta where both supply a name, as
    // config/twomods shows.
    testkit::SwitchedOnMods mods{user / "mods.cfg", game() / "mods", {"Alpha", "Beta"}};
};
testkit::TempDir* SampleResources::folder = nullptr;

TEST_F(SampleResources, ModsBeatTheExpansionWhichBeatsTheGame) {
    Config config("zoo.ini");
    ResourceManager r(&config);
    float progress = 0;
    std::atomic<bool> done{false};
    testkit::LogCapture log;
    // This test calls load itself, to check that it leaves the progress at 100 and sets the flag;
    // the other tests get their resources through LoadedResources.
    r.load(&progress, &done);
    KxdFile::setEndOnOpenFailure(true);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(progress, 100);
    EXPECT_TRUE(log.contains("Mod loaded: " + (game() / "mods" / "Alpha").string()));
    EXPECT_TRUE(log.contains("Mod loaded: " + (game() / "mods" / "Beta").string()));

    // Some names are given with .ini and some without; both forms must find the file. Alpha's copy
    // of shared hides the expansion's, which the next test uncovers by switching Alpha off.
    EXPECT_EQ(source(r, "config/shared"), "Alpha");
    EXPECT_EQ(source(r, "config/expansion.ini"), "expansion");
    EXPECT_EQ(source(r, "config/base"), "base");
    EXPECT_EQ(source(r, "config/twomods"), "Alpha");
    EXPECT_EQ(source(r, "config/beta"), "Beta");
    EXPECT_EQ(r.getText("scenery/rocks/rocks.txt"), "Grey rocks drawn by code.\r\n");

    // The loose file, stored in another letter case, beats the archive; the archive reader logs it.
    EXPECT_EQ(r.locate("loose/override.txt"), "loose/override.txt");
    // The request differs in letter case from the one above and has no extension, yet gets the
    // same file.
    EXPECT_EQ(r.getText("LOOSE/override"), "the loose copy\r\n");
    int size = 0;
    // Here the archive is opened directly, by a path relative to the game folder that cwd has
    // entered. The buffer belongs to the caller and is released with free; its length comes only
    // through size, so the text is built from both.
    char* bytes = KxdFile("./config.kxd").getFile("loose/override.txt", &size);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(size)), "the loose copy\r\n");
    std::free(bytes);
    EXPECT_TRUE(log.contains("KxdFile: Loaded loose file override: loose/override.txt"));
    EXPECT_TRUE(KxdFile("./config.kxd").hasEntry("loose/override.txt"));
}

TEST_F(SampleResources, SwitchingAModOffAnswersTheGamesCopyAfterReload) {
    testkit::LoadedResources loaded(game() / "zoo.ini");
    ResourceManager& r = loaded.resources;
    EXPECT_EQ(source(r, "config/modded"), "Alpha");
    EXPECT_EQ(source(r, "config/shared"), "Alpha");
    EXPECT_TRUE(r.exists("config/alpha"));

    // Changing the list is followed by reload(), after which each name falls to its next source:
    // modded to the base game, shared to the expansion, twomods to Beta. config/alpha had no other
    // source and is gone.
    mods.set({"Beta"});
    EXPECT_TRUE(r.reload());
    EXPECT_EQ(source(r, "config/modded"), "base");
    EXPECT_EQ(source(r, "config/shared"), "expansion");
    EXPECT_EQ(source(r, "config/twomods"), "Beta");
    EXPECT_FALSE(r.exists("config/alpha"));
    EXPECT_EQ(r.modOf("config/twomods.ini"), "Beta");
}

TEST_F(SampleResources, Provenance) {
    testkit::LoadedResources loaded(game() / "zoo.ini");
    ResourceManager& r = loaded.resources;
    // The fields are the expected answers for one name. othersThanAlpha is what
    // modsProviding(name, "Alpha") returns: a game copy beside Alpha's makes it true (modded.ini),
    // while a name that no mod supplies gives false (base.ini). A lower rank is searched earlier:
    // Alpha 0, Beta 1, the expansion 9, the base game 12. A name found nowhere ranks behind all of
    // these.
    struct Case {
        const char* what;
        const char* name;
        const char* mod;
        bool inBase;
        bool othersThanAlpha;
        int rank;
    } cases[] = {
        {"a mod only", "config/alpha.ini", "Alpha", false, false, 0},
        {"a mod and the game", "config/modded.ini", "Alpha", true, true, 0},
        {"two mods", "config/twomods.ini", "Alpha", false, true, 0},
        {"the second mod only", "config/beta.ini", "Beta", false, true, 1},
        {"the game only", "config/base.ini", "", true, false, 12},
        {"the expansion", "config/expansion.ini", "", true, false, 9},
        {"a folder of the path list", "config/loc.ini", "", true, false, 11},
        {"nothing", "config/none.ini", "", false, false, 1048576},
    };
    for (const Case& c : cases) {
        // The trace adds the row's description to a failure, since all rows share the same four
        // checks.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.modOf(c.name), c.mod);
        EXPECT_EQ(r.inBaseGame(c.name), c.inBase);
        EXPECT_EQ(r.modsProviding(c.name, "Alpha"), c.othersThanAlpha);
        EXPECT_EQ(r.sourceRank(c.name), c.rank);
    }
    // Asked about the mod that is the only source, the answer is false; for twomods.ini Alpha
    // remains as the other one.
    EXPECT_FALSE(r.modsProviding("config/beta.ini", "Beta"));
    EXPECT_TRUE(r.modsProviding("config/twomods.ini", "Beta"));

    EXPECT_EQ(r.baseText("config/alpha.ini"), "");
    // baseText takes backslashes and any letter case. It passes over the mods but not the
    // expansion, so shared.ini below gives the expansion's copy; a name that only mods supply
    // gives "".
    EXPECT_EQ(r.baseText("Config\\Modded.ini"), "[source]\r\nname=base\r\n");
    EXPECT_EQ(r.baseText("config/twomods.ini"), "");
    EXPECT_EQ(r.baseText("config/shared.ini"), "[source]\r\nname=expansion\r\n");
    EXPECT_EQ(r.baseText("config/base.ini"), r.getText("config/base.ini"));
    EXPECT_EQ(r.baseText("config/none.ini"), "");

    // With Beta switched off, only Alpha supplies the two mods' name.
    mods.set({"Alpha"});
    // No reload comes between the switch and this check, so modsProviding has to follow the new
    // list without one.
    EXPECT_FALSE(r.modsProviding("config/twomods.ini", "Alpha"));
}

} // namespace

} // namespace kx1
