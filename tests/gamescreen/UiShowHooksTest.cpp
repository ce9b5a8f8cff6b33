// The status line of the shows window and the linked show line of the commercial building window, added to
// their layouts by text hooks.

#include "../ui/UiFixture.h"
#include "foundation/IniReader.h"
#include "gamescreen/UiGameScreen.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {

namespace {

// Checks the layout sections that two hooks supply, first as exact text and then as read back
// through the resource manager, where each section must turn up under its layout with the right
// id.
TEST(UiShowHooks, AppendOneSectionEachOnItsOwnLines) {
    uitest::Ui ui;
    const std::string status = UiGameScreen::showStatusHook(&ui.resources);
    const std::string linked = UiGameScreen::linkedShowHook(&ui.resources);
    EXPECT_EQ(status, "\n[ShowStatus]\ntype=UIText\nid=71100\nx=12\ny=244\ndx=418\ndy=22\nfont=3452\nfontsize=3453\n"
                      "border=0\ntransparent=1\nshadowtext=1\nlayer=7\nforecolor=255\nforecolor=228\nforecolor=173\n");
    EXPECT_EQ(linked, "\n[LinkedShow]\ntype=UIText\nid=71110\nx=15\ny=190\ndx=177\ndy=18\nfont=3452\nfontsize=3453\n"
                      "border=0\ntransparent=1\nshadowtext=1\nlayer=7\nforecolor=255\nforecolor=228\nforecolor=173\n");
    // The sections differ only in name, id, place and size, and these happen to be equally long,
    // so both come to 169 characters.
    EXPECT_EQ(status.size(), 169u);
    EXPECT_EQ(linked.size(), 169u);
}

TEST(UiShowHooks, TheScreenServesTheLayoutsTheSameEveryTime) {
    uitest::Ui ui;
    UiGameScreen screen(&ui.resources);
    // The second round shows that reading a layout again does not add the section twice.
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<IniReader> show(ui.resources.getIniReader("ui/show.lyt"));
        ASSERT_TRUE(show);
        EXPECT_EQ(show->sections().size(), 1u);
        // The hook writes the name as ShowStatus, so finding it in lower case shows that the case
        // of section names does not matter.
        EXPECT_EQ(show->getIntOr("showstatus", "id", 0), 71100);
        EXPECT_EQ(show->getIntOr("showstatus", "dx", 0), 418);
        std::unique_ptr<IniReader> building(ui.resources.getIniReader("UI/InfoCom.lyt"));
        EXPECT_EQ(building->getIntOr("linkedshow", "id", 0), 71110);
    }
}

} // namespace

} // namespace kx1
