// The two windows beside the animal ones: the species plaque that the Adopt Animals window's info button opens
// (panel 27: the species' name, picture, where it lives, its era, a text about it, its tricks and who cares for
// it) and the keeper's recommendations that the animal window's keeper button opens (panel 28: who gives the
// advice, the animal's name and the advice list). Our own arrangement; the element ids are the ones the game
// screen looks up.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

constexpr int kPlaqueW = 340;
constexpr int kAdviceW = 360;

std::string speciesPlaque() {
    const int h = 330;
    Layout w = Layout::window(27, overDockCentre(h), kPlaqueW, h, u"About This Animal");
    w.well(10, 32, kPlaqueW - 20, 24);
    w.value(25001, 16, 36, kPlaqueW - 32, kBold);
    w.image(25002, 12, 62, 120, 90);
    w.label(u"Lives in:", 142, 62, 90, kText);
    w.image(25050, 142, 80, 60, 40);
    w.label(u"Habitat:", 238, 62, 90, kText);
    w.image(25051, 238, 80, 60, 40);
    w.image(25053, 142, 126, 24, 24);
    w.value(25055, 172, 130, kPlaqueW - 184, kText);
    w.well(10, 160, kPlaqueW - 20, 110);
    w.value(25003, 16, 164, kPlaqueW - 44, 102, kText, "");
    w.element("generalbar", "UIScrollBar", at(25004, kPlaqueW - 26, 162, 14, 106));
    w.label(u"Tricks:", 12, h - 54, 60, kText, "", {{"id", "25098"}});
    w.value(25099, 76, h - 54, 160, kText);
    w.label(u"Cared for by:", 12, h - 30, 110, kText);
    tooltip(25012, u"A scientist cares for this animal.");
    tooltip(25013, u"A marine specialist cares for this animal.");
    w.icon(25011, 124, h - 34, 28, 18, "person", u"A keeper cares for this animal.",
           {{"animation", buttonArtName("flask", 28, 18)},
            {"animation", buttonArtName("drop", 28, 18)},
            {"helpid", "25012"},
            {"helpid", "25013"}});
    return w.text();
}

std::string keeperAdvice() {
    const int h = 360;
    Layout w = Layout::window(28, overDockCentre(h), kAdviceW, h, u"Zookeeper Recommendations");
    w.image(26000, 12, 34, 64, 64);
    w.value(26020, 84, 38, kAdviceW - 96, kBold);
    w.value(26001, 84, 62, kAdviceW - 96, kText);
    // The advice in dark lines (urgent ones red) on a light page.
    using testkit::LytWriter;
    LytWriter::Keys list = join(at(26002, 12, 106, kAdviceW - 24, h - 118), fontKeys(kText));
    list = join(list, LytWriter::colour("backcolor", 236, 228, 200));
    list = join(list, LytWriter::colour("selectbackcolor", 236, 228, 200));
    list.emplace_back("transparent", "0");
    w.element("advice", "UIListBox", list);
    return w.text();
}

} // namespace

void addAnimalWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/anmlinfo.lyt", speciesPlaque());
    b.addToArchive(kArchive, "ui/kprinfo.lyt", keeperAdvice());
}

} // namespace sample

} // namespace kx1
