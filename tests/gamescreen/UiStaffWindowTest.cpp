// The staff window, the helicopter window and the staff list: counts per filter, rows and the member a row
// shows, the assignment list with ids that name no exhibit, duties, renaming, dismissal, following,
// assigning and picking up, and what the world is told when a window lets go of a member.

#include "ExhibitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using exwintest::ExhibitWindows;
using Request = std::pair<int, int>;
using Requests = std::vector<Request>;

// These are the first halves of the recorded requests. The second half is a member's id, or -1
// when following or assigning ends.
constexpr int kPickUp = 0, kFire = 1, kAssign = 2, kFollow = 3, kCenter = 4;
// The order matters, because counts() returns the labels in this order and the tests compare whole
// vectors. The first entry is the total and the second the keepers.
constexpr int kCounts[9] = {4216, 4218, 4241, 4245, 4222, 4243, 4220, 4224, 4226};

struct StaffWindows : ::testing::Test, ExhibitWindows {
    std::vector<std::string> counts() {
        std::vector<std::string> out;
        for (int id : kCounts)
            out.push_back(text(id));
        return out;
    }
};

TEST_F(StaffWindows, ListCountsPerFilterAndItsRows) {
    screen->setPanel(31, true);
    frame();
    EXPECT_EQ(counts(), std::vector<std::string>(9, "0"));
    EXPECT_TRUE(rows(4205).empty());
    EXPECT_EQ(text(4235), "All staff");

    addMember(1, Staff::Keeper, "Kim");
    frame();
    // One keeper without exhibits enters three counts at once: the total, the keepers and the last
    // one.
    EXPECT_EQ(counts(), (std::vector<std::string>{"1", "1", "0", "0", "0", "0", "0", "0", "1"}));
    // The button only picks the filter; heading 4235 and the rows are checked after the next
    // frame.
    press(4217);
    frame();
    EXPECT_EQ(text(4235), "Keepers");
    EXPECT_EQ(rows(4205), std::vector<std::string>{"Kim"});

    addMember(2, Staff::Maintenance, "Max");
    addMember(3, Staff::Guide, "Gus").exhibits = {4};
    frame();
    // The counts cover the whole staff whatever filter is on, so the total is 3 while the rows
    // below still hold Kim alone. The last count stays at 1, as neither Max nor Gus enters it.
    EXPECT_EQ(counts(), (std::vector<std::string>{"3", "1", "0", "0", "1", "0", "1", "1", "1"}));
    EXPECT_EQ(rows(4205), std::vector<std::string>{"Kim"});
    press(4215);
    frame();
    EXPECT_EQ(rows(4205), (std::vector<std::string>{"Kim", "Max", "Gus"}));
}

TEST_F(StaffWindows, ARowShowsItsMemberAndAHelicopterGetsItsOwnWindow) {
    addMember(1, Staff::Keeper, "Kim");
    addMember(2, Staff::Helicopter, "Heli");
    screen->setPanel(31, true);
    frame();
    // Setting the selection calls no handler here; the frame notices the new row. Row 1 is Heli
    // with id 2, so window 1400 opens instead of 17, and the world gets a single centre request.
    at<UiListBox>(4205)->setSelected(1);
    frame();
    EXPECT_TRUE(screen->isPanelOpen(1400));
    EXPECT_FALSE(screen->isPanelOpen(17));
    EXPECT_EQ(screen->shownHelicopter, 2);
    EXPECT_EQ(staff.selectedId, 2);
    EXPECT_EQ(text(1403), "Heli");
    EXPECT_EQ(text(1407), "$1500");
    EXPECT_EQ(at<UiListBox>(4205)->selected(), 1);
    EXPECT_EQ(requests, (Requests{{kCenter, 2}}));

    at<UiListBox>(4205)->setSelected(0);
    frame();
    EXPECT_TRUE(screen->isPanelOpen(17));
    EXPECT_FALSE(screen->isPanelOpen(1400));
    EXPECT_EQ(screen->shownStaff, 1);
    EXPECT_EQ(text(3502), "Kim");
    EXPECT_EQ(text(3503), "$1500");

    // Closed while its row stays chosen, the window opens again on the next refresh.
    requests.clear();
    // The row is still selected, so closing the window does not last. Two frames run before the
    // check, and together they may send just one centre request.
    screen->setPanel(17, false);
    frame();
    frame();
    EXPECT_TRUE(screen->isPanelOpen(17));
    EXPECT_EQ(requests, (Requests{{kCenter, 1}}));
}

TEST_F(StaffWindows, AssignmentRowsStayPairedWithTheMembersList) {
    addExhibit(10, "North");
    addExhibit(20, "South");
    // Id 99 names no exhibit and gets no row, so rows and list positions drift apart: row 1 is
    // "South", which is entry 2 of the member's list.
    addMember(1, Staff::Keeper).exhibits = {10, 99, 20};
    screen->showStaff(1);
    EXPECT_EQ(rows(3569), (std::vector<std::string>{"North", "South"}));
    EXPECT_TRUE(disabled(3579));

    // No row chosen: nothing goes.
    press(3579);
    EXPECT_EQ(staff.member(1)->exhibits, (std::vector<int>{10, 99, 20}));

    choose(3569, 1);
    frame();
    EXPECT_FALSE(disabled(3579));
    EXPECT_TRUE(screen->isPanelOpen(30));
    EXPECT_EQ(screen->shownExhibit, 20);
    EXPECT_EQ(screen->exhibitListSelection(), -1) << "the keeper's pick is no choice in the Exhibit List";
    // Taking row 1 away must remove id 20. Using the row number as a position in {10, 99, 20}
    // would remove 99 instead.
    press(3579);
    EXPECT_EQ(staff.member(1)->exhibits, (std::vector<int>{10, 99}));
    frame();
    EXPECT_EQ(rows(3569), std::vector<std::string>{"North"});

    // This button empties the whole list, including id 99, which has no row to choose.
    press(3580);
    EXPECT_TRUE(staff.member(1)->exhibits.empty());
}

TEST_F(StaffWindows, KindShowsItsControlsAndDutiesFollowTheList) {
    // One duty starts switched off, so the test can tell that the ticks come from the member: row
    // 2 is the fences and shows unticked, while row 3, the filters, shows ticked.
    addMember(1, Staff::Maintenance).dutyFences = false;
    addMember(2, Staff::Guide);
    screen->showStaff(1);
    EXPECT_TRUE(hidden(3578));
    EXPECT_FALSE(hidden(3565));
    auto* duties = at<UiListBox>(3587);
    ASSERT_TRUE(duties);
    ASSERT_EQ(duties->rows.size(), 4u);
    EXPECT_FALSE(duties->rows[2].ticked);
    EXPECT_TRUE(duties->rows[3].ticked);
    // The tick is changed in the row itself, and the frame carries it back to the member. The bins
    // duty is checked too, to show that other rows keep their values.
    duties->rows[3].ticked = false;
    frame();
    EXPECT_FALSE(staff.member(1)->dutyFilters);
    EXPECT_TRUE(staff.member(1)->dutyBins);

    screen->showStaff(2);
    EXPECT_FALSE(hidden(3578));
    EXPECT_TRUE(hidden(3565));
}

TEST_F(StaffWindows, RenamingNeedsAVisibleCharacter) {
    std::vector<std::string> hooked;
    screen->onStaffRenamed = [&](int, const std::string& name) { hooked.push_back(name); };
    addMember(1, Staff::Keeper, "Kim");
    screen->showStaff(1);
    // Spaces alone are refused: the name stays and the hook is not called, which the single entry
    // in the list at the end confirms.
    commit(3502, "   ");
    EXPECT_EQ(staff.member(1)->name, "Kim");
    // One visible character is enough, and the name is stored as typed, with its trailing spaces.
    commit(3502, "K  ");
    EXPECT_EQ(staff.member(1)->name, "K  ");
    EXPECT_EQ(hooked, std::vector<std::string>{"K  "});
}

TEST_F(StaffWindows, AConfirmedDismissalFiresAndClosesTheWindow) {
    addMember(1, Staff::Keeper, "Kim");
    addMember(2, Staff::Keeper, "Lee");
    screen->showStaff(1);
    press(3606);
    ASSERT_TRUE(screen->dialogOpen());
    // The question writes the price with a thousands separator, unlike the "$1500" in the member's
    // window.
    EXPECT_EQ(screen->dialogText(), "Dismiss Kim? It cost $1,500");
    screen->answerDialog(true);
    EXPECT_EQ(requests, (Requests{{kFire, 1}}));
    EXPECT_FALSE(screen->isPanelOpen(17));
    EXPECT_EQ(screen->shownStaff, -1);

    // The window moved on while the question was open: only the list is rebuilt.
    requests.clear();
    // The fire request is only recorded here and Kim stays in the staff, so the same member can be
    // shown and dismissed a second time.
    screen->showStaff(1);
    press(3606);
    screen->showStaff(2);
    // The 5 is a marker. It has to be back at -1 after the answer, which shows that the list was
    // marked for rebuilding although the window stayed open.
    screen->staffListRows = 5;
    // The answer applies to the member the question was about, 1, and not to member 2, whom the
    // window shows by now.
    screen->answerDialog(true);
    EXPECT_EQ(requests, (Requests{{kFire, 1}}));
    EXPECT_TRUE(screen->isPanelOpen(17));
    EXPECT_EQ(screen->shownStaff, 2);
    EXPECT_EQ(screen->staffListRows, -1);
}

TEST_F(StaffWindows, FollowAssignAndPickUpTellTheWorld) {
    addMember(1, Staff::Keeper);
    addMember(2, Staff::Keeper);
    screen->showStaff(1);
    toggle(3515);
    toggle(3515);
    EXPECT_EQ(requests, (Requests{{kFollow, 1}, {kFollow, -1}}));

    requests.clear();
    // Buttons 3578 and 3564 share one state: switching the first selects the second as well.
    toggle(3578);
    EXPECT_TRUE(at<UiButton>(3564)->isSelected());
    toggle(3515);
    // Another member's window lets go of both.
    screen->showStaff(2);
    // Letting go sends -1 for assigning first and then for following, and both toggles come up
    // again for the new member.
    EXPECT_EQ(requests, (Requests{{kAssign, 1}, {kFollow, 1}, {kAssign, -1}, {kFollow, -1}}));
    EXPECT_FALSE(at<UiButton>(3578)->isSelected());
    EXPECT_FALSE(at<UiButton>(3515)->isSelected());

    requests.clear();
    toggle(3578);
    toggle(3515);
    press(3570);
    // The order is part of the check: assigning and following end before the pick-up request goes
    // out, and the window closes without a member.
    EXPECT_EQ(requests, (Requests{{kAssign, 2}, {kFollow, 2}, {kAssign, -1}, {kFollow, -1}, {kPickUp, 2}}));
    EXPECT_FALSE(screen->isPanelOpen(17));
    EXPECT_EQ(screen->shownStaff, -1);
}

TEST_F(StaffWindows, AMemberThatGoesClosesItsWindowAndEndsFollowing) {
    addMember(1, Staff::Keeper);
    screen->showStaff(1);
    toggle(3515);
    requests.clear();
    // The member disappears without any call to the screen, so the frame has to find out that the
    // shown id no longer exists. Assigning was never switched on, so only following is ended.
    staff.members.clear();
    frame();
    EXPECT_FALSE(screen->isPanelOpen(17));
    EXPECT_EQ(staff.selectedId, -1);
    EXPECT_EQ(requests, (Requests{{kFollow, -1}}));
}

TEST_F(StaffWindows, TheHelicopterWindowRefreshesOnceASecond) {
    addMember(5, Staff::Helicopter, "Heli").heliDarts = 2;
    screen->showStaffAlt(5);
    EXPECT_EQ(text(1403), "Heli");
    EXPECT_EQ(text(1409), "2"); // the animals it has darted
    // Both values change while the clock stands still, so the window must keep the old texts for
    // this frame. The step of 1000 below makes the next refresh due.
    staff.member(5)->name = "Rotor";
    staff.member(5)->heliDarts = 3;
    frame();
    EXPECT_EQ(text(1403), "Heli");
    EXPECT_EQ(text(1409), "2");
    uitest::FakeDevice::now += 1000;
    frame();
    EXPECT_EQ(text(1403), "Rotor");
    EXPECT_EQ(text(1409), "3");
    // The clock does not move after this, so the new name has to show without waiting for the next
    // timed refresh.
    commit(1403, "Blade");
    frame();
    EXPECT_EQ(text(1403), "Blade");
}

} // namespace
} // namespace kx1
