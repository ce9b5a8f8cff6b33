// Adding mods from folders, manifests, old downloads and zips: what is copied where, under which name, and
// every refusal, with nothing written outside the mods folder.

#include "mods/ModImport.h"

#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Json.h"
#include "foundation/KxdFile.h"
#include "mods/Mods.h"
#include "mods/UnpackZip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Each test works in its own temporary folder holding mods, picks and mods.cfg, with
// KX1_MODS_CONFIG pointing Mods at that file. Members are built in declaration order, so dir must
// stay above the paths made from it and cfg above env. The mods folder is only named, not made, so
// a test's first import may have to create it.
class AddingMods : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Mods::loadModsFlag;
        Mods::resetState();
        testkit::writeFile(cfg, "folder=" + mods.string() + "\r\nloadMods=1\r\n");
    }
    // loadModsFlag and the rest of the state in Mods are static and outlive the fixture. Without
    // this, one test's switches would reach the next test in the same process.
    void TearDown() override {
        Mods::loadModsFlag = saved;
        Mods::resetState();
    }
    // Every path below the test's folder, relative to it, sorted.
    std::vector<std::string> tree() const {
        // The iterator doesn't follow links to folders, so a link is listed by its name but not
        // walked. Directory order is unspecified, so two snapshots can be compared only after
        // sorting.
        std::vector<std::string> out;
        for (fs::recursive_directory_iterator it(dir.path()), end; it != end; ++it)
            out.push_back(it->path().lexically_relative(dir.path()).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // With an error code, a missing mods folder, or a plain file in its place, gives an empty list
    // instead of an exception. Names with a leading dot are listed too, so a leftover work folder
    // shows up in the checks.
    std::vector<std::string> modFolders() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (fs::directory_iterator it(mods, ec), end; !ec && it != end; it.increment(ec))
            out.push_back(it->path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Writes an archive into picks and returns its path. A second call with the same name puts new
    // content at the same path, which EachImportReadsTheArchiveAsItIsNow relies on.
    fs::path zip(const std::string& name, const Entries& entries) {
        const fs::path p = picks / name;
        fs::create_directories(picks);
        EXPECT_TRUE(testkit::writeZip(p, entries));
        return p;
    }

    bool saved = true;
    testkit::TempDir dir;
    fs::path mods = dir / "mods";
    fs::path picks = dir / "picks";
    fs::path cfg = dir / "mods.cfg";
    // It takes the text of cfg when built, and being declared last it is undone first, while the
    // folder still exists.
    testkit::ScopedEnv env{"KX1_MODS_CONFIG", cfg.string()};
};

TEST_F(AddingMods, AnOldDownloadIsWrappedWithAGeneratedManifest) {
    const fs::path kxd = zip(
        "big_cats-pack.kxd",
        {{"animals/bigcat/bigcat.ai", "ai"}, {"animals/bigcat/adult/walk/n.tga", "art"}, {"readme", "no extension"}});
    // Kept to show that adding a mod leaves the switch file byte for byte as it was, so the new
    // mod starts switched off.
    const std::string switches = testkit::readFile(cfg);
    ModImport r = importMod(kxd.string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.folder, "Big Cats Pack");
    EXPECT_EQ(r.name, "Big Cats Pack");
    EXPECT_EQ(r.message, "Big Cats Pack is in your mods, switched off: switch it on when you want to use it.");
    // The whole text is compared, so key order, indentation and the last line break count as well.
    // Of the three entries just the .ai file is listed as a thing; the art below its folder and
    // the readme add nothing.
    EXPECT_EQ(testkit::readFile(mods / "Big Cats Pack" / "mod.json"),
              "{\n"
              "  \"name\": \"Big Cats Pack\",\n"
              "  \"author\": \"\",\n"
              "  \"version\": \"\",\n"
              "  \"about\": \"An old Kestrelia download (big_cats-pack.kxd), added here. It adds "
              "animals/bigcat/bigcat.ai.\",\n"
              "  \"imported\": true,\n"
              "  \"replaces\": [\"animals/bigcat/bigcat.ai\"]\n"
              "}\n");
    // The folder takes the title, but the archive inside keeps its own file name and its exact
    // bytes.
    EXPECT_EQ(testkit::readFile(mods / "Big Cats Pack" / "big_cats-pack.kxd"), testkit::readFile(kxd));
    EXPECT_EQ(testkit::readFile(cfg), switches);

    // The same download added twice doesn't overwrite the first copy; the second gets a number
    // after the title.
    ModImport again = importMod(kxd.string());
    EXPECT_EQ(again.folder, "Big Cats Pack (2)");
    std::vector<Mod> listed = Mods::list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_FALSE(listed[0].enabled);
    EXPECT_EQ(listed[0].name, "Big Cats Pack");
}

TEST_F(AddingMods, ThingsOfSeveralArchivesAndNone) {
    fs::create_directories(picks / "old_stuff");
    // Without an .ai file a thing is the first two folders of a path. The archive a.kxd gives
    // scenery/rocks from both entries, b.KXD gives scenery/rocks again and Fences/Wood, and c.kxd
    // gives none, which leaves two things. The upper-case extension of b.KXD must be recognised
    // for fences/wood to appear.
    testkit::writeZip(picks / "old_stuff" / "a.kxd", {{"scenery/rocks/big/r.tga", ""}, {"scenery/rocks/x.tga", ""}});
    testkit::writeZip(picks / "old_stuff" / "b.KXD", {{"scenery/rocks/small/s.tga", ""}, {"Fences/Wood/w/a.ani", ""}});
    testkit::writeZip(picks / "old_stuff" / "c.kxd", {{"flat.txt", ""}});
    ModImport r = importMod((picks / "old_stuff").string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.name, "Old Stuff");
    const Json manifest = Json::parse(testkit::readFile(mods / "Old Stuff" / "mod.json"));
    // One thing is named in the sentence itself, as in the test above; with several, the text
    // gives their count and leaves the names to the replaces list.
    EXPECT_EQ(manifest["about"].str(""),
              "An old Kestrelia download (old_stuff), added here. It adds 2 things (below).");
    ASSERT_EQ(manifest["replaces"].items.size(), 2u);
    // Things from all the archives are put in lower case and sorted, so fences/wood comes first
    // though it was found in the second archive.
    EXPECT_EQ(manifest["replaces"][size_t{0}].str(""), "fences/wood");
    EXPECT_EQ(manifest["replaces"][size_t{1}].str(""), "scenery/rocks");
    EXPECT_TRUE(manifest["imported"].truthy());

    // A file at the top of an archive belongs to no thing, yet the archive can still be added. The
    // about text then ends after "added here." and replaces is written as an empty list.
    EXPECT_TRUE(oldDownloadThings(picks / "old_stuff" / "c.kxd").empty());
    ModImport flat = importMod((picks / "old_stuff" / "c.kxd").string());
    ASSERT_TRUE(flat.ok);
    EXPECT_NE(testkit::readFile(mods / "C" / "mod.json")
                  .find("\"about\": \"An old Kestrelia download (c.kxd), added here.\",\n  \"imported\": true,\n"
                        "  \"replaces\": []\n"),
              std::string::npos);
}

TEST_F(AddingMods, Refusals) {
    fs::create_directories(picks / "empty");
    testkit::writeFile(picks / "manual.pdf", "%PDF");
    fs::create_directories(picks / "exe_inside");
    // This archive has to exist before the table below is built, because wrapped.zip is made there
    // from its bytes.
    testkit::writeZip(picks / "exe_inside" / "x.kxd", {{"tools/run.exe", "MZ"}});
    testkit::writeFile(picks / "broken.zip", "PK not really");
    // The message names the offending file differently by source: the full entry path for a .kxd
    // picked directly, the bare file name for a file in a zip, and "archive: entry" for a .kxd
    // found inside a folder or a zip.
    struct Case {
        std::string path, message;
    } cases[] = {
        {(picks / "none here").string(), "Not added: there's nothing at " + (picks / "none here").string() + "."},
        {(picks / "manual.pdf").string(), "Not added: pick a .kxd, a .zip, or a mod's mod.json."},
        {(picks / "empty").string(), "Not added: that folder has no mod.json and no .kxd."},
        {zip("exe.kxd", {{"animals/a.ai", ""}, {"tools/run.exe", "MZ"}}).string(),
         "Not added: a mod can hold only game data, and it has tools/run.exe."},
        {(picks / "exe_inside").string(), "Not added: a mod can hold only game data, and it has x.kxd: tools/run.exe."},
        {zip("tool.zip", {{"mod.json", "{}"}, {"tools/run.exe", "MZ"}}).string(),
         "Not added: a mod can hold only game data, and it has run.exe."},
        {zip("wrapped.zip", {{"inner/x.kxd", testkit::readFile(picks / "exe_inside" / "x.kxd")}}).string(),
         "Not added: a mod can hold only game data, and it has x.kxd: tools/run.exe."},
        {zip("nothing.zip", {{"readme.txt", "hi"}}).string(), "Not added: the zip has no mod.json and no .kxd."},
        {(picks / "broken.zip").string(), "Not added: the zip couldn't be opened."},
    };
    // The cases share one mods folder, so it must still be empty after each of them, whether the
    // refusal came before or after unpacking began.
    for (const Case& c : cases) {
        ModImport r = importMod(c.path);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.message, c.message) << c.path;
        EXPECT_TRUE(r.folder.empty() && r.name.empty());
        EXPECT_TRUE(modFolders().empty()) << c.path; // no mod, no .import, no .import-named
    }
}

TEST_F(AddingMods, ZipEntriesThatWouldLeaveTheFolderRefuseTheWholeZip) {
    fs::create_directories(picks);
    fs::create_directories(mods);
    // With link set, the entry is stored as a symbolic link pointing to a path outside the mods
    // folder; otherwise it is a plain file whose name itself climbs out or is absolute.
    struct Case {
        std::string file, entry;
        bool link;
    } cases[] = {{"dots.zip", "../../escape.txt", false},        {"deep.zip", "a/../../../escape.txt", false},
                 {"abs.zip", (dir / "abs.txt").string(), false}, {"back.zip", "a\\..\\..\\escape.txt", false},
                 {"drive.zip", "C:/escape.txt", false},          {"link.zip", "link", true}};
    // Taken after picks and mods are made, so that creating them doesn't count as a change.
    const std::vector<std::string> before = tree();
    for (const Case& c : cases) {
        {
            // The inner block ends the writer's life before the import reads the file. The bad
            // entry sits between two good ones, so unpacking that stopped halfway, or skipped the
            // bad entry and went on, would leave files behind and show in tree().
            testkit::ZipWriter w(picks / c.file);
            w.add("mod.json", "{}");
            if (c.link)
                w.addSymlink(c.entry, (dir / "outside").string());
            else
                w.add(c.entry, "escaped");
            w.add("z.txt", "after");
            ASSERT_TRUE(w.close());
        }
        ModImport r = importMod((picks / c.file).string());
        // The message may give the entry as stored or with its backslashes turned round, so
        // a\..\..\escape.txt may also appear as a/../../escape.txt.
        std::string slashed = c.entry;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        const std::string prefix = "Not added: a mod can hold only game data, and it has ";
        EXPECT_TRUE(r.message == prefix + c.entry + "." || r.message == prefix + slashed + ".") << r.message;
        std::vector<std::string> now = tree();
        // The loop itself writes its zips into picks, so everything below that folder is left out
        // of the comparison.
        now.erase(
            std::remove_if(now.begin(), now.end(), [](const std::string& p) { return p.rfind("picks/", 0) == 0; }),
            now.end());
        EXPECT_EQ(now, before) << c.file;
    }
    // tree() sees just the test's own folder. An entry that climbed one level further would land
    // beside it, so that place is checked separately.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.txt"));
}

TEST_F(AddingMods, ZipsWithTheirManifestsWhereverTheyAre) {
    // With a manifest at the top of the zip, the folder is the zip's file name unchanged,
    // top-pack, and the name comes from the manifest. Title casing is for old downloads without a
    // manifest.
    ModImport top = importMod(zip("top-pack.zip", {{"mod.json", R"({"name": "Top"})"}, {"art/a.png", "a"}}).string());
    ASSERT_TRUE(top.ok) << top.message;
    EXPECT_EQ(top.folder, "top-pack");
    EXPECT_EQ(top.name, "Top");
    EXPECT_EQ(testkit::readFile(mods / "top-pack" / "art" / "a.png"), "a");

    // When the manifests lie one folder down, the mod takes that inner folder's name and not the
    // zip's, so x appears nowhere.
    ModImport inner = importMod(
        zip("x.zip", {{"First/mod.json", "{}"}, {"Second/mod.json", R"({"name": ""})"}, {"Second/b.txt", "b"}})
            .string());
    ASSERT_TRUE(inner.ok) << inner.message;
    // Of several folders with a manifest only the last in listing order is added.
    EXPECT_TRUE(inner.folder == "First" || inner.folder == "Second");

    // A zip with no manifest but with .kxd files is handled as an old download. Archives from
    // different inner folders end up side by side in the new mod. The second one isn't a real
    // archive, which doesn't stop the import. The first borrows the bytes of x.zip, so the step
    // above must run before this one.
    ModImport kxds = importMod(
        zip("old_zip.zip", {{"one/a.kxd", testkit::readFile(picks / "x.zip")}, {"two/b.kxd", "bytes"}}).string());
    ASSERT_TRUE(kxds.ok) << kxds.message;
    EXPECT_EQ(kxds.name, "Old Zip");
    EXPECT_TRUE(fs::exists(mods / "Old Zip" / "a.kxd"));
    EXPECT_TRUE(fs::exists(mods / "Old Zip" / "b.kxd"));
    // Unpacking must leave no work folder with a leading dot behind after a successful import
    // either.
    for (const std::string& name : modFolders())
        EXPECT_NE(name[0], '.') << name;
}

TEST_F(AddingMods, AFolderOrItsManifestIsCopiedWhole) {
    fs::create_directories(picks / "My Mod" / "art");
    // The manifest is recognised for picking whatever its case, and picking it brings in the whole
    // folder around it.
    testkit::writeFile(picks / "My Mod" / "MOD.JSON", R"({"name": "Say \"hi\""})");
    testkit::writeFile(picks / "My Mod" / "art" / "a.png", "a");
    // Notes and .hidden both count as having no extension, so neither makes the import refuse the
    // folder.
    testkit::writeFile(picks / "My Mod" / "Notes", "no extension");
    testkit::writeFile(picks / "My Mod" / ".hidden", "dot first");
    ModImport r = importMod((picks / "My Mod" / "MOD.JSON").string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.folder, "My Mod");
    EXPECT_EQ(r.name, "My Mod"); // the manifest is read as mod.json only
    EXPECT_EQ(testkit::readFile(mods / "My Mod" / "art" / "a.png"), "a");

    fs::rename(picks / "My Mod" / "MOD.JSON", picks / "My Mod" / "mod.json");
    // The last part of a path ending in a slash is empty, so the folder name has to be found
    // without it; otherwise My Mod would be lost. The number is there because the first import
    // already took the plain name.
    ModImport named = importMod((picks / "My Mod").string() + "/");
    ASSERT_TRUE(named.ok) << named.message;
    EXPECT_EQ(named.folder, "My Mod (2)");
    EXPECT_EQ(named.name, "Say \\"); // cut at the escaped quote

    // A link anywhere in the folder refuses it.
    fs::create_directory_symlink(dir.path(), picks / "My Mod" / "art" / "up");
    EXPECT_EQ(importMod((picks / "My Mod").string()).message,
              "Not added: a mod can hold only game data, and it has up.");
}

TEST_F(AddingMods, AFolderHoldingTheModsFolderIsNotCopiedIntoItself) {
    fs::create_directories(mods / "Existing");
    testkit::writeFile(mods / "Existing" / "mod.json", "{}");
    // With a manifest the folder would pass as a mod, so the refusal below can come only from its
    // holding the mods folder.
    testkit::writeFile(dir / "mod.json", "{}");
    ModImport r = importMod(dir.path().string());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Not added: that folder holds your mods folder, so it can't be copied into it.");
    // The mod that was already there stays, and no partial copy stands beside it.
    EXPECT_EQ(modFolders(), std::vector<std::string>{"Existing"});
}

TEST_F(AddingMods, EachImportReadsTheArchiveAsItIsNow) {
    const fs::path kxd = zip("pack.kxd", {{"animals/a.ai", ""}});
    EXPECT_EQ(KxdFile(kxd.string()).listEntries().size(), 1u); // an index of the first archive is kept
    ASSERT_TRUE(importMod(kxd.string()).ok);
    // Same path, new content. An import that used the index kept from the first archive would see
    // one harmless entry and miss run.exe.
    zip("pack.kxd", {{"animals/a.ai", ""}, {"run.exe", "MZ"}});
    EXPECT_EQ(importMod(kxd.string()).message, "Not added: a mod can hold only game data, and it has run.exe.");
}

TEST_F(AddingMods, AFailedCopyIsReportedAndLeavesNoFolder) {
    const fs::path kxd = zip("pack.kxd", {{"animals/a.ai", ""}});
    // A file in the mods folder's place: nothing can be made in it.
    testkit::writeFile(mods, "not a folder");
    ModImport r = importMod(kxd.string());
    EXPECT_FALSE(r.ok);
    // Just the fixed start is compared; the reason inside the brackets isn't pinned down here.
    EXPECT_EQ(r.message.rfind("Not added: it couldn't be copied (", 0), 0u) << r.message;
    EXPECT_EQ(testkit::readFile(mods), "not a folder");

    // A pipe is not read as an archive.
    fs::remove(mods);
    // Opening a pipe that nobody writes to waits without end, so the import has to look at the
    // file type before opening. If it didn't, this test would hang rather than fail.
    ASSERT_EQ(mkfifo((picks / "pipe.kxd").c_str(), 0644), 0);
    EXPECT_EQ(importMod((picks / "pipe.kxd").string()).message, "Not added: pick a .kxd, a .zip, or a mod's mod.json.");
    EXPECT_TRUE(modFolders().empty());
}

TEST_F(AddingMods, FolderNamesTitlesAndQuotedTexts) {
    // Characters such as a colon, a question mark or a tab become underscores, and dots and spaces
    // at the end are cut, so "trail. . " gives "trail". A name that starts with a dot falls back
    // to Imported mod. Bytes of UTF-8 letters are kept.
    struct Name {
        std::string wished, folder;
    } names[] = {{"My:Mod?", "My_Mod_"},   {"tab\there", "tab_here"}, {"...", "Imported mod"},
                 {".dot", "Imported mod"}, {"trail. . ", "trail"},    {"caf\xc3\xa9", "caf\xc3\xa9"}};
    // Two wishes give Imported mod without a number, because freeModFolder only chooses a path and
    // doesn't create it.
    for (const Name& n : names)
        EXPECT_EQ(freeModFolder(n.wished), mods / n.folder) << n.wished;
    // Counting starts at 2 and goes on to the first number that isn't taken.
    fs::create_directories(mods / "Taken");
    EXPECT_EQ(freeModFolder("Taken"), mods / "Taken (2)");
    fs::create_directories(mods / "Taken (2)");
    EXPECT_EQ(freeModFolder("Taken"), mods / "Taken (3)");

    EXPECT_EQ(titleFromFileName("big_cats-pack"), "Big Cats Pack");
    // A leading digit is left alone, so 3d stays 3d, and the double space is kept as it is.
    EXPECT_EQ(titleFromFileName("3d_zoo  keeper"), "3d Zoo  Keeper");
    // The literal is split after \x01 because the f would otherwise be read as another hex digit.
    // Quotes, backslashes and line breaks are escaped, while the tab and the \x01 are dropped.
    EXPECT_EQ(jsonQuoted("a\"b\\c\nd\te\x01"
                         "f\xc3\xa9"),
              "\"a\\\"b\\\\c\\nde"
              "f\xc3\xa9\"");

    EXPECT_TRUE(isGameDataFile("README"));
    EXPECT_TRUE(isGameDataFile(".gitignore"));
    EXPECT_TRUE(isGameDataFile("art/A.PNG"));
    // The check looks at the extension and nothing else, so these names pass. Whether a path stays
    // inside its folder is a separate question, answered by safeZipEntryName.
    for (const char* folder : {".", "..", "art/..", "art\\.."})
        EXPECT_TRUE(isGameDataFile(folder)) << folder;
    // Several dots in front don't hide an extension: what follows the last one is exe.
    EXPECT_FALSE(isGameDataFile("art/...exe"));
    EXPECT_FALSE(isGameDataFile("run.exe"));
    EXPECT_FALSE(isGameDataFile("lib.so"));
}

TEST_F(AddingMods, ChangesSinceStart) {
    Mods::loadModsFlag = true;
    fs::create_directories(mods / "A");
    // Records the current switches as those of the running game. modsChangedSinceStart() compares
    // with that record, so it turns true after the switch and false again once the new set is
    // recorded.
    Mods::markApplied();
    EXPECT_FALSE(modsChangedSinceStart());
    ASSERT_TRUE(Mods::setEnabled("A", true));
    EXPECT_TRUE(modsChangedSinceStart());
    Mods::markApplied();
    EXPECT_FALSE(modsChangedSinceStart());
}

TEST(ZipEntryNames, OnlyNamesThatStayInside) {
    // Two dots count as a step up only when they are a whole part of the path, so a..b and ..a are
    // ordinary names. A single dot as a part is harmless.
    for (const char* name : {"a.txt", "a/b/c.png", "dir/", "a..b/c", "..a", "./x", "a/./b"})
        EXPECT_TRUE(safeZipEntryName(name)) << name;
    // Any part that is two dots is refused, even in a/../b, which would end up inside. A backslash
    // separates parts like a slash, and a drive letter is refused with or without a slash after
    // it.
    for (const char* name : {"", "..", "../x", "a/..", "a/../b", "/abs", "\\abs", "C:x", "c:/x", "a\\..\\b"})
        EXPECT_FALSE(safeZipEntryName(name)) << name;
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and become plain "a", which is accepted.
    EXPECT_FALSE(safeZipEntryName(std::string("a\0b", 3)));
}

} // namespace

} // namespace kx1
