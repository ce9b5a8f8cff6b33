// The credits pages: which files and sections give pages, their time, and one page shown at a time.

#include "shell/Credits.h"

#include "../foundation/ResourceFixtures.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Each test runs setupCredits on resources read from a freshly written archive, then checks the
// globals it fills (creditPages, creditPageInterval, creditPageIndex) and the hidden flags of four
// layout elements. The archive has to be written before the resources are opened, and the layout
// is read through those resources. The globals outlive a test, so one that relies on a starting
// value sets it first.
class CreditPages : public ::testing::Test {
protected:
    void SetUp() override {
        std::string layout;
        for (int id : {901, 902, 903, 904})
            layout += "[page" + std::to_string(id) + "]\r\ntype = UIText\r\nid = " + std::to_string(id) + "\r\n";
        testkit::writeFile(dir / "zoo.ini", testkit::zooIni(dir.path().string()));
        // Sections are taken in the order of their names, not of the file.
        testkit::writeZip(dir / "credits.kxd",
                          {{"ui/credits.lyt", layout},
                           {"ui/credits1.cfg", "[credits]\r\nversion = 1\r\ndelay = 5\r\n[zeta]\r\nlayout = 902\r\n"
                                               "[alpha]\r\nlayout = 901\r\n[none]\r\nlayout = 0\r\n[empty]\r\n"},
                           {"ui/credits2.cfg", "[credits]\r\nversion = 0\r\ndelay = 3\r\n[a]\r\nlayout = 904\r\n"},
                           {"ui/credits3.cfg", "[credits]\r\nversion = 2\r\ndelay = 10\r\n[b]\r\nlayout = 903\r\n"
                                               "[c]\r\nlayout = 999\r\n"},
                           {"ui/other.cfg", "[credits]\r\nversion = 1\r\n[a]\r\nlayout = 904\r\n"}});
        files = std::make_unique<testkit::LoadedResources>(dir / "zoo.ini");
        credits = std::make_unique<UiLayout>(files->resources.getIniReader("ui/credits.lyt"), &files->resources);
    }
    std::vector<bool> hidden() {
        std::vector<bool> out;
        for (int id : {901, 902, 903, 904})
            out.push_back(credits->findElement(id)->hidden);
        return out;
    }

    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    // Declared before credits and so destroyed after it, because the layout is built with a
    // pointer to these resources.
    std::unique_ptr<testkit::LoadedResources> files;
    std::unique_ptr<UiLayout> credits;
};

TEST_F(CreditPages, FilesWithAVersionGivePagesInOrder) {
    testkit::LogCapture log;
    setupCredits(credits.get(), &files->resources);
    // alpha (901) precedes zeta (902) although the file lists zeta first. A zero layout, a section
    // without one, a file of version 0 and other.cfg give no page, while 999 counts even though no
    // element has that id.
    EXPECT_EQ(creditPages, (std::vector<int>{901, 902, 903, 999}));
    EXPECT_EQ(creditPageInterval, 10000u); // the later file's delay
    EXPECT_EQ(creditPageIndex, 0u);
    EXPECT_TRUE(log.contains("[Credits] 4 pages, 10000 ms each"));
    EXPECT_EQ(hidden(), (std::vector<bool>{false, true, true, false})); // 904 is no page: untouched

    // Index 2 is 903, so 901 and 902 are hidden.
    showCreditsPage(credits.get(), 2);
    EXPECT_EQ(hidden(), (std::vector<bool>{true, true, false, false}));
    showCreditsPage(credits.get(), 4); // past the end: every page hidden
    EXPECT_EQ(hidden(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(CreditPages, WithoutPagesNothingIsTouched) {
    testkit::TempDir empty;
    testkit::writeFile(empty / "zoo.ini", testkit::zooIni(empty.path().string()));
    // The version is valid, but the only section names no layout, so the page list comes out
    // empty.
    testkit::writeZip(empty / "credits.kxd", {{"ui/credits9.cfg", "[credits]\r\nversion = 1\r\n[a]\r\n"}});
    testkit::LoadedResources none(empty / "zoo.ini");
    // A value that differs from the default, so that the 8000 below can only come from
    // setupCredits.
    creditPageInterval = 1;
    setupCredits(credits.get(), &none.resources);
    EXPECT_TRUE(creditPages.empty());
    EXPECT_EQ(creditPageInterval, 8000u);
    EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false, false}));
}

} // namespace

} // namespace kx1
