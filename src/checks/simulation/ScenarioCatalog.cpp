// The scripted checks of the scenario checks mode: reminder bars, goal rules, tutorials played to their end by
// a robot player, the information page's icons and first unlocks; then won and lost dialogs, the scenario list,
// a reward, scenario-script triggers, saving and resuming, and timed unlocks in freeform play.

#include "checks/PanelShots.h"
#include "checks/simulation/ScenarioChecks.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace kx1 {

namespace {

const std::string Q = "\"";

std::string yes(bool b) {
    return b ? "1" : "0";
}

// n counts bytes, not characters. Text shorter than n comes back whole, so the reports can ask for
// 30 or 60 without looking at the length first.
std::string cut(const std::string& text, size_t n) {
    return text.substr(0, std::min(n, text.size()));
}

// This scenario's goals: those read from the running scenario's own file.
std::vector<Goals::Goal*> ownGoals(const std::string& file) {
    // The pointers lead into goals.goalList itself, so a change made through them changes the
    // running goal. They hold only as long as that list is left as it is, which is why callers ask
    // again after each start or round instead of keeping them.
    std::vector<Goals::Goal*> out;
    for (Goals::Goal& g : goals.goalList)
        if (g.file == file)
            out.push_back(&g);
    return out;
}

// Section names are looked up within one file only, so a goal of the same name read from another
// file is not found. The first match wins, and the result is null if there is none.
Goals::Goal* goalNamed(const std::string& file, const std::string& name) {
    for (Goals::Goal* g : ownGoals(file))
        if (g->section == name)
            return g;
    return nullptr;
}

// With timedOnly set, only animals with an unlockAt of 0 or more count; a negative one marks an
// item without a time. The whole || expression is the condition of the ?:, so each item adds
// exactly 1 or 0.
size_t offeredAnimals(bool timedOnly) {
    size_t n = 0;
    for (const ItemCatalog::Item* item : ItemCatalog::instance()->sorted("animals", true))
        n += !timedOnly || item->unlockAt >= 0 ? 1 : 0;
    return n;
}

// The value in [desc] is a key for languageText, not the text itself, so blanks before it are cut
// off first. A value of blanks only becomes empty here, since find_first_not_of then returns npos
// and erase takes everything. A missing reader, a missing key or an empty value all give an empty
// string.
std::string descText(ResourceManager* resources, const std::string& file, const std::string& key) {
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(file) : nullptr);
    std::string name = ini ? ini->get("desc", key, "") : std::string();
    name.erase(0, name.find_first_not_of(" \t\r\n"));
    return name.empty() ? std::string() : languageText(name);
}

// A missing HUD or element gives false, just like a lit button. A check that wants a button to be
// on must therefore also test that find returns it.
bool greyed(UiGameScreen* h, int id) {
    UiElement* e = h ? h->find(id) : nullptr;
    return e && e->isDisabled();
}

} // namespace

// Plays one tutorial in rounds of draw, check, read dialogs and then at most one action, so what
// the robot does in one round is judged by the check of the next. Buttons are really pressed where
// possible; other goals are rewritten so that they can be met. A negative expectedPopups leaves
// the number of popups unjudged, and a file that isn't in the list ends the run without a verdict.
void PanelShots::runTutorial(const char* file, const char* name, int expectedPopups) {
    const ScenarioManager::Scenario* record = findScenario(file);
    if (!record)
        return;
    // The start gets a copy, so it doesn't matter what happens to the list that record points into
    // while the scenario is loading.
    const ScenarioManager::Scenario copy = *record;
    if (shell.startScenario)
        shell.startScenario(resources, copy);
    followWorld();
    std::vector<std::string> popups, byHand;
    std::map<const Goals::Goal*, int> attempts;
    // 400 is both the limit of the loop and the number reported when the run never reaches its
    // early end.
    int clicks = 0, rounds = 400;
    for (int r = 0; r < 400; ++r) {
        if (shell.drawHud)
            shell.drawHud(renderer, resources);
        goals.check();
        readDialogs(&popups);
        // Ends the walk over the goals after one action, so the next check sees the effect of a
        // single step before the robot goes on to another goal.
        bool acted = false;
        for (Goals::Goal* g : ownGoals(file)) {
            if (acted)
                break;
            // Only pending goals (state 0) are worked on. Goals of rule 9 are left to themselves,
            // but the test for the end further down still waits for them.
            if (g->state != 0 || g->rulea == 9)
                continue;
            if (g->rulea == 10 && g->ruleb != 0) {
                // Counts the rounds in which the robot reached this goal, also those where its
                // button was hidden or greyed. The first six tries go through the button; the
                // seventh marks the element as seen directly and notes that as done by hand.
                int& tries = attempts[g];
                if (++tries >= 7) {
                    goals.markSeen(g->arga);
                    byHand.push_back("click " + std::to_string(g->arga));
                    // Far enough below 7 that the hand-made click can't happen twice for one goal:
                    // even 399 more rounds only bring the count to -601. The ordinary button
                    // presses go on meanwhile.
                    tries = -1000;
                    acted = true;
                    continue;
                }
                UiElement* e = hud() ? hud()->find(g->arga) : nullptr;
                const bool shown = e && !e->hidden;
                // Element 1075 may be greyed when the goal asks for it. It is switched on here and
                // noted in byHand, and the test below then presses it in the same round.
                if (g->arga == 1075 && shown && e->isDisabled()) {
                    e->setDisabled(false);
                    byHand.push_back("something to undo");
                }
                if (shown && !e->isDisabled()) {
                    pressButton(g->arga);
                    ++clicks;
                    acted = true;
                }
            } else if (g->rulea != 99 && g->type >= 0 && g->type <= 2) {
                // Goals without a button to press become rule 99, with arga set to a number that
                // fits their type: for a value of 5 that is 4 with type 1, and 5 with types 0 and
                // 2. The rulea != 99 test above keeps a goal that still waits for its check from
                // being rewritten and listed again.
                byHand.push_back(g->section);
                g->arga = g->type == 1 ? g->value - 1 : g->value;
                g->rulea = 99;
                acted = true;
            }
        }
        // The run ends early only in a quiet round: nothing done, no dialog open and no goal of
        // this file pending. The first four rounds (r 0 to 3) can't end it, so a list that has no
        // pending goals at first doesn't pass for a finished tutorial.
        if (!acted && !(hud() && hud()->dialogOpen()) && r >= 4) {
            bool pending = false;
            for (Goals::Goal* g : ownGoals(file))
                pending = pending || g->state == 0;
            if (!pending) {
                rounds = r;
                break;
            }
        }
    }
    int total = 0, met = 0;
    std::string waiting, popupLine;
    for (Goals::Goal* g : ownGoals(file)) {
        ++total;
        // Only state 1 counts as met. A goal in any other state, a failed one included, is listed
        // under waiting and makes the verdict fail.
        if (g->state == 1) {
            ++met;
            continue;
        }
        waiting += (waiting.empty() ? "" : ", ") + g->section;
    }
    // Each popup is cut to 60 bytes and loses its line breaks, so that all of them fit on one line
    // of the report.
    for (const std::string& p : popups) {
        std::string t = cut(p, 60);
        std::replace(t.begin(), t.end(), '\n', ' ');
        std::replace(t.begin(), t.end(), '\r', ' ');
        popupLine += (popupLine.empty() ? "" : " | ") + t;
    }
    modeReport.line("  " + std::string(name) + " popups: " + popupLine);
    std::string hands;
    for (const std::string& e : byHand)
        hands += e + " ";
    modeReport.line("  by hand: " + hands);
    const std::string bar = hud() ? hud()->scenarioButtonText : std::string();
    const int count = static_cast<int>(popups.size());
    // The verdict needs every goal met, the expected number of popups and an empty reminder bar.
    // Clicks, goals met by hand and rounds are reported but don't decide anything.
    logVerdict(*this,
               std::string(name) + " runs to its end: " + std::to_string(met) + " of " + std::to_string(total) +
                   " goals met (waiting: " + waiting + "), " + std::to_string(count) + " popups (" +
                   std::to_string(expectedPopups) + "), " + std::to_string(clicks) + " button clicks, " +
                   std::to_string(byHand.size()) + " goals by hand, " + std::to_string(rounds) + " rounds; first " + Q +
                   cut(popups.empty() ? std::string() : popups.front(), 30) + "..." + Q + "; the reminder bar " +
                   (bar.empty() ? std::string("put away") : Q + bar + Q),
               met == total && (expectedPopups < 0 || count == expectedPopups) && bar.empty());
}

// Both records must exist, as they are dereferenced at once; the copies then serve for all the
// later starts. The checks build on each other's starts, and the last one leaves Small Zoo
// running, which scenarioCatalogSecond relies on.
void PanelShots::scenarioCatalogFirst(const ScenarioManager::Scenario* smallZooRecord,
                                      const ScenarioManager::Scenario* tutorial1Record) {
    const ScenarioManager::Scenario smallZoo = *smallZooRecord, tutorial1 = *tutorial1Record;
    // followWorld runs after each start, before a check touches the world or the HUD of the new
    // scenario. The result is false when the shell has no startScenario hook.
    auto start = [&](const ScenarioManager::Scenario& s) {
        const bool ok = shell.startScenario && shell.startScenario(resources, s);
        followWorld();
        return ok;
    };
    auto bar = [&] { return hud() ? hud()->scenarioButtonText : std::string(); };
    // Answering a dialog can bring up the next one, so this goes on until none is open. The limit
    // stops it if they never run out.
    auto answerYes = [&](int limit) {
        int n = 0;
        while (hud() && hud()->dialogOpen() && n < limit) {
            hud()->answerDialog(true);
            ++n;
        }
        return n;
    };

    // Puts Small Zoo's entry back to 3, the same number that readSettingInt falls back to in these
    // checks. The 1 that the second half expects after the win then has to come from that win.
    writeSettingInt("scenario", "ba", 3);
    start(smallZoo);

    // The reminder bar of the first tutorial.
    start(tutorial1);
    for (Goals::Goal* g : ownGoals(tutorial1.file))
        if (g->trulea == 2 && g->targa == 8)
            g->trulea = 0;
    goals.check();
    const int answers = answerYes(20);
    const std::string shown = bar();
    // The bar must carry string 17732 and its panel 45400 must be open as well; the right text in
    // a closed panel isn't enough.
    const bool b1 = !shown.empty() && shown == resources->getString(17732) && hud() && hud()->isPanelOpen(45400);
    // No dialog may be left open before the click on the bar, or the popup that b3 finds could be
    // an old one.
    const bool b2 = !(hud() && hud()->dialogOpen());
    if (hud())
        hud()->runGoalsHook();
    // The first 20 bytes of the prompt are enough to recognise it, and the rest of the dialog's
    // text isn't compared.
    const std::string prompt = cut(languageText("TUTORIAL_T1A_PROMPT2"), 20);
    const bool b3 = hud() && hud()->dialogOpen() && hud()->dialogText().find(prompt) != std::string::npos;
    // Clears the popup just brought back, and any that follow it, before the next scenario starts.
    answerYes(60);
    logVerdict(*this,
               "Tutorial 1's reminder bar shows the first goal still to do (" + Q + shown + Q + "; " +
                   std::to_string(answers) + " popups, " + yes(b1) + yes(b2) + yes(b3) +
                   ") and a click brings its popup back",
               b1 && b2 && b3);

    start(smallZoo);
    logVerdict(*this, "a scenario without one has no reminder bar",
               hud() && bar().empty() && !hud()->isPanelOpen(45400));

    // Rule 10: a click counts only once the goal has looked at its element.
    start(tutorial1);
    if (shell.drawHud)
        shell.drawHud(renderer, resources);
    // This check is the goal's first look at its element. The press after it comes before the
    // second look and must leave the goal at 0 (s1); the press after the second check must bring
    // it to 1 at the third (s2). Moving a check or a press changes what is being tested.
    goals.check();
    readDialogs(nullptr);
    pressButton(1004);
    goals.check();
    readDialogs(nullptr);
    const int s1 = findGoal("GAME_OPTIONS", tutorial1.file);
    pressButton(1004);
    goals.check();
    const int s2 = findGoal("GAME_OPTIONS", tutorial1.file);
    readDialogs(nullptr);
    logVerdict(*this, "rule 10: a click before the goal's second look is lost, one after it counts (once)",
               s1 == 0 && s2 == 1);

    static const struct {
        const char* file;
        const char* name;
        int popups;
    } tutorials[] = {{"scenario/scn01a/scn01a.scn", "Tutorial 1", 8},
                     {"scenario/scn01/scn01.scn", "Tutorial 2", 13},
                     {"scenario/scn02/scn02.scn", "Tutorial 3", 10},
                     {"scenario/scn19/scn19.scn", "Bonegrove Tutorial", 11},
                     {"scenario/scn27/scn27.scn", "Tidewell Tutorial 1", 12},
                     {"scenario/scn28/scn28.scn", "Tidewell Tutorial 2", 10},
                     {"scenario/scn28b/scn28b.scn", "Tidewell Tutorial 3", 6}};
    for (const auto& t : tutorials)
        runTutorial(t.file, t.name, t.popups);

    // Rule 11: a pick in a list counts after a click on it, once.
    {
        // The list hooks are replaced by lambdas that read row and text by reference, so the check
        // makes a pick just by assigning to those two variables, without any real list on the
        // screen.
        Goals::Hooks kept = goals.hooks();
        Goals::Hooks working = goals.hooks();
        int row = 0;
        std::string text = "Kestrelia";
        working.listSelection = [&row](int) { return row; };
        working.listText = [&text](int) { return text; };
        goals.setHooks(std::move(working));
        // Puts the real hooks back when the block is left. It is declared after row and text and
        // so is destroyed before them, which means goals never holds lambdas that refer to
        // variables already gone.
        struct Restore {
            Goals::Hooks& hooks;
            ~Restore() { goals.setHooks(std::move(hooks)); }
        } restore{kept};
        // Goal a asks for a row: with ruleb 0 the selection of list 22900 is compared with value,
        // here row 2.
        Goals::Goal a;
        a.rulea = 11;
        a.ruleb = 0;
        a.arga = 22900;
        a.value = 2;
        a.type = 2;
        // Goal b asks for a text: with ruleb 1 the picked text is compared with string argb, and
        // the goal's value is then 1 for a match.
        Goals::Goal b;
        b.rulea = 11;
        b.ruleb = 1;
        b.arga = 22900;
        b.argb = 22903;
        b.value = 1;
        b.type = 0;
        // The order matters, since a result uses up the click. Without a click, a0 and a1 are 0; a
        // click on row 1 gives a2 = 0; a click on row 2 gives a3 = 1; asking again without a new
        // click gives a4 = 0. For b, a click on another text gives 0 and one on string 22903 gives
        // 1.
        const int a0 = goals.goalResult(a), a1 = goals.goalResult(a);
        goals.markSeen(22900);
        row = 1;
        const int a2 = goals.goalResult(a);
        goals.markSeen(22900);
        row = 2;
        const int a3 = goals.goalResult(a), a4 = goals.goalResult(a);
        goals.markSeen(22900);
        const int b0 = goals.goalResult(b);
        text = resources->getString(22903);
        goals.markSeen(22900);
        const int b1r = goals.goalResult(b);
        logVerdict(*this,
                   "rule 11: a list pick counts after a click, once - by its row (" + std::to_string(a3) + " at 2, " +
                       std::to_string(a2) + " at 1) and by its text (" + Q + resources->getString(22903) + Q + ": " +
                       std::to_string(b1r) + ", another's " + std::to_string(b0) + ")",
                   a0 == 0 && a1 == 0 && a2 == 0 && a4 == 0 && b0 == 0 && a3 == 1 && b1r == 1);
    }

    // Rule 16: tanks counted by wall height.
    if (const ScenarioManager::Scenario* tidewell = findScenario("scenario/scn27/scn27.scn")) {
        start(ScenarioManager::Scenario(*tidewell));
        // The tanks are counted here straight from the exhibits, to compare with what the goal
        // rule reports. Tanks with walls of 5, 5 and 7 would give eq5 = 2, min6 = 1 and below6 =
        // 2.
        int n = 0, eq5 = 0, min6 = 0, below6 = 0;
        for (const Fences::Exhibit& e : world->fences.exhibits)
            if (e.isTank) {
                ++n;
                eq5 += e.wallHeight == 5 ? 1 : 0;
                min6 += e.wallHeight >= 6 ? 1 : 0;
                below6 += e.wallHeight < 6 ? 1 : 0;
            }
        // Asks the rule through a goal made up on the spot: ruleb 2 means exactly arg, 1 means arg
        // or more and 0 means arg or less. Without the hook the result is -1, which no count can
        // equal, so the verdict fails.
        auto value = [](int ruleB, int arg) {
            Goals::Goal g;
            g.rulea = 16;
            g.ruleb = ruleB;
            g.arga = arg;
            g.value = 1;
            return goals.hooks().goalValue ? goals.hooks().goalValue(g) : -1;
        };
        const int equal5 = value(2, 5), atLeast6 = value(1, 6), atMost5 = value(0, 5);
        logVerdict(*this,
                   "rule 16: the map's " + std::to_string(n) + " tanks by wall height (" + std::to_string(equal5) +
                       " exactly 5, " + std::to_string(atLeast6) + " 6 or more, " + std::to_string(atMost5) +
                       " 5 or less)",
                   equal5 == eq5 && atLeast6 == min6 && atMost5 == below6);
    }

    // The information page's icons by goal state.
    start(smallZoo);
    readDialogs(nullptr);
    // Goal a is put through the states 0 to 3 by hand, and the icon is read from the second
    // description line, because the first belongs to the time limit. If there is no such line the
    // icon stays empty and the verdict fails.
    std::string icon[4];
    if (Goals::Goal* a = goalNamed(smallZoo.file, "a"))
        for (int s = 0; s < 4; ++s) {
            a->state = s;
            const auto lines = goals.descriptions();
            icon[s] = lines.size() >= 2 ? lines[1].second : std::string();
        }
    // Takes back the forced states, so that the unlock check below starts with all goals pending.
    for (Goals::Goal& g : goals.goalList)
        g.state = 0;
    logVerdict(*this, "the Scenario information button is on in a scenario",
               hud() && hud()->find(4107) && !greyed(hud(), 4107));
    const auto lines = goals.descriptions();
    logVerdict(
        *this,
        "scenario page: the time limit shows its clock, each goal the icon of its state (pending, met, failed, met "
        "again)",
        !lines.empty() && lines[0].second == "ui/scenario/clock/clock" && icon[0] == "ui/scenario/iconp/iconp" &&
            icon[1] == "ui/scenario/iconc/iconc" && icon[2] == "ui/scenario/iconf/iconf" && icon[3] == icon[1]);

    // Small Zoo's first unlocks.
    const size_t animalsAtStart = offeredAnimals(false);
    const size_t foliage = ItemCatalog::instance()->sorted("foliage", true).size();
    // Rule 99 with arga 1 lets goal c be met at the next check. The animals on offer were counted
    // before this, because that check is what makes them available.
    if (Goals::Goal* c = goalNamed(smallZoo.file, "c")) {
        c->rulea = 99;
        c->arga = 1;
    }
    goals.check();
    // Three name ids must be among the animals now on offer; further animals don't make the check
    // fail.
    std::set<int> ids;
    for (const ItemCatalog::Item* item : ItemCatalog::instance()->sorted("animals", true))
        ids.insert(item->nameId);
    logVerdict(*this,
               "Small Zoo: no animals at the start (" + std::to_string(animalsAtStart) + "), foliage still (" +
                   std::to_string(foliage) +
                   "); the first check (its map has an exhibit: goals c, d, e) makes the giraffe, moose and camel "
                   "available (" +
                   std::to_string(ids.size()) + ")",
               animalsAtStart == 0 && foliage > 0 && ids.count(5033) && ids.count(5029) && ids.count(5034));
}

// Goes on from the state scenarioCatalogFirst leaves: Small Zoo isn't started again here, so it
// must still be the running scenario when the win is reported. The later blocks each start their
// own scenario or freeform goals and put back the game name, settings and flags they change, since
// the following blocks share them.
void PanelShots::scenarioCatalogSecond(const ScenarioManager::Scenario* smallZooRecord,
                                       const ScenarioManager::Scenario* tutorial1Record) {
    if (!smallZooRecord || !tutorial1Record)
        return;
    const ScenarioManager::Scenario smallZoo = *smallZooRecord, tutorial1 = *tutorial1Record;
    auto start = [&](const ScenarioManager::Scenario& s) {
        const bool ok = shell.startScenario && shell.startScenario(resources, s);
        followWorld();
        return ok;
    };
    // Answers one dialog at most and does nothing when none is open, so a dialog that follows the
    // answer stays there for the next check.
    auto answer = [&](bool yes) {
        if (hud() && hud()->dialogOpen())
            hud()->answerDialog(yes);
    };
    auto dialog = [&] { return hud() && hud()->dialogOpen() ? hud()->dialogText() : std::string(); };
    // A copy of the shell's queue, empty when the shell has none. The checks compare it with the
    // exact list, order included, so it has to be cleared between them.
    auto queued = [&] { return shell.queuedActions ? *shell.queuedActions : std::vector<int>{}; };
    auto clearQueue = [&] {
        if (shell.queuedActions)
            shell.queuedActions->clear();
    };
    // Reports the outcome to the shell as at a real end of a scenario: 1 is a win, 2 a loss.
    auto complete = [&](int result) {
        if (shell.scenarioComplete)
            shell.scenarioComplete(resources, result);
    };
    auto ba = [] { return readSettingInt("scenario", "ba", 3); };

    // Won, then lost after the win.
    while (hud() && hud()->dialogOpen())
        hud()->answerDialog(true);
    clearQueue();
    complete(1);
    const std::string won = dialog();
    logVerdict(*this,
               "Small Zoo won: " + Q + cut(won, 32) + "..." + Q + " (16100), [scenario] ba = " + std::to_string(ba()),
               hud() && hud()->dialogOpen() && won == resources->getString(16100) && ba() == 1);
    answer(false);
    logVerdict(*this, "No: to the scenario list (by the main menu)", queued() == std::vector<int>{1503, 32});
    clearQueue();
    // The same scenario is now lost after it was won. The dialog must change to the one for a
    // loss, while ba has to stay at the 1 written by the win.
    complete(2);
    logVerdict(*this, "lost after a win: 16101, the win kept (ba " + std::to_string(ba()) + ")",
               dialog() == resources->getString(16101) && ba() == 1);
    answer(true);
    logVerdict(*this, "Yes: play on (nothing queued)",
               queued().empty() && (!shell.pendingScenario || shell.pendingScenario->empty()));

    // The list after the win.
    if (scenarios)
        scenarios->syncWithDatabase();
    // Looked up only after syncWithDatabase, so that the icon and the lock show the state after
    // the win.
    const ScenarioManager::Scenario* small = findScenario("scenario/scn03/scn03.scn");
    const ScenarioManager::Scenario* locked = findScenario("scenario/scn07/scn07.scn");
    logVerdict(*this,
               "the list: Small Zoo done (" + (small ? small->icon : std::string()) +
                   "), Vizovurozode still locked (needs bb, bc too)",
               small && small->icon == "ui/scenario/iconc/iconc" && locked && locked->locked);

    // The scenario list screen.
    {
        // The list screen is built here from its layout file alone and filled through the shell's
        // own hooks, without going through the main menu.
        IniReader* ini = resources->getIniReader("ui/scenario.lyt");
        std::unique_ptr<UiLayout> picker(ini ? new UiLayout(ini, resources) : nullptr);
        // Has to be set before selectScenario is used, and cleared again before picker goes out of
        // scope, as it is a plain pointer to a layout that the unique_ptr owns.
        scenarioPicker = picker.get();
        if (shell.populateScenarioList)
            shell.populateScenarioList(picker.get(), scenarios);
        UiElement* play = picker ? picker->findElement(50008) : nullptr;
        // A missing Play button also gives false here, so the checks for a lit button test play
        // itself too.
        auto playGreyed = [&] { return play && play->isDisabled(); };
        auto description = [&] {
            auto* t = picker ? dynamic_cast<UiText*>(picker->findElement(50004)) : nullptr;
            return t ? t->getText() : std::string();
        };
        // Fills the list and then shows the page, so a row number or an outcome set just before
        // this call can take effect on both.
        auto refill = [&] {
            if (shell.populateScenarioList)
                shell.populateScenarioList(picker.get(), scenarios);
            if (shell.showScenarioPage)
                shell.showScenarioPage(picker.get(), scenarios, resources);
        };
        small = findScenario("scenario/scn03/scn03.scn");
        locked = findScenario("scenario/scn07/scn07.scn");
        const bool lockedGrey = selectScenario(locked) && playGreyed();
        const bool openLit = selectScenario(small) && play && !playGreyed();
        logVerdict(*this, "the Play button: greyed for a locked scenario, lit for an open one", lockedGrey && openLit);

        const std::string lockedStory = locked ? descText(resources, locked->file, "lockedstory") : std::string();
        // The Play check above left the open scenario selected, so the locked one has to be picked
        // again before its text is read.
        selectScenario(locked);
        logVerdict(*this,
                   "a locked scenario shows its own lockedstory text (" + Q + cut(lockedStory, 40) + "..." + Q + ")",
                   picker && picker->findElement(50004) && !lockedStory.empty() && description() == lockedStory);

        std::string lose = descText(resources, goals.scenarioFile(), "losestory");
        // descText trims only the key, not the text found by it. The text's own leading breaks and
        // blanks go here, so that it can equal what the page shows.
        lose.erase(0, lose.find_first_not_of("\n "));
        // A second Goals object loads the running scenario's file, which gives the number of goal
        // lines to expect without touching the goals in play.
        Goals staging;
        staging.resources = resources;
        staging.load(resources, goals.scenarioFile(), false);
        const size_t goalLines = staging.descriptions().size();
        // The chosen row and the outcome are changed several times below. Both are kept here and
        // put back at the end of the block.
        const int rowBefore = shell.scenarioListRow ? *shell.scenarioListRow : -1;
        const int outcomeBefore = goals.result;
        if (shell.scenarioListRow)
            *shell.scenarioListRow = -1;
        // With an outcome of 2 and no row chosen (-1), the page should tell the story of the lost
        // scenario in place of a row's description.
        goals.result = 2;
        refill();
        UiListBox* list = shell.scenarioList ? shell.scenarioList() : nullptr;
        auto* goalList = picker ? dynamic_cast<UiListBox*>(picker->findElement(50006)) : nullptr;
        const bool firstHalf = list && list->selected() < 0 && !lose.empty() && description() == lose && playGreyed() &&
                               goalList && goalList->rows.size() == goalLines;
        // With the outcome back at 0, picking a row must replace the lost story and light the Play
        // button again.
        goals.result = 0;
        const bool secondHalf = selectScenario(small) && !playGreyed() && description() != lose;
        logVerdict(*this,
                   "lost, the list: " + Q + cut(lose, 40) + "..." + Q + " (losestory), its " +
                       std::to_string(goalLines) + " goal lines, no row, Play greyed; a row picked shows that row",
                   firstHalf && secondHalf);

        // The same for a win. The row is set to -1 once more because the check before this one
        // picked one.
        std::string win = descText(resources, goals.scenarioFile(), "winstory");
        win.erase(0, win.find_first_not_of("\n "));
        if (shell.scenarioListRow)
            *shell.scenarioListRow = -1;
        goals.result = 1;
        refill();
        list = shell.scenarioList ? shell.scenarioList() : nullptr;
        logVerdict(*this, "won, the list: " + Q + cut(win, 40) + "..." + Q + " (winstory), no row, Play greyed",
                   list && list->selected() < 0 && !win.empty() && description() == win && playGreyed());

        if (shell.scenarioListRow)
            *shell.scenarioListRow = rowBefore;
        goals.result = outcomeBefore;
        if (shell.forgetScenarioList)
            shell.forgetScenarioList();
        // The layout is destroyed at the end of this block, so nothing may keep pointing at it;
        // the shell has dropped its list just before.
        scenarioPicker = nullptr;
    }

    // A lost tutorial.
    start(tutorial1);
    complete(2);
    logVerdict(*this, "tutorial 1 lost: 16105 (Yes plays the next)", dialog() == resources->getString(16105));
    answer(true);
    // Yes after a lost tutorial leaves the next scenario's file name here. It is compared and then
    // cleared, so that tutorial 2 doesn't stay waiting to be started.
    const std::string next = shell.pendingScenario ? *shell.pendingScenario : std::string();
    logVerdict(*this, "Yes: tutorial 2 next (" + next + ")", next == "scenario/scn01/scn01.scn");
    if (shell.pendingScenario)
        shell.pendingScenario->clear();
    // The loss must leave the entry at 2. As the fallback is 3, a missing entry fails the check
    // too.
    const int aa = readSettingInt("scenario", "aa", 3);
    logVerdict(*this, "a loss keeps 2 ([scenario] aa " + std::to_string(aa) + ")", aa == 2);
    // The dialog was used up by the Yes above, so the tutorial is started and lost once more to
    // try the No.
    start(tutorial1);
    complete(2);
    answer(false);
    logVerdict(*this, "No after a tutorial: the main menu only", queued() == std::vector<int>{1503});
    clearQueue();

    // Null if the shell has no name to share. Each block below that changes the name keeps the old
    // one first and writes it back when it is done.
    std::string* gameName = shell.currentGameName;
    // Scenario 26's reward stays after the win, also in a freeform zoo.
    if (const ScenarioManager::Scenario* s26 = findScenario("scenario/scn26/scn26.scn")) {
        const ScenarioManager::Scenario record = *s26;
        const std::string key = record.unlocks.empty() ? std::string() : record.unlocks.front();
        // The win below is a real one for the settings too, so the value of the scenario's first
        // unlock key is kept here and written back at the end.
        const int keyValue = key.empty() ? 3 : readSettingInt("scenario", key, 3);
        start(record);
        complete(1);
        answer(true);
        const ItemCatalog::Item* reward = ItemCatalog::instance()->findById(5332);
        // Only the name and the goals are switched to the freeform map; no new world is loaded.
        // That is enough to see whether the reward outlasts the scenario's own goals.
        const std::string nameBefore = gameName ? *gameName : std::string();
        if (gameName)
            *gameName = "freeform/deathmtn.scn";
        if (shell.startGoals)
            shell.startGoals(resources, "freeform/deathmtn.scn", false);
        logVerdict(*this,
                   "scenario 26's reward 5332 (" + (reward ? reward->name : std::string("?")) +
                       ") kept and buyable in freeform after",
                   reward && ItemCatalog::instance()->unlockState(*reward));
        if (gameName)
            *gameName = nameBefore;
        if (!key.empty())
            writeSettingInt("scenario", key, keyValue);
    }

    // Trigger 5: goals that put zebras in crates near the entrance.
    if (const ScenarioManager::Scenario* forest = findScenario("scenario/scn04/scn04.scn")) {
        start(ScenarioManager::Scenario(*forest));
        Animals& animals = world->animals;
        const size_t before = animals.members.size();
        int V = 0;
        for (const Animals::Type& t : animals.types)
            if (t.nameId == 5004) {
                V = t.cexpansionid;
                break;
            }
        // Six readings taken before and after the goals. Once a male and a female are added, the
        // first must rise by 2, the second and third (one for each sex) by 1, and the last three
        // by 2.
        auto values = [&] {
            return std::vector<int>{goalValue(2, 0, 5004, 0), goalValue(2, 2, 5004, 0), goalValue(2, 2, 5004, 1),
                                    goalValue(2, 3, 5004, 1), goalValue(4, 2, 5004, 0), goalValue(4, 19, V, 0)};
        };
        const std::vector<int> v0 = values();
        const int ex = world->guests.entranceX, ey = world->guests.entranceY;
        // Says whether a crate could stand on this tile with nothing against it: inside the zoo,
        // outside any exhibit, terrain other than 9 and 10, no path, nothing on the corners, level
        // ground, and no animal, staff, blocking object or guest on it.
        auto good = [&](int x, int y) {
            const WorldMap::Tile* t = world->map.tile(x, y);
            if (!t || !world->fences.insideZoo(x, y) || world->fences.exhibitAt(x, y) >= 0 || t->terrain == 9 ||
                t->terrain == 10 || world->map.pathAt(x, y) >= 0 || world->index.cornersAt(x, y) != 0)
                return false;
            if (t->corner[0] != t->corner[1] || t->corner[0] != t->corner[2] || t->corner[0] != t->corner[3])
                return false;
            // Positions are fractions of a tile and are cut to whole ones, so something at 12.7,
            // 8.2 stands on tile 12, 8.
            auto on = [&](float px, float py) { return static_cast<int>(px) == x && static_cast<int>(py) == y; };
            for (const Animals::Member& a : animals.members)
                if (on(a.x, a.y))
                    return false;
            for (const Staff::Member& s : world->staff.members)
                if (on(s.x, s.y))
                    return false;
            // Edge objects never block a tile. Others do if their class is objects or rubble, or
            // if the player built them; anything else that came with the map is ignored.
            for (const PlacedObjects::Object& o : world->objects.objects)
                if (on(o.x, o.y) &&
                    !(o.edgeObject || (o.entityClass != "objects" && o.entityClass != "rubble" && !o.playerBuilt)))
                    return false;
            // The guest currently held doesn't stand on the tile and so isn't in the way.
            for (const Guests::Guest& g : world->guests.guests)
                if (on(g.x, g.y) && g.id != world->guests.held)
                    return false;
            return true;
        };
        // Searches outward in rings of equal distance, counted as |dx| + |dy|. For r = 3 and dx =
        // -1, dy is 2, so the tiles one to the left and two up or down are tried. It has to run
        // before the goals are met, since a new crate would take up a tile. It stays -1 if rings 3
        // to 20 have no such tile.
        int wanted = -1;
        for (int r = 3; r <= 20 && wanted < 0; ++r)
            for (int dx = -r; dx <= r && wanted < 0; ++dx) {
                const int dy = r - std::abs(dx);
                if (good(ex + dx, ey - dy) || good(ex + dx, ey + dy))
                    wanted = r;
            }
        // Takes the last member as the newest animal and gives its distance in the same measure as
        // the search above, or -1 if there are no animals.
        auto ringOfNewest = [&] {
            if (animals.members.empty())
                return -1;
            const Animals::Member& a = animals.members.back();
            return std::abs(static_cast<int>(a.x) - ex) + std::abs(static_cast<int>(a.y) - ey);
        };
        meetGoalByHand("h");
        // Read before goal i is met, because after that the last member is the second zebra.
        const int ringH = ringOfNewest();
        meetGoalByHand("i");
        const std::vector<int> v1 = values();
        const bool c1 = animals.members.size() == before + 2 && v1[0] == v0[0] + 2;
        bool c2 = true;
        for (const Animals::Member& a : animals.members) {
            // The type index is tested before it is used, and animals other than zebras are passed
            // over. All zebras on the map are judged, not just the two new ones.
            if (a.type < 0 || static_cast<size_t>(a.type) >= animals.types.size() ||
                animals.types[static_cast<size_t>(a.type)].nameId != 5004)
                continue;
            const int d = std::abs(static_cast<int>(a.x) - ex) + std::abs(static_cast<int>(a.y) - ey);
            c2 = c2 && d >= 3 && d <= 20 && a.crated;
        }
        const bool c3 = v1[0] == v0[0] + 2 && v1[1] == v0[1] + 1 && v1[2] == v0[2] + 1 && v1[3] == v0[3] + 2 &&
                        v1[4] == v0[4] + 2 && v1[5] == v0[5] + 2;
        logVerdict(
            *this,
            "trigger 5: goals h and i each put a zebra (a male, a female) in a crate 3-20 tiles from the entrance (" +
                yes(c1) + yes(c2) + "); rules 2/0-3 and 4/2, 4/19 count them (" + yes(c3) + ")",
            c1 && c2 && c3);
        // With no fitting tile in any ring there is nothing to compare, so a wanted of -1 passes.
        logVerdict(*this,
                   "trigger 5: the first lands in the nearest ring with a full-score tile (ring " +
                       std::to_string(ringH) + ", wanted " + std::to_string(wanted) + ")",
                   wanted == -1 || wanted == ringH);
    } else {
        logVerdict(*this, "scenario 4 in the list", false);
    }

    // Triggers 9 and 8.
    const ScenarioManager::Scenario* s32 = findScenario("scenario/scn32/scn32.scn");
    // A copy that lasts for the whole method: the saving check further down starts scenario 32
    // again, after other scenarios have been run.
    const std::optional<ScenarioManager::Scenario> record32 =
        s32 ? std::optional<ScenarioManager::Scenario>(*s32) : std::nullopt;
    if (record32) {
        start(*record32);
        logVerdict(*this, "trigger 9: scenario 32's [start] disable_animalsell greys Sell Animal", greyed(hud(), 3111));
        // The hook is called once for each sex, the second time only if the first call succeeded.
        // REMOVE_MANATEE needs animals to take away, so the verdict asks for at least 2 before it
        // and 0 after it.
        const auto& species = goals.hooks().speciesCheck;
        const bool given = species && species(5416, 0) && species(5416, 1);
        SDL_Log("[ScenarioChecks] manatees given: %d", given ? 1 : 0);
        const int before = goalValue(2, 0, 5416, 0);
        // The removal and the three goals named with it are rewritten so that they can be met
        // without playing; the other goals keep their own rules.
        for (Goals::Goal& g : goals.goalList)
            if (g.section == "DONATE_MANATEE_MALE" || g.section == "EXHIBIT_75_MANATEE" ||
                g.section == "RESEARCH_MANATEE" || g.section == "REMOVE_MANATEE") {
                g.rulea = 99;
                g.arga = 1;
                g.value = 1;
                g.type = 0;
            }
        // Several checks with the dialogs answered in between, so that goals which only get their
        // turn after others still have time to be met.
        for (int i = 0; i < 4; ++i) {
            goals.check();
            for (int n = 0; n < 60 && hud() && hud()->dialogOpen(); ++n)
                hud()->answerDialog(true);
        }
        const int after = goalValue(2, 0, 5416, 0);
        logVerdict(*this,
                   "trigger 8: scenario 32's REMOVE_MANATEE takes away the manatees (" + std::to_string(before) +
                       " -> " + std::to_string(after) + ", given " + yes(given) + ")",
                   given && before >= 2 && after == 0);
    } else {
        logVerdict(*this, "scenario 32 in the list", false);
    }

    // Trigger 10: the Kids' map starts with its research done.
    {
        const std::string nameBefore = gameName ? *gameName : std::string();
        if (gameName)
            *gameName = "freeform/med_kids.scn";
        if (shell.startGoals)
            shell.startGoals(resources, "freeform/med_kids.scn", false);
        // All programs of all branches and categories must be done. The total has to be above 0,
        // or an empty research tree would pass.
        int total = 0, done = 0;
        for (const Research::Branch& b : Research::instance().branches)
            for (const Research::Category& c : b.categories)
                for (const ResearchProgram& p : c.programs) {
                    ++total;
                    done += p.done ? 1 : 0;
                }
        logVerdict(*this,
                   "trigger 10: the Kids' map starts with every research program done (" + std::to_string(done) +
                       " of " + std::to_string(total) + ")",
                   total > 0 && done == total);
        if (gameName)
            *gameName = nameBefore;
        // The finished research would otherwise carry over into the checks that follow.
        Research::instance().resetProgress();
    }

    // Saving and resuming, in the run's own scratch folder.
    if (const ScenarioManager::Scenario* s2 = findScenario("scenario/scn02/scn02.scn")) {
        start(ScenarioManager::Scenario(*s2));
        const ItemCatalog::Item* lionItem = ItemCatalog::instance()->findById(5006);
        // Read before saving, since the verdict wants the lion available at the start as well as
        // after loading.
        const bool lion = lionItem && ItemCatalog::instance()->unlockState(*lionItem);
        ScratchFolder scratch("kx1-scenario-checks");
        const std::string resume = scratch.file("resume-check.kx1save").string();
        // Registered while the file is in use; forgetScratch takes it back once the file has been
        // removed.
        rememberScratch(resume, scratch.path().string());
        const bool saved = scratch.ok() && shell.saveRunningZoo && shell.saveRunningZoo(resume);
        // Emptied between saving and loading, so that the lion can only be available afterwards if
        // loading brought it back, not because it was still in memory.
        ItemCatalog::instance()->overrides.clear();
        const bool loaded = saved && shell.loadSavedZoo && shell.loadSavedZoo(resources, resume);
        followWorld();
        const ItemCatalog::Item* lionAfter = ItemCatalog::instance()->findById(5006);
        logVerdict(*this,
                   "scenario 2 saved (" + std::string(saved ? "ok" : "failed") +
                       ") and loaded: [resume] runs (Construct greyed by disableUI), the lion kept available (" +
                       yes(lion) + " at the start)",
                   lion && loaded && greyed(hud(), 1002) && lionAfter &&
                       ItemCatalog::instance()->unlockState(*lionAfter));
        // Uses the same file again, overwriting the save of scenario 2. Sell Animal must be greyed
        // by the loaded game's [resume] section, not only by [start].
        if (record32) {
            start(*record32);
            const bool ok = shell.saveRunningZoo && shell.saveRunningZoo(resume) && shell.loadSavedZoo &&
                            shell.loadSavedZoo(resources, resume);
            followWorld();
            logVerdict(*this, "scenario 32 saved and loaded: its [resume] disable_animalsell greys Sell Animal again",
                       ok && greyed(hud(), 3111));
        }
        // With an error code, remove reports a failure there instead of throwing, so a file that
        // can't be deleted doesn't stop the checks.
        std::error_code ec;
        std::filesystem::remove(resume, ec);
        forgetScratch();
    } else {
        logVerdict(*this, "scenario 2 in the list", false);
    }

    // Timed unlocks in a freeform zoo.
    {
        const std::string nameBefore = gameName ? *gameName : std::string();
        const bool allBefore = ExtraFlags::allunlocked;
        // The level is asked for again after each change of allunlocked and stored in the catalog
        // before the goals start, so that flag, level and goals agree.
        auto level = [&] { return shell.unlockLevel ? shell.unlockLevel(0) : 0; };
        if (gameName)
            *gameName = "freeform/deathmtn.scn";
        ExtraFlags::allunlocked = true;
        ItemCatalog::instance()->unlockLevel = level();
        if (shell.startGoals)
            shell.startGoals(resources, "freeform/deathmtn.scn", false);
        logVerdict(*this, "the Scenario information button is greyed in a freeform zoo", greyed(hud(), 4107));
        // The number of animals with everything unlocked, used below as the upper limit for the
        // timed run.
        const size_t all = offeredAnimals(false);
        ExtraFlags::allunlocked = false;
        ItemCatalog::instance()->unlockLevel = level();
        if (shell.startGoals)
            shell.startGoals(resources, "freeform/deathmtn.scn", false);
        // Before the first check only animals with an unlock time are counted, and none may be on
        // offer yet. After the check all offered animals count: with 60 in total, 12 would pass,
        // while 0 or 60 would not.
        const size_t atStart = offeredAnimals(true);
        goals.check();
        for (int n = 0; n < 60 && hud() && hud()->dialogOpen(); ++n)
            hud()->answerDialog(true);
        const size_t after = offeredAnimals(false);
        logVerdict(*this,
                   "freeform (hideall at the start): every item on, " + std::to_string(all) + " animals; timed, " +
                       std::to_string(atStart) + " then " + std::to_string(after) + " after the first check",
                   all >= 51 && atStart == 0 && after > 0 && after < all);
        // The flag goes back first, because the level worked out at the end of the block is asked
        // for after it.
        ExtraFlags::allunlocked = allBefore;
        if (gameName)
            *gameName = nameBefore;
        ItemCatalog::instance()->unlockLevel = level();
    }
}

} // namespace kx1
