// The bottom bar's unit lists: the animal list (panel 16) and the guest list (panel 12) with six
// categories each, the message list (panel 29); the goals panel (panel 803); how information windows open;
// and the once-a-frame refresh of the unit windows and lists.

#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "guests/Guests.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"

#include <algorithm>
#include <array>
#include <map>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

// openInfoWindow sets each of these open or closed by comparing it with the requested id, so one
// is open at most. An id missing here would be neither opened nor closed by it.
constexpr int kInfoWindows[] = {6, 9, 17, 20, 21, 1400};
// The lists that openInfoWindow reopens after closing the toggled panels, unless infocloseslists
// is set.
constexpr int kBottomLists[] = {30, 31, 16, 12};
constexpr int kAnimalList = 16, kGuestList = 12, kMessageList = 29, kGoalsPanel = 803;

// The button and the count are element ids in the list's layout, while the title is the id of a
// string.
struct Category {
    int button, count, title;
};
// The position in this array is the category number. It must keep the order of the tests in
// refreshLists: all, unhappy, sick, hungry, poorly suited exhibit, escaped.
constexpr std::array<Category, 6> kAnimalCategories = {{{3815, 3816, 3825},
                                                        {3817, 3818, 3826},
                                                        {3819, 3820, 3827},
                                                        {3821, 3822, 3828},
                                                        {3823, 3824, 3829},
                                                        {3838, 3839, 3840}}};
// Ordered like the guest tests in refreshLists: all, unhappy, thirsty, hungry, bathroom, tired.
constexpr std::array<Category, 6> kGuestCategories = {{{3715, 3716, 3727},
                                                       {3717, 3718, 3728},
                                                       {3719, 3720, 3729},
                                                       {3721, 3722, 3730},
                                                       {3723, 3724, 3731},
                                                       {3725, 3726, 3732}}};
// Indexed by the kind of the guest's type, which the caller clamps to 0..3.
const char* const kGuestIcons[4] = {"guests/lsmguest/lsmguest", "guests/lsfguest/lsfguest", "guests/lsbguest/lsbguest",
                                    "guests/lsgguest/lsgguest"};

// The animation of a list icon when its file is there, shared by every row and refill that shows it.
Animation* listIcon(ResourceManager* resources, const std::string& name) {
    // Null for a missing file is a normal result: syncList then adds the row with the icon's name
    // instead of an animation.
    if (!resources || name.empty() || !resources->exists(name + ".ani"))
        return nullptr;
    return resources->cachedAnimation(name);
}

// The count texts: the chosen category's in white, the others in their own colour.
void writeCounts(UiLayout* layout, const std::array<Category, 6>& categories, const int (&counts)[6], int chosen) {
    for (int c = 0; c < 6; ++c)
        if (auto* text = element<UiText>(layout, categories[size_t(c)].count)) {
            putText(layout, text->id, std::to_string(counts[c]));
            // The other categories only have useColor switched off; their stored colour is not
            // touched.
            text->useColor = c == chosen;
            if (c == chosen)
                text->color = 0xffffffffu;
        }
}

} // namespace

// Null when no window panel has the id; element() accepts a null layout, so callers can pass the
// result on unchecked.
UiLayout* UiGameScreen::unitPanelLayout(int id) const {
    UiLayout* found = nullptr;
    for (const Panel& panel : panels)
        if (panel.window && panel.id == id)
            found = panel.layout;
    return found;
}

// Needs the panels and their layouts in place, since it keeps the layout pointers and hooks up the
// buttons. A press only stores the category; the next refreshLists counts, filters and refills.
void UiGameScreen::setupLists() {
    animalListLayout = unitPanelLayout(kAnimalList);
    guestListLayout = unitPanelLayout(kGuestList);
    goalsPanelLayout = unitPanelLayout(kGoalsPanel);
    for (int c = 0; c < 6; ++c) {
        if (auto* button = element<UiButton>(animalListLayout, kAnimalCategories[size_t(c)].button))
            button->onPress = [this, c] { animalListCategory = c; };
        if (auto* button = element<UiButton>(guestListLayout, kGuestCategories[size_t(c)].button))
            button->onPress = [this, c] { guestListCategory = c; };
    }
}

// Keeps a list box and the game's selection in step, in both directions. Returns the id of a row
// the player has newly picked, else -1. The caller keeps `remembered` and `row` between calls, as
// they are what a change is measured against.
int UiGameScreen::syncList(UiListBox* box, const std::vector<int>& ids, std::vector<int>& remembered, int& row,
                           int selectedId, const UnitLabel& label, const UnitIcon& icon) {
    if (!box)
        return -1;
    int a = -1;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == selectedId)
            a = static_cast<int>(i);
    // With the same ids in the same order the rows stay as they are, and only the selection is
    // compared.
    if (ids == remembered) {
        int s = box->selected();
        // The box differs from the row set last time, so the player clicked. With row at 2 and a
        // click on row 4, row becomes 4 and ids[4] is returned; once the caller has selected that
        // unit, the next call finds nothing to change.
        if (s != row && s >= 0 && s < static_cast<int>(ids.size())) {
            row = s;
            return ids[size_t(s)];
        }
        // No click, but the selection changed elsewhere, so the box follows it; -1 clears the mark
        // when the selected unit is not in this list.
        if (a != row) {
            row = a;
            box->setSelected(a);
        }
        return -1;
    }
    // Read before clear() and put back after the refill, so that a unit joining or leaving doesn't
    // throw the player back to the top.
    int scroll = box->scrollPosition();
    box->clear();
    for (int id : ids) {
        auto [text, iconName] = label(id);
        // Both an empty icon function and a null animation lead to the plain row below.
        if (Animation* animation = icon ? icon(iconName, id) : nullptr)
            box->addIconItem(text, animation);
        else
            box->addItem(text, {}, iconName);
    }
    remembered = ids;
    // Recording the row that is set here keeps the next call from taking this selection for a
    // click.
    row = a;
    box->setSelected(a);
    box->setScrollPosition(scroll);
    return -1;
}

void UiGameScreen::refreshLists() {
    // The message list.
    for (const Panel& panel : panels) {
        if (!panel.window || panel.id != kMessageList)
            continue;
        // Done before the test for an open panel, so the button is also released when the list
        // closes.
        if (auto* button = dynamic_cast<UiButton*>(hudLayout ? hudLayout->findElement(1006) : nullptr))
            button->setSelected(panel.open);
        if (!panel.open)
            continue;
        auto* list = element<UiListBox>(panel.layout, 7201);
        if (!list)
            continue;
        // The header row exists only while the game looks paused, and its coming or going forces a
        // refill.
        std::string header = pausedLook && resourceManager ? resourceManager->getString(400) : std::string();
        if (messageCount != messagesShown || header != messageHeaderShown) {
            list->clear();
            if (!header.empty())
                list->addItem(header);
            static const uint32_t colours[3] = {packColour(255, 255, 255), packColour(0, 255, 0),
                                                packColour(255, 0, 0)};
            for (const Message& m : messages) {
                list->addItem(m.text, {}, m.targetKind != 0 ? "ui/sharedui/mescros/mescros" : "");
                list->rows.back().hasColor = true;
                // The double remainder keeps negative kinds in range: -1 gives 2 (red), 4 gives 1
                // (green).
                list->rows.back().color = colours[((m.kind % 3) + 3) % 3];
            }
            messagesShown = messageCount;
            messageHeaderShown = header;
            list->setSelected(-1);
        }
        int selected = list->selected();
        if (selected < 0)
            continue;
        // With a header, row 3 is message 2, and the header itself gives -1, which is deselected
        // and ignored.
        int r = selected - (header.empty() ? 0 : 1);
        if (r < 0) {
            list->setSelected(-1);
            continue;
        }
        if (r >= static_cast<int>(messages.size()))
            continue;
        // Clearing the selection uses up the click: it is not acted on again at the next refresh,
        // and the same message can be clicked once more.
        list->setSelected(-1);
        // A copy, so the calls below can't pull the message away if they change the list.
        Message m = messages[size_t(r)];
        if (m.targetKind != 0)
            bulldozerOff();
        // A message can outlive its target, so each kind is looked up first; nothing is shown or
        // centred for one that is gone.
        if (m.targetKind == 1 && animals && animals->member(m.targetId)) {
            showAnimal(m.targetId);
            if (onAnimalRequest)
                onAnimalRequest(AnimalRequest::Center, m.targetId);
        } else if (m.targetKind == 2 && guests && guests->guest(m.targetId)) {
            showGuest(m.targetId);
            // Looked up again after showGuest rather than holding a pointer across that call.
            if (Guests::Guest* guest = guests->guest(m.targetId); guest && centreViewHook)
                centreViewHook(guest->x, guest->y);
        } else if (m.targetKind == 3 && staff && staff->member(m.targetId)) {
            if (onStaffRequest)
                onStaffRequest(StaffRequest::Center, m.targetId);
            if (showStaffHook)
                showStaffHook(m.targetId);
        }
    }

    // The animal list.
    if (animalListLayout && animals && isPanelOpen(kAnimalList)) {
        // Every member is tested against all six categories for the counts, but only those in the
        // chosen category are gathered for the rows.
        int counts[6] = {};
        std::vector<int> ids;
        auto typeOf = [this](const Animals::Member& m) -> const Animals::Type* {
            return m.type >= 0 && m.type < static_cast<int>(animals->types.size()) ? &animals->types[size_t(m.type)]
                                                                                   : nullptr;
        };
        for (const Animals::Member& m : animals->members) {
            const Animals::Type* type = typeOf(m);
            // An animal that has escaped or is in no exhibit has suitability 0, so unless it is
            // crated, dying or held it counts as poorly suited whenever its preference is above 0.
            // An unknown type uses a preference of 50.
            int suitability = m.exhibit >= 0 && !m.escaped && animalSuitability ? animalSuitability(m.id) : 0;
            int preference = type ? type->chabitatpreference : 50;
            // One animal can be in several categories at once. The edges matter: happiness -51
            // counts and -50 doesn't, hunger 76 counts and 75 doesn't.
            bool in[6] = {true,
                          m.happiness <= -51,
                          m.sick,
                          m.hunger > 75,
                          !m.crated && !m.dying && m.id != animals->held && suitability < preference,
                          m.escaped};
            for (int c = 0; c < 6; ++c)
                if (in[c]) {
                    ++counts[c];
                    if (c == animalListCategory)
                        ids.push_back(m.id);
                }
        }
        writeCounts(animalListLayout, kAnimalCategories, counts, animalListCategory);
        auto speciesText = [this](const Animals::Type* type) {
            if (!type)
                return std::string();
            if (!type->speciesName.empty() || !resourceManager)
                return type->speciesName;
            return resourceManager->getString(uint32_t(type->nameId));
        };
        // The species texts are fetched once for each id, so the sort's comparisons need no string
        // lookups.
        std::map<int, std::string> speciesOf;
        for (int id : ids)
            speciesOf[id] = speciesText(typeOf(*animals->member(id)));
        // By species, then name, then id. The id settles equal names, so unchanged animals come
        // out in the same order each time; syncList compares that order and would otherwise refill
        // the box.
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            const std::string &sa = speciesOf[a], &sb = speciesOf[b];
            if (sa != sb)
                return sa < sb;
            const std::string &na = animals->member(a)->name, &nb = animals->member(b)->name;
            if (na != nb)
                return na < nb;
            return a < b;
        });
        if (resourceManager)
            putText(animalListLayout, 3835,
                    resourceManager->getString(uint32_t(kAnimalCategories[size_t(animalListCategory)].title)));
        auto label = [this, typeOf](int id) -> std::pair<std::string, std::string> {
            const Animals::Member* m = animals->member(id);
            const Animals::Type* type = m ? typeOf(*m) : nullptr;
            return {m ? m->name : std::string(), type ? type->listImage : std::string()};
        };
        auto icon = [this](const std::string& name, int) { return listIcon(resourceManager, name); };
        int chosen = syncList(element<UiListBox>(animalListLayout, 3805), ids, animalListIds, animalListRow,
                              animals->selected, label, icon);
        // Only a fresh click gets here. A selection made elsewhere just moves the mark inside
        // syncList and doesn't move the view.
        if (chosen >= 0 && animals->member(chosen)) {
            bulldozerOff();
            showAnimal(chosen);
            if (onAnimalRequest)
                onAnimalRequest(AnimalRequest::Center, chosen);
        }
    }

    // The guest list: guests out of the zoo are not listed.
    if (guestListLayout && guests && isPanelOpen(kGuestList)) {
        int counts[6] = {};
        std::vector<int> ids;
        for (const Guests::Guest& g : guests->guests) {
            // Skipped before the counting, so these guests are missing from the numbers as well as
            // from the rows.
            if (g.x <= -999)
                continue;
            bool in[6] = {true, g.happiness <= -51, g.thirst > 75, g.hunger > 75, g.bathroom > 75, g.tired > 75};
            for (int c = 0; c < 6; ++c)
                if (in[c]) {
                    ++counts[c];
                    if (c == guestListCategory)
                        ids.push_back(g.id);
                }
        }
        // Unlike the animals, the guests are not sorted: their rows keep the order of
        // guests->guests.
        writeCounts(guestListLayout, kGuestCategories, counts, guestListCategory);
        if (resourceManager)
            putText(guestListLayout, 3727,
                    resourceManager->getString(uint32_t(kGuestCategories[size_t(guestListCategory)].title)));
        auto label = [this](int id) -> std::pair<std::string, std::string> {
            Guests::Guest* g = guests->guest(id);
            if (!g)
                return {};
            // A type out of range falls back to kind 0, and the clamp below keeps an unexpected
            // kind inside the four icons.
            int kind = g->type >= 0 && g->type < static_cast<int>(guests->types.size())
                           ? guests->types[size_t(g->type)].kind
                           : 0;
            return {g->name, kGuestIcons[std::clamp(kind, 0, 3)]};
        };
        auto icon = [this](const std::string& name, int) { return listIcon(resourceManager, name); };
        int chosen = syncList(element<UiListBox>(guestListLayout, 3705), ids, guestListIds, guestListRow,
                              guests->selected, label, icon);
        if (chosen >= 0)
            if (Guests::Guest* g = guests->guest(chosen)) {
                // The position is taken before showGuest, so the pointer isn't needed after that
                // call.
                float x = g->x, y = g->y;
                bulldozerOff();
                showGuest(chosen);
                if (centreViewHook)
                    centreViewHook(x, y);
            }
    }
}

// The lines are rebuilt on every call without comparing them, while the title and text go through
// putText and are written only when they differ. Without a hook the panel keeps what it had.
void UiGameScreen::refreshGoalsPanel() {
    if (!goalsPanelLayout || !goalsPanelHook)
        return;
    GoalsPanel panel = goalsPanelHook();
    putText(goalsPanelLayout, 4142, panel.title);
    putText(goalsPanelLayout, 4143, panel.text);
    if (auto* list = element<UiListBox>(goalsPanelLayout, 4145)) {
        list->clear();
        for (const GoalsPanel::Line& line : panel.lines)
            list->addItem(line.text, {}, line.icon);
    }
}

// Switches the information windows to the given panel. The two flags decide what happens to the
// other panels: left alone, closed with the bottom lists reopened, or closed altogether.
void UiGameScreen::openInfoWindow(int panel) {
    auto setInfoWindows = [this, panel] {
        for (int id : kInfoWindows)
            setPanel(id, id == panel);
    };
    if (ExtraFlags::smartstack && !ExtraFlags::infocloseslists) {
        setInfoWindows();
        return;
    }
    // Noted before the loop over the toggles, which closes these lists too.
    std::vector<int> noted;
    if (!ExtraFlags::infocloseslists)
        for (int id : kBottomLists)
            if (isPanelOpen(id))
                noted.push_back(id);
    if (ExtraFlags::infocloseslists) {
        // With the remembered ids gone, the next syncList sees a difference and refills the box,
        // unless the new list is empty as well.
        animalListIds.clear();
        guestListIds.clear();
        if (onListsForgotten)
            onListsForgotten();
    }
    for (UiButton* button : toggles) {
        button->setSelected(false);
        setPanel(button->target, false);
    }
    // The panel and its toggle button are set together, so that the button doesn't look released
    // while its list is open.
    for (int id : noted) {
        setPanel(id, true);
        for (UiButton* button : toggles)
            if (button->target == id)
                button->setSelected(true);
    }
    // Comes after the toggles have been closed, so that loop can't close the window being opened.
    setInfoWindows();
    if (ExtraFlags::infocloseslists)
        setPanel(28, false);
}

// The lists come last, so a unit picked from a row is taken up by the window refreshes on the next
// call.
void UiGameScreen::refreshUnitWindows() {
    refreshExhibit();
    refreshTankFilter();
    refreshStaff();
    refreshAnimal();
    refreshGuest();
    refreshBuilding();
    refreshLists();
}

} // namespace kx1
