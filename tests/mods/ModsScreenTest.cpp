// The Mods screen over the sample game's scenario picker: its build, both lists with their rows, sorting and
// selection, the details and the action button, the repository rows from a scripted library, the folder
// picker, and the text helpers.

#include "mods/ModsScreen.h"

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "mods/ModCrate.h"
#include "mods/ModsMove.h"
#include "platform/Dialogs.h"
#include "platform/SharedLibrary.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Pins the text helpers by value, without a screen. In names, bracketed asides go with their
// nesting, runs of blanks become one and blanks before a colon vanish, so "Big Cats (deluxe)
// (beta) : Lions" gives "Big Cats: Lions". A name that is nothing but an aside is kept whole, and
// so is a bracket without a partner.
TEST(ModsScreenText, ShortNamesSizesAndElidedPaths) {
    const struct {
        const char* name;
        const char* shortName;
    } names[] = {
        {"Big Cats (deluxe) (beta) : Lions", "Big Cats: Lions"},
        {"(only an aside)", "(only an aside)"},
        {"  Two   blanks (a (nested) one) here ", "Two blanks here"},
        {"Odd ) bracket", "Odd ) bracket"},
        {"Colon  :  :here", "Colon::here"},
    };
    for (const auto& n : names)
        EXPECT_EQ(shortModName(n.name), n.shortName) << n.name;

    // The unit changes at exactly 1048576 bytes. One byte less is still shown in KB and rounds up
    // to 1024.
    const struct {
        int64_t bytes;
        const char* text;
    } sizes[] = {{0, "0 KB"},
                 {1048575, "1024 KB"},
                 {1048576, "1.0 MB"},
                 {int64_t(1) << 30, "1.0 GB"},
                 {int64_t(456) << 20, "456.0 MB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(formatSize(s.bytes), s.text) << s.bytes;

    const std::string path = "/home/player/zoo/mods/ab"; // 24 characters stay
    EXPECT_EQ(elideFront(path, 24), path);
    const std::string thirty = "/home/player/games/zoo/modsxyz";
    ASSERT_EQ(thirty.size(), 30u);
    // The dots count towards the limit: 30 characters cut to 24 leave room for 21, so the first 9
    // go.
    EXPECT_EQ(elideFront(thirty, 24), "..." + thirty.substr(9));
    // Counted and cut by characters, never inside one.
    EXPECT_EQ(elideFront("/m\xc3\xa9nagerie/\xc3\xa9l\xc3\xa9phants/d\xc3\xa9j\xc3\xa0", 10),
              "...ts/d\xc3\xa9j\xc3\xa0");
    // Three characters in six bytes: a limit applied to bytes would cut this one.
    EXPECT_EQ(elideFront("\xc3\xa9\xc3\xa9\xc3\xa9", 3), "\xc3\xa9\xc3\xa9\xc3\xa9");

    // The need is twice the size plus 256 MB: 2 * 100 + 256 = 456. Doubling INT64_MAX / 2 gives
    // INT64_MAX - 1, and adding 256 MB would overflow, so the result stops at INT64_MAX. A size of
    // 0 still asks for the 256 MB.
    EXPECT_EQ(downloadNeed(int64_t(100) << 20), int64_t(456) << 20);
    EXPECT_EQ(downloadNeed(INT64_MAX / 2), INT64_MAX);
    EXPECT_EQ(downloadNeed(0), 268435456);
}

std::string standIn() {
    return std::string(KX1_MODCRATE_STANDINS) + "/scripted/libmodcrate.so";
}

// Polls until the status is neither 2 nor 5, the two that count as still busy here. It gives up
// after 6000 waits of 5 ms, about 30 seconds, and returns the busy status, so a stuck library
// shows up as a failed comparison and not as a hang.
int screenSettledStatus() {
    for (int i = 0; i < 6000; ++i) {
        const int s = ModCrate::status();
        if (s != 2 && s != 5)
            return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ModCrate::status();
}

// Waits up to about 30 seconds for the folder sizes still being measured. The inner block releases
// the mutex before the sleep; holding it would keep out whoever empties pending. Running out of
// time isn't reported here, only by the checks that follow.
void waitForSizes() {
    for (int i = 0; i < 6000; ++i) {
        {
            std::lock_guard<std::mutex> hold(FolderSizes::mutex);
            if (FolderSizes::pending.empty())
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Fixture for the Mods screen over a real layout. The sample game is copied once per suite and
// used as the working folder, while each test gets its own user folder, mods folder and mods.cfg.
// Tests add mods, call build(), press buttons by calling the screen's functions, and read the
// result back from the widgets by id.
class ModsScreenRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*folder / "game", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(Paths::init());
        forgetLooseFiles();
        float progress = 0;
        resources.loadResourceMap(&progress, 50);
        resources.loadStrings(&progress, 100);
        Mods::resetState();
        ModCrate::resetForTests((user / "none.so").string());
        // The sort choices, the shown tab and the cheat flag are static and would carry over from
        // one test to the next, so SetUp and TearDown put them back between them.
        ModsScreenState::localSort = 0;
        ModsScreenState::repoSort = 0;
        savedMoney = ExtraFlags::infinitemoney;
        ExtraFlags::infinitemoney = false;
        // The handlers read answer and picked at the moment they're called, so a test can change
        // either between two actions. They capture this, which is why TearDown must remove them
        // before the fixture goes.
        platform::setDialogHandler({[this](const std::string& text, unsigned) {
                                        questions.push_back(text);
                                        return answer;
                                    },
                                    [this](const std::string&) { return picked; }});
        std::lock_guard<std::mutex> hold(ModsMove::mutex);
        ModsMove::resultText.clear();
    }
    void TearDown() override {
        layout.reset();
        platform::clearDialogHandler();
        // A test may have installed a query that refers to its own local variables, which are gone
        // by now, so it is dropped before the remaining steps.
        setFreeSpaceQuery(nullptr);
        // Lets work still under way in the library finish before the reset takes the library from
        // under it.
        screenSettledStatus();
        ModCrate::resetForTests("");
        Mods::resetState();
        ExtraFlags::infinitemoney = savedMoney;
        ModsScreenState::repoTabShown = false;
    }
    void addMod(const std::string& name, const std::string& manifest) {
        fs::create_directories(mods / name);
        testkit::writeFile(mods / name / "mod.json", manifest);
    }
    // The first request for a folder's size only starts the measuring, so the rows are built
    // without sizes. Waiting and then updating fills them in, and tests can compare whole rows.
    void build() {
        layout.reset(buildModsScreen(&resources, "ui/scenario.lyt"));
        ASSERT_TRUE(layout);
        waitForSizes();
        updateModsScreen(layout.get(), &resources);
    }
    UiListBox* list() { return dynamic_cast<UiListBox*>(layout->findElement(50002)); }
    // Joins the two columns into one string, as in "[Off]  birds | 0 KB", and leaves out the bar
    // when the right one is empty.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const UiListBox::Row& r : list()->rows)
            out.push_back(r.text + (r.rightText.empty() ? "" : " | " + r.rightText));
        return out;
    }
    std::string details() { return dynamic_cast<UiText*>(layout->findElement(50004))->getText(); }
    UiButton* button(int id) { return dynamic_cast<UiButton*>(layout->findElement(id)); }
    std::string caption(int id) { return button(id)->caption; }
    // Moving the selection is followed by showModDetails(), so the details, the changes list and
    // the action button describe the new row when a test reads them.
    void select(int row) {
        list()->setSelected(row);
        showModDetails(layout.get(), &resources);
    }

    static testkit::TempDir* folder;
    testkit::TempDir user;
    fs::path mods = user / "mods";
    // The order of the members matters. The working folder is set before Config opens zoo.ini by
    // its relative name, resources takes the address of config, and layout comes after resources
    // so that it is destroyed first.
    testkit::ScopedCwd cwd{*folder / "game"};
    testkit::SwitchedOnMods switches{user / "mods.cfg", mods, {}};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
    std::unique_ptr<UiLayout> layout;
    std::vector<std::string> questions;
    // A question that a test didn't expect is answered with Cancel.
    int answer = platform::kAnswerCancel;
    std::string picked;
    bool savedMoney = false;
};
testkit::TempDir* ModsScreenRun::folder = nullptr;

TEST_F(ModsScreenRun, TheScreenOverTheScenarioPicker) {
    build();
    auto* shown = list();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->dy, 196); // shortened from 240
    EXPECT_EQ(shown->clickAction, 102);
    EXPECT_EQ(dynamic_cast<UiText*>(layout->findElement(14101))->getText(), "Mods");
    EXPECT_EQ(dynamic_cast<UiText*>(layout->findElement(14103))->getText(), "It changes");
    EXPECT_EQ(caption(7141), "Folder...");
    EXPECT_EQ(caption(7145), "Add a mod...");
    EXPECT_EQ(caption(7146), "Sort: Name");
    EXPECT_TRUE(button(7143)->hidden);
    EXPECT_TRUE(button(7144)->hidden); // no repository library here
    // The appended buttons answer their own ids.
    for (int id : {7141, 7144, 7145, 7146})
        EXPECT_EQ(button(id)->defaultAction(), id);
    const std::string line = dynamic_cast<UiText*>(layout->findElement(7142))->getText();
    // The folder as elided for the line (a temporary folder's name may be short enough to show whole).
    EXPECT_EQ(line.rfind("Folder: " + elideFront(mods.string(), 24), 0), 0u) << line;
    EXPECT_NE(line.find(" free"), std::string::npos) << line;

    // An empty folder: the cheat row alone, its details ending with the short empty-folder sentence.
    EXPECT_EQ(rows(), std::vector<std::string>{"[Off]  Cheat: infinite money"});
    EXPECT_EQ(shown->selected(), 0);
    const std::string text = details();
    EXPECT_EQ(text.rfind("Cheat: infinite money\n\nSwitched off\n\nBuy anything", 0), 0u) << text;
    EXPECT_NE(text.find("No mods in this folder yet: put one in the mods folder, or choose another folder."),
              std::string::npos);
    EXPECT_EQ(caption(50008), "Enable");
    // The cheat row is selected, so the action button works on the flag itself, and the row and
    // caption follow at once.
    modsScreenAction(layout.get(), &resources);
    EXPECT_TRUE(ExtraFlags::infinitemoney);
    EXPECT_EQ(rows(), std::vector<std::string>{"[On]  Cheat: infinite money"});
    EXPECT_EQ(caption(50008), "Disable");
}

TEST_F(ModsScreenRun, LocalRowsDetailsSortingAndSwitches) {
    addMod("Cats", R"({"name": "Big Cats (deluxe) (beta) : Lions", "version": "2", "author": "Kim",
                       "about": "Roaring.", "replaces": ["animals/lion"]})");
    addMod("Birds", R"({"name": "birds", "dependencies": ["Cats"]})");
    addMod("Plain", R"({"name": "Plain", "settings": [{"name": "x"}]})");
    testkit::writeFile(mods / "Cats" / "big.kxd", std::string(2048, 'c'));
    build();
    // The cheat row stays on top. The others follow by shown name, not by folder, and without
    // regard to case: birds comes before Plain. Manifests of a few dozen bytes round to 0 KB.
    EXPECT_EQ(rows(), (std::vector<std::string>{"[Off]  Cheat: infinite money", "[Off]  Big Cats: Lions | 2 KB",
                                                "[Off]  birds | 0 KB", "[Off]  Plain | 0 KB"}));
    // With mods present the first mod is selected, not the cheat row above it.
    EXPECT_EQ(list()->selected(), 1);
    EXPECT_EQ(details().rfind("Big Cats (deluxe) (beta) : Lions  (version 2)\nby Kim\n\nSwitched off - 2 KB on disk\n\n"
                              "Roaring.",
                              0),
              0u)
        << details();
    auto* changes = dynamic_cast<UiListBox*>(layout->findElement(50006));
    ASSERT_EQ(changes->rows.size(), 1u);
    EXPECT_EQ(changes->rows[0].text, "animals/lion");
    select(3);
    EXPECT_EQ(changes->rows.at(0).text, "Its own settings: Game Options > Mods & Updates");
    select(2);
    EXPECT_EQ(changes->rows.at(0).text, "(it doesn't say)");

    // Switching birds on takes Cats along; Cats is then required and can't be switched off.
    modsScreenAction(layout.get(), &resources);
    EXPECT_EQ(Mods::readSwitches().enabled, (std::set<std::string>{"Birds", "Cats"}));
    EXPECT_EQ(list()->selectedKey(), "Birds");
    select(1);
    EXPECT_EQ(caption(50008), "Required");
    EXPECT_TRUE(button(50008)->isDisabled());
    EXPECT_NE(details().find("Required by birds. Switch that mod off first."), std::string::npos);
    // Switching birds off releases Cats but leaves it on, so its button offers Disable again.
    select(2);
    modsScreenAction(layout.get(), &resources);
    select(1);
    EXPECT_EQ(caption(50008), "Disable");
    EXPECT_FALSE(button(50008)->isDisabled());

    // A refused switch says why.
    addMod("Needy", R"({"name": "Needy", "dependencies": ["Gone"]})");
    // Needy was added after the screen was built, so the list has to be read again before it has a
    // row.
    refreshModsList(layout.get(), &resources);
    list()->setSelected(3); // Needy, by name
    ASSERT_EQ(list()->selectedKey(), "Needy");
    modsScreenAction(layout.get(), &resources);
    EXPECT_EQ(details().rfind("Missing required mod: Gone\n\nNeedy", 0), 0u) << details();

    // The sort keys cycle back after four presses; the selected mod stays selected.
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        cycleModsSort(layout.get(), &resources);
        labels.push_back(caption(7146));
        EXPECT_EQ(list()->selectedKey(), "Needy");
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Sort: Size", "Sort: Switched on", "Sort: Newest", "Sort: Name"}));
    // A fifth press, from Name on to Size. Row 0 is still the cheat, so the largest mod is at row
    // 1.
    cycleModsSort(layout.get(), &resources); // by size: the 2 KB mod first
    EXPECT_EQ(list()->rows.at(1).key, "Cats");
}

class RepoScreenRun : public ModsScreenRun {
protected:
    void SetUp() override {
        ModsScreenRun::SetUp();
        ModCrate::resetForTests(standIn());
        void* lib = platform::openLibrary(standIn(), nullptr);
        script = reinterpret_cast<void (*)(const char*, int, int, const char*)>(
            platform::librarySymbol(lib, "standin_script"));
        installs = reinterpret_cast<int (*)()>(platform::librarySymbol(lib, "standin_installs"));
        ASSERT_TRUE(script && installs);
    }
    // The catalogue is set before the screen is built and the tab opened, so it is there when the
    // list is fetched. Status 3 means the library has settled with it, and only the update after
    // that puts its rows on the screen.
    void showRepo(const std::string& catalogue) {
        script(catalogue.c_str(), 0, 0, "");
        build();
        ASSERT_FALSE(button(7144)->hidden);
        switchModsTab(layout.get(), &resources);
        ASSERT_EQ(screenSettledStatus(), 3);
        updateModsScreen(layout.get(), &resources);
    }
    // Writes the version record of one part, which is how the screen knows that a part is there
    // and whether it is older than the catalogue's version.
    void record(const std::string& folderName, const std::string& part, const std::string& version) {
        fs::create_directories(mods / folderName / ".modcrate");
        testkit::writeFile(mods / folderName / ".modcrate" / (part + ".json"), "{\"version\": \"" + version + "\"}\n");
    }
    void (*script)(const char*, int, int, const char*) = nullptr;
    int (*installs)() = nullptr;
};

TEST_F(RepoScreenRun, RowsOfTheRepository) {
    record("Trio", "one", "2");
    record("Trio", "two", "1");
    record("Trio", "three", "2");
    record("Pair", "a", "5");
    showRepo(R"({"mods": [
        {"id": "trio", "name": "Trio (all) : Three", "folder": "Trio", "version": "2", "parts": [
            {"id": "one", "name": "One", "size": 1048576}, {"id": "two", "name": "Two", "size": 2048},
            {"id": "three", "name": "Three", "size": 1024, "files": 1}]},
        {"id": "single", "name": "Single", "parts": [{"id": "only", "size": 3072}]},
        {"id": "none", "name": "Nothing"},
        {"id": "pair", "name": "Pair", "folder": "Pair", "version": "5", "parts": [
            {"id": "a", "name": "A", "size": 1024}, {"id": "b", "name": "B", "size": 1024}]}]})");
    EXPECT_EQ(dynamic_cast<UiText*>(layout->findElement(14101))->getText(), "Mod repository");
    EXPECT_EQ(caption(7144), "Your mods");
    // Sorted by name, whatever the catalogue's order. Pair has a record for one part of two.
    // Single has one part and so a single row, and Nothing has no parts and no row. Trio's total
    // is 1048576 + 2048 + 1024 bytes, shown as 1.0 MB; its header says [Have] although Two is
    // recorded as 1 against 2, while the details count only the two current parts.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"Pair | 1 of 2 - 2 KB", "      [Have]  A | 1 KB", "      B | 1 KB",
                                        "Single | 3 KB", "[Have]  Trio: Three | 1.0 MB", "      [Have]  One | 1.0 MB",
                                        "      [Update]  Two | 2 KB", "      [Have]  Three | 1 KB"}));
    // The header row of Trio: one part is older, so it is the next download.
    list()->setSelected(4);
    showModDetails(layout.get(), &resources);
    EXPECT_EQ(details(), "Trio (all) : Three  (version 2)\n\n3 parts, 1.0 MB in all. You have 2 of them.\nDownload "
                         "next: Two (2 KB).");
    EXPECT_EQ(caption(50008), "Download next");
    auto* parts = dynamic_cast<UiListBox*>(layout->findElement(50006));
    ASSERT_EQ(parts->rows.size(), 3u);
    EXPECT_EQ(parts->rows[1].text, "Two  2 KB  - older");
    list()->setSelected(7);
    showModDetails(layout.get(), &resources);
    EXPECT_EQ(details(), "Trio (all) : Three  (version 2)\n\nThree: 1 KB, 1 files\nIn your mods.");
    EXPECT_EQ(caption(50008), "Download again");

    // Three presses of the sort button come back to the name order.
    for (int i = 0; i < 3; ++i)
        cycleModsSort(layout.get(), &resources);
    EXPECT_EQ(caption(7146), "Sort: Name");
}

TEST_F(RepoScreenRun, ADownloadNeedsRoomOnTheDrive) {
    showRepo(R"({"mods": [{"id": "lions", "name": "Lions", "parts": [{"id": "base", "size": 104857600}]},
                          {"id": "huge", "name": "Huge", "parts": [{"id": "all", "size": 4611686018427387904}]}]})");
    const int before = installs(); // the stand-in counts the installs of the whole run
    int64_t freeBytes = int64_t(400) << 20;
    // freeBytes is captured by reference, so assigning to it below changes how much room the next
    // attempt finds.
    setFreeSpaceQuery([&](const std::string&, int64_t& bytes) {
        bytes = freeBytes;
        return true;
    });
    ASSERT_EQ(list()->rows.at(1).key, "lions/base");
    list()->setSelected(1);
    showModDetails(layout.get(), &resources);
    modsScreenAction(layout.get(), &resources);
    EXPECT_EQ(details(), "Not enough room for Lions: it needs about 456.0 MB free while it downloads, and the mods "
                         "folder's drive has 400.0 MB.\n\nPick a mods folder on a drive with more room: Folder...");
    // Still 3, so the refusal came before any download began.
    EXPECT_EQ(ModCrate::status(), 3);

    // A part so large that twice its size can't be counted still needs more than any drive has.
    freeBytes = int64_t(1) << 50;
    // Huge is 2^62 bytes. Twice that is 2^63, one more than int64_t can hold, so the need stops at
    // the largest value and still exceeds the 2^50 bytes free.
    list()->setSelected(0);
    modsScreenAction(layout.get(), &resources);
    EXPECT_EQ(details().rfind("Not enough room for Huge: it needs about ", 0), 0u) << details();
    EXPECT_EQ(installs(), before);

    // Exactly the 456 MB needed is enough: 2 * 100 + 256.
    freeBytes = int64_t(456) << 20;
    list()->setSelected(1);
    modsScreenAction(layout.get(), &resources);
    EXPECT_EQ(screenSettledStatus(), 3);
    EXPECT_EQ(installs(), before + 1);
    updateModsScreen(layout.get(), &resources);
    EXPECT_NE(details().find("Downloaded: it's in your mods, switched off. Switch it on in Your mods."),
              std::string::npos)
        << details();
}

TEST_F(ModsScreenRun, TheFolderPicker) {
    addMod("Cats", R"({"name": "Cats"})");
    build();
    const std::string cfgBefore = testkit::readFile(user / "mods.cfg");

    // The folder it is already, and a folder inside it, change nothing.
    for (const fs::path& p : {mods, mods / "Cats", mods / "sub"}) {
        picked = p.string();
        chooseModsFolder(layout.get(), &resources);
        EXPECT_EQ(testkit::readFile(user / "mods.cfg"), cfgBefore) << p;
    }
    EXPECT_TRUE(questions.empty());
    select(1);
    // The refusal is shown above the selected mod's details and not asked as a question, so
    // questions stays empty.
    EXPECT_NE(details().find("Your mods weren't moved: The new folder is inside the mods folder. The mods folder is as "
                             "it was."),
              std::string::npos)
        << details();

    // Another folder: the question, and No only switches the folder.
    const fs::path other = user / "other";
    picked = other.string();
    answer = platform::kAnswerNo;
    chooseModsFolder(layout.get(), &resources);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Move your mod to " + other.string() +
                  "?\n\nYes: they're copied there now (you can keep using the menu), and the old copies "
                  "are removed the next time the game starts.\nNo: use the new folder; your mods stay in " +
                  mods.string() + ".");
    EXPECT_EQ(Mods::folder(), other.string());
    EXPECT_TRUE(fs::exists(mods / "Cats"));

    // From a folder without mods: switched without a question.
    picked = mods.string();
    // The current folder, other, holds no mods, so there is nothing to ask about and the count of
    // questions stays at 1.
    chooseModsFolder(layout.get(), &resources);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Mods::folder(), mods.string());
}

// An unknown size comes back as -1, and that same call queues the measuring. Once measured, 100 is
// kept even after a file of 50 bytes is added. Only forgetFolderSize() makes the next call start
// over and arrive at 150.
TEST_F(ModsScreenRun, FolderSizesAreMeasuredOnceAndForgottenOnRequest) {
    const std::string path = (user / "measured").string();
    fs::create_directories(path);
    testkit::writeFile(fs::path(path) / "a", std::string(100, 'a'));
    EXPECT_EQ(folderSize(path), -1);
    waitForSizes();
    EXPECT_EQ(folderSize(path), 100);
    testkit::writeFile(fs::path(path) / "b", std::string(50, 'b'));
    EXPECT_EQ(folderSize(path), 100);
    forgetFolderSize(path);
    EXPECT_EQ(folderSize(path), -1);
    waitForSizes();
    EXPECT_EQ(folderSize(path), 150);
}

} // namespace

} // namespace kx1
