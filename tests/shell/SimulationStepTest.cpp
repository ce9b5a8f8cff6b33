// The simulation step: what runs only while the game moves, the cash warnings and the month's book-keeping.

#include "shell/SimulationStep.h"

#include "PeWriter.h"
#include "ShellFixture.h"
#include "ZipWriter.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/ShellState.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Each test sets the global game state by hand, calls simulationStep and reads back the messages,
// counters and booked amounts. The fixture builds a small game folder, a world and a game screen,
// and gives zooSim one empty month. Two inputs drive the step: cashWarningTimer decides when cash
// is looked at, and zooSim.changed, which the step uses up, decides when the books are. A test
// must therefore set them again before each step that should act. Much of this state is global, so
// TearDown frees or resets what later tests could trip over.
class SimulationSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // Both files must be in the game folder before the resource manager is built over it. The
        // three texts are the ones the cash warnings post, and the hut's upkeep of 12.5 is what
        // the monthly test expects to be booked.
        testkit::PeWriter texts;
        texts.addStrings({{10018, u"Cash is low"}, {10019, u"No cash"}, {10020, u"In debt"}});
        testkit::writeFile(shell.game / "lang9.dll", texts.bytes());
        testkit::writeZip(shell.game / "extra.kxd",
                          {{"scenery/building/hut.ai", "[characteristics/floats]\r\ncupkeep = 12.5\r\n"}});
        ASSERT_TRUE(shell.init());
        resources = std::make_unique<testkit::LoadedResources>(Paths::configFile());
        float progress = 0;
        resources->resources.loadStrings(&progress, 66);

        gameWorld = new World(&resources->resources);
        currentHud = new UiGameScreen(&resources->resources);
        simulationFrame = {false, nullptr, &resources->resources};
        zooSim = ZooSim{};
        // One month must exist from the start, because the tests read months.back(), which needs a
        // list that is not empty.
        zooSim.months.assign(1, ZooSim::Month{});
        kx1::economy = kx1::Economy{};
        cashWarningTimer = adviceTimer = 0;
        currentGameName = "freeform.zoo";
    }
    void TearDown() override {
        // The screen and the world were built on the resource manager, which is a fixture member
        // and so still lives here; members go only after TearDown.
        delete currentHud;
        currentHud = nullptr;
        delete gameWorld;
        gameWorld = nullptr;
        ExtraFlags::infinitemoney = savedMoney;
        ExtraFlags::allunlocked = savedUnlocked;
        currentGameName.clear();
    }
    // Gives each message as text and kind, such as "No cash/2", and empties the history, so the
    // next call sees only what was posted since.
    std::vector<std::string> posted() {
        std::vector<std::string> texts;
        // The history is newest first; the texts are listed in posting order.
        for (auto it = currentHud->messages.rbegin(); it != currentHud->messages.rend(); ++it) {
            const UiGameScreen::Message& m = *it;
            EXPECT_EQ(m.targetKind, 0);
            EXPECT_EQ(m.targetId, -1);
            texts.push_back(m.text + "/" + std::to_string(m.kind));
        }
        currentHud->messages.clear();
        return texts;
    }
    ZooSim::Month month(int m, int year) {
        ZooSim::Month record;
        record.month = m;
        record.year = year;
        return record;
    }

    // Read while the fixture is constructed, before a test can change the flags, so TearDown can
    // put the old values back.
    bool savedMoney = ExtraFlags::infinitemoney;
    bool savedUnlocked = ExtraFlags::allunlocked;
    // Declared before the resources so that it is destroyed after them: the folder outlasts the
    // manager that reads from it.
    testkit::ShellGame shell;
    std::unique_ptr<testkit::LoadedResources> resources;
};

TEST_F(SimulationSteps, CashWarningsOncePerInterval) {
    using Texts = std::vector<std::string>;
    struct Case {
        double cash;
        bool unlimited;
        Texts texts;
    };
    // The expected texts fit cash rounded to a whole amount: 0.4 and -0.4 both count as 0, which
    // is no cash but not yet debt, while 1000.5 is already above the limit of 1000. At -50 two
    // warnings come, in this order, and unlimited money silences both.
    for (const Case& c : {Case{-50, false, {"No cash/2", "In debt/2"}}, Case{0.4, false, {"No cash/2"}},
                          Case{-0.4, false, {"No cash/2"}}, Case{1000, false, {"Cash is low/2"}},
                          Case{1000.5, false, {}}, Case{1001, false, {}}, Case{-50, true, {}}}) {
        zooSim.cash = c.cash;
        ExtraFlags::infinitemoney = c.unlimited;
        // Just short of the interval, so the tiny step below completes it. It is set for every
        // case because the check before has restarted the timer.
        cashWarningTimer = 9999;
        EXPECT_TRUE(simulationStep(0.002f, 0.002f));
        EXPECT_EQ(posted(), c.texts) << c.cash;
        EXPECT_EQ(zooSim.unlimitedMoney, c.unlimited);
        // The next check waits for a whole interval of game time.
        simulationStep(0.002f, 0.002f);
        EXPECT_TRUE(posted().empty()) << c.cash;
    }
}

TEST_F(SimulationSteps, PausedOrWithoutGameTimeOnlyTheBooksAreKept) {
    zooSim.cash = -50;
    cashWarningTimer = 9999;
    gameWorld->paused = true;
    // The result tells whether the game is unpaused, not whether time passed: the next call has no
    // game time and still returns true.
    EXPECT_FALSE(simulationStep(1.0f, 0.25f));
    gameWorld->paused = false;
    EXPECT_TRUE(simulationStep(0.0f, 0.25f));
    EXPECT_TRUE(posted().empty());
    // With debt and an almost full timer, either call would have posted a warning had it counted;
    // the untouched timer shows that neither did.
    EXPECT_EQ(cashWarningTimer, 9999);

    // The month's book-keeping runs whatever the pause.
    gameWorld->paused = true;
    // Two months on record against a count of 1 make a new month, and the step brings both the
    // world's and the screen's count up to 2.
    zooSim.months = {month(0, 0), month(1, 0)};
    gameWorld->monthCount = 1;
    zooSim.changed = true;
    simulationStep(0.0f, 0.1f);
    EXPECT_EQ(gameWorld->monthCount, 2);
    EXPECT_EQ(currentHud->monthCount, 2);
}

TEST_F(SimulationSteps, MonthlyWorkFromTheSecondMonthOn) {
    PlacedObjects::Object hut;
    hut.subtype = "building";
    hut.typeName = "hut";
    hut.usersThisMonth = 7;
    gameWorld->objects.objects = {hut, PlacedObjects::Object{}};
    gameWorld->guests.members = 5;
    zooSim.rating = 100;
    // With the low and high gift equal, the gift is 10 whichever bound counts, so 5 members give 5
    // x 10 = 50.
    kx1::economy.cEndowmentGiftLow = kx1::economy.cEndowmentGiftHigh = 10;

    // The first count seen is only recorded.
    zooSim.changed = true;
    simulationStep(0.0f, 0.0f);
    EXPECT_EQ(gameWorld->monthCount, 1);
    EXPECT_EQ(zooSim.months.back().amounts[2], 0);
    EXPECT_EQ(gameWorld->objects.objects[0].usersThisMonth, 7);

    // A new month: every member stays at the top rating and pays 10; the hut costs its upkeep.
    zooSim.months.push_back(month(1, 0));
    zooSim.changed = true;
    simulationStep(0.0f, 0.0f);
    EXPECT_EQ(gameWorld->monthCount, 2);
    // The newest record is the month just begun, and it is this one that takes the gifts and the
    // upkeep. Income is booked as positive and costs as negative, while the hut's own upkeepPaid
    // is positive.
    const ZooSim::Month& now = zooSim.months.back();
    EXPECT_EQ(now.amounts[2], 50);
    EXPECT_EQ(now.amounts[8], -12.5);
    EXPECT_EQ(gameWorld->objects.objects[0].usersLastMonth, 7u);
    EXPECT_EQ(gameWorld->objects.objects[0].usersThisMonth, 0);
    EXPECT_EQ(gameWorld->objects.objects[0].upkeepPaid, 12.5);
    EXPECT_EQ(gameWorld->guests.members, 5);
}

TEST_F(SimulationSteps, CatalogueLevelFollowsTheMonthUnlessAllIsUnlocked) {
    ExtraFlags::allunlocked = false;
    zooSim.months = {month(3, 2)};
    zooSim.changed = true;
    simulationStep(0.0f, 0.0f);
    // Month 3 of year 2 gives 24 + 3 - 11 = 16.
    EXPECT_EQ(ItemCatalog::instance()->unlockLevel, 12 * 2 + 3 - 11);

    // The month stays the same; the scenario's name alone lifts the level to 1000.
    currentGameName = "scenario:scenarios/tutorial.scn";
    zooSim.changed = true;
    simulationStep(0.0f, 0.0f);
    EXPECT_EQ(ItemCatalog::instance()->unlockLevel, 1000);

    // Without a change of the books nothing is looked at.
    currentGameName = "freeform.zoo";
    simulationStep(0.0f, 0.0f);
    EXPECT_EQ(ItemCatalog::instance()->unlockLevel, 1000);
    // The catalogue is one shared instance that outlives the test, so the raised level must not
    // stay behind.
    ItemCatalog::instance()->unlockLevel = 0;
}

} // namespace

} // namespace kx1
