// The whole program on damaged copies of the sample game folder and of the user's folder, each case on a copy
// of its own: what it ends with, what it tells the player, and that the user's files stay as they were.

#include "EngineRun.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/KxdFile.h"
#include "foundation/Paths.h"
#include "foundation/PeResource.h"
#include "foundation/ResourceManager.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Settings as a first start writes them, with the key that every start writes already in place, so that an
// unchanged file is rewritten byte for byte.
std::string settingsText() {
    return Paths::defaultSettingsText() + "edgescroll=1\r\n";
}

// The standard fixes the output of mt19937, so a seed gives the same bytes in every run and a
// failing case can be repeated.
std::string noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(gen() & 0xFF);
    return out;
}

// Every regular file under the folder with its bytes, by path relative to it.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // An error ends the walk without throwing, so a folder that can't be opened gives an empty
    // map. Folders themselves are not recorded, so a new empty one goes unnoticed in a comparison.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file())
            files[fs::relative(it->path(), folder).string()] = testkit::readFile(it->path());
    return files;
}

// The sample's ui.kxd without one entry.
void dropEntry(const fs::path& archive, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> entries;
    {
        // The inner block ends the reader's life before the archive under it is replaced.
        KxdFile kxd(archive.string());
        for (const std::string& entry : kxd.listEntries()) {
            // Only the entry's name is lowered, so the caller has to pass the name in lower case.
            if (asciiLower(entry) == name)
                continue;
            int size = 0;
            char* bytes = kxd.readEntry(entry, &size);
            // A failed ASSERT leaves only this function; the calling test goes on with the archive
            // unchanged.
            ASSERT_TRUE(bytes) << entry;
            entries.emplace_back(entry, std::string(bytes, static_cast<size_t>(size)));
            // The buffer belongs to the caller. It has been copied by its size, so zero bytes
            // inside an entry survive.
            std::free(bytes);
        }
    }
    // Written beside the archive, so the rename stays within one file system and replaces the old
    // file in a single step.
    fs::path rewritten = archive.parent_path() / "rewritten.zip";
    ASSERT_TRUE(testkit::writeZip(rewritten, entries));
    fs::rename(rewritten, archive);
}

// A size beyond the end of the file leaves its content whole.
void truncateTo(const fs::path& file, size_t size) {
    std::string bytes = testkit::readFile(file);
    testkit::writeFile(file, bytes.substr(0, std::min(size, bytes.size())));
}

struct Folders {
    fs::path game;
    fs::path home;
    fs::path user; // the program's own folder under home
};

// One row of the table: the damage is done before the engine starts, and the other fields are
// compared once the engine is gone.
struct DamageCase {
    const char* name;
    std::function<void(const Folders&)> damage;
    int exitCode;
    std::vector<std::string> message; // pieces of the one message box shown; empty: none shown
    std::string logLine;              // a line the log must hold, if any
};

class DamagedInputs : public ::testing::TestWithParam<DamageCase> {
protected:
    // The dialog handler holds references to locals of the test body, so it must not stay set
    // after the test. Both hooks are cleared here because TearDown also runs when an assertion has
    // ended the body early.
    void TearDown() override {
        platform::clearDialogHandler();
        platform::setReadFailureStandIn(nullptr);
    }
};

TEST_P(DamagedInputs, EndClearlyAndKeepTheUsersFiles) {
    const DamageCase& c = GetParam();
    testkit::LogCapture log;
    std::vector<std::string> shown;
    // Records each message and answers No at once, so no case waits for a player.
    platform::setDialogHandler({[&](const std::string& text, unsigned) {
                                    shown.push_back(text);
                                    return platform::kAnswerNo;
                                },
                                [](const std::string&) { return std::string(); }});

    // Every case has a game folder of its own under the same relative names.
    KxdFile::forgetIndexes();
    forgetLooseFiles();
    // Creates the engine without starting it, which leaves room to lay out and damage the folders
    // before startUp reads them.
    testkit::EngineRun run;
    Folders f{run.game.game, run.game.dir / "home", run.game.dir / "home" / ".local" / "share" / "kx1-engine"};
    fs::create_directories(f.user / "saves");
    fs::create_directories(f.user / "mods");
    testkit::writeFile(f.user / "zoo.ini", settingsText());
    testkit::writeFile(f.user / "game-folder.txt", f.game.string() + "\n");
    c.damage(f);
    // Taken after the damage: what the program must preserve is the damaged state, not the files
    // as first written.
    const std::map<std::string, std::string> before = filesUnder(f.home);

    // Holds an exit code when start-up ended the program, and is empty when the frame loop can
    // run.
    std::optional<int> ended = run.engine->startUp();
    int code = ended.value_or(0);
    if (!ended) {
        SDL_Window* window = run.engine->window().window;
        SDL_Rect area = usableDisplayArea(window);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        // The whole window has to lie inside the usable display area, whatever size the settings
        // asked for. This is what the AbsurdWindowSize and ZeroWindowSize cases rely on.
        EXPECT_TRUE(w > 0 && h > 0 && x >= area.x && y >= area.y && x + w <= area.x + area.w &&
                    y + h <= area.y + area.h)
            << w << "x" << h << " at " << x << "," << y << " in " << area.w << "x" << area.h;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(run.frame());
        code = run.engine->shutDown();
    }
    // Destroyed before the checks, so that anything the engine logs or writes while going away is
    // included in them.
    run.engine.reset();

    EXPECT_EQ(code, c.exitCode);
    if (c.message.empty()) {
        // The streamed text is evaluated only when the check fails, and then shown has a first
        // element.
        EXPECT_TRUE(shown.empty()) << shown.front();
    } else {
        // ASSERT rather than EXPECT, because the loop below reads shown[0].
        ASSERT_EQ(shown.size(), 1u);
        for (const std::string& piece : c.message)
            EXPECT_NE(shown[0].find(piece), std::string::npos) << piece << " in: " << shown[0];
    }
    if (!c.logLine.empty()) {
        EXPECT_TRUE(log.contains(c.logLine)) << c.logLine;
    }
    // A start that gets as far as the scenario lists writes the player's first scenario state; nothing else.
    std::map<std::string, std::string> after = filesUnder(f.home);
    // Erasing a missing key does nothing, so cases that never write this file need no exception.
    after.erase(".local/share/kx1-engine/saves/user_scenarios.json");
    EXPECT_EQ(after, before);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNotRead = "can't keep settings or saved games";

// Intact changes nothing and shows that the setup itself starts without a message. The final
// lambda turns each name into part of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedInputs,
    ::testing::Values(
        DamageCase{"Intact", [](const Folders&) {}, 0, {}, "[Menu] version label"},
        DamageCase{"RandomUiArchive",
                   [](const Folders& f) { testkit::writeFile(f.game / "ui.kxd", noise(5000, 1)); },
                   1,
                   {"can't show its start screen", "ui/startup.lyt", "ui.kxd is damaged", "KX1_GAME_DIR"},
                   "[Startup] can't build the start screen: ui/startup.lyt"},
        DamageCase{"TruncatedUiArchive",
                   [](const Folders& f) { truncateTo(f.game / "ui.kxd", fs::file_size(f.game / "ui.kxd") / 2); },
                   1,
                   {"ui/startup.lyt", "ui.kxd is damaged"},
                   ""},
        DamageCase{"EmptyUiArchive",
                   [](const Folders& f) { testkit::writeFile(f.game / "ui.kxd", ""); },
                   1,
                   {"ui/startup.lyt", "ui.kxd is damaged"},
                   ""},
        DamageCase{"MissingStartLayout",
                   [](const Folders& f) { dropEntry(f.game / "ui.kxd", "ui/startup.lyt"); },
                   1,
                   {"ui/startup.lyt isn't in the game's data"},
                   ""},
        DamageCase{"GarbageStartLayout",
                   [](const Folders& f) { testkit::writeFile(f.game / "ui" / "startup.lyt", noise(3000, 2)); },
                   1,
                   {"ui/startup.lyt is damaged"},
                   ""},
        DamageCase{"GarbageSettings",
                   [](const Folders& f) { testkit::writeFile(f.user / "zoo.ini", noise(554, 3)); },
                   0,
                   {"zoo.ini holds no settings", "default settings"},
                   "[Menu] version label"},
        DamageCase{"UnreadableSettings",
                   [](const Folders& f) {
                       fs::permissions(f.user / "zoo.ini", fs::perms::none);
                       platform::setReadFailureStandIn(
                           [](const std::string& path) { return path.ends_with("kx1-engine/zoo.ini"); });
                   },
                   0,
                   {"zoo.ini can't be read", "default settings", "leaves the file as it is"},
                   "[Menu] version label"},
        DamageCase{"ReadOnlySettings",
                   [](const Folders& f) {
                       // Leaves out the edgescroll line that every start adds, so the program has
                       // something to write and meets the read-only file.
                       testkit::writeFile(f.user / "zoo.ini", Paths::defaultSettingsText());
                       fs::permissions(f.user / "zoo.ini", fs::perms::owner_read | fs::perms::group_read);
                   },
                   0,
                   {},
                   "zoo.ini is read-only: settings changed in this run are not kept"},
        DamageCase{"FolderForSettings",
                   [](const Folders& f) {
                       // The regular file has to go first, or the folder couldn't take its name.
                       // The inner folder makes it non-empty, so a plain remove fails on it.
                       fs::remove(f.user / "zoo.ini");
                       fs::create_directories(f.user / "zoo.ini" / "inside");
                   },
                   0,
                   {"zoo.ini is a folder", "default settings"},
                   "[Menu] version label"},
        // A file where the user folder's parent should be stands in for a home folder that cannot be written
        // to (which the superuser running the tests could write to anyway).
        DamageCase{"HomeNotWritable",
                   [](const Folders& f) {
                       // This also removes the settings and saves made above, so the snapshot
                       // holds just the empty .local file.
                       fs::remove_all(f.home / ".local");
                       testkit::writeFile(f.home / ".local", "");
                   },
                   0,
                   {"couldn't make its folder", kNotRead},
                   "[Menu] version label"},
        DamageCase{"TruncatedLanguageLibrary",
                   [](const Folders& f) {
                       truncateTo(f.game / "lang0.dll", fs::file_size(f.game / "lang0.dll") * 3 / 4);
                       // Confirms that the cut library still opens, so the case exercises the
                       // loading of strings and not a failure to open the file.
                       PeResource* library = PeResource::open((f.game / "lang0.dll").string());
                       EXPECT_TRUE(library) << "the headers must still parse";
                       PeResource::close(library);
                   },
                   0,
                   {},
                   "Warning: Could not load strings from "},
        DamageCase{"AbsurdWindowSize",
                   [](const Folders& f) {
                       std::string text = settingsText();
                       size_t at = text.find("screenwidth=1280\r\nscreenheight=720");
                       // 34 is the length of the text searched for: 16 characters, 2 for the line
                       // break and 16 more. If the default settings stop containing it, find gives
                       // npos and replace throws, so the case can't pass on undamaged settings.
                       // The new height doesn't fit in 32 bits.
                       text.replace(at, 34, "screenwidth=-5\r\nscreenheight=1000000000000");
                       testkit::writeFile(f.user / "zoo.ini", text);
                   },
                   0,
                   {},
                   "[Menu] version label"},
        DamageCase{"ZeroWindowSize",
                   [](const Folders& f) {
                       std::string text = settingsText();
                       size_t at = text.find("screenwidth=1280\r\nscreenheight=720");
                       // Zero is tried apart from the negative width above, since a check for
                       // negative values alone would let it through.
                       text.replace(at, 34, "screenwidth=0\r\nscreenheight=0");
                       testkit::writeFile(f.user / "zoo.ini", text);
                   },
                   0,
                   {},
                   "[Menu] version label"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace kx1
