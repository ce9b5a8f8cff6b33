// The scenario page's scrolling text and goal rows, and the in-game menu's toggle.

#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "ui/UiScrollBar.h"

namespace kx1 {

using unitwin::element;

void UiGameScreen::setupScenarioPageList() {
    UiLayout* layout = unitPanelLayout(803);
    scenarioPageLayout = layout;
    auto* text = element<UiText>(layout, 4143);
    auto* bar = element<UiScrollBar>(layout, 4144);
    if (text && bar) {
        bar->target = text;
        text->paged = true;
    }
    if (auto* list = element<UiListBox>(layout, 4145))
        list->richRows = true;
}

void UiGameScreen::toggleGameMenu() {
    // The key first closes a drop-down list that is showing.
    if (listWindowShown) {
        listWindowShown = false;
        return;
    }
    if (isPanelOpen(5)) {
        setPanel(5, false);
        releaseToggles(5);
        return;
    }
    // The menu becomes the one open panel of the bottom bar.
    for (UiButton* button : toggles) {
        button->setSelected(button->target == 5);
        setPanel(button->target, button->target == 5);
    }
}

} // namespace kx1
