/*
 * Checks what happens when a scenario ends: which scenario follows, which text is shown, what
 * result is stored and which unlocks are handed out. The chain is first tested alone with made-up
 * existence checks, then through finishScenario over a small game built from in-memory entries.
 * Stored results go through the settings, and unlock ids come back through a callback that
 * collects them in order.
 */
#include "zoo/ScenarioCompletion.h"

#include "ZooFixtures.h"
#include "foundation/KxdFile.h"
#include "foundation/Settings.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

const std::string kScn02 = "scenario/scn02/scn02.scn";

// The scenario manager is built on the game's resources, so game must stay declared before
// scenarios: members are built in declaration order and destroyed in reverse. The destructor body
// runs while both still exist.
struct Finish {
    explicit Finish(const zootest::Entries& entries) : game(entries), scenarios(&game.resources()) {}
    ~Finish() { KxdFile::forgetIndexes(); }
    ScenarioEnd finish(const std::string& file, int result) {
        return finishScenario(&game.resources(), &scenarios, file, result, [this](int id) { unlocked.push_back(id); });
    }
    // The result is expected under the first unlock key. The second, "other", is there to show
    // that it stays unwritten.
    void addEntry(const std::string& file, const std::string& key) {
        ScenarioManager::Scenario s;
        s.file = file;
        s.unlocks = {key, "other"};
        scenarios.scenarios.push_back(s);
    }
    zootest::ZooGame game;
    ScenarioManager scenarios;
    std::vector<int> unlocked;
};

TEST(ScenarioCompletion, TheChainSkipsMissingScenarios) {
    // These predicates take the place of the lookup that says whether a scenario file exists, so
    // the chain can be walked without any archive.
    auto none = [](const std::string&) { return false; };
    auto only27 = [](const std::string& name) { return name == "scenario/scn27/scn27.scn"; };
    auto all = [](const std::string&) { return true; };
    // Some steps are fixed: scn01a leads to scn01 even when nothing exists. After scn02 existence
    // counts: scn19 is tried first, then scn27, and with neither the answer is empty.
    EXPECT_EQ(nextChainScenario("scenario/scn01a/scn01a.scn", none), "scenario/scn01/scn01.scn");
    EXPECT_EQ(nextChainScenario("scenario/scn01/scn01.scn", none), kScn02);
    EXPECT_EQ(nextChainScenario(kScn02, all), "scenario/scn19/scn19.scn");
    EXPECT_EQ(nextChainScenario(kScn02, only27), "scenario/scn27/scn27.scn");
    EXPECT_EQ(nextChainScenario(kScn02, none), "");
    EXPECT_EQ(nextChainScenario("scenario/scn19/scn19.scn", only27), "scenario/scn27/scn27.scn");
    EXPECT_EQ(nextChainScenario("scenario/scn27/scn27.scn", none), "scenario/scn28/scn28.scn");
    EXPECT_EQ(nextChainScenario("scenario/scn28/scn28.scn", none), "scenario/scn28b/scn28b.scn");
    // An empty answer has two sources here, the end of the chain and a file outside it, even
    // though every file is said to exist. finishScenario tells the two apart through its continues
    // flag.
    EXPECT_EQ(nextChainScenario("scenario/scn28b/scn28b.scn", all), "");
    EXPECT_EQ(nextChainScenario("scenario/mine/mine.scn", all), "");
}

TEST(ScenarioCompletion, TextAndContinuationFollowTheChain) {
    // scn19 is missing, scn27 is there: scn02 leads to scn27.
    Finish f({{kScn02, "[desc]\n"}, {"scenario/scn27/scn27.scn", "[desc]\n"}, {"scenario/own/own.scn", "[desc]\n"}});
    // Result 1 is a win and takes the even text id, while result 2 takes the odd one after it. The
    // pair depends on the place in the chain: 16104 and 16105 with a next scenario, 16100 and
    // 16101 outside the chain, 16102 and 16103 at its end.
    ScenarioEnd won = f.finish(kScn02, 1);
    EXPECT_EQ(won.next, "scenario/scn27/scn27.scn");
    EXPECT_TRUE(won.continues);
    EXPECT_EQ(won.textId, 16104);
    EXPECT_EQ(f.finish(kScn02, 2).textId, 16105);

    ScenarioEnd own = f.finish("scenario/own/own.scn", 1);
    EXPECT_EQ(own.next, "");
    EXPECT_FALSE(own.continues);
    EXPECT_EQ(own.textId, 16100);
    EXPECT_EQ(f.finish("scenario/own/own.scn", 2).textId, 16101);

    // The end of the chain continues without a next scenario.
    ScenarioEnd last = f.finish("scenario/scn28b/scn28b.scn", 1);
    EXPECT_EQ(last.next, "");
    EXPECT_TRUE(last.continues);
    EXPECT_EQ(last.textId, 16102);
    EXPECT_EQ(f.finish("scenario/scn28b/scn28b.scn", 2).textId, 16103);
}

TEST(ScenarioCompletion, TheStoredResultOnlyFalls) {
    Finish f(zootest::Entries{{"scenario/own/own.scn", "[desc]\n"}});
    f.addEntry("scenario/own/own.scn", "ownkey");
    f.finish("scenario/own/own.scn", 2);
    // The default of 3 is worse than the stored values expected here, so reading 2 proves that
    // something was written. Lower is better: a later 3 leaves the 2 alone, and a 1 replaces it.
    EXPECT_EQ(readSettingInt("scenario", "ownkey", 3), 2);
    f.finish("scenario/own/own.scn", 3);
    EXPECT_EQ(readSettingInt("scenario", "ownkey", 3), 2);
    f.finish("scenario/own/own.scn", 1);
    EXPECT_EQ(readSettingInt("scenario", "ownkey", 3), 1);
    // A file no entry names records nothing.
    f.finish("scenario/other/other.scn", 1);
    EXPECT_EQ(readSetting("scenario", "other", ""), "");
}

TEST(ScenarioCompletion, AWinAppliesTheCompletionUnlocksInOrder) {
    // The list is split at semicolons and each piece is read as a leading number after blanks. So
    // "42x" gives 42, "+9" gives 9, and "abc" gives 0, which is still passed on rather than
    // dropped.
    Finish f(zootest::Entries{{"scenario/own/own.scn", "[completion]\nunlock = 7001; -3;  42x;abc;+9\n"}});
    f.finish("scenario/own/own.scn", 2);
    EXPECT_TRUE(f.unlocked.empty());
    f.finish("scenario/own/own.scn", 1);
    EXPECT_EQ(f.unlocked, (std::vector<int>{7001, -3, 42, 0, 9}));
    // A scenario file that does not open unlocks nothing.
    f.unlocked.clear();
    f.finish("scenario/gone/gone.scn", 1);
    EXPECT_TRUE(f.unlocked.empty());
}

} // namespace

} // namespace kx1
