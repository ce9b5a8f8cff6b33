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
    EXPECT_EQ(seen->filters[1].text, "Engine save (*.kx1save)");
    EXPECT_EQ(seen->filters[3].patterns, std::vector<std::string>{"*"});

    EXPECT_EQ(SaveGame::askSharePath(), "");
    EXPECT_TRUE(seen->save);
    EXPECT_EQ(seen->title, "Save a zoo...");
    ASSERT_EQ(seen->filters.size(), 1u);
    EXPECT_EQ(seen->filters[0].text, "Engine save (*.kx1save)");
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
    EXPECT_EQ(SaveGame::dialogHook(1), "kx1save");
    EXPECT_EQ(SaveGame::dialogHook(7), "kx1save");
    answer = {(dir / "mine").string(), 1};
    EXPECT_EQ(SaveGame::askSharePath(), (dir / "mine.kx1save").string());
    EXPECT_TRUE(log.contains("[Save] dialog selected format 1"));
    // The dialogs do not remember what was chosen: the callers do, once the save or the load worked.
    EXPECT_EQ(SaveGame::lastFile(), "");
    answer = {(dir / "theirs.zoo").string(), 1};
    EXPECT_EQ(SaveGame::askLoadPath(), (dir / "theirs.zoo").string());
}

} // namespace

} // namespace kx1
