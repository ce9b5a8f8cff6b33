/*
 * Checks how ScenarioManager turns stored progress and scenario files into lock states, lock
 * texts, icons, stories and goal lines. The manager tests build a ScenarioGame from inline entries
 * and put a ScenarioManager over its resources. The lock test fills the scenario list by hand and
 * runs one sync over it, while the story and goal tests call the loaders by path. The last test
 * formats goal text from an IniReader alone.
 */
#include "ScenarioFixture.h"
#include "foundation/IniReader.h"
#include "foundation/Settings.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx1 {
namespace {

using testscenarios::ScenarioGame;

// The tier named is the one below the scenario showing the text: an intermediate scenario asks for
// the beginner ones.
const std::string kBeginner = "You must complete all of the Kestrelia beginner scenarios to unlock this scenario.";
const std::string kIntermediate =
    "You must complete all of the Kestrelia intermediate scenarios to unlock this scenario.";
const std::string kAdvanced = "You must complete all of the Kestrelia advanced scenarios to unlock this scenario.";

ScenarioManager::Scenario named(const std::string& name, std::vector<std::string> locks,
                                std::vector<std::string> unlocks = {}) {
    ScenarioManager::Scenario s;
    s.section = "x";
    s.name = name;
    s.file = "scenario/x/x.scn";
    s.locks = std::move(locks);
    s.unlocks = std::move(unlocks);
    return s;
}

TEST(ScenarioLocks, NamesChooseTheTextAndProgressKeysTheLock) {
    ScenarioGame game(testscenarios::Files{{"none.txt", "-"}});
    // Both 1 and 0 count as finished for a lock; 2 or an absent key does not. So Second Zoo,
    // locked by done1 and done0, is open, while open2 alone keeps Inner Zoo locked.
    ASSERT_TRUE(writeSetting("scenario", "done1", "1"));
    ASSERT_TRUE(writeSetting("scenario", "done0", "0"));
    ASSERT_TRUE(writeSetting("scenario", "open2", "2"));
    struct Case {
        const char* name;
        std::vector<std::string> locks;
        std::vector<std::string> unlocks;
        bool locked;
        std::string text;
        const char* icon;
    };
    // Peak Zoo and Hill Zoo both have Advanced in their names yet need different texts. A prefix
    // before a colon replaces Kestrelia, as with Bonegrove. A finished unlock key gives iconc even
    // to a locked scenario, as Won Zoo shows.
    const Case cases[] = {
        {"Any Zoo (Very Advanced)", {}, {}, false, "", "ui/scenario/iconp/iconp"},
        {"Beginner Zoo", {"missing"}, {}, true, "", "ui/scenario/iconf/iconf"},
        {"Inner Zoo (Intermediate)", {"done1", "open2"}, {}, true, kBeginner, "ui/scenario/iconf/iconf"},
        {"Hill Zoo (Advanced)", {"missing"}, {}, true, kIntermediate, "ui/scenario/iconf/iconf"},
        {"Peak Zoo (Very Advanced)", {"open2"}, {}, true, kAdvanced, "ui/scenario/iconf/iconf"},
        {"Plain Zoo", {"missing"}, {}, true, kAdvanced, "ui/scenario/iconf/iconf"},
        {"Bonegrove: Valley (Intermediate)",
         {"missing"},
         {},
         true,
         "You must complete all of the Bonegrove beginner scenarios to unlock this scenario.",
         "ui/scenario/iconf/iconf"},
        {"Tidewell: Super Zoo", {"missing"}, {}, true, "", "ui/scenario/iconf/iconf"},
        {"Second Zoo", {"done1", "done0"}, {"open2"}, false, "", "ui/scenario/iconp/iconp"},
        {"Won Zoo", {"missing"}, {"done0"}, true, kAdvanced, "ui/scenario/iconc/iconc"},
    };
    ScenarioManager m(game.resources());
    for (const Case& c : cases)
        m.scenarios.push_back(named(c.name, c.locks, c.unlocks));
    testkit::LogCapture log;
    m.syncWithDatabase();
    EXPECT_TRUE(log.contains("Syncing scenarios with database state..."));
    EXPECT_TRUE(log.contains("Synced 10 scenarios with database"));
    // Rows are matched by index, so the sync must leave the scenarios in the order they were
    // added.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& s = m.scenarios[i];
        EXPECT_EQ(s.locked, cases[i].locked) << s.name;
        EXPECT_EQ(s.lockText, cases[i].text) << s.name;
        EXPECT_EQ(s.icon, cases[i].icon) << s.name;
    }
}

TEST(ScenarioLocks, StoryFallsThroughToTheTextsBesideTheScenario) {
    ScenarioGame game(testscenarios::Files{
        {"scenario/a/a.scn", "[desc]\nstory=kx1-no-such-story\n"},
        {"scenario/a/p01.txt", "Second\r\nchoice"},
        {"scenario/a/desc.txt", "Last choice"},
        {"scenario/b/b.scn", "[desc]\n"},
    });
    ScenarioManager m(game.resources());
    EXPECT_EQ(m.loadStory("noslash.scn"), "No description available.");
    EXPECT_EQ(m.loadStory(""), "No description available.");
    // The story key leads nowhere, so the text beside the scenario is used: p01.txt wins over
    // desc.txt, and its CRLF becomes one newline.
    EXPECT_EQ(m.loadStory("scenario/a/a.scn"), "Second\nchoice");
    EXPECT_EQ(m.loadStory("scenario/b/b.scn"), "No description available.");
}

TEST(ScenarioLocks, GoalLinesFromTheCatalogueTheFileOrItsComments) {
    ScenarioGame game(
        {
            {"scenario/g/g.scn", "[goals]\ngoal=g1\ngoal=g2\ngoal=grp\ngoal=kid\ngoal=hid\ngoal=dup\ngoal=none\n"
                                 "[g1]\ntext=100\nvalue=5\ntarga=10\n"
                                 "[g2]\ntext=101\nvalue=5\ntarga=10\narga=7\n"
                                 "[grp]\nrtype=2\nchild=kid\ntext=102\n"
                                 "[kid]\ntext=102\n"
                                 "[hid]\ntext=102\nhidden=1\n"
                                 "[dup]\ntext=100\nvalue=5\ntarga=10\n"
                                 "[none]\ntext=103\n"},
            {"scenario/s/s.scn", "[goals]\ngoal=a\ngoal=b\n[a]\ntext=104\narga=200\n[b]\ntext=104\n"},
            {"scenario/c/c.scn", "; $Id: c.scn 1 $\n;Tiny\n; lower case line\n; 9 lives here\n"
                                 ";\"Quoted goal text\"\n  ; Build a caf\xE9 here\n; Build a caf\xE9 here\n[desc]\n"},
        },
        {{100, u"Reach %d of %d"}, {101, u"Get %d from %d"}, {102, u"Grouped"}, {104, u"Adopt a %s"}, {200, u"Lion"}});
    ScenarioManager m(game.resources());
    // Two of seven goals survive. In g2 arga wins over targa, giving 7. Left out are the group and
    // its child, the hidden goal, dup, whose line equals that of g1, and none, whose text 103 is
    // not in the catalogue.
    EXPECT_EQ(m.loadGoals("scenario/g/g.scn"), (std::vector<std::string>{" - Reach 5 of 10", " - Get 5 from 7"}));
    // For %s the target is itself a text id: 200 gives Lion. Goal b has no target, so its
    // placeholder stays.
    EXPECT_EQ(m.loadGoals("scenario/s/s.scn"), (std::vector<std::string>{" - Adopt a Lion", " - Adopt a %s"}));
    // Without a goals section the comment lines serve. The $Id line, the bare word Tiny and lines
    // starting with a lower case letter or a digit are dropped, quotes are stripped and a repeat
    // is listed once. Byte E9 becomes UTF-8 C3 A9.
    EXPECT_EQ(m.loadGoals("scenario/c/c.scn"),
              (std::vector<std::string>{" - Quoted goal text", " - Build a caf\xC3\xA9 here"}));
    const std::vector<std::string> ag = m.loadGoals("scenario/scn28b/scn28b.scn");
    ASSERT_EQ(ag.size(), 4u);
    EXPECT_EQ(ag[2], " - Hire a zookeeper.");
    EXPECT_TRUE(m.loadGoals("scenario/missing/missing.scn").empty());
}

TEST(ScenarioLocks, PlaceholderWithoutTargetStays) {
    IniReader scn;
    scn.set("g", "value", "3");
    EXPECT_EQ(formatGoalText("Keep %s at %d", scn, "g", nullptr), "Keep %s at 3");
    EXPECT_EQ(formatGoalText("%", scn, "g", nullptr), "%");
    // A target is now present and %r takes it, but with a null last argument %s still stays as
    // written.
    scn.set("g", "targa", "55");
    EXPECT_EQ(formatGoalText("Keep %r and %s", scn, "g", nullptr), "Keep 55 and %s");
}

} // namespace
} // namespace kx1
