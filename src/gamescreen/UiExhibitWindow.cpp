// The exhibit window (panel 30): the list of exhibits and tanks with their state icons, and the details of
// the chosen one: name, founding date, money, keeper, animals, thoughts, popularity and the tank controls.

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"
#include "ui/UiStatusImage.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

// The popularity meter 4315: a status image takes the value; a plain image of n frames shows frame
// value x (n - 1) / 100.
void showPopularity(UiLayout* layout, int value) {
    UiElement* shown = layout->findElement(4315);
    if (auto* meter = dynamic_cast<UiStatusImage*>(shown)) {
        if (meter->value != value)
            meter->value = value;
        return;
    }
    auto* image = dynamic_cast<UiImage*>(shown);
    Animation* art = image ? image->animation : nullptr;
    if (!art || art->maxFrames < 1)
        return;
    const int n = art->maxFrames;
    // Integer division rounds down, so the last frame appears only at the top of the scale: with n
    // = 11, a value of 55 gives 550 / 100 = frame 5, 99 gives frame 9 and 100 gives frame 10. The
    // outer minimum keeps a value above 100 on the last frame.
    const int frame = std::min(value * (n - 1) / 100, n - 1);
    if (art->currentFrame != frame)
        art->currentFrame = frame;
}

constexpr int kExhibitWindow = 30;
constexpr int kShowsWindow = 41;
constexpr int kExhibitList = 4305;
constexpr int kDefaultTab = 4310;
constexpr int kTankTab = 4365;
const uint32_t kThoughtColour = packColour(156, 205, 183, 255);

// Row 0 holds the fence icons, row 1 the plain tanks, row 2 the show tanks, and row 3 the show
// tanks whose show state is 1 or 2. The three columns run from the best state to the worst;
// exhibitIcon computes both indexes and has to stay within 4 by 3.
const char* const kIcons[4][3] = {
    {"fences/lsgfen/lsgfen", "fences/lsyfen/lsyfen", "fences/lsrfen/lsrfen"},
    {"ui/tanks/exbtank/exbtank", "ui/tanks/exbdirt1/exbdirt1", "ui/tanks/exbdirt2/exbdirt2"},
    {"ui/tanks/shwtank/shwtank", "ui/tanks/shwdirt1/shwdirt1", "ui/tanks/shwdirt2/shwdirt2"},
    {"ui/tanks/shwprog/shwprog", "ui/tanks/prgdirt1/prgdirt1", "ui/tanks/prgdirt2/prgdirt2"},
};

// Rounds to the nearest cent instead of cutting off: 0.29 * 100.0 comes out just below 29 in
// binary floating point, and a plain cast would show 28 cents.
int64_t cents(double dollars) {
    return static_cast<int64_t>(std::llround(dollars * 100.0));
}

// An id the layout does not have is passed over, so callers may list elements without checking for
// them first.
void show(UiLayout* layout, int id, bool visible) {
    if (UiElement* e = layout->findElement(id))
        e->hidden = !visible;
}

// A missing button counts as not pressed.
bool pressed(UiLayout* layout, int id) {
    auto* button = element<UiButton>(layout, id);
    return button && button->isSelected();
}

} // namespace

// Counts equal texts in the order in which they first appear, then formats at most `rows` of them.
// The limit applies to distinct texts after all counting is done, so a repeat far down the input
// still raises its count: "a", "b", "a" gives "a (2 guests)" and "b".
std::vector<std::string> UiGameScreen::collapsedThoughts(const std::vector<std::string>& thoughts, size_t rows) {
    std::vector<std::pair<std::string, int>> distinct;
    for (const std::string& t : thoughts) {
        auto same = std::find_if(distinct.begin(), distinct.end(), [&t](const auto& d) { return d.first == t; });
        if (same != distinct.end())
            ++same->second;
        else
            distinct.push_back({t, 1});
    }
    std::vector<std::string> out;
    for (const auto& [text, count] : distinct) {
        if (out.size() >= rows)
            break;
        out.push_back(count > 1 ? text + " (" + std::to_string(count) + " guests)" : text);
    }
    return out;
}

// Gives null while the window is closed, even though the layout still exists, so a caller cannot
// reach an element that is not on show.
UiElement* UiGameScreen::exhibitElement(int id) const {
    return exhibitLayout && isPanelOpen(kExhibitWindow) ? exhibitLayout->findElement(id) : nullptr;
}

// Picks a cell of kIcons for the exhibit; an unknown id gives an empty string. refreshExhibit
// compares the result with the icon stored for each row, so a change of state here is what makes
// the list rebuild.
std::string UiGameScreen::exhibitIcon(int id) const {
    const Fences::Exhibit* e = fences ? fences->exhibit(id) : nullptr;
    if (!e)
        return {};
    // The clamp keeps any condition number inside the three columns of the fence row.
    if (!e->isTank)
        return kIcons[0][std::clamp(fences->condition(id), 0, 2)];
    // A purity of 60 or more takes column 0, anything above 1 and below 60 takes column 1, and 1
    // or less takes column 2.
    int column = e->purity >= 60 ? 0 : (e->purity > 1 ? 1 : 2);
    int row = 1;
    if (e->isShowTank) {
        // Without the hook the state is 0, which selects the ordinary show tank row.
        int state = tankShowState ? tankShowState(id) : 0;
        row = state == 1 || state == 2 ? 3 : 2;
    }
    return kIcons[row][column];
}

// The reset flag is needed because the ids alone would hide the change: with no row selected and
// shownExhibit at -1, refreshExhibit sees no new choice and would leave the tab states as they
// were.
void UiGameScreen::exhibitPanelToggled() {
    // Opened or closed, the list starts afresh: no row, no exhibit shown (a rebuild does not bring one back).
    exhibitDetailsReset = true;
    exhibitListTarget = -1;
    shownExhibit = -1;
    if (auto* list = element<UiListBox>(exhibitLayout, kExhibitList))
        list->setSelected(-1);
}

// Sets the hooks before testing for the layout, so they exist even when the panel could not be
// found; the element callbacks need the layout and come after the test.
void UiGameScreen::setupExhibits() {
    exhibitLayout = unitPanelLayout(kExhibitWindow);
    showExhibitHook = [this](int id) { showExhibit(id); };
    // Selects an exhibit's row without the side effects of a click: the view does not move, and
    // the quiet flag keeps refreshExhibit from closing other windows or opening the tank shows.
    // The id is looked up in the rows of the last refresh, so one that is not listed there changes
    // nothing.
    exhibitRowHook = [this](int id) {
        auto* list = element<UiListBox>(exhibitLayout, kExhibitList);
        auto at = std::find(exhibitRowIds.begin(), exhibitRowIds.end(), id);
        if (!list || at == exhibitRowIds.end())
            return;
        // The hook is taken out for the length of the refresh and put back afterwards. The test
        // for a missing row returns before this point, so no path leaves the hook lost. It is
        // cleared explicitly because moving from a function object does not promise to empty it.
        auto centre = std::move(centreViewHook);
        centreViewHook = nullptr;
        quietExhibitSelection = true;
        list->setSelected(static_cast<int>(at - exhibitRowIds.begin()));
        refreshExhibit();
        quietExhibitSelection = false;
        centreViewHook = std::move(centre);
    };
    if (!exhibitLayout)
        return;
    if (auto* name = element<UiText>(exhibitLayout, 4304))
        name->onCommit = [this](const std::string& typed) { renameExhibit(typed); };
    // Buttons that the layout lacks are skipped. The ids wired below are the ones refreshExhibit
    // shows, hides and disables according to the state of the tank.
    auto wire = [this](int id, std::function<void()> action) {
        if (auto* button = element<UiButton>(exhibitLayout, id))
            button->onPress = std::move(action);
    };
    wire(4885, [this] { drainShownTank(); });
    wire(4869, [this] { fillShownTank(true); });
    wire(4870, [this] { fillShownTank(false); });
    wire(4874, [this] { stepTankWalls(-1); });
    wire(4875, [this] { stepTankWalls(1); });
    wire(4879, [this] { stepTankFloor(-1); });
    wire(4880, [this] { stepTankFloor(1); });
}

// Opens the window on one exhibit. The toggles are set so that only the button for panel 30 stays
// selected, the rows are brought up to date, the row is selected, and a second refresh fills in
// the details with the centring hook taken out so that the view stays put.
void UiGameScreen::showExhibit(int id) {
    for (UiButton* button : toggles) {
        button->setSelected(button->target == kExhibitWindow);
        setPanel(button->target, button->target == kExhibitWindow);
    }
    for (int list : {31, 16, 12})
        setPanel(list, false);
    setPanel(kExhibitWindow, true);
    // Has to come before the search, which reads exhibitRowIds: an exhibit enclosed since the last
    // refresh has no row until then. An exhibit that is not enclosed gets no row at all, so the
    // window opens without choosing it.
    refreshExhibit();
    auto* list = element<UiListBox>(exhibitLayout, kExhibitList);
    auto at = std::find(exhibitRowIds.begin(), exhibitRowIds.end(), id);
    if (!list || at == exhibitRowIds.end())
        return;
    list->setSelected(static_cast<int>(at - exhibitRowIds.begin()));
    auto centre = std::move(centreViewHook);
    centreViewHook = nullptr;
    refreshExhibit();
    centreViewHook = std::move(centre);
    const Fences::Exhibit* e = fences ? fences->exhibit(id) : nullptr;
    // For a new choice the refresh above has already asked for the shows window. This call serves
    // the exhibit that was shown before, where the refresh sees no new choice; the test on panel
    // 41 and its tank avoids opening the same window twice.
    if (e && e->isShowTank && openTankShows && !(isPanelOpen(kShowsWindow) && shownShowsTank == id)) {
        shownShowsTank = id;
        openTankShows(id, true);
    }
}

// Works by comparison with remembered state: the selected row is checked against shownExhibit and
// the animal row against exhibitAnimalRow, so a click is noticed as a difference on the next call.
// Code in here that moves a selection must update the remembered value too, or the next call takes
// its own change for a click.
void UiGameScreen::refreshExhibit() {
    UiLayout* layout = exhibitLayout;
    auto* list = element<UiListBox>(layout, kExhibitList);
    if (!layout || !fences || !list)
        return;

    // Rows: the listed exhibits, rebuilt only when an id or an icon changed so that the scroll stays.
    std::vector<const Fences::Exhibit*> listed;
    for (const Fences::Exhibit& e : fences->exhibits)
        if (e.enclosed)
            listed.push_back(&e);
    // Both counts must agree before the loop may index the stored rows. Setting exhibitRowsShown
    // to some other number is enough to force a rebuild.
    bool rebuild = static_cast<int>(listed.size()) != exhibitRowsShown || listed.size() != exhibitRowIds.size();
    for (size_t i = 0; !rebuild && i < listed.size(); ++i)
        rebuild = listed[i]->id != exhibitRowIds[i] || exhibitIcon(listed[i]->id) != exhibitRowIcons[i];
    if (rebuild) {
        // The choice is kept by id, since row numbers shift: with rows 3, 5, 8 and exhibit 8
        // shown, losing 5 moves 8 from row 2 to row 1. Row and shownExhibit are restored together
        // below, so the rebuild does not pass for a new choice and does not move the view.
        int kept = shownExhibit;
        list->clear();
        exhibitRowIds.clear();
        exhibitRowIcons.clear();
        for (const Fences::Exhibit* e : listed) {
            std::string icon = exhibitIcon(e->id);
            list->addItem(e->name, {}, icon);
            exhibitRowIds.push_back(e->id);
            exhibitRowIcons.push_back(icon);
        }
        exhibitRowsShown = static_cast<int>(listed.size());
        shownExhibit = -1;
        list->setSelected(-1);
        auto at = std::find(exhibitRowIds.begin(), exhibitRowIds.end(), kept);
        if (at != exhibitRowIds.end()) {
            list->setSelected(static_cast<int>(at - exhibitRowIds.begin()));
            shownExhibit = kept;
        }
    }

    int row = list->selected();
    // The list may have no selection, and its row is only usable as an index once it is checked
    // against the stored ids; anything else becomes -1, meaning no exhibit.
    int chosen = row >= 0 && row < static_cast<int>(exhibitRowIds.size()) ? exhibitRowIds[size_t(row)] : -1;
    const Fences::Exhibit* exhibit = chosen >= 0 ? fences->exhibit(chosen) : nullptr;
    bool newChoice = chosen != shownExhibit;
    if (newChoice) {
        shownExhibit = chosen;
        gateSelectedExhibit = -1;
        // A quiet selection leaves no list target, and exhibitListSelection then reports no row
        // for it although the row is highlighted.
        exhibitListTarget = quietExhibitSelection ? -1 : chosen;
        float x = 0, y = 0;
        // The view moves only when a gate point was found; x and y are not used otherwise.
        // showExhibit and exhibitRowHook empty the hook beforehand to stop this step.
        if (exhibit && centreViewHook && exhibitGatePoint(chosen, x, y))
            centreViewHook(x, y);
        if (exhibit && !quietExhibitSelection) {
            // Looks for a gate that belongs to the chosen exhibit and borders no tank on either
            // side. The first one is enough: it marks the exhibit as gate-selected and closes the
            // listed windows that are open, then the search ends.
            for (const auto& [edge, piece] : fences->pieces) {
                if (!piece.isGate || piece.tank >= 0 || piece.otherTank >= 0 || fences->exhibitOf(edge) != chosen)
                    continue;
                gateSelectedExhibit = chosen;
                for (int window : {6, 9, 17, 1400})
                    if (isPanelOpen(window))
                        setPanel(window, false);
                break;
            }
            // The tank id alone does not tell whether its window is still up, so the panel is
            // tested as well. The second argument is false here and true when showExhibit makes
            // the request.
            if (exhibit->isShowTank && openTankShows && !(isPanelOpen(kShowsWindow) && shownShowsTank == chosen)) {
                shownShowsTank = chosen;
                openTankShows(chosen, false);
            }
        }
    }

    if (newChoice || exhibitDetailsReset) {
        exhibitDetailsReset = false;
        if (auto* tankTab = element<UiButton>(layout, kTankTab))
            tankTab->setDisabled(!(exhibit && exhibit->isTank));
        if (exhibit) {
            if (exhibit->isTank) {
                // The first tank chosen brings the tank tab forward by itself. After that
                // tankTabUsed leaves the current tab alone, so moving from tank to tank does not
                // pull the user off another page.
                if (!tankTabUsed)
                    if (auto* tankTab = element<UiButton>(layout, kTankTab))
                        tankTab->check();
                tankTabUsed = true;
            } else if (pressed(layout, kTankTab)) {
                if (auto* tab = element<UiButton>(layout, kDefaultTab))
                    tab->check();
            }
            // Makes sure that some tab is pressed, for instance when the window shows its first
            // exhibit and none has been chosen yet.
            if (!pressed(layout, 4311) && !pressed(layout, 4312) && !pressed(layout, 4313) &&
                !pressed(layout, kTankTab))
                if (auto* tab = element<UiButton>(layout, kDefaultTab))
                    tab->check();
        }
        layout->syncToggles();
    }

    // Empties the window when nothing is chosen. The remembered animal ids and thoughts are
    // cleared along with the boxes; if they stayed, choosing the same exhibit again would compare
    // equal and leave its lists empty.
    if (!exhibit) {
        show(layout, 700, false);
        show(layout, 704, false);
        for (int id : {4326, 4330})
            if (auto* box = element<UiListBox>(layout, id); box && !box->rows.empty())
                box->clear();
        exhibitAnimalIds.clear();
        shownExhibitThoughts.clear();
        exhibitAnimalRow = -1;
        for (int id : {4319, 4317, 4321})
            putText(layout, id, centsText(0));
        exhibitPopularity = 0;
        showPopularity(layout, 0);
        show(layout, 4304, false);
        return;
    }
    const Fences::Exhibit& e = *exhibit;
    // The pages (700 to 704) are the tabs' to show; only their hiding without an exhibit is done here.
    show(layout, 4304, true);
    putText(layout, 4304, e.name);
    // The month names are consecutive strings starting at 22101 for month 0, so a builtMonth of 3
    // reads string 22104.
    std::string month = resourceManager ? resourceManager->getString(uint32_t(22101 + e.builtMonth)) : std::string();
    putText(layout, 4349, month + " " + std::to_string(e.builtDay) + ", Year " + std::to_string(e.builtYear));
    putText(layout, 4317, centsText(cents(e.monthIncome)));
    putText(layout, 4319, centsText(cents(e.lastMonthIncome)));
    putText(layout, 4321, centsText(cents(e.totalIncome)));
    putText(layout, 4323, centsText(cents(e.monthExpense)));
    putText(layout, 4325, centsText(cents(e.lastMonthExpense)));
    putText(layout, 4347, centsText(cents(e.totalExpense)));

    bool keeper = false;
    // One staff member with this exhibit on the list of assignments is enough to count as a
    // keeper, whatever the kind of staff.
    if (staff)
        for (const Staff::Member& m : staff->members)
            keeper = keeper || std::find(m.exhibits.begin(), m.exhibits.end(), e.id) != m.exhibits.end();
    if (resourceManager)
        putText(layout, 4364, resourceManager->getString(keeper ? 4360u : 4361u));

    // Animals, by name; the row of the animal window's animal follows it.
    if (auto* box = element<UiListBox>(layout, 4326)) {
        // Holds pointers into animals->members, so they are good only while that list does not
        // change. The pick further down works with the stored ids instead. Escaped and crated
        // animals are left out even when their exhibit number still matches.
        std::vector<const Animals::Member*> inside;
        if (animals)
            for (const Animals::Member& m : animals->members)
                if (m.exhibit == e.id && !m.escaped && !m.crated)
                    inside.push_back(&m);
        // Animals of the same name keep their member order, so the id list compared below does not
        // change just because of a tie.
        std::stable_sort(inside.begin(), inside.end(),
                         [](const Animals::Member* a, const Animals::Member* b) { return a->name < b->name; });
        std::vector<int> ids;
        int s = -1;
        for (const Animals::Member* m : inside) {
            // The size before the push is the row this animal is about to get; s stays -1 when the
            // selected animal is not in this exhibit.
            if (animals && m->id == animals->selected)
                s = static_cast<int>(ids.size());
            ids.push_back(m->id);
        }
        // The box is refilled only when the ids or their order differ, which leaves the user's
        // selection in place on ordinary refreshes.
        if (ids != exhibitAnimalIds) {
            box->clear();
            for (const Animals::Member* m : inside) {
                std::string icon;
                // A type outside the table gives a row without an icon instead of a read past the
                // end.
                if (m->type >= 0 && size_t(m->type) < animals->types.size())
                    icon = animals->types[size_t(m->type)].listImage;
                box->addItem(m->name, {}, icon);
            }
            exhibitAnimalIds = ids;
            box->setSelected(s);
            exhibitAnimalRow = s;
        }
        int picked = box->selected();
        // Tells a click from a change made elsewhere. With row 0 remembered and row 2 in the box,
        // the user picked row 2, so that animal is shown and centred. With 0 in both but s = 2,
        // the selection changed outside the box and the row follows it. The click is tested first
        // because the other branch would overwrite it.
        if (picked != exhibitAnimalRow && picked >= 0 && picked < static_cast<int>(exhibitAnimalIds.size())) {
            exhibitAnimalRow = picked;
            bulldozerOff();
            int id = exhibitAnimalIds[size_t(picked)];
            showAnimal(id);
            if (onAnimalRequest)
                onAnimalRequest(AnimalRequest::Center, id);
        } else if (exhibitAnimalRow != s) {
            exhibitAnimalRow = s;
            box->setSelected(s);
        }
    }

    if (auto* box = element<UiListBox>(layout, 4330)) {
        std::vector<std::string> thoughts =
            collapsedThoughts(guests ? guests->thoughts(-1, e.id, 1000) : std::vector<std::string>{}, 20);
        // Compared after collapsing, so a new thought that alters a count also refills the box,
        // while an unchanged list is left alone.
        if (thoughts != shownExhibitThoughts) {
            box->richRows = true;
            box->clear();
            for (const std::string& t : thoughts)
                box->addColorItem(t, kThoughtColour);
            shownExhibitThoughts = thoughts;
        }
    }

    // Popularity: viewings per day since the viewing start, scaled to 0..100.
    double elapsed = (guests ? guests->time : 0.0) - e.openedAt;
    int value = 0;
    // The factor 15 sets the scale: 8 viewing days over 4 elapsed days give 2 * 15 = 30, and about
    // 6.7 per day reaches the cap of 100. An exhibit without a start time (NaN), or one opened at
    // this very moment, stays at 0, which also avoids dividing by zero.
    if (!std::isnan(e.openedAt) && elapsed > 0)
        value = static_cast<int>(std::min(100.0, std::max(0.0, e.viewingDays / elapsed * 15.0)));
    exhibitPopularity = value;
    showPopularity(layout, value);

    // t turns on the wall and floor controls, for tanks and also for ground whose height differs
    // from the floor. u is true for filled tanks only, so the drain group (u) and the fill group
    // (t without u) are never on show together.
    bool t = e.isTank || e.groundHeight != e.floorHeight;
    bool u = e.isTank && e.filled;
    // A locked element stays disabled whatever the state of the tank allows; every button set
    // through enable obeys this.
    auto locked = [this](int id) { return lockedElements.count(id) > 0; };
    auto enable = [&](int id, bool on) {
        if (auto* button = element<UiButton>(layout, id))
            button->setDisabled(!on || locked(id));
    };
    for (int id : {4874, 4875, 4879, 4880, 4877, 4882})
        show(layout, id, t);
    enable(4874, fences->canAdjustTankWalls(e.id, -1));
    enable(4875, fences->canAdjustTankWalls(e.id, 1));
    enable(4879, fences->canAdjustTankFloor(e.id, -1));
    enable(4880, fences->canAdjustTankFloor(e.id, 1));
    // The price shown is that of raising the walls by one step from their present height.
    putText(layout, 4877,
            plainDollarText(static_cast<int64_t>(fences->wallCost(e.id, e.wallHeight, e.wallHeight + 1))));
    putText(layout, 4882, plainDollarText(fences->baseStepCost(e.id)));
    for (int id : {4867, 4868, 4883, 4885})
        show(layout, id, u);
    enable(4885, true);
    if (resourceManager)
        putText(layout, 4868, resourceManager->getString(e.salt ? 4888u : 4889u));
    for (int id : {4881, 4869, 4870, 4891, 4893, 4871, 4872})
        show(layout, id, t && !u);
    // Enough water is one whole unit of height over the wall height less one: at wallHeight 3 a
    // fillLevel of 0.5 gives 1.0 and turns both fill buttons off. At wallHeight 1 the product is 0
    // and they stay on.
    bool full = e.fillLevel * static_cast<float>(e.wallHeight - 1) >= 1.0f;
    enable(4869, !full);
    enable(4870, !full);
    putText(layout, 4871, plainDollarText(fences->fillCost(e.id, true)));
    putText(layout, 4872, plainDollarText(fences->fillCost(e.id, false)));
}

// Reports a row only when the window is open and the row, the exhibit shown and the list target
// all agree. A row that has just moved gives -1 until refreshExhibit has caught up, and so does a
// quiet selection.
int UiGameScreen::exhibitListSelection() const {
    if (!isPanelOpen(kExhibitWindow))
        return -1;
    const auto* list = element<UiListBox>(exhibitLayout, kExhibitList);
    const int row = list ? list->selected() : -1;
    if (row < 0 || row >= static_cast<int>(exhibitRowIds.size()) || exhibitRowIds[size_t(row)] != shownExhibit ||
        shownExhibit != exhibitListTarget)
        return -1;
    return row;
}

// Answers from the rows of the last refresh; -1 means the exhibit has no row there.
int UiGameScreen::rowOf(int exhibit) const {
    for (size_t i = 0; i < exhibitRowIds.size(); ++i)
        if (exhibitRowIds[i] == exhibit)
            return static_cast<int>(i);
    return -1;
}

} // namespace kx1
