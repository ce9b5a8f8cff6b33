// The list windows' controls beyond their category tabs: the message list's HUD toggle and the elements
// the animal, guest and message lists show once they are set up.

#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"

namespace kx1 {

namespace {

constexpr int kMessagePanel = 29;
constexpr int kMessageButton = 1006;
constexpr int kAnimalTabs[6] = {3815, 3817, 3819, 3821, 3823, 3838};
constexpr int kGuestTabs[6] = {3715, 3717, 3719, 3721, 3723, 3725};

void show(UiLayout* layout, int id) {
    if (UiElement* e = layout ? layout->findElement(id) : nullptr)
        e->hidden = false;
}

} // namespace

void UiGameScreen::setupListWindows() {
    for (Panel& panel : panels)
        if (panel.window && panel.id == kMessagePanel) {
            show(panel.layout, 7201);
            show(panel.layout, 7202);
        }
    show(animalListLayout, 3835);
    show(guestListLayout, 3727);
    for (int i = 0; i < 6; ++i) {
        show(animalListLayout, kAnimalTabs[i]);
        show(guestListLayout, kGuestTabs[i]);
    }
    if (auto* messages = dynamic_cast<UiButton*>(hudLayout ? hudLayout->findElement(kMessageButton) : nullptr)) {
        messages->setSelected(false);
        // A toggle with the message list as its target is followed by the screen's toggles already.
        if (messages->target != kMessagePanel)
            messages->onPress = [this, messages] { setPanel(kMessagePanel, messages->isSelected()); };
    }
}

} // namespace kx1
