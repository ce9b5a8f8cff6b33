// The shows window of a show tank: the performing species, the tricks it may add and the script, the arrows
// that reorder the script, the admission with its arrows and its typed price, and how often shows are held.
// With it the texts of the window and of the shows' messages. Our own arrangement; the element ids are the
// ones the game screen looks up.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

constexpr int kW = 520, kH = 360;

std::string showsWindow() {
    Layout w = Layout::window(41, overDockCentre(kH), kW, kH, u"Marine Show");
    w.value(11102, 12, 34, kW - 24, kBold);
    w.label(u"Performers:", 12, 58, 90, kText);
    w.button(11123, 104, 54, 160, 24, u"", u"The species that performs in this tank.");
    w.label(u"Shows:", 280, 58, 60, kText);
    w.button(11108, 340, 54, 160, 24, u"", u"How often shows are held.");
    w.label(u"Tricks to add", 12, 86, 220, kBold);
    w.well(10, 104, 224, 170);
    w.list(11111, 12, 106, 220, 166);
    w.label(u"The show's script", 286, 86, 220, kBold);
    w.well(284, 104, 224, 170);
    w.list(11115, 286, 106, 220, 166);
    w.button(11113, 240, 130, 40, 24, u"Add", u"Add the chosen trick to the end of the script.");
    w.button(11114, 240, 160, 40, 24, u"Take", u"Take the chosen trick out of the script.");
    w.icon(11117, 240, 196, 40, 24, "plus", u"Move the chosen trick one place earlier.");
    w.icon(11118, 240, 226, 40, 24, "minus", u"Move the chosen trick one place later.");
    w.label(u"Length:", 286, 280, 60, kText);
    w.value(11120, 350, 280, 60, kText);
    w.label(u"Admission:", 12, 290, 90, kText);
    w.edit(11104, 104, 290, 80, kBold);
    w.icon(11106, 190, 288, 24, 22, "minus", u"Lower the admission.");
    w.icon(11105, 216, 288, 24, 22, "plus", u"Raise the admission.");
    w.value(71100, 12, 320, kW - 24, kText);
    // How often, and the species: lists the game screen fills.
    w.list(11191, 340, 80, 160, 86);
    w.list(11196, 104, 80, 160, 86);
    return w.text();
}

} // namespace

void addShowWindowTexts(std::map<uint32_t, std::u16string>& s) {
    s[11192] = u"Never";
    s[11193] = u"Infrequent";
    s[11194] = u"Frequent";
    s[11195] = u"Continuous";
    s[11490] = u"A marine show at %s starts soon: take your seats!";
    s[11491] = u"The show at %s has begun.";
    s[11492] = u"The show at %s is over.";
    s[11493] = u"The script is full: take a trick out before you add another.";
    s[11005] = u"%s must be healed before it can perform at %s.";
}

void addShowWindow(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/shows.lyt", showsWindow());
}

} // namespace sample

} // namespace kx1
