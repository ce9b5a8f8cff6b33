// The game screen's layouts: the HUD along the bottom with the buttons that open the windows, the list of
// windows, a few windows with a close button, and the dialogs (question, message box, name entry). Our own
// arrangement; the pictures are plain panels drawn here.

#include "LytWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <cstdint>
#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A 24-bit picture of a framed panel in the colours given.
std::string panelBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    const int stride = (w * 3 + 3) & ~3;
    std::string out = "BM";
    put32(out, static_cast<uint32_t>(54 + stride * h));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            out += static_cast<char>(frame ? b / 2 : b);
            out += static_cast<char>(frame ? g / 2 : g);
            out += static_cast<char>(frame ? r / 2 : r);
        }
        out.append(static_cast<size_t>(stride - w * 3), '\0');
    }
    return out;
}

Keys button(int id, int x, int y, const Keys& more = {}) {
    return join(join(LytWriter::box(x, y, 64, 24), Keys{{"id", std::to_string(id)}, {"animation", kButton}}), more);
}

Keys hudToggle(int id, int target, int x, int y = 560) {
    return button(id, x, y, {{"action", "3"}, {"target", std::to_string(target)}, {"state", "2048"}});
}

std::string hud() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "1"}, {"layer", "2"}});
    lyt.element("bar", "UIImage", {{"normal", "ui/gamescrn/bar.bmp"}, {"x", "0"}, {"y", "552"}})
        .element("adopt", "UIButton", hudToggle(1003, 3, 8))
        .element("buildings", "UIButton", hudToggle(1004, 4, 80))
        .element("hire", "UIButton", hudToggle(1010, 10, 152))
        .element("construct", "UIButton", hudToggle(1008, 8, 656))
        .element("menu", "UIButton", hudToggle(1005, 5, 728))
        .element("zoostatus", "UIButton", hudToggle(1014, 14, 8, 526))
        .element("research", "UIButton", hudToggle(1015, 15, 80, 526))
        .element("bulldozer", "UIButton", button(1028, 224, 560, {{"state", "2048"}}))
        .element("cash", "UIText", join(LytWriter::box(320, 566, 120, 20), Keys{{"id", "1016"}}),
                 join(LytWriter::colour("forecolor", 255, 240, 200), Keys{{"font", "14002"}, {"fontsize", "14003"}}))
        .element("date", "UIText", join(LytWriter::box(450, 566, 160, 20), Keys{{"id", "1030"}}),
                 join(LytWriter::colour("forecolor", 255, 240, 200), Keys{{"font", "14002"}, {"fontsize", "14003"}}))
        .radioSet("panels", {1003, 1004, 1010, 1008});
    return lyt.text();
}

std::string panelList() {
    LytWriter lyt;
    lyt.element("hud", "UILayout", {{"layout", "ui/gamescrn.lyt"}, {"state", "1"}})
        .element("adopt", "UILayout", {{"layout", "ui/adopt.lyt"}})
        .element("buildings", "UILayout", {{"layout", "ui/buildngs.lyt"}})
        .element("hire", "UILayout", {{"layout", "ui/hire.lyt"}})
        .element("construct", "UILayout", {{"layout", "ui/constrct.lyt"}})
        .element("menu", "UILayout", {{"layout", "ui/gameopts.lyt"}})
        .element("zoostatus", "UILayout", {{"layout", "ui/zoostat.lyt"}})
        .element("research", "UILayout", {{"layout", "ui/research.lyt"}})
        .element("help", "UILayout", {{"layout", "ui/help.lyt"}});
    // The windows that open on one unit.
    lyt.element("animal", "UILayout", {{"layout", "ui/animal.lyt"}})
        .element("guest", "UILayout", {{"layout", "ui/guest.lyt"}})
        .element("shop", "UILayout", {{"layout", "ui/bldgshop.lyt"}})
        .element("building", "UILayout", {{"layout", "ui/bldginfo.lyt"}});
    // The exhibit, filter and staff windows.
    lyt.element("exhibits", "UILayout", {{"layout", "ui/exhibits.lyt"}})
        .element("tankfilter", "UILayout", {{"layout", "ui/tankfilt.lyt"}})
        .element("staff", "UILayout", {{"layout", "ui/staff.lyt"}})
        .element("helicopter", "UILayout", {{"layout", "ui/helicopt.lyt"}})
        .element("stafflist", "UILayout", {{"layout", "ui/stafflst.lyt"}});
    return lyt.text();
}

// A window at (x, y) of the panel picture's size, with its close button in the top right corner.
LytWriter windowLayout(int id, int x, int y, const std::string& picture) {
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)},
                    {"layer", "1"},
                    {"x", std::to_string(x)},
                    {"y", std::to_string(y)},
                    {"dx", "240"},
                    {"dy", "300"}});
    lyt.element("back", "UIImage", {{"normal", picture}, {"x", "0"}, {"y", "0"}})
        .element("title", "UIImage",
                 {{"normal", "ui/gamescrn/title.bmp"},
                  {"x", "0"},
                  {"y", "0"},
                  {"alias", "-1"},
                  {"id", std::to_string(id * 10 + 1)}})
        .element("close", "UIButton", join(LytWriter::box(172, 4, 64, 24), Keys{{"id", std::to_string(id * 10 + 2)}}),
                 {{"animation", kClose}, {"action", "2"}, {"target", "-1"}, {"layer", "2"}});
    return lyt;
}

std::string window(int id, int x, int y, const std::string& picture) {
    return windowLayout(id, x, y, picture).text();
}

// The adoption window: category buttons for the animals, the toys and the shelters, the list of the shown category, and
// the chosen entry's name and cost.
std::string adoptWindow() {
    LytWriter lyt = windowLayout(3, 8, 200, "ui/gamescrn/panel.bmp");
    Keys font = join(LytWriter::colour("forecolor", 255, 240, 200), Keys{{"font", "14002"}, {"fontsize", "14003"}});
    lyt.element("animals", "UIButton", button(2101, 16, 40, {{"stringdata", "animals"}, {"state", "2048"}}))
        .element("toys", "UIButton", button(2102, 88, 40, {{"stringdata", "toys"}, {"state", "2048"}}))
        .element("shelters", "UIButton", button(2103, 160, 40, {{"stringdata", "shelters"}, {"state", "2048"}}))
        .element("list", "UIScrollingRegion", join(LytWriter::box(16, 72, 208, 150), Keys{{"id", "2040"}}))
        .element("name", "UIText", join(LytWriter::box(16, 232, 140, 20), Keys{{"id", "2043"}}), font)
        .element("cost", "UIText", join(LytWriter::box(160, 232, 64, 20), Keys{{"id", "2014"}}), font)
        .radioSet("categories", {2101, 2102, 2103});
    return lyt.text();
}

std::string dialog(int base, bool nameEntry) {
    auto id = [base](int offset) { return std::to_string(base + offset); };
    LytWriter lyt;
    lyt.layoutInfo({{"id", id(0)}, {"x", "center"}, {"y", "center"}, {"dx", "320"}, {"dy", "160"}});
    lyt.element("back", "UIImage", {{"normal", "ui/gamescrn/dialog.bmp"}, {"x", "0"}, {"y", "0"}});
    Keys font = join(LytWriter::colour("forecolor", 255, 240, 200), Keys{{"font", "14002"}, {"fontsize", "14003"}});
    lyt.element("text", "UIText", join(LytWriter::box(16, 16, 288, 48), Keys{{"id", id(6)}}), font);
    if (nameEntry)
        lyt.element("field", "UIText", join(LytWriter::box(16, 72, 288, 20), Keys{{"id", id(8)}}), font);
    lyt.element("yes", "UIButton", button(base + 10, 16, 120, {{"altx", "60"}}))
        .element("no", "UIButton", button(base + 11, 96, 120, {{"altx", "196"}}))
        .element("ok", "UIButton", button(base + 12, 176, 120))
        .element("cancel", "UIButton", button(base + 13, 248, 120));
    return lyt.text();
}

} // namespace

void addGameScreen(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/gamescrn.lyt", hud());
    b.addToArchive(kArchive, "ui/main.lyt", panelList());
    b.addToArchive(kArchive, "ui/adopt.lyt", adoptWindow());
    b.addToArchive(kArchive, "ui/hire.lyt", window(10, 8, 200, "ui/gamescrn/panel.bmp"));
    b.addToArchive(kArchive, "ui/confirm.lyt", dialog(45000, false));
    b.addToArchive(kArchive, "ui/newname.lyt", dialog(45300, true));
    b.addToArchive(kArchive, "ui/gamescrn/bar.bmp", panelBmp(800, 40, 60, 80, 50));
    b.addToArchive(kArchive, "ui/gamescrn/panel.bmp", panelBmp(240, 300, 50, 70, 60));
    b.addToArchive(kArchive, "ui/gamescrn/title.bmp", panelBmp(240, 32, 90, 110, 70));
    b.addToArchive(kArchive, "ui/gamescrn/dialog.bmp", panelBmp(320, 160, 70, 60, 40));
}

} // namespace sample

} // namespace kx1
