// The load and save dialogs of saved zoos: what they open on, the file types they offer, the folder of saved
// zoos and what a cancelled or a chosen file gives.

#include "save/SaveDialogs.h"

#include "TestFiles.h"
#include "foundation/Settings.h"
#include "platform/FileDialogs.h"
#include "platform/KnownFolders.h"
#include "save/SaveGame.h"

#include <gtest/gtest.h>

#include <optional>

namespace kx1 {

namespace {

struct SavedZooDialogs : ::testing::Test {
    SavedZooDialogs() {
        testkit::writeFile(ini, "[user]\r\n");
        platform::setFileChooserStandIn([this](const platform::FileDialog& dialog) {
            seen = dialog;
            return answer;
        });
    }
    std::string folder() const { return (platform::documentsFolder() / "kx1-engine" / "Saved Games").string(); }
    testkit::TempDir dir;
    std::filesystem::path ini = dir / "zoo.ini";
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", ini.string()};
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    testkit::ScopedEnv userDirs{"XDG_CONFIG_HOME", (dir / "config").string()};
    std::optional<platform::FileDialog> seen;
    platform::FileChoice answer;
};

TEST_F(SavedZooDialogs, WithNoRememberedFileTheyOpenInTheSavedGamesFolder) {
    testkit::LogCapture log;
    EXPECT_EQ(SaveGame::askLoadPath(), "");
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->save);
    EXPECT_EQ(seen->title, "Load a zoo...");
    EXPECT_EQ(seen->folder, folder());
    EXPECT_EQ(seen->file, "");
    // The folder is made even when the player cancels; nothing is logged.
    EXPECT_TRUE(std::filesystem::is_directory(folder()));
    EXPECT_FALSE(log.contains("[Save]"));
    ASSERT_EQ(seen->filters.size(), 4u);
    EXPECT_EQ(seen->filters[0].text, "All saved zoos (*.kx1save, *.zoo)");
    EXPECT_EQ(seen->filters[0].patterns, (std::vector<std::string>{"*.kx1save", "*.zoo"}));
    EXPECT_EQ(seen->filters[1].text, "Kestrelia Saved Game (*.kx1save)");
    EXPECT_EQ(seen->filters[3].patterns, std::vector<std::string>{"*"});

    EXPECT_EQ(seen->defaultExtension, "kx1save");
    EXPECT_TRUE(seen->mustExist);
    EXPECT_FALSE(seen->overwritePrompt);
    EXPECT_FALSE(seen->typeChanged);

    EXPECT_EQ(SaveGame::askSharePath(), "");
    EXPECT_TRUE(seen->save);
    EXPECT_EQ(seen->title, "Save a zoo...");
    ASSERT_EQ(seen->filters.size(), 2u);
    EXPECT_EQ(seen->filters[0].text, "Shared zoo (*.zoo)");
    EXPECT_EQ(seen->filters[0].patterns, std::vector<std::string>{"*.zoo"});
    EXPECT_EQ(seen->filters[1].text, "Engine-only save (*.kx1save)");
    EXPECT_EQ(seen->filters[1].patterns, std::vector<std::string>{"*.kx1save"});
    EXPECT_EQ(seen->defaultExtension, "zoo");
    EXPECT_FALSE(seen->mustExist);
    EXPECT_TRUE(seen->overwritePrompt);
    EXPECT_TRUE(seen->typeChanged);
    EXPECT_FALSE(log.contains("[Save]"));
}

TEST_F(SavedZooDialogs, ARememberedFileIsPreselectedWhenItFitsThePathBuffer) {
    const std::string remembered = (dir / "zoos" / "lakeside.kx1save").string();
    SaveGame::rememberLastFile(remembered);
    for (bool share : {false, true}) {
        SaveGame::askPath(share);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->file, remembered);
        EXPECT_EQ(seen->folder, "");
    }
    SaveGame::rememberLastFile("/" + std::string(SaveGame::kDialogPathLimit, 'a'));
    SaveGame::askLoadPath();
    EXPECT_EQ(seen->file, "");
    EXPECT_EQ(seen->folder, "");
}

TEST_F(SavedZooDialogs, TheSaveDialogGivesItsTypesExtensionAndLogsTheType) {
    testkit::LogCapture log;
    EXPECT_EQ(SaveGame::dialogHook(1), "zoo");
    EXPECT_EQ(SaveGame::dialogHook(2), "kx1save");
    EXPECT_EQ(SaveGame::dialogHook(7), "zoo");
    answer = {(dir / "shared").string(), 1};
    EXPECT_EQ(SaveGame::askSharePath(), (dir / "shared.zoo").string());
    EXPECT_TRUE(log.contains("[Save] dialog selected format 1"));
    answer = {(dir / "mine").string(), 2};
    EXPECT_EQ(SaveGame::askSharePath(), (dir / "mine.kx1save").string());
    EXPECT_TRUE(log.contains("[Save] dialog selected format 2"));
    // The dialogs do not remember what was chosen: the callers do, once the save or the load worked.
    EXPECT_EQ(SaveGame::lastFile(), "");
    // The load dialog takes only a file that is there, a name without extension as a saved game of its own.
    testkit::writeFile(dir / "theirs.zoo", "zoo");
    testkit::writeFile(dir / "lakeside.kx1save", "save");
    answer = {(dir / "theirs.zoo").string(), 1};
    EXPECT_EQ(SaveGame::askLoadPath(), (dir / "theirs.zoo").string());
    answer = {(dir / "lakeside").string(), 1};
    EXPECT_EQ(SaveGame::askLoadPath(), (dir / "lakeside.kx1save").string());
    answer = {(dir / "gone.kx1save").string(), 1};
    EXPECT_EQ(SaveGame::askLoadPath(), "");
}

} // namespace

} // namespace kx1
