#pragma once
// The finance check suite: a fixed sequence of checks that the zoo's money rules hold, run on the running zoo
// and on books of its own. Each check writes one "PASS "/"FAIL " line to "finance-checks.txt" in the output
// folder and to the log; the report ends with an empty line and "passed/total pass".

#include "checks/CheckKit.h"
#include "foundation/ItemCatalog.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <set>
#include <string>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class ZooSim;

// An amount as whole dollars: rounded to the nearest (halves away from zero), no grouping, "-" when negative.
std::string financeMoney(double amount);
// Six decimals, as std::to_string writes a double.
std::string financeFloating(double value);

// What the goal checks' goal values are measured from: the months played, whether every goal counts as met,
// and the names of the goals that do.
struct FinanceGoalState {
    int months = 0;
    bool allMet = false;
    std::set<std::string> met;
};
// A goal's value as the goal checks measure it: `arga` for rule 99, the months for rule 7/2, else a value just
// on the met or the unmet side of the goal's comparison.
int financeMeasureGoal(const Goals::Goal& goal, const FinanceGoalState& state);

class FinanceChecks {
public:
    FinanceChecks(World* world, UiGameScreen* screen, ZooSim* zooSim, ResourceManager* resources,
                  const std::string& outDir);
    virtual ~FinanceChecks() = default;
    FinanceChecks(const FinanceChecks&) = delete;
    FinanceChecks& operator=(const FinanceChecks&) = delete;

    // One verdict: counted, written to the report (flushed) and logged.
    bool check(const std::string& text, bool ok);

    // The sections, in the suite's order.
    void marketingAndUnlimitedMoney();
    void economyAndDonations();
    void researchFunding();
    // The world's tools as the player's mouse drives them: purchases refused and bought, tank-wall steps and
    // the bulldozer. They build on one another's fixture, in this order.
    void purchases();
    void tankWalls();
    void bulldozer();
    // The bulldozer's click against drag, the right click mid drag, a building's refund question and a
    // path tile's refund; then the game screen's message history.
    void bulldozerClicks();
    void messageHistory();
    // The Zoo Status panel: its graphs' twelve months, the guests in the zoo month by month, that figure
    // through a save, the open panel's refresh and the admission arrows.
    void zooStatus();
    // The map tools against the tool money (a keeper, a path drag, a path over a lake, undo); the goal files,
    // the shark award and a time limit; wages, months open and a building's opening day through a save; a tank
    // filter's months, upkeep and service through a save.
    void hiringAndPaths();
    void goalFiles();
    void wagesAndOpeningDay();
    void filterDays();

    // The running game's goal hooks, copied in before the suite starts; the goal checks ask it which rules the
    // simulation measures.
    Goals::Hooks gameGoalHooks;

    // Writes the summary to the report and the log and closes it; 0 when every check passed and the report
    // was written in full, else 1.
    int finish();

    int checks() const { return report_.checks(); }
    int failures() const { return report_.failures(); }
    bool reportOpen() const { return report_.isOpen(); }

protected:
    // How a section's own books are stepped; the suite's tests override it to see a fault turn a line to FAIL.
    virtual void step(ZooSim& sim, double units);
    // The world's press and release at a window pixel; the tests override them to seed a faulty tool.
    virtual World::ToolResult press(int x, int y);
    virtual World::ToolResult release(int x, int y);
    // Saves the running zoo into a combined file, as the day checks do before they read it back; the tests
    // override it to see a failed save fail its lines.
    virtual bool saveZoo(const std::string& file);

    // The window pixel of a tile's centre; it also becomes the column the wall drags run in.
    void tileCentre(int tx, int ty, int& x, int& y);
    // Places one catalogue item on a tile with the place tool, then chooses nothing again.
    void placeAt(const ItemCatalog::Item& item, int tx, int ty);
    // Drags the test tank's walls from y 400 by `steps` times 200 pixels upward with the given money, and
    // answers the release.
    World::ToolResult dragWalls(double money, int steps);
    // The number of points every Zoo Status graph shows for books of that many months; -1 when they differ
    // or there is no graph.
    int graphPoints(int months);
    // Whether the admission arrows' greyed states at that price are the two given.
    bool arrowsGrey(double price, bool firstGrey, bool secondGrey);
    // The text the Zoo Status panel shows for the guests in the zoo; "?" without it.
    std::string statusText();

private:
    World* world_;
    UiGameScreen* screen_;
    ZooSim* zooSim_;
    ResourceManager* resources_;
    CheckReport report_;
    int pointerX_ = 0;  // the x of the last tile centre computed
    int testTank_ = -1; // the tank the wall checks built, -1 before
    World::ToolResult lastRelease_;
};

// The whole suite on the running zoo: 0 when all checks passed, 1 when one failed or the report could not be
// written.
int runFinanceChecks(World& world, UiGameScreen& screen, ZooSim& zooSim, ResourceManager* resources,
                     const std::string& outDir);

} // namespace kx1
