// The start screen's layout text: setting one key, replacing text, and the patch of "ui/startup.lyt".

#include "../foundation/ResourceFixtures.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Extras.h"
#include "shell/StartScreen.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Checks the text edits behind the start screen, from single keys up to the whole patched layout.
// setLayoutKey and replaceFirst are tried on plain strings, changed in place. The StartupPatch
// tests then pack a layout into an archive, load it through a resource manager and compare what
// patchStartupLayout returns under the two option flags. The comparisons are nearly all exact, so
// a changed blank, line end or section order fails them.
TEST(LayoutText, SetLayoutKey) {
    struct Case {
        std::string text, section, key, value, result;
    };
    // A match needs the exact key from the very start of the line, in the same case: " y", "Y" and
    // "yy" are all passed over for "y". The key ends at the first "=", so "k=a=b" loses all of
    // "a=b". A changed line is always rewritten as "key = value".
    for (const Case& c : {
             // Blanks and tabs before the "=" belong to no key; the line keeps its line end.
             Case{"[A]\r\ny \t=1\r\nx=2\r\n", "A", "y", "5", "[A]\r\ny = 5\r\nx=2\r\n"},
             Case{"[A]\n y=1\nY=2\ny=3\n", "A", "y", "5", "[A]\n y=1\nY=2\ny = 5\n"},
             // Only the section's own lines; a key missing there is not added.
             Case{"[A]\nx=1\n[B]\ny=2\n", "A", "y", "5", "[A]\nx=1\n[B]\ny=2\n"},
             Case{"[a]\ny=1\n", "A", "y", "5", "[a]\ny=1\n"},
             // A line without "=" before its end, and a last line without a line end, are not examined.
             Case{"[A]\nnote y\ny=1", "A", "y", "5", "[A]\nnote y\ny=1"},
             Case{"[A]\nk=a=b\n", "A", "k", "c", "[A]\nk = c\n"},
             Case{"[A]\nyy=1\ny=2\n", "A", "y", "5", "[A]\nyy=1\ny = 5\n"},
         }) {
        std::string text = c.text;
        setLayoutKey(text, c.section, c.key, c.value);
        EXPECT_EQ(text, c.result) << c.text;
    }

    std::string text = "one two one";
    EXPECT_TRUE(replaceFirst(text, "one", "1"));
    EXPECT_EQ(text, "1 two one");
    // A text that is not found gives false and leaves the string as it was.
    EXPECT_FALSE(replaceFirst(text, "three", "3"));
    EXPECT_EQ(text, "1 two one");
    EXPECT_EQ(uiFile("startup.lyt"), "ui/startup.lyt");
}

class StartupPatch : public ::testing::Test {
protected:
    // Must run before patched(), which reads through the manager made here. The archive is written
    // first so that the manager finds it.
    void write(const std::string& layout) {
        testkit::writeFile(dir / "zoo.ini", testkit::zooIni(dir.path().string()));
        testkit::writeZip(dir / "ui.kxd", {{"ui/startup.lyt", layout}});
        files = std::make_unique<testkit::LoadedResources>(dir / "zoo.ini");
    }
    // The patch takes no options as arguments; it reads them from the global flags, so they are
    // set just before the call.
    std::string patched(bool optionsWindow, bool modMenu = false) {
        ExtraFlags::optionswindow = optionsWindow;
        ExtraFlags::modmenu = modMenu;
        return patchStartupLayout(&files->resources);
    }
    void TearDown() override {
        ExtraFlags::optionswindow = saved;
        ExtraFlags::modmenu = savedModMenu;
    }

    // The flags' values before the test, for TearDown to restore.
    bool saved = ExtraFlags::optionswindow;
    bool savedModMenu = ExtraFlags::modmenu;
    // Members are destroyed from the last to the first: the manager goes, then the working folder
    // is put back, and only then is the temporary folder removed.
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    std::unique_ptr<testkit::LoadedResources> files;
};

// The sections differ on purpose. ZooItems has "textid" before "id", so matching part of a key
// would change the wrong line; only Credits has fontsize and justify, and Exit has no x, which
// shows that missing keys are not added.
const char kStartup[] = "[layoutinfo]\r\nid = 7000\r\n"
                        "[ZooItems]\r\ntype = UIButton\r\ntextid = 7114\r\nid = 7114\r\nhelpid = 7124\r\n"
                        "action=1\r\ntarget=35\r\nx = 100\r\ny = 300\r\ndx = 200\r\nfont = 1\r\n"
                        "[Credits]\r\ntype = UIButton\r\nid = 7115\r\nx = 100\r\ny = 340\r\ndx = 200\r\n"
                        "font = 1\r\nfontsize = 2\r\njustify = left\r\n"
                        "[Exit]\r\ntype = UIButton\r\nid = 7116\r\ny = 380\r\n";

// With the option off the text comes back unchanged. With it on, the buttons move from y 300, 340
// and 380 to 420, 460 and 505, and the old action and target are disabled by a leading ";" rather
// than removed.
TEST_F(StartupPatch, TheGameOptionsButtonTakesTheZooItemsPlace) {
    write(kStartup);
    EXPECT_EQ(patched(false), kStartup);
    EXPECT_EQ(patched(true), "[layoutinfo]\r\nid = 7000\r\n"
                             "[ZooItems]\r\ntype = UIButton\r\ntextid = 0\r\nid = 7117\r\nhelpid = 0\r\n"
                             ";action=1\r\n;target=35\r\nx = center\r\ny = 420\r\ndx = 268\r\nfont = 7100\r\n"
                             "[Credits]\r\ntype = UIButton\r\nid = 7115\r\nx = center\r\ny = 460\r\ndx = 268\r\n"
                             "font = 7100\r\nfontsize = 7101\r\njustify = center\r\n"
                             "[Exit]\r\ntype = UIButton\r\nid = 7116\r\ny = 505\r\n");
}

// The mod menu flag does nothing without the options window. With both on, a Mods section goes in
// right after ZooItems; it keeps the action and target that ZooItems loses, and sits at y 380, 40
// above the Game Options button at 420.
TEST_F(StartupPatch, TheModMenuKeepsAButtonOfItsOwn) {
    write(kStartup);
    EXPECT_EQ(patched(false, true), kStartup);
    const std::string text = patched(true, true);
    const size_t mods = text.find("[Mods]\r\n");
    ASSERT_NE(mods, std::string::npos);
    EXPECT_LT(text.find("[ZooItems]"), mods);
    EXPECT_LT(mods, text.find("[Credits]"));
    EXPECT_EQ(text.substr(mods, text.find("[Credits]") - mods),
              "[Mods]\r\ntype = UIButton\r\ntextid = 0\r\nid = 7118\r\nhelpid = 0\r\naction=1\r\ntarget=35\r\n"
              "x = center\r\ny = 380\r\ndx = 268\r\nfont = 7100\r\n");
    // The Game Options patch still applies to ZooItems.
    EXPECT_NE(text.find("id = 7117\r\nhelpid = 0\r\n;action=1\r\n;target=35"), std::string::npos);
}

// ZooItems ends the text without a line end, so one is put in before [Mods] and another after it.
// Mods carries only the keys that ZooItems had, here id, action and target.
TEST_F(StartupPatch, TheModsButtonAfterALastZooItems) {
    write("[Exit]\ny = 380\n[ZooItems]\nid = 7114\naction=1\ntarget=35");
    EXPECT_EQ(
        patched(true, true),
        "[Exit]\ny = 505\n[ZooItems]\nid = 7117\n;action=1\n;target=35\r\n[Mods]\nid = 7118\naction=1\ntarget=35\r\n");
}

// The patch hangs on ZooItems: without it Credits and Exit keep their places even with the option
// on.
TEST_F(StartupPatch, WithoutZooItemsNothingMoves) {
    const std::string layout = "[Credits]\r\ny = 340\r\n[Exit]\r\ny = 380\r\n";
    write(layout);
    EXPECT_EQ(patched(true), layout);
}

// The unended "action=1" is still commented out, although setLayoutKey passes over such a line.
// Exit moves to 505 although it stands before ZooItems, so the order of the sections does not
// matter.
TEST_F(StartupPatch, ZooItemsAsTheLastSection) {
    write("[Exit]\ny = 380\n[ZooItems]\nid = 7114\naction=1");
    EXPECT_EQ(patched(true), "[Exit]\ny = 505\n[ZooItems]\nid = 7117\n;action=1");
}

} // namespace

} // namespace kx1
