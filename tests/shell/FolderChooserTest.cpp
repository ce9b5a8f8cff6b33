// The program's own file chooser, driven by the player's keys: the type that a name without extension takes,
// the list of the selected type's files, and the names a load or a save refuses.

#include "shell/FolderChooser.h"

#include "TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace kx1 {

namespace {

// A key press with nothing but its type and key set; the zeroed rest means no modifier is held.
SDL_Event keyEvent(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copying one byte less than the field holds leaves the zeroed last byte as the terminator, so
    // a longer text is cut and not left open-ended.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// One file of each type lies in a fresh folder, so a list shows at once which filter is active.
// The tests build their choosers from the shared save dialog.
struct OwnChooser : ::testing::Test {
    OwnChooser() {
        testkit::writeFile(dir / "old.zoo", "zoo");
        testkit::writeFile(dir / "mine.kx1save", "save");
        save.save = true;
        save.title = "Save a zoo...";
        save.filters = {{"Shared zoo (*.zoo)", {"*.zoo"}}, {"Engine-only save (*.kx1save)", {"*.kx1save"}}};
        save.defaultExtension = "zoo";
        // Filters count from 1: 2 is the second entry, the .kx1save one.
        save.typeChanged = [](int filter) { return std::string(filter == 2 ? "kx1save" : "zoo"); };
        save.overwritePrompt = true;
        save.folder = dir.path().string();
    }
    // Types the name and presses Enter: true once the chooser is done.
    static bool enter(FolderChooser& chooser, const char* name) {
        chooser.handle(typed(name));
        return chooser.handle(keyEvent(SDLK_RETURN));
    }
    testkit::TempDir dir;
    platform::FileDialog save;
};

TEST_F(OwnChooser, TheSelectedTypeListsItsFilesAndGivesATypedNameItsExtension) {
    FolderChooser first(nullptr, nullptr, save);
    EXPECT_EQ(first.files, std::vector<std::string>{"old.zoo"});
    ASSERT_TRUE(enter(first, "meadow"));
    EXPECT_EQ(first.choice.path, (dir / "meadow.zoo").string());
    EXPECT_EQ(first.choice.filter, 1);

    FolderChooser second(nullptr, nullptr, save);
    // Tab moves from type 1 to type 2, which swaps the listed file and the extension: the same
    // "meadow" now becomes meadow.kx1save.
    second.handle(keyEvent(SDLK_TAB));
    EXPECT_EQ(second.type, 2);
    EXPECT_EQ(second.files, std::vector<std::string>{"mine.kx1save"});
    ASSERT_TRUE(enter(second, "meadow"));
    EXPECT_EQ(second.choice.path, (dir / "meadow.kx1save").string());
    EXPECT_EQ(second.choice.filter, 2);
    // After the last type, the first again.
    FolderChooser around(nullptr, nullptr, save);
    // With two types, two Tabs go 1, 2 and back to 1.
    around.handle(keyEvent(SDLK_TAB));
    around.handle(keyEvent(SDLK_TAB));
    EXPECT_EQ(around.type, 1);
}

TEST_F(OwnChooser, ASaveAsksBeforeReplacingOnlyWithThePromptAndALoadTakesOnlyAFileThatIsThere) {
    FolderChooser replace(nullptr, nullptr, save);
    // "old" becomes old.zoo, which exists, so the first Enter only sets the message. The second,
    // with nothing typed in between, confirms.
    EXPECT_FALSE(enter(replace, "old"));
    EXPECT_EQ(replace.message, "old.zoo is there already: choose Save again to replace it.");
    ASSERT_TRUE(replace.handle(keyEvent(SDLK_RETURN)));
    EXPECT_EQ(replace.choice.path, (dir / "old.zoo").string());
    save.overwritePrompt = false;
    FolderChooser quiet(nullptr, nullptr, save);
    ASSERT_TRUE(enter(quiet, "old"));
    EXPECT_EQ(quiet.choice.path, (dir / "old.zoo").string());

    platform::FileDialog load;
    load.title = "Load a zoo...";
    // One type with two patterns lists the files of both; a bare name then takes the default
    // extension, so "gone" is looked up as gone.kx1save.
    load.filters = {{"All saved zoos (*.kx1save, *.zoo)", {"*.kx1save", "*.zoo"}}};
    load.defaultExtension = "kx1save";
    load.mustExist = true;
    load.folder = dir.path().string();
    FolderChooser open(nullptr, nullptr, load);
    EXPECT_EQ(open.files, (std::vector<std::string>{"mine.kx1save", "old.zoo"}));
    EXPECT_FALSE(enter(open, "gone"));
    EXPECT_EQ(open.message, "gone.kx1save is not there.");
    // The refused name is emptied first so that "mine" stands alone in the field.
    open.name.clear();
    ASSERT_TRUE(enter(open, "mine"));
    EXPECT_EQ(open.choice.path, (dir / "mine.kx1save").string());
}

} // namespace

} // namespace kx1
