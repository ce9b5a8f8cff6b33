// The default sequence's block of lists, messages, goals and awards: the Commerce Building List with its rows
// and sorting, the Animal List's Delete key, the Guest List, the Message List with news about an animal, the
// freeform goals, the goal that greys adoption while the animals are unhappy, an award, a species' donation,
// and a pausing popup that pauses only until it is read.

#include "checks/panelshots/DefaultSequence.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiListBox.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Holds references only, and hud is dereferenced in the constructor, so a null ps.hud() must be
// ruled out before one is built. runListBlock does that.
class Lists {
public:
    Lists(PanelShots& ps) : ps(ps), hud(*ps.hud()) {}

    // The order matters from freeformGoals on: it loads the goals that adoptionLock, award and
    // donation work on, and pausingPopup closes the dialogs donation leaves open.
    void run() {
        commerceList();
        animalList();
        guestList();
        messageList();
        freeformGoals();
        adoptionLock();
        award();
        donation();
        pausingPopup();
    }

private:
    PanelShots& ps;
    UiGameScreen& hud;

    World& world() { return *ps.world; }
    // An input pass without events. The checks set a selection directly, call this, and then look
    // at which panel is open.
    void emptyInput() { hud.input(std::vector<Input>{}); }
    void closePanels() { hud.openCategory(0, ""); }
    // Gives null both when the id is not found and when the element is no list box, so callers
    // test the result before using it.
    UiListBox* list(int id) { return dynamic_cast<UiListBox*>(hud.find(id)); }
    // A missing list counts as 0 rows, the same as an empty one. That is why the reports test the
    // pointer as well as the count.
    static int rowsOf(const UiListBox* l) { return l ? static_cast<int>(l->rows.size()) : 0; }
    void goalsCheck() {
        goals.check();
        ps.followWorld();
    }

    // The expected count comes from the world's placed objects, not from the panel, so the two are
    // compared independently. At least one such building must stand, or the report fails.
    void commerceList() {
        // The commerce list reads each building's figures as it is laid out; nothing to bring up to date first.
        hud.openCategory(14, "");
        hud.pressRadio(14, 4180);
        ps.shot("zoo_commerce");
        UiListBox* l = list(4172);
        int n = 0;
        // The conditional binds looser than &&, so 1 is added when the object has a display name
        // and its price is not negative, otherwise 0.
        for (const PlacedObjects::Object& o : world().objects.objects)
            n += !o.displayName.empty() && o.price >= 0 ? 1 : 0;
        ps.report("Commerce Building List: " + std::to_string(rowsOf(l)) + " of " + std::to_string(n),
                  l && n >= 1 && rowsOf(l) == n);
        if (rowsOf(l) > 0) {
            l->setSelected(0);
            emptyInput();
            ps.shot("zoo_commerce_picked");
            ps.report("picking a row opens its Building Information", hud.isPanelOpen(21) && hud.isPanelOpen(14));
        }
        // Closing and reopening takes the picked row's Building Information away before the
        // picture for sorting.
        closePanels();
        hud.openCategory(14, "");
        hud.pressRadio(14, 4180);
        ps.shot("zoo_commerce_sort");

        // Row a holds 1 and row b holds 9 in the four number columns. Without the turned flag b
        // must come before a, with it a before b. The opposite question is asked too, so an order
        // that says yes both ways fails.
        UiGameScreen::ListRow a{"", "", 1, 1, 1.0, 1.0}, b{"", "", 9, 9, 9.0, 9.0};
        bool rule = true;
        for (int k = 1; k <= 4; ++k)
            rule = rule && b.before(a, k, false) && !a.before(b, k, false) && a.before(b, k, true) &&
                   !b.before(a, k, true);
        ps.report("the Commerce list's number columns: biggest first, smallest first when turned round", rule);

        // Header 4177 goes with flag 2 and header 4179 with flag 4. Three clicks on the first must
        // give false, true, false. Going to the other column must then leave both flags false.
        ps.click(4177);
        const bool first = !hud.buildingSortDescending[2];
        ps.click(4177);
        const bool second = hud.buildingSortDescending[2];
        ps.click(4177);
        const bool third = !hud.buildingSortDescending[2];
        ps.click(4179);
        const bool other = !hud.buildingSortDescending[4] && !hud.buildingSortDescending[2];
        ps.report("the Commerce list's headers: the first click chooses, the next turn it round and back",
                  first && second && third && other);
        closePanels();
    }

    // Three counts must agree: the list's rows, the animals in the world and the number shown in
    // element 3816.
    void animalList() {
        hud.openCategory(16, "");
        emptyInput();
        ps.shot("animal_list");
        UiListBox* l = list(3805);
        const int n = static_cast<int>(world().animals.members.size());
        ps.report("Animal List: " + ps.textOf(3835) + " " + ps.textOf(3816),
                  l && rowsOf(l) == n && ps.uiText(3816) == std::to_string(n));
        if (rowsOf(l) == 0)
            return;
        // The press lands in the middle of the top row. With bounds starting at y 100 and rows 20
        // high, that is 100 + 2 + 10 = 112.
        const SDL_Rect r = l->bounds();
        Input press;
        press.category = 1;
        press.kind = InputKind::LeftDown;
        press.x = press.x2 = r.x + r.w / 2;
        press.y = press.y2 = r.y + 2 + l->rowHeight / 2;
        hud.input(std::vector<Input>{press});
        emptyInput();
        // The choice and the count are read before the key is sent, so the report can tell that
        // the same animal is still there and none has gone.
        const int picked = world().animals.selected;
        const size_t count = world().animals.members.size();
        Input del;
        del.category = 2;
        del.kind = InputKind::Key;
        // 127 is the Delete key's code in SDL.
        del.key = 127;
        hud.input(std::vector<Input>{del});
        emptyInput();
        const bool asked = hud.dialogOpen();
        // Should a question appear, it is answered with no, so the animal stays and no dialog is
        // left over the next checks. The report fails all the same, as it asks for no dialog.
        if (asked)
            hud.answerDialog(false);
        // Needs picked >= 0, because a press that missed the row would otherwise pass without
        // testing the key.
        ps.report("Delete on the Animal List does nothing (0x618451 never fired, measured; picked " +
                      std::to_string(picked) + ")",
                  picked >= 0 && !asked && world().animals.member(picked) && world().animals.members.size() == count);
    }

    // An empty zoo can pass the first report with 0 rows and "0" shown; the picking step is then
    // left out and not reported.
    void guestList() {
        hud.openCategory(12, "");
        emptyInput();
        ps.shot("guest_list");
        UiListBox* l = list(3705);
        const int g = ps.guestsInZoo();
        ps.report("Guest List: " + ps.textOf(3727) + " " + ps.textOf(3716),
                  l && rowsOf(l) == g && ps.uiText(3716) == std::to_string(g));
        if (rowsOf(l) > 0) {
            l->setSelected(0);
            emptyInput();
            ps.shot("guest_list_picked");
            ps.report("picking a guest opens Guest Information above the list",
                      hud.isPanelOpen(9) && hud.isPanelOpen(12));
        }
        closePanels();
    }

    // Posts the first text again at the end, so the list is also seen with a repeated message. The
    // news carries the animal's id as its last argument, the plain messages -1.
    void messageList() {
        const bool animal = !world().animals.members.empty();
        hud.postMessage("Test message one.", 0, 0, -1);
        hud.postMessage("Test message two.", 2, 0, -1);
        if (animal) {
            const Animals::Member& a = world().animals.members.front();
            hud.postMessage(a.name + " is not happy.", 2, 1, a.id);
        }
        hud.postMessage("Test message one.", 0, 0, -1);
        ps.click(1006);
        emptyInput();
        ps.shot("message_list");
        UiListBox* l = list(7201);
        if (animal && l) {
            // The index takes the newest message to be on top. With three rows the repeat has
            // added no row and the news is row 0; otherwise the repeat lies above it and the news
            // is row 1.
            l->setSelected(rowsOf(l) == 3 ? 0 : 1);
            emptyInput();
            ps.report("clicking news about an animal opens it", hud.isPanelOpen(6));
        } else if (animal) {
            // A missing list counts as a failure here; without an animal in the zoo nothing is
            // reported.
            ps.report("clicking news about an animal opens it", false);
        }
        l = list(7201);
        ps.report("Message List open: " + std::to_string(rowsOf(l)) + " messages",
                  hud.isPanelOpen(29) && l && rowsOf(l) >= 3);
        // The same button opened the list above, so this click tests that it also closes it.
        ps.click(1006);
        emptyInput();
        ps.report("and closed again", !hud.isPanelOpen(29));
    }

    // The shell's functions may be unset. Without startGoals the report judges whatever goals are
    // already loaded; without currentMap the map name is empty.
    void freeformGoals() {
        const std::string map = ps.shell.currentMap ? ps.shell.currentMap() : std::string();
        if (ps.shell.startGoals)
            ps.shell.startGoals(ps.resources, map, false);
        ps.followWorld();
        ps.report("freeform goals loaded: " + std::to_string(goals.goalList.size()), goals.goalList.size() > 20);
    }

    // Drives every animal's happiness to -100 and then to 100, far beyond the 25 and 45 in the
    // report, and runs the goals after each change to see the adopt button grey and come back.
    void adoptionLock() {
        std::vector<float> saved;
        for (Animals::Member& a : world().animals.members) {
            saved.push_back(a.happiness);
            a.happiness = -100;
        }
        goalsCheck();
        const UiElement* adopt = hud.find(2075);
        const bool greyed = adopt && adopt->isDisabled();
        ps.shot("goal_adopt_lock");
        // Popups raised by the check are closed so they do not cover the next step. The loop is
        // bounded, so one that stays open cannot hang the run.
        for (int i = 0; i < 4; ++i) {
            emptyInput();
            hud.closeTopmost();
        }
        for (Animals::Member& a : world().animals.members)
            a.happiness = 100;
        goalsCheck();
        adopt = hud.find(2075);
        const bool back = adopt && !adopt->isDisabled();
        // Values go back by position, so this relies on the animals keeping their order in
        // between. Both sizes are tested in case the number has changed.
        for (size_t i = 0; i < saved.size() && i < world().animals.members.size(); ++i)
            world().animals.members[i].happiness = saved[i];
        ps.report("adopt lock: greyed under 25, back at 45", greyed && back);
    }

    // Sets the award goal and its popup to state 0, whatever earlier checks left, and runs the
    // goals once. The report wants exactly one award collected, number 1, so it fails if another
    // was won before.
    void award() {
        for (Goals::Goal& g : goals.goalList)
            if (g.section == "best_exhibit1" || g.section == "best_exhibit1_popup")
                g.state = 0;
        goalsCheck();
        ps.shot("goal_award_popup");
        for (int i = 0; i < 4; ++i)
            hud.closeTopmost();
        hud.openCategory(14, "");
        hud.pressRadio(14, 4105);
        emptyInput();
        ps.shot("zoo_awards_won");
        const int rows = rowsOf(list(4124));
        ps.report("award 1 received and listed (" + std::to_string(rows) + ")",
                  goals.collected.size() == 1 && goals.collected.front() == 1 && rows == 1);
        closePanels();
    }

    // Points the donation goal at the first animal in the zoo, so it can be met without the
    // species its section is named after.
    void donation() {
        if (world().animals.members.empty())
            return;
        const Animals::Member& a = world().animals.members.front();
        // A baby is tested for first, so a young female gives 3, not 1.
        const int code = a.baby ? 3 : a.female ? 1 : 0;
        // A type outside the table gives 0 instead of reading past its end.
        const int species = a.type >= 0 && a.type < static_cast<int>(world().animals.types.size())
                                ? world().animals.types[size_t(a.type)].nameId
                                : 0;
        for (Goals::Goal& g : goals.goalList)
            if (g.section == "panda_donate" || g.section == "panda_donate_popup") {
                g.arga = species;
                g.argb = code;
            }
        // Dialogs still open are closed first, so a dialog seen after the check comes from the
        // check.
        for (int i = 0; i < 8 && hud.dialogOpen(); ++i)
            hud.closeTopmost();
        ZooSim* sim = ps.shell.zooSim ? ps.shell.zooSim() : nullptr;
        const double cash0 = sim ? sim->cash : 0;
        goalsCheck();
        const bool popup = hud.dialogOpen();
        ps.shot("goal_donation_popup");
        // Without a simulation both readings are 0 and the report fails. The text cuts the
        // fraction off while the test rounds: a difference of 49999.75 prints as 49999 but counts
        // as 50000.
        const double diff = (sim ? sim->cash : 0) - cash0;
        ps.report("a species' young: a donation of $" + std::to_string(static_cast<long long>(diff)) + " and its popup",
                  std::llround(diff) == 50000 && popup);
    }

    void pausingPopup() {
        for (int i = 0; i < 8 && hud.dialogOpen(); ++i)
            hud.closeTopmost();
        const bool held = ps.shell.popupPause && ps.shell.popupPause();
        // Fails in one case: the world is still paused although no popup asks for it. A world that
        // runs passes whatever held says.
        ps.report("a popup with pause=1 paused the game until read", !(world().paused && !held));
        if (ps.shell.pollGoals)
            ps.shell.pollGoals();
    }
};

} // namespace

// Does nothing, and reports nothing, without a game screen, a world or the hot dog stand whose
// index must already be in state.
void runListBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.hud() || !ps.world || state.hotDogStand < 0)
        return;
    ps.currentMode = "default sequence: lists, messages, goals and awards";
    Lists(ps).run();
}

} // namespace kx1
