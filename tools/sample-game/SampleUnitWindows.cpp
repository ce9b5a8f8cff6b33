// The windows that open on one unit: the animal window, the guest window and the two forms of the building
// window (one that sells to guests, one that does not). The game screen draws the animal and the guest in
// the top left corner of their windows, so that corner is kept free beside the title. Our own arrangement;
// the element ids are the ones the game screen looks up.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

using Keys = testkit::LytWriter::Keys;

constexpr int kW = 300;
// The top left corner that the unit's picture takes.
constexpr int kPortrait = 72;

// A window whose title strip starts right of the unit's picture.
Layout unitWindow(int id, int h, const std::u16string& title) {
    const Place place = overDockRight(kW, h);
    Layout w = Layout::bare({{"id", std::to_string(id)},
                             {"layer", "1"},
                             {"anchor", std::to_string(place.anchor)},
                             {"x", place.x},
                             {"y", place.y},
                             {"dx", std::to_string(kW)},
                             {"dy", std::to_string(h)}});
    w.element("back", "UIImage", {{"normal", picture("window", kW, h)}, {"x", "0"}, {"y", "0"}});
    w.element("title", "UIImage",
              {{"normal", picture("title", kW - kPortrait - 4, kTitleHeight)},
               {"x", std::to_string(kPortrait)},
               {"y", "4"},
               {"alias", "-1"},
               {"id", std::to_string(id * 10 + 1)}});
    w.well(4, 4, kPortrait - 8, kPortrait - 4);
    w.label(title, kPortrait + 8, 8, kW - kPortrait - 40, kHeading);
    tooltip(1901, u"Close this window.");
    w.element("close", "UIButton", at(id * 10 + 2, kW - 6 - kCloseSize, 6, kCloseSize, kCloseSize),
              {{"animation", kClose}, {"action", "2"}, {"target", "-1"}, {"layer", "2"}, {"helpid", "1901"}});
    return w;
}

// A bar with its label to the left.
void labelledBar(Layout& w, const std::u16string& label, int id, int y, const std::u16string& tip,
                 const std::vector<std::string>& fills = {"bargood"}) {
    w.label(label, 12, y - 3, 100, kText);
    w.bar(id, 116, y, 170, tip, fills);
}

std::string animalWindow() {
    const int h = 336;
    Layout w = unitWindow(6, h, u"Animal");
    // The oval the animal is drawn in, around the picture's centre at (34, 37).
    w.icon(3114, 6, 8, 56, 58, "round", u"Your animal. Its keeper cares for it in its exhibit.");
    w.well(kPortrait + 4, 34, kW - kPortrait - 16, 24);
    w.edit(3102, kPortrait + 10, 38, kW - kPortrait - 60, kBold);
    w.image(3172, kW - 34, 36, 20, 20);
    labelledBar(w, u"Happiness", 3104, 84, u"Happiness: %d of 100.");
    labelledBar(w, u"Food", 3108, 104, u"How well fed it is: %d of 100.");
    labelledBar(w, u"Health", 3106, 124, u"Health: %d of 100.");
    labelledBar(w, u"Its exhibit", 3110, 144, u"How well its exhibit suits it: %d of 100.",
                {"barbad", "barmiddle", "bargood"});
    w.label(u"Age:", 12, 164, 100, kText);
    w.value(3177, 116, 164, 170, kText);
    w.label(u"Rested:", 12, 184, 100, kText);
    w.value(3179, 116, 184, 170, kText);
    w.label(u"What guests think:", 12, 206, 200, kBold);
    w.list(3125, 12, 226, kW - 24, 62);
    const int y = h - 36;
    w.button(3115, 12, y, 86, 26, u"Pick Up", u"Pick the animal up to put it somewhere else.");
    w.button(3197, 106, y, 86, 26, u"Exhibit", u"Show this animal's exhibit.");
    w.button(3111, 200, y, 86, 26, u"Sell", u"Sell this animal.");
    // The keeper: the picture follows who cares for the species (keeper, scientist or marine specialist).
    tooltip(3126, u"A scientist cares for this animal.");
    tooltip(3127, u"A marine specialist cares for this animal.");
    w.icon(3122, kW - 40, 34 + 26, 28, 18, "person", u"A keeper cares for this animal.",
           {{"animation", buttonArtName("flask", 28, 18)},
            {"animation", buttonArtName("drop", 28, 18)},
            {"helpid", "3126"},
            {"helpid", "3127"}});
    return w.text();
}

// The guest window: the name, two tabs and the page of the pressed tab, the guest's needs or its thoughts. The
// tab pressed last stays pressed when the window opens again.
std::string guestWindow() {
    const int h = 336;
    Layout w = unitWindow(9, h, u"Guest");
    w.well(kPortrait + 4, 34, kW - kPortrait - 16, 24);
    w.edit(3402, kPortrait + 10, 38, kW - kPortrait - 26, kBold);
    w.button(3464, 12, 78, 100, 22, u"Needs", u"How this guest feels and what it needs.",
             {{"action", "3"}, {"target", "9101"}, {"state", "4104"}});
    w.button(3465, 116, 78, 100, 22, u"Thoughts", u"What this guest thinks of your zoo.",
             {{"action", "3"}, {"target", "9102"}, {"state", "4096"}});
    w.radio({3464, 3465});
    w.nested("pageneeds", "ui/guest/needs.lyt");
    w.nested("pagethoughts", "ui/guest/thoughts.lyt");
    w.button(3416, 12, h - 36, 100, 26, u"Pick Up", u"Pick the guest up to put it somewhere else.");
    return w.text();
}

std::string guestNeedsPage() {
    Layout p = Layout::page(9101, 0, 104, kW, 190);
    labelledBar(p, u"Happiness", 3404, 8, u"Happiness: %d of 100.");
    labelledBar(p, u"Thirst", 3406, 28, u"Not thirsty: %d of 100.");
    labelledBar(p, u"Hunger", 3408, 48, u"Not hungry: %d of 100.");
    labelledBar(p, u"Bathroom", 3410, 68, u"No need of a bathroom: %d of 100.");
    labelledBar(p, u"Energy", 3412, 88, u"Not tired: %d of 100.");
    p.label(u"In the zoo:", 12, 110, 100, kText);
    p.value(3475, 116, 110, 170, kText);
    p.label(u"Favourite:", 12, 130, 100, kText);
    p.value(3476, 116, 130, 170, kText);
    return p.text();
}

std::string guestThoughtsPage() {
    Layout p = Layout::page(9102, 0, 104, kW, 190);
    p.label(u"What this guest thinks:", 12, 4, 270, kBold);
    p.list(3469, 12, 24, kW - 24, 156);
    return p.text();
}

// A label and its value, one line.
void line(Layout& w, const std::u16string& label, int id, int y) {
    w.label(label, 12, y, 150, kText);
    w.value(id, 166, y, 120, kText, "right");
}

std::string shopWindow() {
    const int h = 366;
    Layout w = Layout::window(21, overDockRight(kW, h), kW, h, u"Shop");
    w.well(10, 32, kW - 20, 24);
    w.edit(4502, 16, 36, kW - 32, kBold);
    w.image(4550, 12, 64, 96, 64);
    w.label(u"Price:", 120, 66, 60, kBold);
    w.icon(4556, 120, 88, 22, 22, "minus", u"Lower the price.", {{"repeating", "1"}});
    w.well(146, 88, 90, 22);
    w.edit(4555, 152, 92, 80, kBold);
    w.icon(4557, 240, 88, 22, 22, "plus", u"Raise the price.", {{"repeating", "1"}});
    w.label(u"It sells:", 120, 114, 100, kText);
    for (int i = 0; i < 5; ++i)
        w.image(4567 + i, 120 + 34 * i, 132, 32, 32);
    w.label(u"So far", 166, 174, 120, kBold, "right");
    line(w, u"Income", 4531, 194);
    line(w, u"Costs", 4533, 212);
    line(w, u"Profit", 4535, 230);
    w.label(u"Each month", 166, 252, 120, kBold, "right");
    line(w, u"Income", 4559, 272);
    line(w, u"Costs", 4561, 290);
    line(w, u"Profit", 4591, 308);
    w.label(u"Months open:", 12, 174, 86, kText);
    w.value(4573, 100, 174, 40, kText);
    // The shop's own figures, or its paint: the paint tab lays the paint window over the figures.
    w.button(4575, 12, 136, 46, 22, u"Shop", u"The shop's prices and takings.", {{"state", "4104"}});
    w.button(4577, 62, 136, 46, 22, u"Paint", u"Paint the building in colours of your choice.", {{"state", "4096"}});
    w.radio({4575, 4577});
    w.button(4516, kW - 98, h - 34, 86, 26, u"Sell", u"Sell this building.");
    return w.text();
}

std::string buildingInfoPage() {
    Layout p = Layout::page(20101, 0, 136, kW, 160);
    p.label(u"Months open", 12, 4, 150, kText);
    p.value(4668, 166, 4, 120, kText, "right");
    p.label(u"Guests this month", 12, 24, 150, kText);
    p.value(4666, 166, 24, 120, kText, "right");
    p.label(u"Guests last month", 12, 44, 150, kText);
    p.value(4664, 166, 44, 120, kText, "right");
    p.label(u"Guests in all", 12, 64, 150, kText);
    p.value(4662, 166, 64, 120, kText, "right");
    p.label(u"Upkeep each month", 12, 84, 150, kText);
    p.value(4696, 166, 84, 120, kText, "right");
    return p.text();
}

std::string buildingResearchPage() {
    Layout p = Layout::page(20102, 0, 136, kW, 160);
    p.label(u"Choose what it offers:", 12, 4, 270, kBold);
    for (int i = 0; i < 5; ++i)
        p.icon(4631 + i, 12 + 44 * i, 26, 40, 40, "", u"Offer this improvement.", {{"state", "2048"}}, 4631);
    p.value(4640, 12, 74, 270, kBold);
    p.label(u"Price:", 12, 94, 80, kText);
    p.value(4642, 96, 94, 80, kText);
    p.label(u"Effects:", 12, 114, 80, kText);
    p.value(4644, 96, 114, 60, kText);
    p.value(4646, 160, 114, 60, kText);
    return p.text();
}

std::string buildingWindow() {
    const int h = 340;
    Layout w = Layout::window(20, overDockRight(kW, h), kW, h, u"Building");
    w.well(10, 32, kW - 20, 24);
    w.edit(4602, 16, 36, kW - 32, kBold);
    w.image(4650, 12, 64, 96, 64);
    w.button(4675, 120, 70, 80, 24, u"About", u"What this building does for your zoo.",
             {{"action", "3"}, {"target", "20101"}, {"state", "4104"}});
    w.button(4678, 206, 70, 80, 24, u"Research", u"Improvements your research made for it.",
             {{"action", "3"}, {"target", "20102"}, {"state", "4096"}});
    w.radio({4675, 4678});
    w.nested("pageabout", "ui/bldginfo/about.lyt");
    w.nested("pageresearch", "ui/bldginfo/research.lyt");
    w.button(4616, kW - 98, h - 34, 86, 26, u"Sell", u"Sell this building.");
    return w.text();
}

} // namespace

void addUnitWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/animal.lyt", animalWindow());
    b.addToArchive(kArchive, "ui/guest.lyt", guestWindow());
    b.addToArchive(kArchive, "ui/guest/needs.lyt", guestNeedsPage());
    b.addToArchive(kArchive, "ui/guest/thoughts.lyt", guestThoughtsPage());
    b.addToArchive(kArchive, "ui/bldgshop.lyt", shopWindow());
    b.addToArchive(kArchive, "ui/bldginfo.lyt", buildingWindow());
    b.addToArchive(kArchive, "ui/bldginfo/about.lyt", buildingInfoPage());
    b.addToArchive(kArchive, "ui/bldginfo/research.lyt", buildingResearchPage());
}

} // namespace sample

} // namespace kx1
