/*
 * Builds small game folders in temporary directories, with hand-made archives, loose files and a
 * zoo.ini, and checks what a ResourceManager finds and reads in them. SearchOrder and
 * FilesAndTexts write their folder once per suite, and their tests then make it the current
 * directory. That has to come before the resource map is built, because the search paths in
 * zoo.ini are relative. Lookups made before the map find nothing, so reading goes through
 * loadResourceMap first, mostly by way of LoadedResources. The remaining tests cover damaged
 * archives, names outside the game folder, the font factory and the debug dump.
 */
#include "ResourceFixtures.h"
#include "ZipWriter.h"
#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/ScopedHook.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace {

using testkit::LoadedResources;

// Reads through `read` (which fills the size) and frees the bytes.
template <class Read> std::string textOf(Read&& read) {
    int size = 0;
    char* bytes = read(&size);
    // Null bytes become the marker "<null>", so a failed read cannot pass for an empty file. The
    // explicit length keeps any zero bytes in the data.
    std::string out = bytes ? std::string(bytes, static_cast<size_t>(size)) : "<null>";
    // The buffer belongs to the caller and is released with free, not delete[]; freeing null does
    // nothing.
    std::free(bytes);
    return out;
}

// The canonical form drops the last part of a name when it equals the part before it, and does so
// once: "a/b/b/b" gives "a/b/b", not "a/b". Whole parts are compared, so "a/bb/b" stays as it is.
TEST(ResourceMap, NamesInNormalAndCanonicalForm) {
    struct Case {
        const char* name;
        const char* normal;
        const char* canonical;
    } cases[] = {
        {"\\UI\\Start.LYT/", "ui/start.lyt", "ui/start.lyt"},
        {"//animals//", "animals", "animals"},
        {"Objects/Bench/bench", "objects/bench/bench", "objects/bench"},
        {"x/X", "x/x", "x"},
        {"a/b/b/b", "a/b/b/b", "a/b/b"},
        {"a/bb/b", "a/bb/b", "a/bb/b"},
        {"/", "", ""},
    };
    // Both name forms work without a config and without a resource map.
    ResourceManager resources(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalizeName(c.name), c.normal);
        EXPECT_EQ(resources.canonicalName(c.name), c.canonical);
    }
}

// A game folder whose search order is: the mod M1, ./first, ./missing, the game folder, then XPack1.
// Archive paths are process-wide keys, so each suite's folder is made once and its archives carry names
// of their own.
struct SearchOrder : ::testing::Test {
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::filesystem::path game = *dir / "game";
        // The folder on disk is "first" while the ini says "./FIRST", so finding it depends on
        // matching case-insensitively. The doubled semicolon leaves an empty entry, which still
        // takes up a rank.
        testkit::writeFile(game / "zoo.ini", testkit::zooIni("./FIRST;./missing;;."));
        testkit::writeZip(game / "first" / "a.kxd", {{"ui/x.lyt", "first a"}, {"shared/one.ini", "first"}});
        // The entry is the same resource as ui/x.lyt in a.kxd once names are normalised. By byte
        // value "B" sorts before "a", so B.kxd counts as the last archive only in an order that
        // ignores case.
        testkit::writeZip(game / "first" / "B.kxd", {{"UI/X.lyt", "first B"}});
        // A real archive under a name that does not end like one; its entry must stay out of the
        // index.
        testkit::writeZip(game / "first" / "notes.txt", {{"ui/notes.txt", "not an archive name"}});
        // XPack1 is not named in zoo.ini, so finding shared/exp.ini shows that the expansion
        // folder is searched without being listed.
        testkit::writeZip(game / "XPack1" / "exp.kxd", {{"shared/one.ini", "expansion"}, {"shared/exp.ini", "x"}});
        // scenario/b.scn is written before scenario/a.scn so that the sorted result of list()
        // cannot come from the archive's own order.
        testkit::writeZip(game / "order.kxd", {{"ui/x.lyt", "base"},
                                               {"anim/walk.ani", "walk"},
                                               {"scenario/b.scn", "b"},
                                               {"scenario/a.scn", "a"},
                                               {"scenario/readme.txt", "r"},
                                               {"mod/only.ini", "base"}});
        testkit::writeZip(game / "mods" / "M1" / "m.zip", {{"shared/one.ini", "mod"}, {"mod/only.ini", "mod"}});
        // The third source of mod/only.ini, beside order.kxd and the mod, again with different
        // case on disk.
        testkit::writeFile(game / "Mod" / "Only.INI", "loose");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static testkit::TempDir* dir;
    // Members are built in this order and rely on it: game needs the suite's dir, cwd needs game,
    // and mods needs both user and game. They are destroyed in reverse, so the current directory
    // is restored before the user folder goes.
    std::filesystem::path game = *dir / "game";
    testkit::TempDir user;
    testkit::ScopedCwd cwd{game};
    testkit::SwitchedOnMods mods{user / "mods.cfg", game / "mods", {"M1"}};
};
testkit::TempDir* SearchOrder::dir = nullptr;

TEST_F(SearchOrder, FirstFolderWinsAndInsideOneTheLastArchive) {
    Config config("zoo.ini");
    ResourceManager resources(&config);
    EXPECT_FALSE(resources.exists("ui/x.lyt"));
    EXPECT_FALSE(resources.exists("mod/only.ini")); // even a loose file, before the map is built

    testkit::LogCapture log;
    float progress = 0;
    resources.loadResourceMap(&progress, 33);
    // The second argument of loadResourceMap is the progress value it ends on, not an amount to
    // add.
    EXPECT_FLOAT_EQ(progress, 33);
    EXPECT_TRUE(log.contains("Loading resource map..."));
    EXPECT_TRUE(log.contains("Mod loaded: " + (game / "mods" / "M1").string()));
    EXPECT_TRUE(log.contains("Warning: Could not scan path ./missing: No such file or directory"));
    // The eight are ui/x.lyt, shared/one.ini, shared/exp.ini, anim/walk.ani, mod/only.ini and the
    // three scenario files. A name held by several archives counts once, and neither ui/notes.txt
    // nor the loose file adds to the count.
    EXPECT_TRUE(log.contains("Loading resource map done. Total files indexed: 8"));

    // Mod archives are reported under the folder path given in mods.cfg, while those found through
    // zoo.ini keep their "./" form.
    std::string mod = (game / "mods" / "M1" / "m.zip").string();
    EXPECT_EQ(resources.locate("ui/x.lyt"), "./first/B.kxd");
    EXPECT_EQ(resources.locate("Shared\\One.ini"), mod);
    // Names without an extension are completed from known endings, here to shared/exp.ini.
    EXPECT_EQ(resources.locate("shared/exp"), "./XPack1/exp.kxd");
    EXPECT_EQ(resources.locate("anim/walk"), "./order.kxd");
    EXPECT_EQ(resources.withExtension("anim/walk"), "anim/walk.ani");
    EXPECT_EQ(resources.locate("ui/notes.txt"), "");
    EXPECT_EQ(resources.locate("mod/only"), "mod/only.ini"); // the loose file beats the mod
    EXPECT_TRUE(resources.exists("MOD/ONLY"));
    EXPECT_FALSE(resources.exists("ui/nothing"));

    // Ranks: M1 0, ./first 1, ./missing 2, the empty entry 3, . 4; xpack1 and XPACK1 are one folder, 5.
    EXPECT_EQ(resources.sourceRank("shared/one.ini"), 0);
    EXPECT_EQ(resources.sourceRank("ui/x.lyt"), 1);
    EXPECT_EQ(resources.sourceRank("scenario/a.scn"), 4);
    EXPECT_EQ(resources.sourceRank("shared/exp.ini"), 5);
    // A name that nothing supplies gets a rank far above the real ones, which run from 0 to 5
    // here, so it compares as the last choice.
    EXPECT_EQ(resources.sourceRank("shared/none.ini"), 1048576);

    // list() takes a beginning and an ending; the ending leaves out scenario/readme.txt.
    EXPECT_EQ(resources.list("scenario/", ".scn"), (std::vector<std::string>{"scenario/a.scn", "scenario/b.scn"}));
    EXPECT_EQ(resources.list("", "").size(), 8u);
    // The name does begin with the first text and end with the second, but the two overlap: it has
    // 14 characters, and 14 + 4 would be needed to hold both.
    EXPECT_EQ(resources.list("scenario/a.scn", ".scn"), std::vector<std::string>{});
    EXPECT_EQ(resources.getText("ui/x"), "first B");
}

TEST_F(SearchOrder, ReloadFollowsTheSwitchedOnMods) {
    LoadedResources r(game / "zoo.ini");
    EXPECT_EQ(r.resources.getText("shared/one"), "mod");
    // This rewrites mods.cfg and reloads the switches, but the resource map still reflects M1
    // until reload() builds it again.
    mods.set({});
    EXPECT_TRUE(r.resources.reload());
    EXPECT_EQ(r.resources.getText("shared/one"), "first");
    // Ranks are positions in the current search order: with the mod gone, ./first moves from 1 to
    // 0.
    EXPECT_EQ(r.resources.sourceRank("shared/one.ini"), 0);
}

struct FilesAndTexts : ::testing::Test {
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::filesystem::path game = *dir / "game";
        // Both ./res and the game folder are searched, so extra.zip and files.kxd each supply
        // entries.
        testkit::writeFile(game / "zoo.ini", testkit::zooIni("./res;."));
        testkit::ZipWriter zip(game / "res" / "extra.zip");
        zip.add("config/animals.ai", "[a]\r\nk=archive\r\n");
        // A directory entry with no files below it, for the case of a name that is found but has
        // no content.
        zip.addDirectory("animals/elephant/");
        zip.add("ui/readme.txt", "read me", testkit::ZipWriter::Method::Stored);
        zip.add("ui/empty.txt", "");
        zip.close();
        // The same name is written as an archive entry and as a loose file with different text, so
        // a read shows which of the two was used.
        testkit::writeZip(game / "files.kxd", {{"ui/extra.lyt", "archived"}});
        testkit::writeFile(game / "ui" / "extra.lyt", "[loose]\r\nk=1\r\n");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static testkit::TempDir* dir;
    std::filesystem::path game = *dir / "game";
    testkit::ScopedCwd cwd{game};
};
testkit::TempDir* FilesAndTexts::dir = nullptr;

TEST_F(FilesAndTexts, BytesTextsAndIniReaders) {
    LoadedResources r(game / "zoo.ini");
    ResourceManager& res = r.resources;

    // An entry of a .zip in a resource folder, by every operation.
    int size = 0;
    // getFile and readFile must agree on archive entries and on loose files, whatever the case,
    // slashes or missing extension of the name.
    EXPECT_EQ(textOf([&](int* n) { return res.getFile("config/animals", n); }), "[a]\r\nk=archive\r\n");
    EXPECT_EQ(textOf([&](int* n) { return res.readFile("CONFIG\\ANIMALS.AI", n); }), "[a]\r\nk=archive\r\n");
    // The caller owns the reader that getIniReader returns.
    std::unique_ptr<IniReader> ini(res.getIniReader("config/animals"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->get("a", "k", ""), "archive");

    // A loose file found through an extension candidate, and parsed.
    EXPECT_EQ(textOf([&](int* n) { return res.getFile("ui/extra", n); }), "[loose]\r\nk=1\r\n");
    EXPECT_EQ(textOf([&](int* n) { return res.readFile("ui/extra", n); }), "[loose]\r\nk=1\r\n");
    ini.reset(res.getIniReader("ui/extra"));
    EXPECT_EQ(ini->getInt("loose", "k", 0), 1);

    // Nothing supplies the name: null bytes, empty text, an empty reader whose lookups give defaults.
    EXPECT_EQ(res.getFile("ui/none", &size), nullptr);
    EXPECT_EQ(res.getText("ui/none"), "");
    // An empty entry and a missing name look the same through getText; telling them apart takes
    // exists() or locate().
    EXPECT_EQ(res.getText("ui/empty.txt"), "");
    ini.reset(res.getIniReader("ui/none"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->get("a", "k", "default"), "default");

    // A folder held only as a directory entry is found, but has no bytes.
    EXPECT_TRUE(res.exists("animals/elephant"));
    EXPECT_EQ(res.locate("animals/elephant"), "./res/extra.zip");
    EXPECT_EQ(res.getFile("animals/elephant", &size), nullptr);
    // A name that is located but has no bytes gives a null reader, unlike the unknown name above,
    // which gives an empty one. Callers therefore have to check the pointer.
    EXPECT_EQ(res.getIniReader("animals/elephant"), nullptr);
}

TEST_F(FilesAndTexts, TextHooksReplaceOnlyTheIniReader) {
    LoadedResources r(game / "zoo.ini");
    int calls = 0;
    // The hook is stored under the normalised name, so this spelling answers a request for
    // config/animals.ai.
    r.resources.setTextHook("Config\\Animals.AI", [&](ResourceManager* m) {
        ++calls;
        EXPECT_EQ(m, &r.resources);
        return std::string("[a]\r\nk=hook\r\n");
    });
    std::unique_ptr<IniReader> ini(r.resources.getIniReader("config/animals.ai"));
    EXPECT_EQ(ini->get("a", "k", ""), "hook");
    // One reader asked for means one call of the hook.
    EXPECT_EQ(calls, 1);
    // getText does not go through the hook and still returns the archive's bytes.
    EXPECT_EQ(r.resources.getText("config/animals.ai"), "[a]\r\nk=archive\r\n");
    // Setting a hook on a name that already has one replaces it.
    r.resources.setTextHook("config/animals.ai", [](ResourceManager*) { return std::string("[a]\r\nk=later\r\n"); });
    ini.reset(r.resources.getIniReader("config/animals.ai"));
    EXPECT_EQ(ini->get("a", "k", ""), "later");
}

TEST_F(FilesAndTexts, ManyResourcesArchiveByArchive) {
    LoadedResources r(game / "zoo.ini");
    // Seven requests give three results. The spellings of config/animals.ai share one key, the
    // form without an extension adds no key of its own, ui/none is left out instead of being
    // mapped to empty text, and the repeated ui/extra.lyt appears once.
    auto got = r.resources.readResources({"config/animals.ai", "CONFIG/ANIMALS.AI", "config/animals", "ui/readme.txt",
                                          "ui/extra.lyt", "ui/none", "ui/extra.lyt"});
    // The loose ui/extra.lyt hides the archive's copy, as it does for a single read, also when asked twice.
    std::unordered_map<std::string, std::string> expected = {{"config/animals.ai", "[a]\r\nk=archive\r\n"},
                                                             {"ui/readme.txt", "read me"},
                                                             {"ui/extra.lyt", "[loose]\r\nk=1\r\n"}};
    EXPECT_EQ(got, expected);
}

TEST(ResourceBadInput, RefusedWithALogLineWhileTheProgramGoesOn) {
    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    std::filesystem::path broken = game / "mods" / "Broken";
    testkit::writeFile(game / "zoo.ini", testkit::zooIni("."));
    // The file really exists beside the game folder, so the empty results for it further down come
    // from a refusal and not from a missing file.
    testkit::writeFile(dir / "secret.txt", "outside");
    testkit::writeZip(game / "bad.kxd", {{"shared/a.ini", "base a"}, {"shared/b.ini", "base b"}});

    testkit::writeZip(broken / "full.zip", {{"shared/t.ini", "t"}});
    std::string full = testkit::readFile(broken / "full.zip");
    // Half the file is gone, and with it the end record that a zip reader needs to find the
    // directory. The complete archive is then removed, so shared/t.ini could come from nowhere
    // else.
    testkit::writeFile(broken / "truncated.zip", full.substr(0, full.size() / 2));
    std::filesystem::remove(broken / "full.zip");
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes.
    testkit::writeFile(broken / "random.zip", std::string("\x13\x37\x00\xfe PK random bytes of our own", 32));
    // libzip refuses this one when its bytes are wanted; the own reader has listed it.
    testkit::writeZip(broken / "refused.zip", {{"shared/a.ini", "mod a"}}, testkit::ZipWriter::Method::Stored);
    std::string refused = testkit::readFile(broken / "refused.zip");
    // Offset 8 of a zip's end record is the two-byte count of entries on this disk. Zero
    // contradicts the total of one that follows it.
    testkit::setZipField(refused, testkit::zipLayout(refused).endRecord + 8, 2, 0);
    testkit::writeFile(broken / "refused.zip", refused);
    testkit::writeZip(broken / "huge.zip", {{"shared/b.ini", "mod b"}}, testkit::ZipWriter::Method::Stored);
    std::string huge = testkit::readFile(broken / "huge.zip");
    size_t record = testkit::zipLayout(huge).centralRecords[0];
    // Offsets 20 and 24 of a central record hold the compressed and uncompressed sizes. 0xFFFFFFFE
    // is the largest plain value, since 0xFFFFFFFF would mark a Zip64 entry.
    testkit::setZipField(huge, record + 20, 4, 0xFFFFFFFEu);
    testkit::setZipField(huge, record + 24, 4, 0xFFFFFFFEu);
    testkit::writeFile(broken / "huge.zip", huge);

    // The directory, the switched-on mod and the log capture all have to be in place before
    // LoadedResources, whose constructor builds the map and thereby logs the rejected archives.
    testkit::ScopedCwd cwd(game);
    testkit::SwitchedOnMods mods(dir / "mods.cfg", game / "mods", {"Broken"});
    testkit::LogCapture log;
    LoadedResources r(game / "zoo.ini");
    ResourceManager& res = r.resources;
    EXPECT_TRUE(log.contains("KxdFile: " + (broken / "truncated.zip").string() + " is not an archive"));
    EXPECT_TRUE(log.contains("KxdFile: " + (broken / "random.zip").string() + " is not an archive"));
    EXPECT_FALSE(res.exists("shared/t.ini"));

    // The mod's unreadable archive gives way to the game's copy, with one line.
    EXPECT_EQ(res.getText("shared/a.ini"), "base a");
    // The second read must give the same text without a second log line, which the count below
    // checks.
    EXPECT_EQ(res.getText("shared/a.ini"), "base a");
    EXPECT_EQ(log.count("Could not open file " + (broken / "refused.zip").string() + ", got error"), 1u);
    std::unique_ptr<IniReader> ini(res.getIniReader("shared/a.ini"));
    EXPECT_TRUE(ini);
    EXPECT_EQ(res.readResources({"shared/a.ini"}).at("shared/a.ini"), "base a");

    // An entry declaring 4 GiB is refused before anything is allocated.
    EXPECT_EQ(res.getText("shared/b.ini"), "");
    EXPECT_TRUE(log.contains("KxdFile: Refusing shared/b.ini in " + (broken / "huge.zip").string()));

    int size = 0;
    EXPECT_EQ(res.locate("../secret.txt"), "");
    // The refusal also holds for a name that still lacks its extension.
    EXPECT_FALSE(res.exists("../secret"));
    EXPECT_EQ(res.getFile("../secret.txt", &size), nullptr);
    // An absolute path is turned down as well, though it names an existing file.
    EXPECT_EQ(res.getText((dir / "secret.txt").string()), "");
    EXPECT_TRUE(log.contains("Refusing to look for ../secret.txt outside the game folder"));
}

TEST(ResourceFonts, TheToolkitsFontManagerIsMadeThroughItsFactory) {
    // The factory is a process-wide hook, so it is swapped for null within this test's scope.
    // Without a factory a manager has no font manager and returns null.
    ScopedHook noFactory(ResourceManager::fontFactory(), nullptr);
    EXPECT_EQ(ResourceManager(nullptr).fontManager(), nullptr);

    FontManager::installFactory();
    {
        // The inner block destroys this manager, and what it holds, before noFactory goes out of
        // scope.
        ResourceManager resources(nullptr);
        FontManager* fonts = resources.fontManager();
        ASSERT_TRUE(fonts);
        ASSERT_TRUE(fonts->lookup);
        // No strings were loaded into this manager, so the lookup answers with empty text.
        EXPECT_EQ(fonts->lookup(14002), "");
        EXPECT_GT(fonts->lineHeight(14002, 0), 0); // a font of the program's own, or 14 without one
        // A null renderer must give a null texture and not a crash.
        EXPECT_EQ(fonts->renderText(nullptr, 14002, "text", 0xffffffffu, 0, true), nullptr);
    }
}

TEST(ResourceDebug, DumpsTerrainEntriesAndMaps) {
    // In this style the child process starts the test program afresh and runs this test from the
    // beginning up to the EXPECT_EXIT statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testkit::TempDir dir;
    std::string zoo(48, '\0');
    // The scan prints these two bytes as BaseID 7 and Type 3. The five bytes of maps/tiny.zoo do
    // not reach offset 32, and the expected total of one map leaves it out.
    zoo[32] = 7;
    zoo[36] = 3;
    testkit::writeFile(dir / "zoo.ini", testkit::zooIni("."));
    testkit::writeZip(dir / "maps.kxd", {{"maps/test.zoo", zoo}, {"maps/tiny.zoo", "short"}, {"terrain/ic01", "t"}});
    testkit::ScopedCwd cwd(dir.path());
    // The debug variable is set inside the child, so the other tests run without it. The pattern
    // is matched against the child's error output, and its closing newline ties the warning to
    // terrain/grass, not terrain/grass_n.
    EXPECT_EXIT(
        {
            setenv("KX_DEBUG_RESOURCES", "", 1);
            LoadedResources r(dir / "zoo.ini");
            r.resources.locate("terrain/grass");
            r.resources.locate("terrain/grass_n");
            // The child ran this test from its start with a folder of its own, and exit skips its removal.
            std::error_code ignored;
            std::filesystem::remove_all(dir.path(), ignored);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "=== DEBUG: Terrain Sprite Entries ===.*  terrain/ic01 -> ./maps.kxd.*=== Total terrain/\\* entries: 1 "
        "===.*INTERNAL MAP ARCHIVE SCAN.*MAP DETECTED: maps/test.zoo +\\| BaseID: 7  \\| Type: 3 .*"
        "Total Maps Found in KXDs: 1.*\\[WARNING\\] Terrain resource not found: terrain/grass\n");
}

} // namespace

} // namespace kx1
