// The windows that open on one unit: the animal window, the guest window and the two forms of the building
// window, each on the plain panel picture with its close button, texts, bars and buttons. Our own
// arrangement; the element ids are the ones the game screen looks up.

#include "LytWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

// A window of the panel picture with its title strip and its close button.
LytWriter window(int id) {
    return sample::window(id, "552", "240", 240, 300);
}

void button(LytWriter& lyt, const std::string& name, int id, int x, int y, int stringId) {
    lyt.element(name, "UIButton", at(id, x, y, 64, 24),
                {{"animation", kButton}, {"stringid", std::to_string(stringId)}});
}

void bar(LytWriter& lyt, const std::string& name, int id, int y) {
    lyt.element(name, "UIStatusImage", at(id, 100, y, 120, 12), {{"image", "ui/gamescrn/title.bmp"}});
}

std::string animalWindow() {
    LytWriter lyt = window(6);
    text(lyt, "name", 3102, 12, 36, 200, true);
    bar(lyt, "happiness", 3104, 64);
    bar(lyt, "food", 3108, 82);
    bar(lyt, "health", 3106, 100);
    bar(lyt, "habitat", 3110, 118);
    lyt.element("sex", "UIImage", at(3172, 12, 64, 16, 16));
    text(lyt, "meal", 3177, 12, 140, 210);
    text(lyt, "sleep", 3179, 12, 160, 210);
    lyt.element("thoughts", "UIListBox", at(3125, 12, 184, 210, 60), font());
    button(lyt, "pickup", 3115, 8, 260, 3115);
    button(lyt, "sell", 3111, 88, 260, 3111);
    button(lyt, "care", 3122, 168, 260, 3122);
    return lyt.text();
}

std::string guestWindow() {
    LytWriter lyt = window(9);
    text(lyt, "name", 3402, 12, 36, 200, true);
    int y = 64;
    for (int id : {3404, 3406, 3408, 3410, 3412}) {
        bar(lyt, "need" + std::to_string(id), id, y);
        y += 18;
    }
    text(lyt, "time", 3475, 12, 160, 210);
    text(lyt, "favourite", 3476, 12, 180, 210);
    lyt.element("thoughts", "UIListBox", at(3469, 12, 200, 210, 50), font());
    button(lyt, "pickup", 3416, 8, 260, 3416);
    return lyt.text();
}

std::string shopWindow() {
    LytWriter lyt = window(21);
    text(lyt, "name", 4502, 12, 36, 200, true);
    text(lyt, "price", 4555, 80, 60, 80, true);
    button(lyt, "lower", 4556, 8, 56, 4556);
    button(lyt, "raise", 4557, 168, 56, 4557);
    int y = 90;
    for (int id : {4531, 4533, 4535, 4559, 4561, 4591, 4573}) {
        text(lyt, "money" + std::to_string(id), id, 12, y, 210);
        y += 18;
    }
    for (int i = 0; i < 5; ++i)
        lyt.element("good" + std::to_string(i), "UIImage", at(4567 + i, 12 + 40 * i, 222, 32, 32));
    button(lyt, "sell", 4516, 88, 260, 4516);
    return lyt.text();
}

std::string buildingWindow() {
    LytWriter lyt = window(20);
    text(lyt, "name", 4602, 12, 36, 200, true);
    int y = 64;
    for (int id : {4668, 4666, 4664, 4662, 4696}) {
        text(lyt, "line" + std::to_string(id), id, 12, y, 210);
        y += 18;
    }
    button(lyt, "sell", 4616, 88, 260, 4616);
    return lyt.text();
}

} // namespace

void addUnitWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/animal.lyt", animalWindow());
    b.addToArchive(kArchive, "ui/guest.lyt", guestWindow());
    b.addToArchive(kArchive, "ui/bldgshop.lyt", shopWindow());
    b.addToArchive(kArchive, "ui/bldginfo.lyt", buildingWindow());
}

} // namespace sample

} // namespace kx1
