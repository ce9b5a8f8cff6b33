// The finance checks of the map tools against the money, the goal files and the days through a save, on the
// counting-house map: with the game's own tools, goals and saves every line passes; a path tool that lays what
// the money covers, goal files built another way, goal hooks that are missing or refuse a rule, a keeper paid
// apart from its price and a save that fails each turn exactly the lines that see them to FAIL.

#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/simulation/FinanceChecks.h"
#include "shell/GoalValues.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace kx1 {

namespace {

// Keeps the report's order, so comparing the result with a list checks which lines failed, how
// many and in what order. NOTE, SKIP and SAVE ERROR lines are not picked up.
std::vector<std::string> failing(const std::vector<std::string>& report) {
    std::vector<std::string> out;
    for (const std::string& line : report)
        if (line.rfind("FAIL ", 0) == 0)
            out.push_back(line);
    return out;
}

// The whole line has to match, figures included; a line that passes with another number in its
// text is not found.
bool holdsLine(const std::vector<std::string>& report, const std::string& line) {
    return std::find(report.begin(), report.end(), line) != report.end();
}

// A path tool that lays the tiles of a drag the money covers, and charges them, where the drag should be refused.
class PartPayingPaths : public FinanceChecks {
public:
    using FinanceChecks::FinanceChecks;

protected:
    World::ToolResult release(int x, int y) override {
        World& w = *gameWorld;
        // The tiles and the money are copied before the base call, so the loop below works from
        // the drag as it stood before the release, whatever that call does to the world's own
        // fields.
        const std::vector<PathDragTile> tiles = w.pendingTiles;
        const double money = w.toolCash;
        World::ToolResult r = FinanceChecks::release(x, y);
        // Only a drag that ended with status 10002 and had tiles is altered; every other release
        // keeps the real tool's result.
        if (r.statusText == 10002 && !tiles.empty()) {
            r.statusText = 0;
            // Each tile costs $10 and is laid while the running cost stays within the money. With
            // $20 the first two fit, 0 + 10 and 10 + 10, and the third would make 30, so two of
            // five are laid.
            for (const PathDragTile& t : tiles)
                if (r.cost + 10 <= money) {
                    w.map.setPath(t.x, t.y, "dirtpath");
                    r.cost += 10;
                }
        }
        return r;
    }
};

class FailingSave : public FinanceChecks {
public:
    using FinanceChecks::FinanceChecks;

protected:
    // Reports failure without writing anything, so the checks that read a saved zoo back have no
    // file to read.
    bool saveZoo(const std::string&) override { return false; }
};

class FinanceDaysChecks : public testkit::CheckZoo {
protected:
    void SetUp() override {
        CheckZoo::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no section runs on a
        // world without its map.
        ASSERT_TRUE(loadMap("freeform/samplebooks.scn")) << "the counting house could not be loaded";
    }
    // Runs the tool sections that build the fixture (the test tank, the bulldozer put away) unless `tools` is
    // false, then `sections`, and answers the report's lines.
    template <class Suite, class Sections>
    std::vector<std::string> run(Sections sections, int& result, bool gameHooks = true, bool tools = true) {
        // The folder, the sim and the suite are new for each run, but gameWorld is not: what one
        // run changes there is still there for the next run in the same test.
        testkit::TempDir dir;
        ZooSim sim;
        Suite suite(gameWorld, currentHud, &sim, &run_->engine->resources(), dir.path().string());
        // Left out, the suite's goalSupported stays unset, which the goal section reports as a
        // failed line of its own.
        if (gameHooks)
            suite.gameGoalHooks.goalSupported = goalSupported;
        if (tools) {
            // These four go first and in this order, because the sections after them work with
            // what they leave in the world.
            suite.purchases();
            suite.tankWalls();
            suite.bulldozer();
            suite.bulldozerClicks();
        }
        sections(suite);
        // finish comes before the file is read, and its value goes out through `result`, since the
        // return value is already taken by the lines.
        result = suite.finish();
        return testkit::readLines(dir / "finance-checks.txt");
    }
    static void all(FinanceChecks& s) {
        s.hiringAndPaths();
        s.goalFiles();
        s.wagesAndOpeningDay();
        s.filterDays();
    }
};

TEST_F(FinanceDaysChecks, TheToolsGoalsAndSavesPassEveryLine) {
    // Starts at -1, which is neither the 0 of a passing suite nor the 1 of a failing one, so a
    // result that was never set cannot look like either.
    int result = -1;
    const std::vector<std::string> report = run<FinanceChecks>(all, result);
    std::string text;
    for (const std::string& line : report)
        text += line + "\n";
    EXPECT_EQ(result, 0) << text;
    EXPECT_TRUE(failing(report).empty()) << text;
    for (const char* line : {
             "PASS five path tiles ($50) with $20: none laid, insufficient funds (0 laid)",
             "PASS a path over a lake tile: hover $30, five laid (5), the lake painted dirt (terrain 3), $70 ($50 and "
             "the dirt's $20)",
             "PASS Undo: the paths gone, the lake back (terrain 9), $70.000000 back",
             "PASS freeform/unlock.scn: 2 goals, every rule measured",
             "PASS and only once ($10000)",
             "PASS its goals not met: still on at 6 months played; lost after (outcome 2)",
             "PASS every goal met: not over before the limit; won once it passes (outcome 1)",
             "PASS a keeper's wage is its cPurchaseCost ($500)",
             "PASS saved, the original's part holds it as a FILETIME (day 45.250000)",
             "PASS and its visitors, last month's (+0x194) then this month's (+0x198): 3, 7",
             "PASS loaded, 7 visitors this month and 3 last (7, 3)",
             "PASS 3 s on: 2 months, this month's $40 now last month's, this month's $0",
             "PASS saved, the original's part holds built day 100.000000, serviced 140.500000, 2 months in operation",
             "PASS loaded, built day 100, serviced 140.5 and 2 months still (100.000000, 140.500000, 2)",
         })
        EXPECT_TRUE(holdsLine(report, line)) << line << "\n" << text;
}

TEST_F(FinanceDaysChecks, APathToolThatLaysWhatTheMoneyCoversFailsTheRefusalOnly) {
    int result = -1;
    const std::vector<std::string> report = run<PartPayingPaths>([](FinanceChecks& s) { s.hiringAndPaths(); }, result);
    EXPECT_EQ(result, 1);
    // The tool covers two of the five tiles with $20, and the other path and hiring lines must
    // still pass.
    EXPECT_EQ(failing(report), std::vector<std::string>{"FAIL five path tiles ($50) with $20: none laid, "
                                                        "insufficient funds (2 laid)"});
}

// Goal hooks that were never handed over fail their own line; hooks that refuse a rule name it.
TEST_F(FinanceDaysChecks, GoalHooksMissingOrRefusingARuleFailTheCoverageLines) {
    int result = -1;
    // No tools and no hooks. The single expected failure also shows that the rest of the goal
    // section goes on without the hooks, down to the award being paid once.
    std::vector<std::string> report = run<FinanceChecks>([](FinanceChecks& s) { s.goalFiles(); }, result, false, false);
    EXPECT_EQ(failing(report), std::vector<std::string>{"FAIL the game's goal hooks were handed to the checks"});
    EXPECT_TRUE(holdsLine(report, "PASS and only once ($10000)"));

    report = run<FinanceChecks>(
        [](FinanceChecks& s) {
            // Refuses just rule 1/7 and accepts all others. The lambda is set inside the section
            // because run leaves the hooks unset here; the failed line must name the file and the
            // refused pair.
            s.gameGoalHooks.goalSupported = [](const Goals::Goal& g) { return g.rulea != 1 || g.ruleb != 7; };
            s.goalFiles();
        },
        result, false, false);
    EXPECT_EQ(failing(report),
              std::vector<std::string>{"FAIL freeform/donation.scn: 2 goals, every rule measured - not: 1/7"});
}

// The shark award paid as soon as it is measured, in a file that is no freeform one, and a scenario without a
// time limit.
TEST_F(FinanceDaysChecks, GoalFilesBuiltAnotherWayFailTheirLines) {
    ResourceManager& rm = run_->engine->resources();
    // The replacement holds one goal with no ordered parent and no four sharks to wait for.
    // financeMeasureGoal answers rule 99 with arga, here 1, which equals the value of 1, so the
    // goal counts as met at once.
    rm.setTextHook("freeform/unlock02.scn", [](ResourceManager*) {
        return std::string("[goals]\r\ngoal = shark_conservation\r\n[shark_conservation]\r\nrulea = 99\r\n"
                           "arga = 1\r\nvalue = 1\r\ntrulea = 6\r\ntarga = 19\r\n");
    });
    // Only a cash goal is left and no rule 7. Without a limit, unmet goals never lose the game
    // (outcome 0 at the end), and met ones win it straight away (outcome 1 too early).
    rm.setTextHook("scenario/scn03/scn03.scn", [](ResourceManager*) {
        return std::string("[goals]\r\ngoal = cash\r\n[cash]\r\nrulea = 1\r\nruleb = 7\r\nvalue = 100000\r\n");
    });
    int result = -1;
    const std::vector<std::string> report =
        run<FinanceChecks>([](FinanceChecks& s) { s.goalFiles(); }, result, true, false);
    // Empty hooks replace both lambdas as soon as the run is over, so the altered texts serve this
    // run only.
    rm.setTextHook("freeform/unlock02.scn", {});
    rm.setTextHook("scenario/scn03/scn03.scn", {});
    EXPECT_EQ(
        failing(report),
        (std::vector<std::string>{
            "FAIL Tidewell's shark award: in order (rtype 2) of 4, its first all of 4 sharks (rtype 1)",
            "FAIL three sharks of four: no award; all four: award 19 and $10,000 (the children after the rule wait "
            "for it)",
            "FAIL and only once ($0)", "FAIL a free-form file's goals never end it (outcome 1)",
            "FAIL scenario 3: a 6-month limit, not met at the start (0, state 1)",
            "FAIL its goals not met: still on at 6 months played; lost after (outcome 0)",
            "FAIL every goal met: not over before the limit; won once it passes (outcome 1)"}));
}

TEST_F(FinanceDaysChecks, AKeeperPaidApartAndAFailedSaveFailTheirLines) {
    int result = -1;
    std::vector<int> wages;
    // The section below edits the world's own staff types, which outlive the suite, so the wages
    // are noted first and written back after the run.
    for (const Staff::Type& t : gameWorld->staff.types)
        wages.push_back(t.monthlyCost);
    const std::vector<std::string> report = run<FailingSave>(
        [](FinanceChecks& s) {
            for (Staff::Type& t : gameWorld->staff.types)
                if (t.stem == "keeper")
                    t.monthlyCost = 45;
            s.wagesAndOpeningDay();
            s.filterDays();
        },
        result);
    // Bounded by both sizes, so a staff list that changed length during the run cannot cause a
    // read or write past either end.
    for (size_t i = 0; i < wages.size() && i < gameWorld->staff.types.size(); ++i)
        gameWorld->staff.types[i].monthlyCost = wages[i];
    EXPECT_EQ(result, 1);
    // The first line comes from the $45 wage, the other six from the save that failed: the values
    // expected from a file show as -1, 0 or none instead.
    EXPECT_EQ(
        failing(report),
        (std::vector<std::string>{
            "FAIL a keeper's wage is its cPurchaseCost ($45)",
            "FAIL saved, the original's part holds it as a FILETIME (day -1.000000)",
            "FAIL and its visitors, last month's (+0x194) then this month's (+0x198): 0, 0",
            "FAIL loaded, 7 visitors this month and 3 last (-1, -1)",
            "FAIL loaded, it opened on day 45.25 still (-1.000000)",
            "FAIL saved, the original's part holds built day -1.000000, serviced -1.000000, 0 months in operation",
            "FAIL loaded, built day 100, serviced 140.5 and 2 months still (none)"}));
    // The failed save is also reported once as a SAVE ERROR line, which failing() leaves out as it
    // does not begin with FAIL.
    EXPECT_EQ(
        std::count_if(report.begin(), report.end(), [](const std::string& l) { return l.rfind("SAVE ERROR", 0) == 0; }),
        1);
    // The month's turn is checked on the running zoo, so it passes although nothing could be
    // saved.
    EXPECT_TRUE(holdsLine(report, "PASS 3 s on: 2 months, this month's $40 now last month's, this month's $0"));
}

// The helicopter is the type named so, else the last of the helicopter's kind; a game without one has no wage to
// compare and skips the line with its reason.
TEST_F(FinanceDaysChecks, TheHelicopterWageIsFoundByNameOrKindAndSkippedWithoutOne) {
    // A full copy of the list, put back at the end of every helicopterLines call, so each change
    // starts from the map's own types and does not add to the one before.
    const std::vector<Staff::Type> types = gameWorld->staff.types;
    const auto helicopterLines = [&](const std::function<void(Staff::Type&)>& change) {
        // The change is applied to every type of the helicopter's kind, so no second one is left
        // for the suite to find.
        for (Staff::Type& t : gameWorld->staff.types)
            if (t.kind == Staff::Helicopter)
                change(t);
        int result = -1;
        const std::vector<std::string> report =
            run<FinanceChecks>([](FinanceChecks& s) { s.wagesAndOpeningDay(); }, result, true, false);
        gameWorld->staff.types = types;
        std::vector<std::string> out;
        for (const std::string& line : report)
            if (line.find("the helicopter's") != std::string::npos)
                out.push_back(line);
        return out;
    };
    using Lines = std::vector<std::string>;
    // The unchanged types give the baseline of $2000 that the changed wage below differs from.
    EXPECT_EQ(helicopterLines([](Staff::Type&) {}), Lines{"PASS the helicopter's is its cMonthlyCost ($2000)"});
    // The sample's recovery team under another name, paid another wage.
    EXPECT_EQ(helicopterLines([](Staff::Type& t) { t.stem = "brt", t.monthlyCost = 2500; }),
              Lines{"FAIL the helicopter's is its cMonthlyCost ($2500)"});
    // With both the kind and the name changed, neither way of finding the helicopter works, and
    // the line becomes a SKIP with its reason, not a FAIL.
    EXPECT_EQ(helicopterLines([](Staff::Type& t) { t.kind = Staff::Keeper, t.stem = "brt"; }),
              Lines{"SKIP the helicopter's is its cMonthlyCost (this game has no helicopter staff type)"});
}

TEST(FinanceMeasureGoal, AnswersJustOnTheMetOrUnmetSide) {
    struct Case {
        int rulea, ruleb, type, value, arga;
        bool met;
        int want;
    };
    FinanceGoalState state;
    // Rule 7/2 is answered from this count, so its row wants 4 although its value is 9 and its
    // goal is not met.
    state.months = 4;
    // Rule 99 gives arga whether met or not. The 1/3 rows land on the value or one beside it,
    // depending on the type: type 0 is met at 40 and unmet at 39, type 1 the other way round, and
    // type 5 needs 41 to be met.
    for (const Case& c :
         {Case{99, 0, 0, 5, 17, false, 17}, Case{99, 0, 0, 5, 17, true, 17}, Case{7, 2, 0, 9, 0, false, 4},
          Case{1, 3, 0, 40, 0, true, 40}, Case{1, 3, 0, 40, 0, false, 39}, Case{1, 3, 1, 40, 0, true, 39},
          Case{1, 3, 1, 40, 0, false, 40}, Case{1, 3, 5, 40, 0, true, 41}, Case{1, 3, 7, 40, 0, false, 40},
          Case{1, 3, 3, 40, 0, true, 39}}) {
        Goals::Goal g;
        g.section = "G";
        g.rulea = c.rulea;
        g.ruleb = c.ruleb;
        g.type = c.type;
        g.value = c.value;
        g.arga = c.arga;
        // The state is shared by all rows, so the set is emptied each time; a "G" left from a met
        // row would make the next unmet row look met.
        state.met.clear();
        if (c.met)
            state.met.insert("G");
        EXPECT_EQ(financeMeasureGoal(g, state), c.want) << c.rulea << "/" << c.type << " met " << c.met;
    }
}

} // namespace

} // namespace kx1
