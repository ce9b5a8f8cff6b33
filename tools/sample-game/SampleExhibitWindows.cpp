// The exhibit list with its tank controls, the tank filter window, the staff window, the helicopter window
// and the staff list, each on the plain panel picture with its close button. Our own arrangement; the
// element ids are the ones the game screen looks up.

#include "LytWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

void button(LytWriter& lyt, const std::string& name, int id, int x, int y, const Keys& more = {}) {
    lyt.element(name, "UIButton", at(id, x, y, 64, 24),
                join(Keys{{"animation", kButton}, {"stringid", std::to_string(id)}}, more));
}

void list(LytWriter& lyt, const std::string& name, int id, int x, int y, int w, int h) {
    lyt.element(name, "UIListBox", at(id, x, y, w, h), font());
}

std::string exhibitWindow() {
    LytWriter lyt = window(30, "8", "300", 600, 250);
    list(lyt, "exhibits", 4305, 8, 32, 180, 210);
    int x = 196;
    for (int id : {4310, 4311, 4312, 4313, 4365}) {
        button(lyt, "tab" + std::to_string(id), id, x, 32, {{"state", "4096"}});
        x += 68;
    }
    lyt.radioSet("tabs", {4310, 4311, 4312, 4313, 4365});
    text(lyt, "name", 4304, 196, 60, 200, true);
    text(lyt, "founded", 4349, 404, 60, 180);
    lyt.element("details", "UIImage", at(700, 196, 80, 4, 4));
    lyt.element("money", "UIImage", at(704, 200, 80, 4, 4));
    int y = 88;
    for (int id : {4317, 4319, 4321, 4323, 4325, 4347}) {
        text(lyt, "money" + std::to_string(id), id, 196, y, 120);
        y += 18;
    }
    text(lyt, "keeper", 4364, 196, y, 200);
    list(lyt, "animals", 4326, 324, 88, 130, 80);
    list(lyt, "thoughts", 4330, 460, 88, 130, 80);
    lyt.element("popularity", "UIStatusImage", at(4315, 324, 172, 130, 12), {{"image", "ui/gamescrn/title.bmp"}});
    button(lyt, "wallsdown", 4874, 196, 200);
    button(lyt, "wallsup", 4875, 264, 200);
    text(lyt, "wallprice", 4877, 332, 204, 60);
    button(lyt, "floordown", 4879, 196, 222);
    button(lyt, "floorup", 4880, 264, 222);
    text(lyt, "stepprice", 4882, 332, 226, 60);
    lyt.element("filledback", "UIImage", at(4867, 400, 196, 4, 4));
    text(lyt, "water", 4868, 400, 200, 120);
    lyt.element("filledmark", "UIImage", at(4883, 404, 196, 4, 4));
    button(lyt, "drain", 4885, 524, 200);
    lyt.element("emptyback", "UIImage", at(4881, 400, 220, 4, 4));
    button(lyt, "salt", 4869, 400, 222);
    button(lyt, "fresh", 4870, 468, 222);
    lyt.element("saltmark", "UIImage", at(4891, 404, 220, 4, 4));
    lyt.element("freshmark", "UIImage", at(4893, 408, 220, 4, 4));
    text(lyt, "saltprice", 4871, 536, 222, 56);
    text(lyt, "freshprice", 4872, 536, 238, 56);
    return lyt.text();
}

std::string filterWindow() {
    LytWriter lyt = window(46, "552", "240", 240, 300);
    text(lyt, "name", 4904, 12, 36, 200, true);
    lyt.element("picture", "UIImage", at(4903, 12, 60, 64, 64));
    button(lyt, "info", 4909, 88, 60, {{"state", "4096"}});
    lyt.radioSet("tabs", {4909});
    int y = 132;
    for (int id : {4913, 4916, 4918, 4921, 4923, 4925}) {
        text(lyt, "line" + std::to_string(id), id, 12, y, 210);
        y += 20;
    }
    button(lyt, "sell", 4906, 88, 260);
    return lyt.text();
}

std::string staffWindow() {
    LytWriter lyt = window(17, "552", "240", 240, 300);
    text(lyt, "name", 3502, 12, 36, 200, true);
    text(lyt, "cost", 3503, 12, 58, 100);
    text(lyt, "role", 3505, 12, 78, 210);
    button(lyt, "infotab", 3562, 8, 100, {{"state", "4096"}});
    button(lyt, "areatab", 3564, 76, 100, {{"state", "4096"}});
    lyt.radioSet("tabs", {3562, 3564});
    lyt.element("dutiesback", "UIImage", at(3565, 144, 100, 4, 4));
    list(lyt, "duties", 3587, 12, 128, 210, 70);
    list(lyt, "areas", 3569, 12, 128, 140, 70);
    button(lyt, "assign", 3578, 160, 128, {{"state", "2048"}});
    button(lyt, "remove", 3579, 160, 154);
    button(lyt, "removeall", 3580, 160, 180);
    button(lyt, "follow", 3515, 8, 230, {{"state", "2048"}});
    button(lyt, "pickup", 3570, 88, 260);
    button(lyt, "fire", 3606, 168, 260);
    return lyt.text();
}

std::string helicopterWindow() {
    LytWriter lyt = window(1400, "552", "240", 240, 300);
    text(lyt, "name", 1403, 12, 36, 200, true);
    text(lyt, "cost", 1407, 12, 58, 100);
    text(lyt, "role", 1411, 12, 78, 210);
    text(lyt, "captures", 1409, 12, 98, 100);
    button(lyt, "follow", 1405, 8, 260, {{"state", "2048"}});
    button(lyt, "fire", 1419, 168, 260);
    return lyt.text();
}

std::string staffList() {
    LytWriter lyt = window(31, "8", "300", 600, 250);
    text(lyt, "heading", 4235, 8, 32, 300);
    list(lyt, "members", 4205, 8, 56, 300, 186);
    int y = 56;
    const int buttons[9] = {4215, 4217, 4240, 4244, 4221, 4242, 4219, 4223, 4225};
    const int counts[9] = {4216, 4218, 4241, 4245, 4222, 4243, 4220, 4224, 4226};
    for (int i = 0; i < 9; ++i) {
        button(lyt, "filter" + std::to_string(i), buttons[i], 316, y);
        text(lyt, "count" + std::to_string(i), counts[i], 388, y + 4, 60);
        y += 21;
    }
    return lyt.text();
}

} // namespace

void addExhibitWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/exhibits.lyt", exhibitWindow());
    b.addToArchive(kArchive, "ui/tankfilt.lyt", filterWindow());
    b.addToArchive(kArchive, "ui/staff.lyt", staffWindow());
    b.addToArchive(kArchive, "ui/helicopt.lyt", helicopterWindow());
    b.addToArchive(kArchive, "ui/stafflst.lyt", staffList());
}

} // namespace sample

} // namespace kx1
