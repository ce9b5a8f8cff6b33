// The finance checks of the Zoo Status panel: its graphs show the last twelve months at most, the attendance
// graph plots the guests in the zoo (not those admitted), that figure survives a save in both parts of a
// combined file, an open panel shows a new count only at its ten-second refresh (and at once when asked), and
// the admission arrows grey out at the highest and the lowest price.

#include "checks/simulation/FinanceChecks.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "ui/UiGraph.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"
#include "worldcore/ZooReader.h"
#include "zoo/Economy.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <system_error>

namespace kx1 {

namespace {

// The panel number that is opened, tested and put back at the end of the status check.
constexpr int kZooStatusPanel = 14;
constexpr int kGraphIds[4] = {4150, 13978, 13967, 13965};
constexpr int kAttendanceGraph = 13965;
// Row index into the decoded books, whose columns are the months 0 to 11.
constexpr size_t kGuestsRow = 25;

// Null when the layout is not there or has no such element. The callers' dynamic_cast passes a
// null on, so one test after it covers a missing layout, a missing id and an element of another
// type.
UiElement* statusElement(UiGameScreen& screen, int id) {
    return screen.zooStatusLayout ? screen.zooStatusLayout->findElement(id) : nullptr;
}

// Books of their own, started as a new zoo's, stepped a day at a time until they hold `months` months.
void growMonths(ZooSim& sim, size_t months) {
    sim.start(1000, 50);
    // The day limit ends the loop even if no month is ever added. It allows 40 days for each month
    // and 40 more: 640 for 15 months, 160 for 3.
    for (int day = 0; sim.months.size() < months && day < 40 * int(months) + 40; ++day)
        sim.update(ZooSim::dayUnits);
}

} // namespace

// Lends the screen a set of books grown to the given length and counts the points of the four
// graphs. Returns the count they share, or -1 if they differ or no graph was found.
int FinanceChecks::graphPoints(int months) {
    UiGameScreen& s = *screen_;
    ZooSim local;
    growMonths(local, size_t(std::max(months, 0)));
    s.setZooSim(&local);
    // The page is set to itself so that the graphs are filled from the books just lent.
    s.setScenarioPage(s.scenarioPage());
    // With no graph found these stay 99 and 0, which are unequal and so give -1.
    int lowest = 99, highest = 0;
    for (int id : kGraphIds)
        if (auto* graph = dynamic_cast<UiGraph*>(statusElement(s, id))) {
            const int n = int(graph->points.size());
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    // `local` ends with this method, so the screen must have its own books back before the return.
    s.setZooSim(zooSim_);
    s.setScenarioPage(s.scenarioPage());
    return lowest == highest ? lowest : -1;
}

// Sets the price and reads the two arrows at once. The changed price stays on the page, so the
// caller has to put the old page back after its last call.
bool FinanceChecks::arrowsGrey(double price, bool firstGrey, bool secondGrey) {
    UiGameScreen& s = *screen_;
    UiGameScreen::ScenarioPage page = s.scenarioPage();
    page.admission = price;
    s.setScenarioPage(page);
    UiElement* first = statusElement(s, 4195);
    UiElement* second = statusElement(s, 4191);
    return first && second && first->isDisabled() == firstGrey && second->isDisabled() == secondGrey;
}

std::string FinanceChecks::statusText() {
    auto* text = screen_ ? dynamic_cast<UiText*>(statusElement(*screen_, 4121)) : nullptr;
    // The question mark equals no number, so a missing text fails the comparisons instead of
    // passing as an empty one.
    return text ? text->text : std::string("?");
}

void FinanceChecks::zooStatus() {
    if (!screen_ || !world_ || !zooSim_) {
        check("a game screen, a zoo and its books for the Zoo Status checks", false);
        return;
    }
    UiGameScreen& s = *screen_;
    // 15 months must be cut to 12, and 3 must stay 3, so a graph that always showed twelve points
    // would fail.
    const int fifteen = graphPoints(15), three = graphPoints(3);
    check("Zoo Status' graphs show the last 12 months at most (" + std::to_string(fifteen) + " after 15 months, " +
              std::to_string(three) + " after 3)",
          fifteen == 12 && three == 3);

    std::string points;
    int shown = 0;
    bool want = false;
    {
        ZooSim local;
        local.start(1000, 50);
        if (!local.months.empty()) {
            // The first amount is raised by 40 while the guest figure is set to 9. A graph drawn
            // from the wrong one of the two could not show the 9.
            local.months.back().amounts[0] += 40;
            local.setMonthStat(9);
        }
        // Runs on until a second month begins, for 80 days at most. That month gets a guest figure
        // of its own, so the order of the points is tested too: the older 9 first, then 21.
        for (int day = 0; local.months.size() < 2 && day < 80; ++day)
            local.update(ZooSim::dayUnits);
        if (local.months.size() >= 2) {
            local.months.back().amounts[0] += 5;
            local.setMonthStat(21);
        }
        s.setZooSim(&local);
        s.setScenarioPage(s.scenarioPage());
        if (auto* graph = dynamic_cast<UiGraph*>(statusElement(s, kAttendanceGraph))) {
            for (const UiGraph::Point& p : graph->points)
                points += std::to_string(std::llround(p.value)) + " ";
            shown = int(graph->points.size());
            // The count is tested first, so the two points are read only when they exist.
            want =
                shown == 2 && std::llround(graph->points[0].value) == 9 && std::llround(graph->points[1].value) == 21;
        }
        // The lent books end with this block, so the screen gets the running zoo's back here.
        s.setZooSim(zooSim_);
        s.setScenarioPage(s.scenarioPage());
    }
    check("Zoo Status' attendance graph plots the guests in the zoo, not those admitted (" + points + "; want 9 21)",
          want);

    // The saved file goes into the run's own scratch folder under a name of its own, so that no file of the
    // output folder is overwritten or removed.
    ZooSim& books = *zooSim_;
    double ours = -1, theirs = -1;
    bool loaded = false;
    {
        ScratchFolder scratch("kx1-finance");
        const std::string file = scratch.ok() ? scratch.file("guests-row25.zoo").string() : std::string();
        // The calendar month of the newest record picks the column of the file's row. The clamp
        // keeps it inside 0 to 11.
        const int index = books.months.empty() ? 0 : std::clamp(books.months.back().month, 0, 11);
        books.setMonthStat(17);
        const bool saved = !file.empty() && SaveGame::save(file, *world_, books, s, "freeform/ff03.scn");
        if (saved) {
            std::vector<uint8_t> bytes;
            ZooReader reader;
            if (SaveGame::readFile(file, bytes, false) && reader.read({bytes.data(), bytes.size()}) &&
                reader.booksMonths.size() > kGuestsRow)
                theirs = double(std::bit_cast<float>(reader.booksMonths[kGuestsRow][size_t(index)]));
        }
        // Cleared between save and load, so that a 17 afterwards can only have come from the file.
        books.setMonthStat(0);
        if (saved) {
            loaded = SaveGame::load(file, world_, &books, &s);
            // The figure set through setMonthStat is read back from amounts[13].
            ours = loaded && !books.months.empty() ? books.months.back().amounts[13] : -1;
            if (!loaded)
                report_.line("LOAD ERROR " + SaveGame::lastError());
        } else {
            report_.line("SAVE ERROR " + SaveGame::lastError());
        }
    }
    check("a month's guests in the zoo are saved (ours " + financeFloating(ours) + ", the original's row 25 " +
              financeFloating(theirs) + "; want 17)",
          loaded && ours == 17 && theirs == 17);

    // Taken after the load, so that the page put back at the end belongs to the loaded zoo.
    const UiGameScreen::ScenarioPage page = s.scenarioPage();
    const float high = economy.cMaxAdultAdmissionPrice, low = economy.cMinAdultAdmissionPrice;
    const bool top = arrowsGrey(high, true, false);
    const bool bottom = arrowsGrey(low, false, true);
    // The midpoint lies strictly between the limits only when the highest price is above the
    // lowest. There neither arrow may be grey.
    const bool between = arrowsGrey((high + low) * 0.5f, false, false);
    // Undoes the prices set by the arrow checks before the panel is tested.
    s.setScenarioPage(page);

    const bool wasOpen = s.isPanelOpen(kZooStatusPanel);
    s.setPanel(kZooStatusPanel, true);
    const int n = page.counts[3];
    UiGameScreen::ScenarioPage changed = page;
    // Starts the ten-second wait at a known time while the old count is still shown. The times are
    // in milliseconds, so the calls below fall at 5 and 10 seconds.
    s.updateZooStatus(1000000, false);
    changed.counts[3] = n + 7;
    s.setScenarioPage(changed);
    const std::string t0 = statusText();
    s.updateZooStatus(1005000, false);
    const std::string t1 = statusText();
    // Ten seconds have passed, but the game counts as paused, so the old count must stay.
    s.updateZooStatus(1010000, true);
    const std::string t2 = statusText();
    // The same time without the pause must show n + 7, so the paused call may not have used up the
    // refresh.
    s.updateZooStatus(1010000, false);
    const std::string t3 = statusText();
    changed.counts[3] = n + 9;
    s.setScenarioPage(changed);
    // No time has passed since the last refresh, so n + 9 can appear only through this call.
    s.refreshZooStatusNow();
    const std::string t4 = statusText();
    const std::string was = std::to_string(n);
    check("Zoo Status open: a new count waits (" + t0 + ", " + t1 + " at 5 s, " + t2 + " paused), shown at 10 s (" +
              t3 + "), at once for a building placed (" + t4 + ") (0x401644)",
          t0 == was && t1 == was && t2 == was && t3 == std::to_string(n + 7) && t4 == std::to_string(n + 9));
    // Closes the panel again if it was closed before, then gives back the old count and price.
    s.setPanel(kZooStatusPanel, wasOpen);
    s.setScenarioPage(page);

    check("the admission arrows grey out at the highest and lowest price (top " + std::to_string(int(top)) +
              ", bottom " + std::to_string(int(bottom)) + ", between " + std::to_string(int(between)) + ")",
          top && bottom && between);
}

} // namespace kx1
