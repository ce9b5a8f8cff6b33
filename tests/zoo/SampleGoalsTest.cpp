// The sample game's scenarios and name table read as the game reads them.

#include "../shell/ShellFixture.h"
#include "GoalsFixture.h"
#include "zoo/RenameCheats.h"

#include <cctype>

namespace kx1::testgoals {
namespace {

TEST(SampleGoals, TheScenariosAndTheNameTableRead) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    ResourceManager* resources = &loaded.resources;

    Recorder r;
    r.dialog = true;
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(resources, "scenario/sample/lakeside.scn", false));
    EXPECT_EQ(g.goalList.size(), 5u);
    EXPECT_EQ(g.months, 24);
    ASSERT_EQ(r.popups.size(), 1u);
    EXPECT_EQ(r.popups[0].text.rfind("Welcome to Lakeside.\n", 0), 0u);
    // The welcome speaks of the goals the picker and the goals window list, in their words.
    auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string welcome = lower(r.popups[0].text);
    for (const auto& [text, icon] : g.descriptions()) {
        std::string goal = lower(text);
        if (goal.find("(optional)") != std::string::npos)
            continue;
        if (goal.rfind("finish within ", 0) == 0)
            goal.erase(0, 14);
        EXPECT_NE(welcome.find(goal), std::string::npos) << text;
    }
    EXPECT_TRUE(r.popups[0].pause);
    EXPECT_EQ(r.popups[0].background, "ui/scenario/back");

    // The last goal of the in-order group opens the second panel; the award of the optional goal is kept.
    r.values = {{"guests", 40}, {"rating", 70}, {"pond", 1}, {"stand", 1}, {"otters", 2}};
    r.dialog = false;
    r.months = 25;
    g.poll();
    EXPECT_EQ(g.result, 1);
    EXPECT_EQ(g.collected, (std::vector<int32_t>{1}));
    ASSERT_EQ(r.popups.size(), 2u);
    EXPECT_EQ(r.popups[1].text, "The snack stand is open: Lakeside is a real zoo now.");

    Goals meadow;
    ASSERT_TRUE(meadow.load(resources, "scenario/sample/meadow.scn", false));
    EXPECT_TRUE(meadow.nodes().empty());
    EXPECT_EQ(meadow.timeState, 0);

    RenameCheats::loadNameTable(resources);
    EXPECT_EQ(RenameCheats::nameTable().size(), 3u);
    EXPECT_EQ(RenameCheats::nameTable().at("Marigold").subtype, "f");
    RenameCheats::loadNameTable(nullptr);
}

} // namespace
} // namespace kx1::testgoals
