// Synthetic input to the game screen and the world, and the element queries the verdicts read. Every event
// goes through the calls the frame loop makes; without a game screen the primitives send nothing and give
// their neutral answers.

#include "checks/PanelShots.h"
#include "gamescreen/UiGameScreen.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "ui/UiScale.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"
#include "zoo/Goals.h"

#include <SDL.h>

#include <cstring>
#include <sstream>

namespace kx1 {

// Feeds made-up presses and keys to the game screen and reads its elements back as plain values.
// Methods fetch the screen through hud(), then reach an element with find, exhibitElement or
// dialogElement, depending on where its id is looked up. A press the screen answers with 0 goes on
// to the world through a shell hook, and the shell hooks are tested before use because they may be
// unset. Tile clicks aim the view first, then hand the results of press and release to the shell
// separately.
Input leftPress(int x, int y) {
    Input in;
    in.category = 1;
    in.kind = 1;
    in.x = in.x2 = x;
    in.y = in.y2 = y;
    return in;
}

namespace {

// A null text leaves in.text as a new Input has it, for keys that carry no characters.
Input keyEvent(int kind, int key, const char* text) {
    Input in;
    in.category = 2;
    in.kind = kind;
    in.key = key;
    if (text) {
        std::strncpy(in.text, text, sizeof in.text - 1); // at most 31 characters and the terminator
        in.text[sizeof in.text - 1] = '\0';
    }
    return in;
}

} // namespace

void PanelShots::sendToHud(const std::vector<Input>& events) {
    if (UiGameScreen* h = hud())
        h->input(events);
}

int PanelShots::click(int id) {
    UiGameScreen* h = hud();
    UiElement* e = h ? h->find(id) : nullptr;
    if (!e)
        return 0;
    // The press lands on the centre: an element at x 10 with width 24 is hit at x 22.
    const SDL_Rect r = e->bounds();
    h->input(std::vector<Input>{leftPress(r.x + r.w / 2, r.y + r.h / 2)});
    // The caller gets the answer to this empty batch, not the answer to the press. A missing
    // element gives 0 as well.
    return h->input(std::vector<Input>{});
}

void PanelShots::pressButton(int id) {
    UiGameScreen* h = hud();
    if (!h)
        return;
    if (shell.drawHud)
        shell.drawHud(renderer, resources);
    const int answer = h->click(id);
    // Answer 1071 pauses and 1072 resumes; other answers leave the pause state as it is.
    if ((answer == 1071 || answer == 1072) && shell.setPaused)
        shell.setPaused(answer == 1071);
    // Comes after the click, so actions queued by the click itself are cleared too.
    if (shell.clearQueuedActions)
        shell.clearQueuedActions();
}

void PanelShots::pressAt(int x, int y) {
    UiGameScreen* h = hud();
    if (!h)
        return;
    const std::vector<Input> press{leftPress(x, y)};
    // The world sees the press only if the screen answered 0, so one press is not acted on by
    // both.
    if (h->input(press) == 0 && shell.worldInputs)
        shell.worldInputs(renderer, resources, press);
    h->input(std::vector<Input>{});
}

void PanelShots::pressEnter() {
    sendToHud({keyEvent(11, 13, nullptr)});
}

void PanelShots::typeText(int kind, int keyCode, const char* text) {
    sendToHud({keyEvent(kind, keyCode, text)});
}

void PanelShots::dismissDialogs() {
    // hud() is asked again each round, so a screen that goes away ends the loop. At most four
    // presses are sent, so a longer chain of dialogs stays open.
    for (int i = 0; i < 4 && hud() && hud()->dialogOpen(); ++i)
        pressEnter();
}

void PanelShots::readDialogs(std::vector<std::string>* texts) {
    for (int i = 0; i < 60 && hud() && hud()->dialogOpen(); ++i) {
        // The text is read before the answer, because the answer may close the dialog or bring up
        // the next one.
        if (texts)
            texts->push_back(hud()->dialogText());
        hud()->answerDialog(true);
    }
    // Runs even if no dialog was open, so goals are polled on each call that has a screen.
    if (hud() && shell.pollGoals)
        shell.pollGoals();
}

void PanelShots::selectRadio(int id) {
    UiGameScreen* h = hud();
    if (!h)
        return;
    if (auto* button = dynamic_cast<UiButton*>(h->exhibitElement(id))) {
        // The group is cleared before the button is set. The button may be in its own group, and
        // the other order would then switch it off again.
        if (button->group)
            for (UiButton* b : *button->group)
                if (b)
                    b->setSelected(false);
        button->setSelected(true);
    }
    // The exhibit window is drawn afresh every frame: nothing to mark.
}

void PanelShots::selectRow(int value) {
    UiGameScreen* h = hud();
    auto* list = h ? dynamic_cast<UiListBox*>(h->find(4305)) : nullptr;
    if (!list)
        return;
    // The list works with row numbers, so the value is turned into its row first; the refresh then
    // follows the new selection.
    list->setSelected(h->rowOf(value));
    h->refreshExhibit();
}

bool PanelShots::selectScenario(const ScenarioManager::Scenario* scenario) {
    if (!scenarios || !scenario)
        return false;
    // The loop has no upper bound of its own: getScenario returning null past the last entry ends
    // it. Entries are compared by address, so the scenario must come from this same manager.
    for (int i = 0;; ++i) {
        const ScenarioManager::Scenario* s = scenarios->getScenario(i);
        if (!s)
            return false;
        if (s != scenario)
            continue;
        UiListBox* list = shell.scenarioList ? shell.scenarioList() : nullptr;
        if (!list)
            return false;
        // The manager's index doubles as the list row, so both must keep the same order.
        list->setSelected(i);
        if (shell.showScenarioPage)
            shell.showScenarioPage(scenarioPicker, scenarios, resources);
        return true;
    }
}

void PanelShots::meetGoalByHand(const std::string& name) {
    // A rule-99 goal measures its target: 0 stays below the value 1, 1 meets it.
    for (Goals::Goal& g : goals.goalList) {
        // The named goal is rewritten whatever its state and is met by the next check. Other goals
        // with trulea 5 and state 0 are rewritten to stay unmet, so they cannot finish alongside
        // it. Nothing puts the old rules back afterwards.
        const bool named = g.section == name;
        if (!named && !(g.trulea == 5 && g.state == 0))
            continue;
        g.rulea = 99;
        g.type = 0;
        g.value = 1;
        g.arga = named ? 1 : 0;
    }
    goals.check();
    // Each answer may open the next dialog; one that keeps reopening ends the loop at the bound.
    UiGameScreen* h = hud();
    for (int i = 0; h && h->dialogOpen() && i < 60; ++i)
        h->answerDialog(true);
}

bool PanelShots::selectBuyItem(const char* file) {
    UiGameScreen* h = hud();
    auto* region = h ? dynamic_cast<UiScrollingRegion*>(h->find(2019)) : nullptr;
    // selectListEntry stands last in the condition because it changes the selection: it runs only
    // once the region and the file name are known to exist.
    if (!region || !file || !h->selectListEntry(3, file))
        return false;
    if (region->onSelect)
        region->onSelect(region->selected);
    h->input(std::vector<Input>{});
    return true;
}

std::string PanelShots::console(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // Splits at white space alone: runs of blanks count as one, and quotation marks do not hold
    // words together.
    for (std::string w; in >> w;)
        words.push_back(w);
    const std::string reply = shell.handleCommand ? shell.handleCommand(words, resources) : std::string();
    SDL_Log("[Console] %s -> %s", line.c_str(), reply.c_str());
    return reply;
}

void PanelShots::viewAt(float x, float y) {
    if (!world)
        return;
    world->centerOn(x, y);
    setGameViewport();
    world->draw(renderer);
}

void PanelShots::clickTile(int x, int y) {
    if (!world)
        return;
    // Adding 0.5 aims at the middle of the tile: tile 11,42 is centred at 11.5,42.5.
    viewAt(x + 0.5f, y + 0.5f);
    // Up to three turns look for a view in which nothing covers the tile. If none is found, the
    // click still goes to the computed point.
    for (int turn = 0; turn < 3 && !tileVisible(x, y); ++turn) {
        world->rotateView(1);
        viewAt(x + 0.5f, y + 0.5f);
    }
    // Computed after the turns, since each turn moves the tile on the screen.
    const World::ScreenPoint p = tileCentreOnScreenI(x, y);
    world->mouseMove(p.x, p.y);
    const World::ToolResult down = world->mouseDown(p.x, p.y);
    if (shell.handleToolResult)
        shell.handleToolResult(down, resources);
    const World::ToolResult up = world->mouseUp(p.x, p.y);
    if (shell.handleToolResult)
        shell.handleToolResult(up, resources);
}

bool PanelShots::isShown(int id) const {
    // A missing element is not shown here, while isHidden and isDisabled answer true for one.
    const UiElement* e = hud() ? hud()->dialogElement(id) : nullptr;
    return e && !e->hidden;
}

int PanelShots::elementX(int id) const {
    const UiElement* e = hud() ? hud()->dialogElement(id) : nullptr;
    // 0 stands for a missing element too, so it cannot be told from one at the left edge.
    return e ? e->bounds().x : 0;
}

bool PanelShots::isHidden(int id) const {
    const UiElement* e = hud() ? hud()->find(id) : nullptr;
    return !e || e->hidden;
}

bool PanelShots::isDisabled(int id) const {
    // The disabled state is the element's state bit of value 2, as the toolkit sets and draws it.
    const UiElement* e = hud() ? hud()->find(id) : nullptr;
    return !e || e->isDisabled();
}

bool PanelShots::isVisible(int id) const {
    const UiElement* e = hud() ? hud()->exhibitElement(id) : nullptr;
    return e && !e->hidden;
}

bool PanelShots::isChecked(int id) const {
    const auto* b = dynamic_cast<const UiButton*>(hud() ? hud()->exhibitElement(id) : nullptr);
    return b && b->isSelected();
}

std::string PanelShots::uiText(int id) const {
    const auto* t = dynamic_cast<const UiText*>(hud() ? hud()->find(id) : nullptr);
    // A missing text reads as empty here; textOf answers "?" instead, which keeps the two cases
    // apart.
    return t ? t->getText() : std::string();
}

std::string PanelShots::textOf(int id) const {
    const auto* t = dynamic_cast<const UiText*>(hud() ? hud()->find(id) : nullptr);
    return t ? t->getText() : std::string("?");
}

std::string PanelShots::tabStates() const {
    // Gives five digits, a slash and five digits: "10000/01000" means 700 is visible and 4311 is
    // checked.
    std::string out;
    for (int id : {700, 701, 702, 703, 704})
        out += isVisible(id) ? '1' : '0';
    out += '/';
    for (int id : {4310, 4311, 4312, 4313, 4365})
        out += isChecked(id) ? '1' : '0';
    return out;
}

const ScenarioManager::Scenario* PanelShots::findScenario(const char* file) const {
    for (int i = 0; scenarios && file && scenarios->getScenario(i); ++i)
        if (scenarios->getScenario(i)->file == file)
            return scenarios->getScenario(i);
    return nullptr;
}

int PanelShots::findGoal(const char* name, const std::string& scenarioFile) {
    for (const Goals::Goal& g : goals.goalList)
        if (name && g.section == name && g.file == scenarioFile)
            return g.state;
    return -1;
}

int PanelShots::goalValue(int rule, int ruleB, int target, int target2) {
    const auto& hook = goals.hooks().goalValue;
    if (!hook)
        return -1;
    // The goal is a local one and never enters goalList, so asking for a value changes no real
    // goal.
    Goals::Goal g; // empty name and file, every other field 0
    // The targets are the goal's two arguments (a species, a sex class, a wall height ...), as every caller
    // gives them.
    g.rulea = rule;
    g.ruleb = ruleB;
    g.arga = target;
    g.argb = target2;
    return hook(g);
}

int PanelShots::guestsInZoo() const {
    int n = 0;
    if (world)
        for (const Guests::Guest& g : world->guests.guests)
            n += g.x > -999 ? 1 : 0;
    return n;
}

bool PanelShots::manInZoo() const {
    if (!world)
        return false;
    // The type is checked against the table before it is used as an index.
    for (const Guests::Guest& g : world->guests.guests)
        if (g.x > -999 && g.type >= 0 && static_cast<size_t>(g.type) < world->guests.types.size() &&
            world->guests.types[static_cast<size_t>(g.type)].kind == 0)
            return true;
    return false;
}

bool PanelShots::staffClimbing(int id) const {
    const Staff::Member* m = world ? world->staff.member(id) : nullptr;
    return m && (m->climbing || m->inTank != 0);
}

} // namespace kx1
