// What the staff and helicopter windows' controls do: pick up, dismiss after a question, assign to exhibits
// and follow (as requests to the shell), rename, and the keeper's list of assigned exhibits.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"

#include <algorithm>

namespace kx1 {

using unitwin::element;

namespace {

constexpr int kStaffWindow = 17;
constexpr int kHelicopterWindow = 1400;
constexpr int kExhibitWindow = 30;
constexpr int kAssignments = 3569;

} // namespace

// The id is copied first because shownStaff is reset to -1 before the PickUp request goes out.
// Assigning and following end before the window closes, so by the time the shell handles PickUp no
// window or toggle here refers to the member any more.
void UiGameScreen::pickUpShownStaff() {
    if (!onStaffRequest || shownStaff < 0)
        return;
    int id = shownStaff;
    endStaffAssign();
    if (followingStaff)
        onStaffRequest(StaffRequest::Follow, -1);
    followingStaff = false;
    setPanel(kStaffWindow, false);
    shownStaff = -1;
    onStaffRequest(StaffRequest::PickUp, id);
}

// Only asks the question; the Fire request is sent from the confirmation. The callback keeps the
// id and the panel rather than the Member pointer, so it does not rely on that pointer staying
// valid while the question is open. An id that names no member asks nothing.
void UiGameScreen::fireStaff(int id, int panel) {
    const Staff::Member* m = staff ? staff->member(id) : nullptr;
    if (!m)
        return;
    std::string text = resourceManager ? resourceManager->getString(155) : std::string();
    // The first "%s" in the string takes the member's name and the grouped purchase cost is added
    // at the end. A member without a type is priced at 0.
    if (size_t at = text.find("%s"); text.size() > 1 && at != std::string::npos)
        text.replace(at, 2, m->name);
    const Staff::Type* type = staff->typeOf(*m);
    text += dollarTextGrouped(type ? type->purchaseCost : 0);
    askConfirm(text, [this, id, panel] {
        if (onStaffRequest)
            onStaffRequest(StaffRequest::Fire, id);
        // Bound by reference, since both windows share this path and the right one of the two ids
        // has to be reset below.
        int& shown = panel == kHelicopterWindow ? shownHelicopter : shownStaff;
        // The window may show somebody else by the time the question is answered; then it stays
        // open and keeps its member.
        if (shown == id) {
            shown = -1;
            setPanel(panel, false);
        }
        // -1 can never equal a row count, so the next refreshStaffList rebuilds its rows.
        staffListRows = -1;
    });
}

// Runs as the press action of button 3578 and reads the selected state as the wish just made:
// selected starts assigning for the shown member, unselected sends -1 to stop. It does not change
// the toggle itself.
void UiGameScreen::toggleStaffAssign() {
    auto* assign = element<UiButton>(staffLayout, 3578);
    if (!assign || !onStaffRequest || shownStaff < 0)
        return;
    if (assign->isSelected()) {
        onStaffRequest(StaffRequest::Assign, shownStaff);
        // refreshStaff cancels assigning as soon as 3564 is not selected, so it has to be checked
        // here or the next refresh would undo the press.
        if (auto* area = element<UiButton>(staffLayout, 3564))
            area->check();
    } else {
        onStaffRequest(StaffRequest::Assign, -1);
    }
}

// Does nothing unless the toggle is selected, so callers can use it freely before they change or
// close the window, and a second call sends no second request. The toggle is released even when no
// request handler is set.
void UiGameScreen::endStaffAssign() {
    auto* assign = element<UiButton>(staffLayout, 3578);
    if (!assign || !assign->isSelected())
        return;
    assign->setSelected(false);
    if (onStaffRequest)
        onStaffRequest(StaffRequest::Assign, -1);
}

// The staff and helicopter windows share the one followingStaff flag. A press flips it and sends
// either the member's id or -1, which ends the following.
void UiGameScreen::toggleStaffFollow(int id) {
    followingStaff = !followingStaff;
    if (onStaffRequest)
        onStaffRequest(StaffRequest::Follow, followingStaff ? id : -1);
}

// Text that nameAccepted refuses changes nothing. The panel decides which window's member gets the
// name.
void UiGameScreen::renameStaff(const std::string& text, int panel) {
    if (!staff || !unitwin::nameAccepted(text))
        return;
    int id = panel == kHelicopterWindow ? shownHelicopter : shownStaff;
    if (Staff::Member* m = staff->member(id))
        m->name = text;
    // A rename leaves the ids as they were, so without this reset refreshStaffList would see no
    // change and keep the old name in its row.
    staffListRows = -1;
    // The helicopter window rewrites its texts about once a second; the flag makes the next
    // refresh do it at once. The staff window needs no such flag because refreshStaff writes its
    // name on each pass.
    if (panel == kHelicopterWindow)
        helicopterForced = true;
    else if (onStaffRenamed)
        onStaffRenamed(id, text);
}

void UiGameScreen::removeStaffAssignment(bool all) {
    endStaffAssign();
    Staff::Member* m = staff ? staff->member(shownStaff) : nullptr;
    if (!m)
        return;
    if (all) {
        // The list box is left alone: refreshStaff sees that the exhibits differ from
        // staffAssignmentIds and rebuilds the rows.
        m->exhibits.clear();
        return;
    }
    auto* list = element<UiListBox>(staffLayout, kAssignments);
    int row = list ? list->selected() : -1;
    // staffAssignmentAt holds positions in the exhibits as they were when the rows were built. If
    // the member's exhibits have changed since, a position could point at another exhibit, so
    // nothing is removed until the rows are rebuilt.
    if (row < 0 || size_t(row) >= staffAssignmentAt.size() || staffAssignmentIds != m->exhibits)
        return;
    // The row is translated to its position in the member's list. With exhibits {5, 9, 7} where 9
    // names no exhibit, the rows are 5 and 7 and staffAssignmentAt is {0, 2}; row 1 therefore
    // erases position 2, the 7.
    m->exhibits.erase(m->exhibits.begin() + static_cast<std::ptrdiff_t>(staffAssignmentAt[size_t(row)]));
}

// Moves the view to the gate of the chosen exhibit, opens the exhibit window if needed and selects
// the exhibit there. A tank with shows goes to openTankShows instead.
void UiGameScreen::chooseStaffAssignment(int row) {
    endStaffAssign();
    if (auto* remove = element<UiButton>(staffLayout, 3579))
        remove->setDisabled(false);
    const Staff::Member* m = staff ? staff->member(shownStaff) : nullptr;
    if (!m || row < 0 || size_t(row) >= staffAssignmentAt.size() || staffAssignmentIds != m->exhibits)
        return;
    int e = m->exhibits[staffAssignmentAt[size_t(row)]];
    float x = 0, y = 0;
    if (centreViewHook && exhibitGatePoint(e, x, y))
        centreViewHook(x, y);
    // An exhibit window that is already open keeps its rows. Otherwise the listed panels close,
    // the toggle buttons are set to match, and the row ids, row count and shown exhibit are
    // forgotten so that nothing from an earlier opening is reused.
    if (!isPanelOpen(kExhibitWindow)) {
        for (int panel : {16, 12, 31, 14, 41})
            setPanel(panel, false);
        for (UiButton* button : toggles)
            button->setSelected(button->target == kExhibitWindow);
        setPanel(kExhibitWindow, true);
        exhibitRowIds.clear();
        exhibitRowsShown = -1;
        shownExhibit = -1;
    }
    const Fences::Exhibit* exhibit = fences ? fences->exhibit(e) : nullptr;
    if (exhibit && exhibit->isShowTank) {
        if (openTankShows) {
            shownShowsTank = e;
            openTankShows(e, false);
        }
        return;
    }
    // The hook is taken away while the exhibit window refreshes, so that a refresh cannot move the
    // view off the gate point chosen above. It is put back at the end together with the quiet
    // flag, so no return may be added in between.
    auto centre = std::move(centreViewHook);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    centreViewHook = nullptr;
    quietExhibitSelection = true;
    // The search below needs exhibitRowIds, which was emptied if the window had been closed, so
    // one refresh comes before it; the second lets the window take up the newly selected row.
    refreshExhibit();
    if (auto* list = element<UiListBox>(exhibitLayout, 4305)) {
        auto at = std::find(exhibitRowIds.begin(), exhibitRowIds.end(), e);
        if (at != exhibitRowIds.end())
            list->setSelected(static_cast<int>(at - exhibitRowIds.begin()));
        refreshExhibit();
    }
    quietExhibitSelection = false;
    centreViewHook = std::move(centre);
}

} // namespace kx1
