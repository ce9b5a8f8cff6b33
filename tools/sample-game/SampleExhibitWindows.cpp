// The exhibit list with its pages, each shown by its tab (700 the exhibit, 701 its animals, 702 what guests
// think, 703 its money, 704 its tank), the tank filter window, the staff window with its two pages, the
// helicopter window and the staff list with its filters. Our own arrangement; the element ids are the ones
// the game screen looks up.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using Keys = testkit::LytWriter::Keys;

// `page` must be the id that the page's own layout was made with, since the tab knows its page
// only by that number. Each group of tabs passes `first` as true once, for the tab that opens the
// group.
Keys tab(int page, bool first) {
    return {{"action", "3"}, {"target", std::to_string(page)}, {"state", first ? "4104" : "4096"}};
}

// A label and its value, one line.
void line(Layout& w, const std::u16string& label, int id, int x, int y, int labelW, int valueW) {
    // The value starts 4 to the right of the label's column. With x 12, a label width of 170 and a
    // value width of 100 it runs from 186 to 286, and right alignment makes the figures of several
    // lines end together.
    w.label(label, x, y, labelW, kText);
    w.value(id, x + labelW + 4, y, valueW, kText, "right");
}

constexpr int kExhibitW = 580, kExhibitH = 340;
// The area right of the list and below the tabs: 580 - 208 - 12 = 360 wide and 340 - 96 - 10 = 234
// high. All five pages use this same rectangle, so their tabs can swap them in place.
constexpr int kPageX = 208, kPageY = 96, kPageW = kExhibitW - kPageX - 12, kPageH = kExhibitH - kPageY - 10;

// Positions inside a page count from the page's own corner, not the window's, which is why the
// rows start at x 0 here and in the other pages.
std::string exhibitAboutPage() {
    Layout p = Layout::page(700, kPageX, kPageY, kPageW, kPageH);
    p.label(u"Founded:", 0, 4, 100, kText);
    p.value(4349, 104, 4, 240, kText);
    p.label(u"Keeper:", 0, 26, 100, kText);
    p.value(4364, 104, 26, 250, kText);
    p.label(u"Popularity:", 0, 50, 100, kText);
    p.bar(4315, 104, 53, 200, u"How often guests come to see it: %d of 100.", {"barblue"});
    return p.text();
}

std::string exhibitAnimalsPage() {
    Layout p = Layout::page(701, kPageX, kPageY, kPageW, kPageH);
    p.label(u"Animals in this exhibit (click one to see it):", 0, 0, kPageW, kBold);
    // The list starts at 22, under its heading, and takes the page height less 26, so it ends 4
    // above the page's lower edge (22 + 208 = 230 of 234).
    p.list(4326, 0, 22, kPageW, kPageH - 26, {{"miniconwidth", "30"}, {"miniconheight", "24"}});
    return p.text();
}

std::string exhibitThoughtsPage() {
    Layout p = Layout::page(702, kPageX, kPageY, kPageW, kPageH);
    p.label(u"What guests think of this exhibit:", 0, 0, kPageW, kBold);
    p.list(4330, 0, 22, kPageW, kPageH - 26);
    return p.text();
}

std::string exhibitMoneyPage() {
    Layout p = Layout::page(703, kPageX, kPageY, kPageW, kPageH);
    p.well(0, 20, kPageW, 132);
    // The headings use the same x, width and right alignment as the figures below, so each column
    // lines up at its right edge: 250 for donations, 346 for care costs.
    p.label(u"Donations", 160, 0, 90, kBold, "right");
    p.label(u"Care costs", 256, 0, 90, kBold, "right");
    // One row per period, pairing the ids of its two figures. The ids follow no regular step, so
    // they are listed rather than computed.
    const struct {
        const char16_t* label;
        int donation, cost;
    } rows[] = {{u"This month", 4317, 4323}, {u"Last month", 4319, 4325}, {u"In all", 4321, 4347}};
    int y = 30;
    for (const auto& r : rows) {
        p.label(r.label, 8, y, 140, kText);
        p.value(r.donation, 160, y, 90, kText, "right");
        p.value(r.cost, 256, y, 90, kText, "right");
        y += 24;
    }
    return p.text();
}

// Three blocks stacked without overlap: the wall and floor steppers down to 54, the block for a
// filled tank from 62 to 96, and the block for an empty one from 102 to 162. Both water blocks
// have their own space, so the layout holds whichever of them is shown.
std::string exhibitTankPage() {
    Layout p = Layout::page(704, kPageX, kPageY, kPageW, kPageH);
    p.label(u"Walls:", 0, 4, 80, kText);
    p.icon(4874, 84, 0, 22, 22, "minus", u"Lower the tank's walls one step.");
    p.icon(4875, 110, 0, 22, 22, "plus", u"Raise the tank's walls one step.");
    p.value(4877, 140, 4, 80, kText);
    p.label(u"Floor:", 0, 32, 80, kText);
    p.icon(4879, 84, 28, 22, 22, "minus", u"Lower the tank's floor one step.");
    p.icon(4880, 110, 28, 22, 22, "plus", u"Raise the tank's floor one step.");
    p.value(4882, 140, 32, 80, kText);
    // A tank with water: what water it holds, and draining it.
    p.image(4867, 0, 62, kPageW, 34, {{"normal", picture("well", kPageW, 34)}});
    p.value(4868, 10, 70, 180, kText);
    p.image(4883, 196, 68, 20, 20, {{"normal", buttonArtName("drop", 20, 20)}});
    p.button(4885, kPageW - 100, 66, 92, 24, u"Drain", u"Let the water out of this tank.");
    // An empty tank: filling it with salt or fresh water, with the prices.
    p.image(4881, 0, 102, kPageW, 60, {{"normal", picture("well", kPageW, 60)}});
    // Salt and fresh water are two rows 26 apart with the same columns: the button, a drop
    // picture, then the price.
    p.button(4869, 10, 108, 120, 24, u"Salt Water", u"Fill this tank with salt water.");
    p.image(4891, 136, 110, 20, 20, {{"normal", buttonArtName("drop", 20, 20)}});
    p.value(4871, 162, 112, 80, kText);
    p.button(4870, 10, 134, 120, 24, u"Fresh Water", u"Fill this tank with fresh water.");
    p.image(4893, 136, 136, 20, 20, {{"normal", buttonArtName("drop", 20, 20)}});
    p.value(4872, 162, 138, 80, kText);
    return p.text();
}

std::string exhibitWindow() {
    Layout w = Layout::window(30, overDockCentre(kExhibitH), kExhibitW, kExhibitH, u"Exhibits");
    w.list(4305, 12, 34, 184, kExhibitH - 44, {{"miniconwidth", "24"}});
    // The well reaches 4 beyond the page column on both sides, and the name field sits inside it,
    // above the tabs.
    w.well(kPageX - 4, 32, kPageW + 8, 30);
    w.edit(4304, kPageX + 4, 38, kPageW - 10, kBold);
    // Each row ties a tab to its page twice: by the page id it targets and by the layout file that
    // holds that page. The id must match the one in the page's function, and the file must match
    // the path used in addExhibitWindows.
    const struct {
        int id, page;
        const char16_t* caption;
        const char16_t* tip;
        const char* file;
    } tabs[] = {{4310, 700, u"About", u"The exhibit's keeper and popularity.", "ui/exhibits/about.lyt"},
                {4311, 701, u"Animals", u"The animals that live here.", "ui/exhibits/animals.lyt"},
                {4312, 702, u"Thoughts", u"What guests think of this exhibit.", "ui/exhibits/thoughts.lyt"},
                {4313, 703, u"Money", u"Donations and care costs.", "ui/exhibits/money.lyt"},
                {4365, 704, u"Tank", u"The walls, floor and water of a tank.", "ui/exhibits/tank.lyt"}};
    // Collects the tab ids for the radio group, and while still empty it also marks the first tab.
    // The id must therefore be added after the button is made, or no tab would get the opening
    // state.
    std::vector<int> ids;
    int x = kPageX;
    for (const auto& t : tabs) {
        w.button(t.id, x, 66, 68, 24, t.caption, t.tip, tab(t.page, ids.empty()));
        w.nested("page" + std::to_string(t.id), t.file);
        ids.push_back(t.id);
        // Tabs are 68 wide with a gap of 4. The fifth runs from 496 to 564 in a window of 580; a
        // sixth would end at 636, so it would need narrower tabs or a wider window.
        x += 72;
    }
    w.radio(ids);
    return w.text();
}

std::string filterWindow() {
    const int w = 300, h = 260;
    Layout f = Layout::window(46, overDockRight(w, h), w, h, u"Tank Filter");
    f.well(10, 32, w - 20, 24);
    f.edit(4904, 16, 36, w - 32, kBold);
    f.image(4903, 12, 64, 64, 64);
    // The only tab of this window: it carries the opening tab's state but no target, as there is
    // no page to switch to. It still gets a radio group of its own.
    f.button(4909, 88, 64, 100, 24, u"Condition", u"How the filter is doing.", {{"state", "4104"}});
    f.radio({4909});
    f.value(4913, 88, 96, 200, kText);
    f.value(4916, 88, 114, 200, kText);
    line(f, u"Month in use", 4918, 12, 140, 170, 100);
    line(f, u"Upkeep last month", 4921, 12, 160, 170, 100);
    line(f, u"Upkeep this month", 4923, 12, 180, 170, 100);
    line(f, u"Upkeep in all", 4925, 12, 200, 170, 100);
    f.button(4906, w - 98, h - 34, 86, 26, u"Sell", u"Sell this filter.");
    return f.text();
}

// The two windows built by memberWindow share this size, and the staff pages take their width from
// it.
constexpr int kStaffW = 300, kStaffH = 330, kPortrait = 72;

// A window whose title starts right of the member's picture in the top left corner.
Layout memberWindow(int id, const std::u16string& title) {
    const Place place = overDockRight(kStaffW, kStaffH);
    // Built from a bare layout because the title bar must begin at x 72 instead of the left edge.
    // The background, title bar and close button therefore have to be added by hand here.
    Layout w = Layout::bare({{"id", std::to_string(id)},
                             {"layer", "1"},
                             {"anchor", std::to_string(place.anchor)},
                             {"x", place.x},
                             {"y", place.y},
                             {"dx", std::to_string(kStaffW)},
                             {"dy", std::to_string(kStaffH)}});
    w.element("back", "UIImage", {{"normal", picture("window", kStaffW, kStaffH)}, {"x", "0"}, {"y", "0"}});
    w.element("title", "UIImage",
              {{"normal", picture("title", kStaffW - kPortrait - 4, kTitleHeight)},
               {"x", std::to_string(kPortrait)},
               {"y", "4"},
               {"alias", "-1"},
               {"id", std::to_string(id * 10 + 1)}});
    w.well(4, 4, kPortrait - 8, kPortrait - 4);
    w.label(title, kPortrait + 8, 8, kStaffW - kPortrait - 40, kHeading);
    // The number given here is the one the close button names as its helpid; change both together.
    tooltip(1901, u"Close this window.");
    w.element("close", "UIButton", at(id * 10 + 2, kStaffW - 6 - kCloseSize, 6, kCloseSize, kCloseSize),
              {{"animation", kClose}, {"action", "2"}, {"target", "-1"}, {"layer", "2"}, {"helpid", "1901"}});
    return w;
}

std::string staffInfoPage() {
    // The page begins at 112, below the tabs that end at 104, and stops at 282, above the bottom
    // buttons at 294. The other two staff pages keep the same rectangle and must stay within it
    // too.
    Layout p = Layout::page(17101, 0, 112, kStaffW, 170);
    p.well(8, 0, kStaffW - 16, 40);
    p.label(u"Hired for:", 12, 0, 100, kText);
    p.value(3503, 116, 0, 170, kText);
    p.label(u"Now:", 12, 20, 100, kText);
    p.value(3505, 116, 20, 172, kText);
    return p.text();
}

// A maintenance worker's duties, each switched on or off: the page of the Duties tab, which only a
// maintenance worker's window shows.
std::string staffDutiesPage() {
    Layout p = Layout::page(17103, 0, 112, kStaffW, 170);
    p.well(10, 4, kStaffW - 20, 100);
    // The duty names are given as numbered texts; the layout puts no rows into the list itself.
    say(3530, u"Pick up litter");
    say(3531, u"Empty the trash cans");
    say(3532, u"Mend fences");
    say(3533, u"Clean the tank filters");
    p.list(3587, 14, 8, kStaffW - 28, 92, {{"toggleselect", "1"}, {"miniconwidth", "22"}});
    return p.text();
}

std::string staffAreasPage() {
    Layout p = Layout::page(17102, 0, 112, kStaffW, 170);
    p.label(u"Works in:", 12, 0, 200, kBold);
    // The list ends at 182 and the buttons start at 190, leaving a margin of 12 at the window's
    // right edge.
    p.list(3569, 12, 20, 170, 120);
    p.button(3579, 190, 52, 98, 26, u"Remove", u"Take the chosen exhibit off the list.");
    p.button(3580, 190, 84, 98, 26, u"Remove All", u"Let this member work anywhere.");
    return p.text();
}

std::string staffWindow() {
    Layout w = memberWindow(17, u"Staff");
    w.well(kPortrait + 4, 34, kStaffW - kPortrait - 16, 24);
    w.edit(3502, kPortrait + 10, 38, kStaffW - kPortrait - 26, kBold);
    w.button(3562, 12, 80, 90, 24, u"Work", u"What this member is doing.", tab(17101, true));
    // A keeper's window shows the Exhibits tab, a maintenance worker's the Duties tab in the same place.
    w.button(3564, 106, 80, 90, 24, u"Exhibits", u"The exhibits this member works in.", tab(17102, false));
    // Same position and size as the Exhibits tab, so moving or resizing one means doing the same
    // to the other.
    w.button(3565, 106, 80, 90, 24, u"Duties", u"The chores this worker does.", tab(17103, false));
    // Both tabs that share a place belong to the group along with Work. Assign stays out of it, as
    // it has no page of its own and must not take the selection from a tab as a member of the
    // group.
    w.radio({3562, 3564, 3565});
    // Assign sits beside the tabs, so that it can be pressed from any page; pressing it brings up the Exhibits page.
    w.button(3578, 200, 80, 88, 24, u"Assign", u"Then click an exhibit for this member to work in.",
             {{"state", "2048"}});
    // These paths must match the ones addExhibitWindows stores the three pages under, and the
    // pages' ids must match the targets of the tabs above.
    w.nested("pagework", "ui/staff/work.lyt");
    w.nested("pageareas", "ui/staff/areas.lyt");
    w.nested("pageduties", "ui/staff/duties.lyt");
    // One baseline for the bottom row, 294 in a window of 330. The three buttons run from 12 to
    // 38, 48 to 158 and 166 to 286.
    const int y = kStaffH - 36;
    w.icon(3515, 12, y, 26, 26, "follow", u"Follow this member with the view.", {{"state", "2048"}});
    w.button(3570, 48, y, 110, 26, u"Pick Up", u"Pick this member up to put it somewhere else.");
    w.button(3606, 166, y, 120, 26, u"Dismiss", u"Dismiss this member.");
    return w.text();
}

// Uses the same frame as the staff window, but has no tabs or nested pages: its three lines of
// facts stand directly in the window, so their positions count from the window's corner.
std::string helicopterWindow() {
    Layout w = memberWindow(1400, u"Recovery Helicopter");
    // Fits inside the portrait well that memberWindow has already placed: 6 to 62 across and 8 to
    // 66 down, within 4 to 68 and 4 to 72.
    w.icon(1405, 6, 8, 56, 58, "round", u"Follow the helicopter with the view.", {{"state", "2048"}});
    w.well(kPortrait + 4, 34, kStaffW - kPortrait - 16, 24);
    w.edit(1403, kPortrait + 10, 38, kStaffW - kPortrait - 26, kBold);
    w.label(u"Hired for:", 12, 86, 100, kText);
    w.value(1407, 116, 86, 170, kText);
    w.label(u"Now:", 12, 106, 100, kText);
    w.value(1411, 116, 106, 172, kText);
    w.label(u"Animals caught:", 12, 126, 100, kText);
    w.value(1409, 116, 126, 170, kText);
    w.button(1419, kStaffW - 132, kStaffH - 36, 120, 26, u"Dismiss", u"Dismiss the helicopter's crew.");
    return w.text();
}

std::string staffList() {
    const int w = 500, h = 330;
    Layout l = Layout::window(31, overDockCentre(h), w, h, u"Staff");
    l.value(4235, 12, 34, 280, kBold);
    l.list(4205, 12, 56, 300, h - 66, {{"miniconwidth", "24"}});
    // Each filter has a button and a count beside it, and in every row the count's id is the
    // button's plus one.
    const struct {
        int button, count;
        const char16_t* caption;
        const char16_t* tip;
    } filters[] = {
        {4215, 4216, u"All", u"Everyone who works here."},
        {4217, 4218, u"Keepers", u"The keepers, who feed animals and clean exhibits."},
        {4240, 4241, u"Scientists", u"The scientists, who care for the oldest animals."},
        {4244, 4245, u"Marine", u"The marine specialists, who train animals in tanks."},
        {4221, 4222, u"Maintenance", u"The maintenance workers, who keep the zoo clean."},
        {4242, 4243, u"Helicopters", u"The crews that catch escaped animals."},
        {4219, 4220, u"Guides", u"The tour guides."},
        {4223, 4224, u"Assigned", u"Staff with exhibits of their own."},
        {4225, 4226, u"Free", u"Staff who may work anywhere."},
    };
    int y = 56;
    std::vector<int> ids;
    for (const auto& f : filters) {
        // The state is written out here instead of taken from tab(), because a filter has no page
        // to target. As with the tabs, only the first button finds `ids` empty and gets the
        // opening state.
        l.button(f.button, 322, y, 120, 24, f.caption, f.tip, {{"state", ids.empty() ? "4104" : "4096"}});
        l.value(f.count, 446, y + 4, 40, kText, "right");
        ids.push_back(f.button);
        // Nine rows 28 apart from 56 put the last button at 280 to 304 in a window of 330. A tenth
        // would end at 332, past the lower edge.
        y += 28;
    }
    l.radio(ids);
    // The list's titles, one per filter.
    say(4232, u"Everyone");
    // Text numbers are separate from element ids even where they coincide: text 4235 below is the
    // maintenance title, while element 4235 is the value line above the list. They also follow no
    // order, so don't derive one from a filter's id.
    say(4233, u"Keepers");
    say(4241, u"Scientists");
    say(4244, u"Marine specialists");
    say(4235, u"Maintenance workers");
    say(4243, u"Helicopter crews");
    say(4234, u"Tour guides");
    say(4236, u"Staff with their own exhibits");
    say(4237, u"Staff free to work anywhere");
    return l.text();
}

} // namespace

// Building a layout does more than return its text: the functions also call say and tooltip along
// the way, so a window left out here loses those texts as well. A nested page needs its own entry
// beside its window's, under exactly the path the window names.
void addExhibitWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/exhibits.lyt", exhibitWindow());
    b.addToArchive(kArchive, "ui/exhibits/about.lyt", exhibitAboutPage());
    b.addToArchive(kArchive, "ui/exhibits/animals.lyt", exhibitAnimalsPage());
    b.addToArchive(kArchive, "ui/exhibits/thoughts.lyt", exhibitThoughtsPage());
    b.addToArchive(kArchive, "ui/exhibits/money.lyt", exhibitMoneyPage());
    b.addToArchive(kArchive, "ui/exhibits/tank.lyt", exhibitTankPage());
    b.addToArchive(kArchive, "ui/tankfilt.lyt", filterWindow());
    b.addToArchive(kArchive, "ui/staff.lyt", staffWindow());
    b.addToArchive(kArchive, "ui/staff/work.lyt", staffInfoPage());
    b.addToArchive(kArchive, "ui/staff/areas.lyt", staffAreasPage());
    b.addToArchive(kArchive, "ui/staff/duties.lyt", staffDutiesPage());
    b.addToArchive(kArchive, "ui/helicopt.lyt", helicopterWindow());
    b.addToArchive(kArchive, "ui/stafflst.lyt", staffList());
}

} // namespace sample

} // namespace kx1
