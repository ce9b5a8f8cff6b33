// The guest window (panel 9): opening it for a guest with its rename field and pick-up button, and the
// refresh that writes the guest's name, needs, time in the zoo, favourite species and thoughts.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "guests/Guests.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "ui/UiStatusImage.h"

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

// Opens the guest window for one guest and keeps its contents in step with that guest. Opening
// records the guest's id in shownGuest and guests->selected, wires the name field and pick-up
// button, then runs the refresh for the first fill. The refresh also handles closing: a guest that
// can no longer be found closes the panel, and a closed panel clears the selection. The thoughts
// list is rebuilt only when its count differs from the one remembered.
constexpr int kGuestWindow = 9;
constexpr uint32_t kWhite = 0xffffffffu;

// Clamping keeps the bar within 0 to 100 even when a need or the happiness leaves its usual range;
// a missing element is skipped.
void setBar(UiLayout* layout, int id, int value) {
    if (auto* bar = element<UiStatusImage>(layout, id))
        bar->value = std::clamp(value, 0, 100);
}

} // namespace

void UiGameScreen::showGuest(int id) {
    UiLayout* layout = unitPanelLayout(kGuestWindow);
    if (!guests || !guests->guest(id) || !layout)
        return;
    openInfoWindow(kGuestWindow);
    shownGuest = id;
    guests->selected = id;
    // No list has a size of -1, so the next refresh is certain to rebuild the thoughts even if two
    // guests have equally many.
    shownGuestThoughts = -1;
    if (UiElement* name = layout->findElement(3402)) {
        name->hidden = false;
        if (auto* text = dynamic_cast<UiText*>(name))
            text->onCommit = [this](const std::string& typed) { renameGuest(typed); };
    }
    if (auto* button = element<UiButton>(layout, 3415))
        button->setSelected(false);
    if (auto* pickUp = element<UiButton>(layout, 3416))
        pickUp->onPress = [this] { pickUpShownGuest(); };
    refreshGuest();
}

void UiGameScreen::refreshGuest() {
    if (!guests)
        return;
    UiLayout* layout = unitPanelLayout(kGuestWindow);
    Guests::Guest* guest = shownGuest >= 0 ? guests->guest(shownGuest) : nullptr;
    if (isPanelOpen(kGuestWindow) && !guest)
        setPanel(kGuestWindow, false);
    // This runs after the check above, so a panel closed there is cleaned up in the same call. The
    // global selection is dropped only if it still points at this guest, which leaves a newer
    // selection alone.
    if (!isPanelOpen(kGuestWindow) && shownGuest >= 0) {
        if (guests->selected == shownGuest)
            guests->selected = -1;
        shownGuest = -1;
    }
    if (!layout || !guest || !isPanelOpen(kGuestWindow))
        return;
    const Guests::Guest& g = *guest;
    putText(layout, 3402, g.name);
    int happiness = static_cast<int>(g.happiness);
    // Maps happiness from -100..100 to 0..100: a value of 50 gives 150 * 100 / 200 = 75.
    setBar(layout, 3404, (happiness + 100) * 100 / 200);
    // Needs grow as they get worse, so the four bars show the remainder: a thirst of 30 fills the
    // bar to 70.
    setBar(layout, 3406, 100 - static_cast<int>(g.thirst));
    setBar(layout, 3408, 100 - static_cast<int>(g.hunger));
    setBar(layout, 3410, 100 - static_cast<int>(g.bathroom));
    setBar(layout, 3412, 100 - static_cast<int>(g.tired));
    if (resourceManager)
        putText(layout, 3475, resourceManager->getString(uint32_t(guests->timeInZooText(g))));
    putText(layout, 3476, speciesName && g.favouriteAnimal >= 0 ? speciesName(g.favouriteAnimal) : std::string());
    if (auto* list = element<UiListBox>(layout, 3469)) {
        int64_t n = static_cast<int64_t>(g.thoughts.size());
        if (n != shownGuestThoughts || static_cast<int64_t>(list->rows.size()) != n) {
            list->richRows = true;
            list->clear();
            for (const std::string& thought : g.thoughts)
                list->addColorItem(thought, kWhite);
            shownGuestThoughts = n;
        }
    }
}

} // namespace kx1
