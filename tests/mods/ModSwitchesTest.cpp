/*
 * Reads, changes and saves the set of switched-on mods kept in mods.cfg, and checks what stops a
 * change. Most tests prepare the file and some mod folders, call a switch method, then compare its
 * result with lastError() and the file itself, which must stay unchanged after a refusal.
 * markApplied() records the set the running game uses, so it has to come before anything that asks
 * about that set or goes back to it. The last test covers the removal of old copies once the mods
 * have moved.
 */
#include "TestFiles.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Points KX1_MODS_CONFIG at a file in a temporary folder but doesn't write it, so a test starts
// with no switch file unless it makes one. The static flag and state of Mods are reset around each
// test, because they would otherwise carry over.
class ModSwitchesFile : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Mods::loadModsFlag;
        Mods::resetState();
    }
    void TearDown() override {
        Mods::loadModsFlag = saved;
        Mods::resetState();
    }
    void addMod(const std::string& folder, const std::string& manifest) {
        std::filesystem::create_directories(dir / "mods" / folder);
        testkit::writeFile(dir / "mods" / folder / "mod.json", manifest);
    }
    // Mods made by addMod are found only after the switch file names their folder. This writes it
    // with no enabled lines, so it also switches everything off.
    void useModsFolder() { testkit::writeFile(cfg, "folder=" + (dir / "mods").string() + "\r\nloadMods=1\r\n"); }
    bool saved = true;
    testkit::TempDir dir;
    std::filesystem::path cfg = dir / "mods.cfg";
    testkit::ScopedEnv env{"KX1_MODS_CONFIG", cfg.string()};
};

TEST_F(ModSwitchesFile, FirstStartWritesLoadModsOn) {
    Mods::loadModsFlag = true;
    Mods::loadSwitches();
    // With no file there is no folder to name, so the first start writes this single line.
    EXPECT_EQ(testkit::readFile(cfg), "loadMods=1\r\n");
    EXPECT_TRUE(Mods::loadModsFlag);
}

TEST_F(ModSwitchesFile, LoadModsValues) {
    // Loading is off for exactly "0"; an empty value, "false" and even "00" leave it on.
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
    // A line is split at its first equals sign, so enabled=a=x names the mod a=x. The key must
    // match exactly, so "enabled =c" is ignored, as is an empty name, and b given twice counts
    // once. Plain line feeds are read, but the rewrite below uses CR LF.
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
    // The flag in memory is enough to give no folders, although the file still says loadMods=1 and
    // names Beta.
    Mods::loadModsFlag = false;
    EXPECT_TRUE(Mods::enabledFolders().empty());
}

TEST_F(ModSwitchesFile, SwitchingOnTakesTheNeededModsOrNothing) {
    Mods::loadModsFlag = true;
    useModsFolder();
    // Base is installed and zz is not. Switching on Needy must fail as a whole, without leaving
    // Base switched on.
    addMod("Needy", R"({"name": "Needy Pack", "dependencies": ["Base", "zz"]})");
    addMod("Base", "{}");
    // P names its need by id under requires, and Q names P by folder under dependencies, so both
    // keys and both ways of naming a mod are followed. The circle must not keep the search going
    // for ever.
    addMod("P", R"({"name": "Pea", "requires": ["q-id"]})");
    addMod("Q", R"({"id": "q-id", "name": "Queue", "dependencies": ["P"]})");
    const std::string before = testkit::readFile(cfg);

    EXPECT_FALSE(Mods::setEnabled("Needy", true));
    EXPECT_EQ(Mods::lastError(), "Missing required mod: zz");
    EXPECT_EQ(testkit::readFile(cfg), before);
    EXPECT_FALSE(Mods::setEnabled("nothing", true));
    EXPECT_EQ(Mods::lastError(), "Missing required mod: nothing");

    // Two mods that need each other go on together, and neither goes off while the other is on.
    EXPECT_TRUE(Mods::setEnabled("P", true)) << Mods::lastError();
    EXPECT_EQ(Mods::readSwitches().enabled, (std::set<std::string>{"P", "Q"}));
    EXPECT_FALSE(Mods::setEnabled("Q", false));
    // The message uses the display name from the manifest, Pea, not the folder name P.
    EXPECT_EQ(Mods::lastError(), "Required by Pea. Switch that mod off first.");
    EXPECT_EQ(Mods::offReason("q-id"), "Required by Pea. Switch that mod off first.");
    EXPECT_EQ(Mods::offReason("P"), "Required by Queue. Switch that mod off first.");
    EXPECT_EQ(Mods::readSwitches().enabled, (std::set<std::string>{"P", "Q"}));
    // The signature holds the state, the mods folder and the switched-on folders in sorted order,
    // one per line.
    EXPECT_EQ(Mods::runningSignature(), "mods:on\n" + (dir / "mods").string() + "\nP\nQ");
}

TEST_F(ModSwitchesFile, SwitchingOffByIdTakesTheModsFolder) {
    Mods::loadModsFlag = true;
    useModsFolder();
    addMod("Folder1", R"({"id": "the-id"})");
    // A mod can be switched by its id, but the file stores its folder name, so switching off has
    // to translate the id in the same way to find the entry.
    ASSERT_TRUE(Mods::setEnabled("the-id", true));
    EXPECT_EQ(Mods::readSwitches().enabled, std::set<std::string>{"Folder1"});
    EXPECT_TRUE(Mods::setEnabled("the-id", false)) << Mods::lastError();
    EXPECT_TRUE(Mods::readSwitches().enabled.empty());

    const std::string before = testkit::readFile(cfg);
    EXPECT_FALSE(Mods::setEnabled("not-installed", false));
    EXPECT_EQ(Mods::lastError(), "No installed mod 'not-installed'.");
    EXPECT_EQ(testkit::readFile(cfg), before);
}

TEST_F(ModSwitchesFile, TheVetoKeepsARunningModOn) {
    Mods::loadModsFlag = true;
    useModsFolder();
    addMod("Used", "{}");
    ASSERT_TRUE(Mods::setEnabled("Used", true));
    // The veto returns the reason a mod must stay on, and an empty text lets the change through.
    Mods::setVeto([](const std::string& folder) { return folder == "Used" ? std::string("In use.") : ""; });
    EXPECT_FALSE(Mods::setEnabled("Used", false));
    EXPECT_EQ(Mods::lastError(), "In use.");
    // Loading off is vetoed for the mods the running game was loaded with.
    Mods::markApplied();
    EXPECT_EQ(Mods::activeFolders(), std::vector<std::string>{"Used"});
    // Without markApplied() there would be no active mods to ask the veto about. A refusal must
    // also leave the flag in memory as it was.
    EXPECT_FALSE(Mods::setLoadMods(false));
    EXPECT_EQ(Mods::lastError(), "In use.");
    EXPECT_TRUE(Mods::loadModsFlag);
}

TEST_F(ModSwitchesFile, ALineBreakNeverReachesTheFile) {
    Mods::loadModsFlag = true;
    useModsFolder();
    // Such a folder name is legal on POSIX systems. Written as it is, it would add a line of its
    // own to mods.cfg and switch loading off.
    addMod("x\nloadMods=0", "{}");
    // The \n is a JSON escape inside a raw literal, so the dependency gets a real line break when
    // parsed. The bad name is thus also tested when it comes in through another mod.
    addMod("Needs", R"({"dependencies": ["x\nloadMods=0"]})");
    const std::string before = testkit::readFile(cfg);
    for (const char* name : {"x\nloadMods=0", "Needs"}) {
        EXPECT_FALSE(Mods::setEnabled(name, true)) << name;
        EXPECT_NE(Mods::lastError().find("line break"), std::string::npos) << Mods::lastError();
    }
    EXPECT_FALSE(Mods::setFolder("/a\r\nloadMods=0"));
    EXPECT_NE(Mods::lastError().find("line break"), std::string::npos) << Mods::lastError();
    EXPECT_EQ(testkit::readFile(cfg), before);
    // Calls the writer directly, past the checks in setEnabled, and shows that a lone carriage
    // return is refused there as well.
    ModSwitches injected;
    injected.enabled.insert("a\rb");
    EXPECT_FALSE(Mods::writeSwitches(injected));
    EXPECT_EQ(testkit::readFile(cfg), before);

    EXPECT_TRUE(Mods::setFolder("/other"));
    EXPECT_EQ(Mods::readSwitches().folder, "/other");
}

TEST_F(ModSwitchesFile, AFailedWriteSaysSoAndLeavesNoTemporaryFile) {
    Mods::loadModsFlag = true;
    std::filesystem::create_directories(dir / "mods" / "M");
    // A folder in the file's place cannot be replaced.
    std::filesystem::create_directory(cfg);
    EXPECT_FALSE(Mods::setFolder((dir / "mods").string()));
    EXPECT_EQ(Mods::lastError(), "The mod switches could not be saved.");
    EXPECT_FALSE(Mods::setEnabled("M", false));
    EXPECT_TRUE(std::filesystem::is_directory(cfg));
    // Counts what is left in the folder; a temporary file left beside mods.cfg would make it
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
              2); // mods and mods.cfg, nothing more
}

TEST_F(ModSwitchesFile, RevertPutsTheRunningSetBack) {
    Mods::loadModsFlag = true;
    useModsFolder();
    addMod("a", "{}");
    addMod("b", "{}");
    ASSERT_TRUE(Mods::setEnabled("a", true));
    ASSERT_TRUE(Mods::setEnabled("b", true));
    // Written without a folder line, which is why the signature below has an empty line where the
    // folder would be.
    testkit::writeFile(cfg, "loadMods=1\r\nenabled=a\r\nenabled=b\r\n");
    EXPECT_EQ(Mods::runningSignature(), "mods:on\n\na\nb");
    Mods::markApplied();
    const std::string applied = testkit::readFile(cfg);
    // Switching loading off can drop the names from the file, as LinesAndRewrites shows, so going
    // back has to rely on the set recorded by markApplied().
    ASSERT_TRUE(Mods::setLoadMods(false));
    EXPECT_EQ(Mods::runningSignature(), "mods:off\n");
    Mods::revertSwitches();
    EXPECT_EQ(testkit::readFile(cfg), applied);
    EXPECT_TRUE(Mods::loadModsFlag);
}

// The clean-up after a move: old copies and links go, the links' targets and everything that is not an old
// copy of a mod stay.
TEST_F(ModSwitchesFile, CleanUpRemovesOnlyOldCopies) {
    namespace fs = std::filesystem;
    // The home and data folders are moved into the temporary folder because cleanUp() deletes, and
    // it must not reach the real ones.
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    testkit::ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
    testkit::ScopedEnv gameDir{"KX1_GAME_DIR", std::nullopt};
    const fs::path user = dir / "data" / "kx1-engine";
    fs::create_directories(user);
    const fs::path mods = user / "x" / "mods";
    const fs::path old = dir / "old";
    const fs::path target = dir / "target";
    // Answers no and picks nothing, so Paths::init() can't wait for a person when it finds no
    // game.
    platform::setDialogHandler({[](const std::string&, unsigned) { return platform::kAnswerNo; },
                                [](const std::string&) { return std::string(); }});
    fs::create_directories(dir / "home");
    // An old folder counts as a copy when the mods folder has one of the same name. Missing is
    // left out here on purpose, and x matches the folder that holds the mods folder itself.
    for (const char* name : {"Copied", "Linked", "Kept", "x"})
        fs::create_directories(mods / name);
    fs::create_directories(old / "Copied" / "art");
    testkit::writeFile(old / "Copied" / "art" / "a.png", "a");
    fs::create_directories(target);
    testkit::writeFile(target / "keep.txt", "k");
    fs::create_directory_symlink(target, old / "Linked");
    fs::create_directories(old / "Missing");
    fs::create_directories(old / "Kept");
    testkit::writeFile(cfg, "folder=" + mods.string() + "\r\nloadMods=1\r\n");
    // Mixes line endings and an empty line with paths that must not be deleted: the home folder
    // with a slash at its end, a parent of the mods folder, and paths ending in a dot or two dots.
    // Kept isn't listed, so it stays although the mods folder has a copy.
    const std::string lines = (old / "Copied").string() + "\r\n" + (old / "Linked").string() + "\n\n" +
                              (old / "Missing").string() + "\n" + (dir / "home").string() + "/\n" +
                              (user / "x").string() + "\n" + (old / ".").string() + "\n" + user.string() + "/..\n";
    testkit::writeFile(user / "mods-cleanup.txt", lines);
    // init() may fail for want of a game, which doesn't matter here; the clean-up needs the user
    // folder alone.
    ASSERT_TRUE(Paths::init() || !Paths::userFolder().empty());
    ASSERT_EQ(fs::path(Paths::userFolder()), fs::path(user.string() + "/"));

    Mods::cleanUp();
    EXPECT_FALSE(fs::exists(old / "Copied"));
    // Asks about the link itself, since exists() on the path would follow it to the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(old / "Linked")));
    EXPECT_TRUE(fs::exists(target / "keep.txt"));
    EXPECT_TRUE(fs::exists(old / "Missing"));
    EXPECT_TRUE(fs::exists(old / "Kept"));
    EXPECT_TRUE(fs::exists(mods / "x"));
    EXPECT_TRUE(fs::exists(user / "x")); // it holds the mods folder
    EXPECT_TRUE(fs::exists(dir / "home"));
    EXPECT_FALSE(fs::exists(user / "mods-cleanup.txt"));

    // Once per process.
    fs::create_directories(old / "Copied");
    testkit::writeFile(user / "mods-cleanup.txt", (old / "Copied").string() + "\n");
    Mods::cleanUp();
    EXPECT_TRUE(fs::exists(old / "Copied"));
}

} // namespace

} // namespace kx1
