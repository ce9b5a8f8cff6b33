// The staff window (panel 17) and the helicopter window (panel 1400): their controls wired once, opening
// them for a member, and the refreshes that keep the name, cost, role, duties and assignments current.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiListBox.h"

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

constexpr int kStaffWindow = 17;
constexpr int kStaffList = 31;
constexpr int kHelicopterWindow = 1400;
constexpr int kDutyList = 3587;
constexpr int kAssignments = 3569;
// The position is the filter number stored in staffListFilter, so the order has to match the cases
// in staffPasses.
constexpr int kFilterButtons[9] = {4215, 4217, 4240, 4244, 4221, 4242, 4219, 4223, 4225};

// A missing layout or element is passed over, so callers need not check which elements a layout
// has.
void show(UiLayout* layout, int id, bool visible) {
    if (UiElement* e = layout ? layout->findElement(id) : nullptr)
        e->hidden = !visible;
}

// Maps a row of the duty list to the member's flag, so the row order set up in setupStaffPanels
// must stay 0 bins, 1 litter, 2 fences, 3 filters. Any other k also gives the filters flag;
// callers keep k from 0 to 3. The pointer leads into the member itself, so writing through it
// changes the member.
bool* dutySwitch(Staff::Member& m, int k) {
    switch (k) {
    case 0:
        return &m.dutyBins;
    case 1:
        return &m.dutyLitter;
    case 2:
        return &m.dutyFences;
    default:
        return &m.dutyFilters;
    }
}

} // namespace

// Looks up the three layouts that the other staff methods test before use, then attaches the
// actions. Elements a layout lacks are skipped, so a partial layout still works with what it has.
void UiGameScreen::setupStaffPanels() {
    staffLayout = unitPanelLayout(kStaffWindow);
    staffListLayout = unitPanelLayout(kStaffList);
    helicopterLayout = unitPanelLayout(kHelicopterWindow);
    showStaffHook = [this](int id) {
        const Staff::Member* m = staff ? staff->member(id) : nullptr;
        const Staff::Type* type = m ? staff->typeOf(*m) : nullptr;
        // An unknown id falls through to showStaff, which returns without changing anything when
        // there is no such member.
        if (type && type->kind == Staff::Helicopter)
            showStaffAlt(id);
        else
            showStaff(id);
    };
    // A handler that has been set already is kept; the window's own one only fills the gap.
    if (!onStaffTypeInfo)
        onStaffTypeInfo = [this](const std::string& aiName) { showStaffTypeInfo(aiName); };
    if (!onListsForgotten)
        onListsForgotten = [this] {
            // Resetting the counts to -1 makes the staff list rebuild its rows even though the ids
            // are the same.
            staffListRows = -1;
            exhibitRowsShown = -1;
        };
    auto wire = [](UiLayout* layout, int id, std::function<void()> action) {
        if (auto* button = element<UiButton>(layout, id))
            button->onPress = std::move(action);
    };
    if (UiLayout* layout = staffLayout) {
        if (UiElement* name = layout->findElement(3502)) {
            name->hidden = false;
            if (auto* text = dynamic_cast<UiText*>(name))
                text->onCommit = [this](const std::string& typed) { renameStaff(typed, kStaffWindow); };
        }
        // Neither toggle starts pressed: nothing is being assigned or followed yet.
        for (int id : {3515, 3578})
            if (auto* toggle = element<UiButton>(layout, id))
                toggle->setSelected(false);
        wire(layout, 3570, [this] { pickUpShownStaff(); });
        // The action captures this and not the id, so shownStaff is read when the button is
        // pressed and not when it is wired.
        wire(layout, 3606, [this] { fireStaff(shownStaff, kStaffWindow); });
        wire(layout, 3578, [this] { toggleStaffAssign(); });
        wire(layout, 3515, [this] { toggleStaffFollow(shownStaff); });
        wire(layout, 3579, [this] { removeStaffAssignment(false); });
        wire(layout, 3580, [this] { removeStaffAssignment(true); });
        // Cleared first so that a second setup does not double the rows. The order of the four
        // strings decides which flag each tick box controls, through dutySwitch.
        if (auto* duties = element<UiListBox>(layout, kDutyList)) {
            duties->clear();
            for (uint32_t id : {3530u, 3531u, 3532u, 3533u})
                duties->addItem(resourceManager ? resourceManager->getString(id) : std::string());
        }
        if (auto* list = element<UiListBox>(layout, kAssignments))
            list->onSelect = [this](int row) { chooseStaffAssignment(row); };
    }
    if (UiLayout* layout = helicopterLayout) {
        if (UiElement* name = layout->findElement(1403)) {
            name->hidden = false;
            if (auto* text = dynamic_cast<UiText*>(name))
                text->onCommit = [this](const std::string& typed) { renameStaff(typed, kHelicopterWindow); };
        }
        wire(layout, 1405, [this] { toggleStaffFollow(shownHelicopter); });
        wire(layout, 1419, [this] { fireStaff(shownHelicopter, kHelicopterWindow); });
    }
    if (UiLayout* layout = staffListLayout) {
        for (int i = 0; i < 9; ++i) {
            show(layout, kFilterButtons[i], true);
            // The press only records the filter and invalidates the rows; the next
            // refreshStaffList does the work. The index is captured by value because the loop
            // variable is gone by then.
            wire(layout, kFilterButtons[i], [this, i] {
                staffListFilter = i;
                staffListRows = -1;
            });
        }
        show(layout, 4235, true);
    }
}

// Ends what the window was doing for the previous member, opens it, fills in what belongs to the
// new one and leaves the changing texts to refreshStaff. Without a layout or a member nothing is
// touched, so the old member stays shown.
void UiGameScreen::showStaff(int id) {
    Staff::Member* m = staff ? staff->member(id) : nullptr;
    if (!staffLayout || !m)
        return;
    // A window that moves on leaves no assigning or following behind in the world.
    endStaffAssign();
    // The request goes out while followingStaff still tells whether anything was followed; the
    // flag is cleared below.
    if (followingStaff && onStaffRequest)
        onStaffRequest(StaffRequest::Follow, -1);
    openInfoWindow(kStaffWindow);
    // Set after the window is opened, because refreshStaff resets shownStaff whenever it finds an
    // id while the panel is closed.
    shownStaff = id;
    staff->selectedId = id;
    followingStaff = false;
    if (auto* follow = element<UiButton>(staffLayout, 3515))
        follow->setSelected(false);
    selectStaffRow(id);
    const Staff::Type* type = staff->typeOf(*m);
    int kind = type ? type->kind : -1;
    // The same four kinds as in staffPasses; only they get the assign toggle and the 3564 button.
    bool works = kind == Staff::Keeper || kind == Staff::Guide || kind == Staff::Scientist || kind == Staff::Marine;
    show(staffLayout, 3578, works);
    show(staffLayout, 3564, works);
    show(staffLayout, 3565, kind == Staff::Maintenance);
    if (auto* tab = element<UiButton>(staffLayout, 3562))
        tab->check();
    // The ticks must be loaded before the refreshStaff call below. That call copies the ticks back
    // into the member, so leaving this out would give the new member the previous one's duties.
    if (auto* duties = element<UiListBox>(staffLayout, kDutyList))
        for (int k = 0; k < 4 && k < static_cast<int>(duties->rows.size()); ++k)
            duties->rows[size_t(k)].ticked = *dutySwitch(*m, k);
    // Emptying the remembered ids makes refreshStaff rebuild the rows for a member with exhibits.
    // For a member without any, the two empty vectors compare equal and nothing is rebuilt, which
    // is why the list box is cleared by hand here.
    staffAssignmentIds.clear();
    staffAssignmentAt.clear();
    if (auto* list = element<UiListBox>(staffLayout, kAssignments)) {
        list->clear();
        list->setSelected(-1);
    }
    refreshStaff();
}

// The helicopter counterpart of showStaff, with the same order: end assigning and following, open,
// then record the member. It does not need the staff window's layout.
void UiGameScreen::showStaffAlt(int id) {
    if (!helicopterLayout || !staff || !staff->member(id))
        return;
    endStaffAssign();
    if (followingStaff && onStaffRequest)
        onStaffRequest(StaffRequest::Follow, -1);
    openInfoWindow(kHelicopterWindow);
    shownHelicopter = id;
    staff->selectedId = id;
    followingStaff = false;
    if (auto* follow = element<UiButton>(helicopterLayout, 1405)) {
        follow->hidden = false;
        follow->setSelected(false);
    }
    // Without this the texts could keep the previous helicopter's values until the current second
    // has run out.
    helicopterForced = true;
    selectStaffRow(id);
    refreshHelicopterWindow();
}

// Closes the window if its member is gone, rewrites the texts of an open one at most once a second
// unless forced, and tidies up once after it is closed, whoever closed it.
void UiGameScreen::refreshHelicopterWindow() {
    if (!helicopterLayout || !staff)
        return;
    Staff::Member* m = shownHelicopter >= 0 ? staff->member(shownHelicopter) : nullptr;
    if (isPanelOpen(kHelicopterWindow) && !m)
        setPanel(kHelicopterWindow, false);
    if (isPanelOpen(kHelicopterWindow)) {
        uint32_t now = UiDevice::ticks();
        // The signed difference stays right when the 32-bit tick counter wraps. At now =
        // 4294967040 the next refresh is set to 744; now - 744 then reads as -1000, so it still
        // waits, where a plain comparison would refresh at once.
        if (!helicopterForced && static_cast<int32_t>(now - helicopterNextRefresh) < 0)
            return;
        helicopterForced = false;
        helicopterNextRefresh = now + 1000;
        // m cannot be null here: a missing member closed the panel above.
        const Staff::Type* type = staff->typeOf(*m);
        putText(helicopterLayout, 1403, m->name);
        putText(helicopterLayout, 1407, plainDollarText(type ? type->purchaseCost : 0));
        putText(helicopterLayout, 1411, staff->displayName(*m));
        putText(helicopterLayout, 1409, std::to_string(m->heliDarts));
        if (auto* follow = element<UiButton>(helicopterLayout, 1405))
            follow->setDisabled(false);
        return;
    }
    // Runs once per closing, since shownHelicopter is -1 afterwards. The selection is dropped only
    // if it still is this helicopter, so a member selected meanwhile keeps it.
    if (shownHelicopter >= 0) {
        if (staff->selectedId == shownHelicopter)
            staff->selectedId = -1;
        if (followingStaff && onStaffRequest)
            onStaffRequest(StaffRequest::Follow, -1);
        followingStaff = false;
        shownHelicopter = -1;
    }
}

// The regular pass for all three windows. The helicopter and staff windows come first and reset
// the ids of closed windows, because refreshStaffList at the end compares its selected row with
// those ids.
void UiGameScreen::refreshStaff() {
    if (!staff)
        return;
    refreshHelicopterWindow();
    if (UiLayout* layout = staffLayout) {
        // The click on the map that assigned (or was refused) ends the world's assigning: the toggle follows, so
        // the next exhibit is one press of Assign away.
        if (auto* assign = element<UiButton>(layout, 3578);
            assign && assign->isSelected() && staffAssigning && !staffAssigning())
            assign->setSelected(false);
        Staff::Member* m = shownStaff >= 0 ? staff->member(shownStaff) : nullptr;
        // A member that no longer exists closes the window, and the next block then clears the
        // shown id, the selection and the following in the same pass.
        if (isPanelOpen(kStaffWindow) && !m)
            setPanel(kStaffWindow, false);
        if (!isPanelOpen(kStaffWindow) && shownStaff >= 0) {
            if (staff->selectedId == shownStaff)
                staff->selectedId = -1;
            shownStaff = -1;
            if (followingStaff && onStaffRequest)
                onStaffRequest(StaffRequest::Follow, -1);
            followingStaff = false;
        }
        if (m && isPanelOpen(kStaffWindow)) {
            putText(layout, 3502, m->name);
            auto* assign = element<UiButton>(layout, 3578);
            auto* area = element<UiButton>(layout, 3564);
            // Assigning lasts only while 3564 stays selected; moving to another tab releases the
            // toggle and tells the shell to stop.
            if (assign && assign->isSelected() && area && !area->isSelected()) {
                assign->setSelected(false);
                if (onStaffRequest)
                    onStaffRequest(StaffRequest::Assign, -1);
            }
            const Staff::Type* type = staff->typeOf(*m);
            putText(layout, 3503, plainDollarText(type ? type->purchaseCost : 0));
            putText(layout, 3505, staff->displayName(*m));
            // While the window is open the ticks are the master copy and overwrite the member's
            // flags on each pass. Code that changes a duty elsewhere has to change the tick too,
            // or it is lost here. A duty without a row is switched off.
            if (auto* duties = element<UiListBox>(layout, kDutyList))
                for (int k = 0; k < 4; ++k)
                    *dutySwitch(*m, k) = k < static_cast<int>(duties->rows.size()) && duties->rows[size_t(k)].ticked;
            if (auto* list = element<UiListBox>(layout, kAssignments)) {
                // Each row keeps its place in the member's assignments, so ids that name no exhibit
                // leave no row and do not shift what the remove button takes.
                if (m->exhibits != staffAssignmentIds) {
                    // The selection is kept by row number, not by exhibit. After removing the
                    // first of three, row 0 stays selected and now names the next exhibit; after
                    // removing the last, row 2 is past the two that remain and the selection
                    // becomes -1.
                    int kept = list->selected();
                    list->clear();
                    staffAssignmentAt.clear();
                    for (size_t i = 0; i < m->exhibits.size(); ++i) {
                        const Fences::Exhibit* e = fences ? fences->exhibit(m->exhibits[i]) : nullptr;
                        if (!e)
                            continue;
                        list->addItem(e->name);
                        staffAssignmentAt.push_back(i);
                    }
                    // Keeps the whole list, including ids that got no row, because it is compared
                    // with the member's exhibits to tell whether the rows are still current.
                    staffAssignmentIds = m->exhibits;
                    list->setSelected(kept < static_cast<int>(list->rows.size()) ? kept : -1);
                }
                if (auto* remove = element<UiButton>(layout, 3579))
                    remove->setDisabled(list->selected() < 0);
            }
        }
    }
    if (staffListLayout && isPanelOpen(kStaffList))
        refreshStaffList();
}

} // namespace kx1
