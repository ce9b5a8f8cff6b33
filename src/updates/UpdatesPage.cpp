/*
 * Turns the updater's state into the texts and button state of the updates section on a settings
 * page, and applies them to the layout. current() builds a View from the updater without touching
 * any element, and show() writes that View to the elements. updateChecksSlot() supplies the row
 * that show() needs to find the switch; its -1 makes show() do nothing.
 */
#include "updates/UpdatesPage.h"

#include "foundation/Extras.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"
#include "updates/Updater.h"

namespace kx1 {

namespace UpdatesPage {

View current(bool openedFromGame) {
    View view;
    std::string reason;
    const bool supported = Updater::supported(&reason);
    const int status = Updater::status();
    const bool offer = status == Updater::Available || status == Updater::Ready;
    const bool busy = status == Updater::Checking || status == Updater::Downloading || status == Updater::Verifying ||
                      status == Updater::Updating;

    view.line = supported ? Updater::statusText() : "Updates aren't available in this copy.";
    // An offer found during a game is announced but can't be acted on there: this sentence points
    // to the main menu and the button is disabled below.
    if (supported && offer && openedFromGame)
        view.line += "\nReturn to the main menu to review and install this update.";
    view.switchHelp = supported ? "Check for a new version whenever this installed copy starts. Turn this off to use "
                                  "Check now only. A downloaded update is installed only when you choose to update."
                                : "This copy doesn't update itself (" + reason +
                                      "). The Game Build zip, a checkout, a test release and the Lab's Play don't: "
                                      "get the new version from the releases, or install the game with its setup.exe.";
    // Taken after the line is complete, so the help includes the main menu sentence too.
    view.lineHelp = supported ? view.line : "This copy doesn't update itself (" + reason + ").";
    view.buttonHidden = !supported;
    view.buttonCaption = offer ? "Review update" : "Check now";
    view.buttonDisabled = busy || (offer && openedFromGame);
    return view;
}

// Counts only the extras that extraPage places on page 10, in list order. With two of them ahead
// of "updatechecks" the slot is 2.
int updateChecksSlot(const std::function<int(const std::string&)>& extraPage) {
    int slot = 0;
    for (const Extra& extra : extras()) {
        if (extraPage(extra.name) != 10)
            continue;
        if (std::string(extra.name) == "updatechecks")
            return slot;
        ++slot;
    }
    return -1;
}

void show(UiLayout* layout, int slot, const View& view, const std::function<void(int, const std::string&)>& setHelp,
          const std::function<void(const std::vector<int>&, bool)>& setHidden) {
    if (slot < 0 || !layout)
        return;
    // Text is set only when it differs, so repeated calls with the same View leave the element
    // alone. A missing element or one of another type is skipped.
    if (auto* text = dynamic_cast<UiText*>(layout->findElement(StatusText)); text && text->getText() != view.line)
        text->setText(view.line);
    // The tick box and its label are numbered by row, so the slot is added to each base id.
    setHelp(SwitchTickBox + slot, view.switchHelp);
    setHelp(SwitchLabel + slot, view.switchHelp);
    setHelp(StatusText, view.lineHelp);
    setHidden({Button}, view.buttonHidden);
    if (auto* button = dynamic_cast<UiButton*>(layout->findElement(Button))) {
        if (button->caption != view.buttonCaption)
            button->setText(view.buttonCaption);
        button->setDisabled(view.buttonDisabled);
    }
}

} // namespace UpdatesPage

} // namespace kx1
