// The staff list window (panel 31): the count of members under each of its nine filters, the title of the
// filter shown, the rows of the members that pass it, and the member a chosen row shows.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "staff/Staff.h"
#include "ui/UiListBox.h"

#include <algorithm>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

constexpr int kRows = 4205;
// Both tables are indexed by the filter number that staffPasses takes, so an entry moved here must
// move there and in the filter buttons too. This one holds the text elements for the counts, the
// next the string ids of the titles.
constexpr int kCountTexts[9] = {4216, 4218, 4241, 4245, 4222, 4243, 4220, 4224, 4226};
constexpr uint32_t kTitles[9] = {4232, 4233, 4241, 4244, 4235, 4243, 4234, 4236, 4237};

} // namespace

// Filter 0 passes everybody, 1 to 6 pass one kind each, and 7 and 8 split the four kinds that work
// at exhibits into assigned and unassigned. A keeper without exhibits therefore counts under 0, 1
// and 8, while a maintenance worker never appears under 7 or 8. Filter numbers outside 0 to 8 pass
// nobody.
bool UiGameScreen::staffPasses(int filter, int kind, bool assigned) {
    // Entry 0 only keeps the index equal to the filter number; filter 0 returns before the table
    // is read.
    static const int kinds[7] = {
        -1, Staff::Keeper, Staff::Scientist, Staff::Marine, Staff::Maintenance, Staff::Helicopter, Staff::Guide};
    if (filter == 0)
        return true;
    if (filter > 0 && filter < 7)
        return kind == kinds[filter];
    bool works = kind == Staff::Keeper || kind == Staff::Guide || kind == Staff::Scientist || kind == Staff::Marine;
    if (filter == 7)
        return works && assigned;
    return filter == 8 && works && !assigned;
}

// Moves the list's selection to the member a window has just opened for. This matters because
// refreshStaffList opens a window for a selected row that neither window shows; a stale row would
// bring the earlier member back.
void UiGameScreen::selectStaffRow(int id) {
    auto* list = element<UiListBox>(staffListLayout, kRows);
    if (!list)
        return;
    int row = -1;
    // The ids and the rows are separate vectors, so the search stops at the shorter one. A member
    // the current filter does not list leaves -1, no selection.
    size_t n = std::min(staffListIds.size(), list->rows.size());
    for (size_t i = 0; i < n; ++i)
        if (staffListIds[i] == id)
            row = static_cast<int>(i);
    list->setSelected(row);
}

// Needs staff to be set, which refreshStaff checks before calling. The counts and title are
// written on each call, but the rows are rebuilt only when the ids differ or staffListRows was set
// to -1.
void UiGameScreen::refreshStaffList() {
    UiLayout* layout = staffListLayout;
    auto kindOf = [this](const Staff::Member& m) {
        const Staff::Type* type = staff->typeOf(m);
        // A member without a type gets kind -1.
        return type ? type->kind : -1;
    };
    for (int filter = 0; filter < 9; ++filter) {
        int count = 0;
        for (const Staff::Member& m : staff->members)
            count += staffPasses(filter, kindOf(m), !m.exhibits.empty()) ? 1 : 0;
        putText(layout, kCountTexts[filter], std::to_string(count));
    }
    int filter = std::clamp(staffListFilter, 0, 8);
    if (resourceManager)
        putText(layout, 4235, resourceManager->getString(kTitles[filter]));
    auto* list = element<UiListBox>(layout, kRows);
    if (!list)
        return;
    std::vector<int> ids;
    for (const Staff::Member& m : staff->members)
        if (staffPasses(filter, kindOf(m), !m.exhibits.empty()))
            ids.push_back(m.id);
    // The row count alone would miss an exchange: going from {3, 4} to {3, 5} keeps two rows but
    // lists another member, so the ids are compared too.
    if (static_cast<int>(ids.size()) != staffListRows || ids != staffListIds) {
        list->clear();
        for (int id : ids) {
            const Staff::Member* m = staff->member(id);
            const Staff::Type* type = staff->typeOf(*m);
            std::string icon = type ? type->listImage[m->female ? 1 : 0] : std::string();
            // The icon is drawn as an animation only if its .ani file exists; otherwise the item
            // gets the bare icon name.
            if (!icon.empty() && resourceManager && resourceManager->exists(icon + ".ani"))
                list->addIconItem(m->name, resourceManager->cachedAnimation(icon));
            else
                list->addItem(m->name, {}, icon);
        }
        staffListIds = ids;
        staffListRows = static_cast<int>(ids.size());
        // Rebuilding loses the selection, so it is found again from the members the windows show.
        // If the filter hides them the result is -1, and the code below opens nothing.
        int row = -1;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == shownStaff || ids[i] == shownHelicopter)
                row = static_cast<int>(i);
        list->setSelected(row);
    }

    // A selected row whose member neither window shows is shown, also when no click chose it just now.
    int r = list->selected();
    if (r < 0 || r >= static_cast<int>(staffListIds.size()))
        return;
    int id = staffListIds[size_t(r)];
    // This is what makes a choice act once: after the window has taken the id, later refreshes
    // stop here and send no further Center request.
    if (id == shownStaff || id == shownHelicopter)
        return;
    if (onStaffRequest)
        onStaffRequest(StaffRequest::Center, id);
    const Staff::Member* m = staff->member(id);
    // Members with no known type go to the ordinary staff window; only helicopters use the other
    // one.
    if (!m || kindOf(*m) != Staff::Helicopter) {
        showStaff(id);
        return;
    }
    showStaffAlt(id);
}

} // namespace kx1
