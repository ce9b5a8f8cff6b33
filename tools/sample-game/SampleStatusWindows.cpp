// The zoo status window and the research window: texts, buttons, lists and graphs on the plain panel
// picture. Our own arrangement; the element ids are the ones the game screen looks up.

#include "LytWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

LytWriter window(int id, int w, int h) {
    return sample::window(id, "center", "40", w, h);
}

void text(LytWriter& lyt, int id, int x, int y, int w, bool editable = false) {
    lyt.element("t" + std::to_string(id), editable ? "UIEditableText" : "UIText", at(id, x, y, w, 16), font());
}

void button(LytWriter& lyt, int id, int x, int y, int w, const Keys& more = {}) {
    lyt.element("b" + std::to_string(id), "UIButton", at(id, x, y, w, 20), join({{"animation", kButton}}, more));
}

std::string zooStatusWindow() {
    LytWriter lyt = window(14, 480, 420);
    text(lyt, 4199, 12, 36, 200, true);
    text(lyt, 4190, 12, 56, 60, true);
    text(lyt, 4193, 80, 56, 60);
    text(lyt, 4194, 150, 56, 60);
    button(lyt, 4191, 220, 54, 24);
    button(lyt, 4195, 248, 54, 24);
    int y = 80;
    for (int id : {4122, 4115, 4117, 4121, 4119, 4171}) {
        text(lyt, id, 12, y, 60);
        y += 18;
    }
    button(lyt, 4052, 12, 196, 24);
    text(lyt, 4054, 40, 198, 180);
    button(lyt, 4053, 224, 196, 24);
    // Four finance columns of thirteen rows under their month names.
    for (int c = 0; c < 4; ++c) {
        text(lyt, 3920 + c, 280 + 48 * c, 36, 46);
        for (int r = 0; r <= 12; ++r)
            text(lyt, 3930 + 15 * c + r, 280 + 48 * c, 54 + 14 * r, 46);
    }
    text(lyt, 3926, 280, 240, 90);
    text(lyt, 3928, 380, 240, 90);
    text(lyt, 3991, 280, 258, 90);
    int x = 12;
    for (auto [graph, style] : {std::pair{4150, 4152}, {13978, 13992}, {13967, 13995}, {13965, 13998}}) {
        lyt.element("g" + std::to_string(graph), "UIGraph", at(graph, x, 224, 60, 40), font());
        button(lyt, style, x, 266, 60, {{"state", "2048"}});
        x += 64;
    }
    lyt.element("research", "UIListBox", at(4164, 12, 292, 140, 50), font());
    lyt.element("awards", "UIListBox", at(4124, 160, 292, 110, 50), font());
    lyt.element("buildings", "UIListBox", at(4172, 12, 368, 456, 44), font());
    for (int k = 0; k < 5; ++k) {
        button(lyt, 4175 + k, 12 + 92 * k, 346, 88, {{"state", "2048"}});
        text(lyt, 4184 + k, 16 + 92 * k, 348, 80);
    }
    return lyt.text();
}

std::string researchWindow() {
    LytWriter lyt = window(15, 320, 300);
    text(lyt, 4016, 12, 36, 200);
    lyt.element("i4019", "UIImage", at(4019, 220, 36, 24, 24));
    lyt.element("s4018", "UIStatusImage", at(4018, 12, 54, 200, 10), {{"image", "ui/gamescrn/title.bmp"}});
    text(lyt, 4012, 12, 70, 200);
    lyt.element("i4020", "UIImage", at(4020, 220, 70, 24, 24));
    lyt.element("s4014", "UIStatusImage", at(4014, 12, 88, 200, 10), {{"image", "ui/gamescrn/title.bmp"}});
    button(lyt, 4009, 12, 104, 90, {{"state", "4096"}});
    button(lyt, 4010, 106, 104, 90, {{"state", "4096"}});
    text(lyt, 4001, 12, 128, 290);
    lyt.element("categories", "UIListBox", at(4022, 12, 148, 180, 80), font());
    button(lyt, 4003, 200, 148, 24);
    text(lyt, 4006, 228, 150, 60);
    button(lyt, 4004, 290, 148, 24);
    text(lyt, 4024, 12, 236, 200);
    text(lyt, 4025, 12, 254, 200);
    lyt.element("i4029", "UIImage", at(4029, 220, 236, 24, 24));
    lyt.element("s4027", "UIStatusImage", at(4027, 12, 274, 200, 10), {{"image", "ui/gamescrn/title.bmp"}});
    text(lyt, 4021, 200, 104, 100);
    return lyt.text();
}

} // namespace

void addStatusWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/zoostat.lyt", zooStatusWindow());
    b.addToArchive(kArchive, "ui/research.lyt", researchWindow());
}

} // namespace sample

} // namespace kx1
