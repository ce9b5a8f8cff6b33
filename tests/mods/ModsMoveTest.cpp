// Moving the mods folder: copies and links in the new folder, mods.cfg switched only when all arrived, the
// old copies removed at the next start, and the moves that must not start.

#include "mods/ModsMove.h"

#include "TestFiles.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Fixture that runs a whole move on the test's own thread inside a temporary folder. The members
// set the environment before SetUp runs, so Paths and Mods look under dir. Tests fill from, call
// move(), then check the files, mods.cfg and the cleanup list.
class ModsMoveRun : public ::testing::Test {
protected:
    void SetUp() override {
        Mods::resetState();
        platform::setDialogHandler({[](const std::string&, unsigned) { return platform::kAnswerNo; },
                                    [](const std::string&) { return std::string(); }});
        fs::create_directories(user);
        ASSERT_TRUE(Paths::init() || !Paths::userFolder().empty());
        // Proves XDG_DATA_HOME took effect. With the user folder elsewhere, cleanupList() would
        // look in the wrong place and its empty results would prove nothing.
        ASSERT_EQ(fs::path(Paths::userFolder()), fs::path(user.string() + "/"));
        fs::create_directories(from);
        testkit::writeFile(cfg, "folder=" + from.string() + "\r\nloadMods=1\r\nenabled=Lions\r\n");
        std::lock_guard<std::mutex> hold(ModsMove::mutex);
        ModsMove::resultText.clear();
    }
    void TearDown() override {
        platform::clearDialogHandler();
        Mods::resetState();
    }
    // Sets moving by hand because moveModsFolder() is called directly; it must be false again on
    // return. exchange(false) checks that finished was raised and lowers it too, so a test can
    // call this repeatedly and each call proves its own outcome.
    std::string move(const fs::path& to) {
        ModsMove::moving = true;
        moveModsFolder(from.string(), to.string());
        EXPECT_FALSE(ModsMove::moving);
        EXPECT_TRUE(ModsMove::finished.exchange(false));
        return moveModsStatus();
    }
    std::string cleanupList() {
        const fs::path list = user / "mods-cleanup.txt";
        return fs::exists(list) ? testkit::readFile(list) : std::string();
    }

    testkit::TempDir dir;
    fs::path cfg = dir / "mods.cfg";
    testkit::ScopedEnv env{"KX1_MODS_CONFIG", cfg.string()};
    testkit::ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
    testkit::ScopedEnv gameDir{"KX1_GAME_DIR", std::nullopt};
    fs::path user = dir / "data" / "kx1-engine";
    fs::path from = dir / "old mods";
};

TEST_F(ModsMoveRun, ThreeModsOneALinkMoveAndTheOldCopiesGoAtTheNextStart) {
    fs::create_directories(from / "Lions" / "art");
    testkit::writeFile(from / "Lions" / "mod.json", "{}");
    testkit::writeFile(from / "Lions" / "art" / "lion.png", std::string(3000, 'l'));
    fs::create_directories(from / "Lions" / ".modcrate");
    testkit::writeFile(from / "Lions" / ".modcrate" / "base.json", "{\"version\": \"1\"}\n");
    fs::create_directories(from / "Zebras");
    testkit::writeFile(from / "Zebras" / "z.kxd", "zz");
    // A mod kept elsewhere, linked by a relative path.
    fs::create_directories(dir / "shared" / "Okapi");
    testkit::writeFile(dir / "shared" / "Okapi" / "o.kxd", "o");
    // Both from and to sit directly under dir, so ../shared/Okapi names the same folder from
    // either.
    fs::create_directory_symlink("../shared/Okapi", from / "Okapi");
    // Not mods: a loose file and a folder beginning with a dot.
    testkit::writeFile(from / "notes.txt", "n");
    fs::create_directories(from / ".modcrate-download");

    // A name a command processor would act on is only a name here.
    const fs::path to = dir / "new \"$(touch pwned)\"; mods";
    EXPECT_EQ(move(to),
              "Moved 3 mods to " + to.string() + ". The old copies are removed the next time the game starts.");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    // lion.png 3000, mod.json 2, base.json 17 with its newline, z.kxd 2: 3021 bytes. The byte
    // behind the Okapi link isn't counted, since the link is carried over and not its contents.
    EXPECT_EQ(ModsMove::bytesTotal, 3000 + 2 + 17 + 2);
    EXPECT_EQ(ModsMove::bytesDone, ModsMove::bytesTotal.load());
    EXPECT_EQ(testkit::readFile(to / "Lions" / "art" / "lion.png"), std::string(3000, 'l'));
    EXPECT_EQ(testkit::readFile(to / "Lions" / ".modcrate" / "base.json"), "{\"version\": \"1\"}\n");
    ASSERT_TRUE(fs::is_symlink(to / "Okapi"));
    EXPECT_TRUE(fs::equivalent(to / "Okapi", dir / "shared" / "Okapi"));
    EXPECT_FALSE(fs::exists(to / "notes.txt"));
    EXPECT_FALSE(fs::exists(to / ".modcrate-download"));
    EXPECT_EQ(Mods::readSwitches().folder, to.string());
    EXPECT_EQ(Mods::readSwitches().enabled, std::set<std::string>{"Lions"});
    const std::string list = cleanupList();
    // The newline pins the end of each entry; without it a longer name beginning with Lions would
    // match too.
    for (const char* name : {"Lions", "Zebras", "Okapi"})
        EXPECT_NE(list.find((from / name).string() + "\n"), std::string::npos) << name;

    // The next start: the old copies go; the old link leads where the new one does, so it stays, and so does
    // what it leads to.
    Mods::cleanUp();
    EXPECT_FALSE(fs::exists(from / "Lions"));
    EXPECT_FALSE(fs::exists(from / "Zebras"));
    EXPECT_TRUE(fs::is_symlink(from / "Okapi"));
    EXPECT_TRUE(fs::exists(dir / "shared" / "Okapi" / "o.kxd"));
    EXPECT_TRUE(fs::exists(to / "Lions" / "mod.json"));
}

// With nothing to copy the move still counts as complete, so mods.cfg is switched, here to a
// folder that didn't exist beforehand.
TEST_F(ModsMoveRun, AnEmptyFolderMovesNothingAndSwitches) {
    const fs::path to = dir / "new";
    EXPECT_EQ(move(to),
              "Moved 0 mods to " + to.string() + ". The old copies are removed the next time the game starts.");
    EXPECT_EQ(Mods::readSwitches().folder, to.string());
}

TEST_F(ModsMoveRun, AFolderInsideTheModsFolderIsRefusedBeforeAnything) {
    fs::create_directories(from / "Lions" / "art");
    testkit::writeFile(from / "Lions" / "art" / "lion.png", "l");
    fs::create_directories(from / "sub");
    const std::string cfgBefore = testkit::readFile(cfg);
    // The targets are a plain folder, a mod, a path that doesn't exist yet, and the mods folder
    // itself, which counts as inside.
    const struct {
        fs::path to;
        const char* why;
    } cases[] = {
        {from / "sub", "The new folder is inside the mods folder."},
        {from / "Lions", "The new folder is inside the mods folder."},
        {from / "Lions" / "art" / "deeper", "The new folder is inside the mods folder."},
        {from, "The new folder is inside the mods folder."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(move(c.to), std::string("Your mods weren't moved: ") + c.why + " The mods folder is as it was.")
            << c.to;
        // A refusal must list nothing for removal, or the next start would delete the only copies.
        EXPECT_EQ(testkit::readFile(cfg), cfgBefore);
        EXPECT_EQ(cleanupList(), "");
    }
    EXPECT_FALSE(fs::exists(from / "Lions" / "Lions"));
    EXPECT_FALSE(fs::exists(from / "sub" / "Lions"));

    // The mods folder inside a mod folder that the move would copy into.
    const fs::path outer = dir / "outer";
    // The mods folder outer/Lions/mods holds a Lions of its own. Moving to outer would copy it to
    // outer/Lions, which contains the source. moveRefusal() returns the bare reason, or an empty
    // string when the move may go ahead.
    const fs::path nested = outer / "Lions" / "mods";
    fs::create_directories(nested / "Lions");
    testkit::writeFile(nested / "Lions" / "l.kxd", "l");
    EXPECT_EQ(moveRefusal(nested.string(), outer.string()),
              "The mods folder is inside Lions in the new folder, where that mod would be copied.");
    EXPECT_EQ(moveRefusal(nested.string(), (dir / "elsewhere").string()), "");
}

// A dangling link fails to copy even when the tests run as root, which a file without read
// permission wouldn't.
TEST_F(ModsMoveRun, AFileThatCantBeCopiedStopsTheMove) {
    fs::create_directories(from / "A");
    testkit::writeFile(from / "A" / "a.kxd", "a");
    fs::create_directories(from / "B");
    fs::create_symlink(dir / "missing", from / "B" / "dangling");
    const fs::path to = dir / "new";
    const std::string cfgBefore = testkit::readFile(cfg);
    const std::string result = move(to);
    // The reason inside the brackets depends on the system, so only the text around it is checked.
    EXPECT_EQ(result.rfind("Your mods weren't moved: Couldn't copy dangling (", 0), 0u) << result;
    EXPECT_NE(result.find("). The mods folder is as it was."), std::string::npos) << result;
    EXPECT_EQ(testkit::readFile(cfg), cfgBefore);
    EXPECT_EQ(cleanupList(), "");
    EXPECT_TRUE(fs::exists(from / "A" / "a.kxd"));
}

// No move runs here; the counters are set by hand. A total of 0 leaves out the "of" part, and
// 1<<30 of 3<<30 bytes reads as 1.0 GB of 3.0 GB.
TEST_F(ModsMoveRun, TheProgressLine) {
    EXPECT_EQ(moveModsStatus(), "");
    ModsMove::moving = true;
    ModsMove::bytesDone = int64_t(1) << 30;
    ModsMove::bytesTotal = 0;
    EXPECT_EQ(moveModsStatus(), "Moving your mods to the new folder: 1.0 GB. Keep the game open until it's done.");
    ModsMove::bytesTotal = int64_t(3) << 30;
    EXPECT_EQ(moveModsStatus(),
              "Moving your mods to the new folder: 1.0 GB of 3.0 GB. Keep the game open until it's done.");
    // These outlive the test, so they're put back for the ones that follow.
    ModsMove::moving = false;
    ModsMove::bytesDone = 0;
    ModsMove::bytesTotal = 0;
}

} // namespace

} // namespace kx1
