// The file dialogs behind their interface: zenity's argument vector, the file types, the stand-in that answers
// for the player, the extension a save name is given and the question before a file is replaced.

#include "platform/FileDialogs.h"

#include "TestFiles.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using platform::FileChoice;
using platform::FileDialog;
using platform::FileFilter;

// The order matters: tests index this list from 0, while the type numbers in FileChoice, filterOf
// and typeChanged count from 1. kTypes[1], the zoo type, is therefore type 2.
const std::vector<FileFilter> kTypes = {
    {"Engine save (*.kx1save)", {"*.kx1save"}}, {"Base-game zoos (*.zoo)", {"*.zoo"}}, {"All files (*.*)", {"*"}}};

TEST(FileDialogs, ZenityIsGivenOneArgumentPerOption) {
    FileDialog load;
    load.title = "Load a zoo...";
    load.filters = kTypes;
    // The folder is expected back with a slash at its end, which makes zenity open it instead of
    // preselecting a file of that name.
    load.folder = "/home/p/Saved Games";
    EXPECT_EQ(platform::zenityArguments(load),
              (std::vector<std::string>{
                  "zenity", "--file-selection", "--title=Load a zoo...", "--filename=/home/p/Saved Games/",
                  "--file-filter=Engine save (*.kx1save) | *.kx1save", "--file-filter=Base-game zoos (*.zoo) | *.zoo",
                  "--file-filter=All files (*.*) | *"}));

    FileDialog save;
    save.save = true;
    save.overwritePrompt = true;
    save.title = "Save a zoo...";
    save.filters = {{"All saved zoos", {"*.kx1save", "*.zoo"}}};
    // The spaces, semicolon and tilde must come through unquoted and unchanged, because the name
    // is one element of an argument vector and no shell reads it. A given file also takes
    // precedence over the folder set below.
    save.file = "/tmp/a zoo; rm -rf ~.kx1save";
    save.folder = "/ignored";
    EXPECT_EQ(platform::zenityArguments(save),
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Save a zoo...", "--save",
                                        "--confirm-overwrite", "--filename=/tmp/a zoo; rm -rf ~.kx1save",
                                        "--file-filter=All saved zoos | *.kx1save *.zoo"}));
    // Without the overwrite prompt zenity asks nothing before a file is replaced.
    save.overwritePrompt = false;
    // Without --confirm-overwrite, which held index 4 in the vector above, the file name moves up
    // from index 5.
    EXPECT_EQ(platform::zenityArguments(save)[4], "--filename=/tmp/a zoo; rm -rf ~.kx1save");
}

TEST(FileDialogs, FileTypesMatchWholeNamesWithoutCase) {
    EXPECT_TRUE(platform::matchesFilter("Zoo.KX1SAVE", kTypes[0]));
    EXPECT_FALSE(platform::matchesFilter("zoo.kx1save.bak", kTypes[0]));
    // The pattern "*.kx1save" needs the dot, so the bare extension is not a match.
    EXPECT_FALSE(platform::matchesFilter("kx1save", kTypes[0]));
    EXPECT_TRUE(platform::matchesFilter("anything", kTypes[2]));
    // Both "*.zoo" and "*" match here; the first matching type wins, giving 2 and not 3.
    EXPECT_EQ(platform::filterOf("old.zoo", kTypes), 2);
    EXPECT_EQ(platform::filterOf("notes.txt", kTypes), 3);
    // No type in this list matches, and the answer falls back to the first one.
    EXPECT_EQ(platform::filterOf("notes.txt", {kTypes[0]}), 1);
}

// Fixture that puts a canned answer in place of the desktop chooser, so that chooseFile runs its
// own steps after the choice: completing the extension, checking existence and asking about
// replacement.
struct FileDialogAnswers : ::testing::Test {
    void answer(FileChoice choice) {
        platform::setFileChooserStandIn([this, choice](const FileDialog& dialog) {
            asked = dialog.title;
            return choice;
        });
    }
    FileDialog saveDialog() const {
        FileDialog d;
        d.save = true;
        d.title = "Save a zoo...";
        d.filters = kTypes;
        d.defaultExtension = "kx1save";
        // Gets the number of the selected type and returns its extension without a dot: 2 gives
        // "zoo", every other number "kx1save".
        d.typeChanged = [](int filter) { return filter == 2 ? std::string("zoo") : std::string("kx1save"); };
        d.overwritePrompt = true;
        return d;
    }
    // The replace test installs a handler that refers to its own local variables, so it must not
    // stay installed for later tests.
    void TearDown() override { platform::clearDialogHandler(); }
    testkit::TempDir dir;
    std::string asked;
};

TEST_F(FileDialogAnswers, ASaveNameWithoutExtensionGetsTheSelectedTypes) {
    const std::string bare = (dir / "lakeside").string();
    answer({bare, 1});
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, bare + ".kx1save");
    EXPECT_EQ(asked, "Save a zoo...");
    answer({bare, 2});
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, bare + ".zoo");
    // A name with its own extension stays as given when a type takes it (here "All files"), else it is completed
    // like a name without one; without a type hook the dialog's one default extension.
    answer({bare + ".old", 1});
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, bare + ".old");
    FileDialog zoosOnly = saveDialog();
    zoosOnly.filters = {kTypes[0], kTypes[1]};
    // ".zoolakeside" merely begins like a zoo extension. "*.zoo" must match up to the end of the
    // name, and with "All files" gone no type takes it, so type 2 adds ".zoo".
    answer({bare + ".zoolakeside", 2});
    EXPECT_EQ(platform::chooseFile(zoosOnly).path, bare + ".zoolakeside.zoo");
    // Type 1 is selected, yet the name stays as it is because type 2 matches it without regard to
    // case.
    answer({bare + ".ZOO", 1});
    EXPECT_EQ(platform::chooseFile(zoosOnly).path, bare + ".ZOO");
    FileDialog plain = saveDialog();
    plain.typeChanged = nullptr;
    answer({bare, 2});
    EXPECT_EQ(platform::chooseFile(plain).path, bare + ".kx1save");
    // An empty choice stands for a cancelled dialog; no extension may be added to it.
    answer({});
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, "");
}

TEST_F(FileDialogAnswers, AMustExistDialogAnswersOnlyAFileThatIsThere) {
    FileDialog load;
    load.title = "Load a zoo...";
    load.filters = kTypes;
    load.defaultExtension = "kx1save";
    load.mustExist = true;
    const std::string bare = (dir / "lakeside").string();
    answer({bare, 1});
    // Neither the bare name nor its completed form exists yet, so the result is the same empty
    // path as after a cancel.
    EXPECT_EQ(platform::chooseFile(load).path, "");
    testkit::writeFile(bare + ".kx1save", "save");
    EXPECT_EQ(platform::chooseFile(load).path, bare + ".kx1save");
    // A name without extension that is there itself is taken as it is.
    testkit::writeFile(bare, "plain");
    // Both files exist now, and the name as given is preferred to the completed one.
    EXPECT_EQ(platform::chooseFile(load).path, bare);
    // Without the flag a load answer is passed on whether or not it is there.
    load.mustExist = false;
    answer({(dir / "gone.kx1save").string(), 1});
    EXPECT_EQ(platform::chooseFile(load).path, (dir / "gone.kx1save").string());
}

TEST_F(FileDialogAnswers, AFileThatTheExtensionNamesIsReplacedOnlyWhenThePlayerSaysSo) {
    const std::string bare = (dir / "lakeside").string();
    testkit::writeFile(bare + ".kx1save", "old");
    std::string question;
    // The handler below captures by reference, so changing reply later changes its answer without
    // installing it again.
    int reply = platform::kAnswerNo;
    platform::setDialogHandler({[&](const std::string& text, unsigned) {
                                    question = text;
                                    return reply;
                                },
                                {}});
    // The player picked "lakeside", which does not exist. Only completing it to "lakeside.kx1save"
    // hits the old file, so the question has to come after the extension is added.
    answer({bare, 1});
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, "");
    EXPECT_EQ(question, "lakeside.kx1save already exists.\nDo you want to replace it?");
    reply = platform::kAnswerYes;
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, bare + ".kx1save");
    // Without the overwrite prompt nothing is asked.
    question.clear();
    FileDialog quiet = saveDialog();
    quiet.overwritePrompt = false;
    // With No as the prepared reply, a question asked by mistake would empty the path and fail the
    // next check.
    reply = platform::kAnswerNo;
    EXPECT_EQ(platform::chooseFile(quiet).path, bare + ".kx1save");
    EXPECT_EQ(question, "");
}

TEST_F(FileDialogAnswers, WithoutADesktopChooserTheProgramsOwnAnswers) {
    platform::clearFileChooserStandIn();
    // SDL's dummy driver has no display, which puts chooseFile in the situation where no desktop
    // chooser can be shown.
    testkit::ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    testkit::LogCapture log;
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, "");
    EXPECT_TRUE(log.contains("[Dialogs] no file chooser can be shown here"));
    const std::string bare = (dir / "own").string();
    platform::setInAppFileChooser([&](const FileDialog&) { return FileChoice{bare, 1}; });
    EXPECT_EQ(platform::chooseFile(saveDialog()).path, bare + ".kx1save");
    platform::setInAppFileChooser(nullptr);
}

} // namespace

} // namespace kx1
