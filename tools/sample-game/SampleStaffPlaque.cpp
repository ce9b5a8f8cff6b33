// The Hire Staff window's information plaque: the staff type window that the hire list's info button opens,
// with the chosen type's name and a few lines about its work, and those lines for each sample staff type.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1::sample {

namespace {

std::string staffTypeWindow() {
    const int w = 300, h = 220;
    Layout win = Layout::window(33, overDockCentre(h), w, h, u"Staff Information");
    win.value(40001, 12, 38, w - 24, kHeading);
    win.image(40002, 12, 64, 48, 48);
    win.well(68, 64, w - 80, h - 76);
    win.value(40003, 72, 68, w - 88, h - 84, kText, "");
    return win.text();
}

} // namespace

void addStaffPlaque(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/stafftype.lyt", staffTypeWindow());
}

void addStaffPlaqueTexts(std::map<std::string, std::string>& texts) {
    texts["SAMPLE_STAFF_KEEPER"] = "Keepers feed the animals of the exhibits they look after, rake up the dung and "
                                   "look after sick animals until the vet comes.\r\n";
    texts["SAMPLE_STAFF_MAINT"] = "Maintenance workers sweep the litter off the paths, empty the trash cans and mend "
                                  "the fences before the animals break out.\r\n";
    texts["SAMPLE_STAFF_TOUR"] = "Guides lead groups of guests from exhibit to exhibit and tell them about the "
                                 "animals, so that the guests learn more and enjoy their visit.\r\n";
    texts["SAMPLE_STAFF_TRAINER"] = "Marine specialists climb into the tanks to feed the sea animals, clean the water "
                                    "and train the performers of the marine shows.\r\n";
    texts["SAMPLE_STAFF_HELICOPTER"] = "The recovery team flies out from its helicopter base to catch escaped animals "
                                       "and bring them back to their exhibits.\r\n";
    texts["SAMPLE_STAFF_SCIENTIST"] = "Scientists look after the dinosaurs, who need their care, and recover animals "
                                      "that no keeper can handle.\r\n";
}

} // namespace kx1::sample
