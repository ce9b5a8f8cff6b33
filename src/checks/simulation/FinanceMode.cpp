// The finance mode of the harness: the freeform goals' low-money gift (its popup, that it is given once, and
// how its state survives the base game's saved-zoo format), the status bar's guest advice and the census behind
// it, then the finance check suite, the rating right after a load and the price of painting terrain. It writes
// "finance-goals.txt", "finance-rating.txt" and "finance-terraform.txt" beside the suite's own report.

#include "checks/PanelShots.h"
#include "checks/simulation/FinanceChecks.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kx1 {

namespace {

// A report of the mode: every line is flushed as it is written; `ok` tells whether all of them reached it.
struct ModeFile {
    std::ofstream out;
    // Once false it stays false: each write combines it with the stream's state, so one failed
    // line marks the whole report.
    bool ok = false;
    bool failed = false; // a FAIL line was written
    explicit ModeFile(const std::string& path) : out(path, std::ios::trunc) { ok = out.good(); }
    void write(const std::string& text) {
        // Only the start of the text counts, so a verdict has to lead its line; the informative
        // lines start with spaces and can't set this.
        failed = failed || text.rfind("FAIL", 0) == 0;
        out << text;
        out.flush();
        ok = ok && out.good();
    }
    // Closing can still fail after good writes, so the stream is asked once more afterwards.
    bool close() {
        out.close();
        return ok && !out.fail();
    }
};

// Default stream formatting: six significant digits and no trailing zeros, so 99.0 gives "99" and
// 1234567 gives "1.23457e+06".
std::string plain(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

const char* verdict(bool ok) {
    return ok ? "PASS" : "FAIL";
}

bool gives(const std::vector<std::pair<int, int>>& advice, int id) {
    return std::any_of(advice.begin(), advice.end(), [id](const std::pair<int, int>& a) { return a.first == id; });
}

// Searches the running game's goals; the last goal with the name wins, and `none` comes back when
// there isn't one, so callers choose a value that suits their comparison.
int goalState(const std::string& name, int none) {
    int state = none;
    for (const Goals::Goal& g : goals.goalList)
        if (g.section == name)
            state = g.state;
    return state;
}

} // namespace

// The stages run on the same zoo and each builds on what the one before left, loaded saves
// included. A failed verdict in any stage, or a report that couldn't be written, makes the result
// 1, but the later stages still run.
int PanelShots::financeChecks() {
    currentMode = "KX_FINANCE_CHECKS";
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    // These callbacks are called without a further test below, so a missing one ends the mode
    // before any report is opened. setPaused and worldInputs aren't in the list because they are
    // tested where they are used.
    if (!sim || !hud() || !shell.saveRunningZoo || !shell.loadSavedZoo || !shell.startGoals || !shell.setupGoals ||
        !shell.zooAdvice || !shell.settleTerraformCost || !shell.currentGameName) {
        SDL_Log("[PanelShots] the finance mode needs the program's books, game screen and saves");
        return 1;
    }
    bool filesOk = true, goalsFailed = false;

    // The goals of the map, the gift, its state in the base game's format, the advice and the census.
    {
        ModeFile file(outDir + "/finance-goals.txt");
        if (goals.goalList.empty())
            shell.startGoals(resources, (*shell.currentGameName), false);
        file.write("     map " + (*shell.currentGameName) + ", " + std::to_string(goals.goalList.size()) + " goals\n");
        for (const Goals::Goal& g : goals.goalList)
            if (g.section.rfind("lowmoney", 0) == 0)
                file.write("     " + g.section + " state " + std::to_string(g.state) + " rule " +
                           std::to_string(g.rulea) + "/" + std::to_string(g.ruleb) + " type " + std::to_string(g.type) +
                           " value " + std::to_string(g.value) + "\n");

        // Well above the $1,000 line, so this save holds the zoo as it was before the gift.
        sim->setCash(20000);
        shell.saveRunningZoo(outDir + "/goals-control.zoo");
        sim->setCash(500);
        goals.check();
        // Popup and cash are read before Enter is pressed: the gift must wait for the popup to be
        // read, so the cash has to be still 500 here and 10500 afterwards.
        const bool shown = hud()->dialogOpen();
        const double whileUp = sim->cash;
        shot("finance_lowmoney_popup");
        pressEnter();
        const double after = sim->cash;
        file.write(std::string(verdict(after - 500 == 10000 && shown && whileUp == 500)) +
                   " under $1,000: the popup, then $" + financeMoney(after - 500) + " given once it's read (" +
                   financeMoney(whileUp - 500) + " while it was up), popup " + (shown ? "shown" : "not shown") + "\n");
        // The goal's state isn't reset, only the cash, so a gift that could repeat would lift the
        // 500 again.
        sim->setCash(500);
        goals.check();
        file.write(std::string(verdict(sim->cash == 500)) + " only once: a second time under $1,000 gives $" +
                   financeMoney(sim->cash - 500) + "\n");

        const std::string script = goals.scenarioFile();
        const std::vector<Goals::Slot> slots = Goals::originalOrder(resources, script);
        // The position of the gift's goal in the order of the original format; the loop stops at
        // the first match, and -1 means that the script has no such goal.
        int at = -1;
        for (size_t i = 0; i < slots.size() && at < 0; ++i)
            if (slots[i].section == "lowmoney_donate")
                at = int(i);
        const int state = goalState("lowmoney_donate", 0);
        // Out of the low-money range again before both saves, so that the 500 set after loading is
        // what puts the gift to the test.
        sim->setCash(20000);
        shell.saveRunningZoo(outDir + "/goals-granted.zoo");
        std::string error;
        const std::string original = outDir + "/goals-original.zoo";
        const bool written = SaveGame::writeOriginalFile(original, *world, *sim, hud(), error);
        file.write("     script " + script + ": " + std::to_string(slots.size()) + " states, lowmoney_donate at " +
                   std::to_string(at) + " state " + std::to_string(state) +
                   (written ? std::string() : ", not saved: " + error) + "\n");
        if (written && shell.loadSavedZoo(resources, original)) {
            followWorld();
            // The books are fetched again after the load, so that the lines below don't work on a
            // pointer from before it.
            sim = shell.zooSim();
            const ZooReader& block = world->reader;
            // The index is checked against the block that was read, since it may hold fewer states
            // than the script has slots; -1 then fails the comparison.
            const int kept = at >= 0 && at < int(block.scenarioValues.size()) ? block.scenarioValues[size_t(at)] : -1;
            // Before version 86 the expected count is what originalStates gives for that version;
            // from 86 on it is one state per slot.
            const size_t expected = block.version < 86 ? goals.originalStates({}, block.version).size() : slots.size();
            // The state must also differ from 0: goalState answered 0 for a missing goal, and two
            // zeros would agree without showing that anything was kept.
            const bool same =
                block.scenarioName == script && block.scenarioValues.size() == expected && kept == state && state != 0;
            file.write(std::string(verdict(same)) + " the original zoo's scenario block (version " +
                       std::to_string(block.version) + "): '" + block.scenarioName + "', " +
                       std::to_string(block.scenarioValues.size()) + " of " + std::to_string(slots.size()) +
                       " states, lowmoney_donate " + std::to_string(kept) + "\n");
            // Here a missing goal gives -1, not 0, so it can't equal the state noted before
            // saving.
            const int loaded = goalState("lowmoney_donate", -1);
            sim->setCash(500);
            goals.check();
            // The cash staying at 500 shows that the restored state works: the goal still counts
            // as given after the round trip.
            const bool stays = goals.scenarioFile() == script && loaded == state && sim->cash == 500;
            file.write(std::string(verdict(stays)) + " loaded back as an original zoo: goals from " +
                       goals.scenarioFile() + ", lowmoney_donate " + std::to_string(loaded) + ", under $1,000 gives $" +
                       financeMoney(sim->cash - 500) + "\n");
        } else {
            file.write("FAIL the original zoo saved and loaded back\n");
        }

        // The advice the status bar gives for a made-up census; each row keeps what the one before set.
        Guests::Census c;
        // One advice case: `set` changes the census, the two counts are passed along with it, and
        // `passes` judges the advice that comes back. The functions refer to the locals `c` and
        // `advice`, so the rows are valid only in this block.
        struct Row {
            std::function<void()> set;
            int animals, sick;
            std::function<bool()> passes;
            const char* text;
        };
        std::vector<std::pair<int, int>> advice;
        auto ask = [&](int animals, int sick) { advice = shell.zooAdvice(c, animals, sick); };
        // The order of the rows matters because the census carries over. The third row sets 10
        // live guests and the protest row relies on them; the last row keeps the 11 guests set two
        // rows earlier.
        const Row rows[] = {
            {[&] { c = {}, c.live = 20, c.hungry = 5; }, 0, 0, [&] { return gives(advice, 10011); },
             " advice: 5 hungry guests in 20 (25%)\n"},
            {[&] { c.hungry = 4; }, 0, 0, [&] { return !gives(advice, 10011); }, " advice: none for 4 in 20 (20%)\n"},
            {[&] { c.live = 10, c.hungry = 10; }, 0, 0, [&] { return !gives(advice, 10011); },
             " advice: none with only 10 guests\n"},
            {[] {}, 10, 4,
             [&] {
                 // The advice asked for by the loop, with 4 sick among 10 animals and still the 10
                 // guests of the row above.
                 const bool protest = gives(advice, 10009);
                 ask(10, 4);
                 return protest && !gives(advice, 10008);
             },
             " advice: protestors at 4 sick in 10 animals, whatever the guests; sick animals only with more than "
             "10\n"},
            {[&] { c.live = 11, c.hungry = 0, c.happiness = 80; }, 0, 0, [&] { return gives(advice, 10021); },
             " advice: guests very happy at 80\n"},
            {[&] { c.happiness = -20; }, 0, 0, [&] { return gives(advice, 10022); },
             " advice: guests unhappy at -20\n"},
            {[&] { c.souvenir = 8, c.litter = 5; }, 0, 0, [&] { return gives(advice, 10014) && gives(advice, 10016); },
             " advice: gifts wanted, litter in hand\n"},
        };
        for (const Row& row : rows) {
            // The census has to be set before the advice is asked for, and `passes` reads the
            // answer, so these steps can't change places.
            row.set();
            ask(row.animals, row.sick);
            file.write(std::string(verdict(row.passes())) + row.text);
        }

        // The census of real guests: a need counts above 75, and 75 itself does not.
        Guests& guests = world->guests;
        // Guests already in the zoo would be counted too, so the census starts from none.
        guests.clear();
        // A map without an entrance is given one at tile 40,40 before guests are admitted.
        if (guests.entranceX < 0 || guests.entranceY < 0) {
            guests.entranceX = 40;
            guests.entranceY = 40;
        }
        for (int i = 0; i < 12; ++i) {
            const size_t before = guests.guests.size();
            guests.admit(0);
            // If no guest was added, the last one in the list would be an earlier guest, or there
            // would be none at all, so the loop stops; the count of 12 then fails.
            if (guests.guests.size() == before)
                break;
            Guests::Guest& g = guests.guests.back();
            g.x = g.y = 40.5f;
            // Guests 0 to 2 get hunger 80, which makes 3 hungry. Guests 0 to 3 get thirst 76,
            // which makes 4 thirsty, while the other 8 sit on 75 exactly and would raise the count
            // to 12 if the limit itself counted.
            g.hunger = i < 3 ? 80.0f : 10.0f;
            g.thirst = i < 4 ? 76.0f : 75.0f;
            g.happiness = 50;
        }
        const Guests::Census real = guests.census();
        file.write(
            std::string(verdict(real.live == 12 && real.hungry == 3 && real.thirsty == 4 && real.happiness == 50)) +
            " census: 12 guests, 3 over 75 hungry, 4 over 75 thirsty (75 itself not), happiness 50 (" +
            std::to_string(real.live) + ", " + std::to_string(real.hungry) + ", " + std::to_string(real.thirsty) +
            ", " + std::to_string(real.happiness) + ")\n");
        // The twelve test guests are taken out again before the suite runs.
        guests.clear();

        hud()->showStatus(resources->getString(10002), 0xffff2828u, 4000);
        shot("finance_message_bar");
        // Copied out because the report object ends with this block, while the exit code is only
        // formed after the suite.
        goalsFailed = file.failed;
        // close() stands first so that it runs even when an earlier report has already failed.
        filesOk = file.close() && filesOk;
    }

    // The economy suite, with the goals' hooks of the running game.
    shell.setupGoals(resources);
    int code = runFinanceChecks(*world, *hud(), *sim, resources, outDir);
    // The suite's code covers only its own checks, so a FAIL in the goals report is added here.
    if (goalsFailed)
        code = 1;

    // A loaded zoo shows its saved rating at once, and one frame rates it again even while paused.
    {
        ModeFile file(outDir + "/finance-rating.txt");
        bool ok = false;
        // A marker value: it must come back unchanged from the save, and the first frame must then
        // replace it, which shows that the rating was worked out anew.
        sim->setRating(99);
        const std::string path = outDir + "/rating-after-load.zoo";
        if (shell.saveRunningZoo(path) && shell.loadSavedZoo(resources, path)) {
            followWorld();
            sim = shell.zooSim();
            // Paused before the frame is run, so that a new rating can't be put down to the game's
            // time moving on.
            if (shell.setPaused)
                shell.setPaused(true);
            const double loaded = sim->rating;
            if (shell.worldInputs)
                shell.worldInputs(renderer, resources, {});
            const double after = sim->rating;
            if (shell.setPaused)
                shell.setPaused(false);
            // Both halves are needed: 99 before the frame shows that the saved rating was loaded,
            // any other value after it shows that the zoo was rated.
            ok = loaded == 99 && after != 99;
            file.write(std::string(verdict(ok)) + " a loaded zoo rated at once, paused (0x4534e6): saved 99, loaded " +
                       plain(loaded) + ", after one frame " + plain(after) + "\n");
        } else {
            file.write("FAIL the rating-after-load zoo saved and loaded back\n");
        }
        SDL_Log("[Finance] %s a loaded zoo rated at once, paused (0x4534e6, #256)", verdict(ok));
        if (!ok)
            code = 1;
        filesOk = file.close() && filesOk;
    }

    // Painting terrain is paid in full, or put back with a dialog when the money is short.
    {
        ModeFile file(outDir + "/finance-terraform.txt");
        TerrainTool& tool = world->terrainTool();
        WorldMap& map = world->map;
        int costed = 0, inside = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                inside += world->fences.insideZoo(x, y) ? 1 : 0;
        // The search tries terrain types 0 to 63 on tiles inside the zoo until one stroke has a
        // price. The type loop runs on afterwards so that `costed` covers them all, while the tile
        // loops stop at the first find.
        bool found = false;
        int type = -1, fx = -1, fy = -1, oldTerrain = -1;
        float cost = 0;
        for (int t = 0; t < 64; ++t) {
            if (tool.terrainCost(t) <= 0)
                continue;
            ++costed;
            for (int y = 0; y < map.height && !found; ++y)
                for (int x = 0; x < map.width && !found; ++x) {
                    const WorldMap::Tile* tile = map.tile(x, y);
                    // A tile that already has the terrain is passed over, since painting it would
                    // change nothing.
                    if (!tile || !world->fences.insideZoo(x, y) || tile->terrain == t)
                        continue;
                    const int before = tile->terrain;
                    world->setTerrainTool(true, true, t, 1, 0);
                    tool.begin(x, y, float(x) + 0.5f, float(y) + 0.5f);
                    tool.endDrag();
                    // A stroke without a price, or one that leaves water, is no use for the price
                    // check. It is reverted and the tool switched off before the next tile, so
                    // that trial strokes don't pile up.
                    if (tool.strokeCost() <= 0 || tool.isWater(x, y)) {
                        tool.revert();
                        world->setTerrainTool(false, true, t, 1, 0);
                        continue;
                    }
                    // This stroke is not reverted: it stays open, and the first settlement below
                    // has to deal with it.
                    found = true;
                    type = t, fx = x, fy = y, oldTerrain = before, cost = tool.strokeCost();
                }
        }
        file.write("     terrains with a cost " + std::to_string(costed) + ", tiles inside the zoo " +
                   std::to_string(inside) + " of " + std::to_string(map.width * map.height) + "\n");
        // One tile was painted, so the stroke must cost exactly one unit of its terrain; the price
        // is cast to float because the stroke's cost is one.
        const bool priced = found && cost == float(tool.terrainCost(type));
        file.write(std::string(verdict(priced)) + " a tile painted is priced at its terrain's cost (0x4d9c0f): type " +
                   std::to_string(type) + " at " + std::to_string(fx) + "," + std::to_string(fy) + " $" + plain(cost) +
                   ", cost $" + std::to_string(found ? tool.terrainCost(type) : 0) + "\n");
        bool putBack = false, paid = false;
        if (found) {
            auto terrainAt = [&] {
                const WorldMap::Tile* tile = map.tile(fx, fy);
                return tile ? int(tile->terrain) : -1;
            };
            // One dollar less than the stroke costs: for a $20 stroke the cash is 19, and it must
            // still be 19 after the terrain is put back.
            sim->setCash(double(cost) - 1);
            shell.settleTerraformCost(resources);
            const bool dialog = hud()->dialogOpen();
            putBack =
                terrainAt() == oldTerrain && dialog && sim->cash == double(cost) - 1 && world->terrainStrokeCost() <= 0;
            file.write(std::string(verdict(putBack)) +
                       " a dollar short: put back, 3363 in the OK dialog (showDialog 0xd23), nothing paid: terrain " +
                       std::to_string(terrainAt()) + " (was " + std::to_string(oldTerrain) + "), dialog " +
                       (dialog ? "1" : "0") + ", cash $" + plain(sim->cash) + "\n");

            // Closes the dialog, since the paid case below requires that none is open. The tile is
            // then painted again because the first stroke was undone.
            pressEnter();
            tool.begin(fx, fy, float(fx) + 0.5f, float(fy) + 0.5f);
            tool.endDrag();
            const float again = tool.strokeCost();
            // With 100 more than the price exactly 100 must remain: a $20 stroke takes 120 down to
            // 100 and changes the Construction line by -20.
            sim->setCash(double(again) + 100);
            // Reads the latest month's entry, or 0 when there are no months. The check compares
            // the difference, because the line may already hold other amounts.
            auto construction = [&] { return sim->months.empty() ? 0.0 : sim->months.back().amounts[6]; };
            const double before = construction();
            shell.settleTerraformCost(resources);
            const double change = construction() - before;
            paid = terrainAt() == type && sim->cash == 100 && change == -double(again) && !hud()->dialogOpen();
            file.write(std::string(verdict(paid)) + " enough: kept and paid for on the Construction line: terrain " +
                       std::to_string(terrainAt()) + ", cash $" + plain(sim->cash) + ", Construction " + plain(change) +
                       "\n");
            // The paid stroke stays on the map, so the tile's former terrain is written back by
            // hand and the map told of the change.
            if (WorldMap::Tile* tile = map.tile(fx, fy)) {
                tile->terrain = oldTerrain;
                map.touch();
            }
        }
        // Switches the tool off; when no tile was found the type is still -1, and 0 is passed in
        // its place.
        world->setTerrainTool(false, true, type < 0 ? 0 : type, 1, 0);
        const bool terraform = priced && putBack && paid;
        SDL_Log("[Finance] %s terraforming paid for, or put back with the dialog (0x4da2e0, 0x4d9c0f)",
                verdict(terraform));
        if (!terraform)
            code = 1;
        filesOk = file.close() && filesOk;
    }
    closeTimings();
    // A report that wasn't written in full makes the mode fail even if its verdicts were all PASS.
    if (!filesOk) {
        SDL_Log("[PanelShots] a finance report could not be written in %s", outDir.c_str());
        code = 1;
    }
    return code;
}

} // namespace kx1
