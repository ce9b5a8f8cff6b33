// The layouts of the menus: the start screen, the credits with their pages and their lists, and the scenario
// and freeform pickers, with the pictures behind them. Our own arrangement of the element types; the texts are
// those of the sample language library, the pictures are drawn here.

#include "LytWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

const char kArchive[] = "ui.kxd";

// Fonts of the sample language library: a bold face for captions and titles, a plain one for lists.
const Keys kCaptionFont{{"font", "7100"}, {"fontsize", "7101"}};
const Keys kTitleFont{{"font", "7100"}, {"fontsize", "7137"}};
const Keys kListFont{{"font", "14002"}, {"fontsize", "14003"}};

Keys join(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Light captions that turn white under the mouse.
// Light captions, white under the mouse, and dimmed on a button that cannot be used (Continue with nothing
// to continue).
Keys captionColours() {
    return join(join(LytWriter::colour("forecolor", 255, 240, 200), LytWriter::colour("selectcolor", 255, 255, 255)),
                LytWriter::colour("graycolor", 128, 128, 112));
}

// A button of the start screen's column, centred.
Keys menuButton(int id, int y) {
    Keys keys{{"textid", std::to_string(id)},
              {"id", std::to_string(id)},
              {"x", "center"},
              {"justify", "center"},
              {"y", std::to_string(y)},
              {"dx", "268"},
              {"dy", "34"}};
    return join(join(keys, kCaptionFont), captionColours());
}

Keys title(int textId) {
    return join(
        Keys{{"textid", std::to_string(textId)}, {"x", "center"}, {"justify", "center"}, {"y", "84"}, {"dx", "640"}},
        kTitleFont);
}

Keys list(int id, int scrollBar, int x, int y, int dx, int dy) {
    Keys keys = join(LytWriter::box(x, y, dx, dy), Keys{{"id", std::to_string(id)}, {"transparent", "0"}});
    if (scrollBar)
        keys.emplace_back("scrollbar", std::to_string(scrollBar));
    keys = join(keys, kListFont);
    keys = join(keys, LytWriter::colour("forecolor", 235, 225, 190));
    keys = join(keys, LytWriter::colour("backcolor", 28, 40, 32));
    keys = join(keys, LytWriter::colour("highlightcolor", 120, 150, 110));
    keys = join(keys, LytWriter::colour("selectbackcolor", 70, 95, 60));
    return keys;
}

Keys smallButton(int textId, int x, int y, int dx, int dy = 34) {
    return join(join(LytWriter::box(x, y, dx, dy), Keys{{"textid", std::to_string(textId)}, {"justify", "center"}}),
                join(kCaptionFont, captionColours()));
}

void background(LytWriter& lyt) {
    lyt.element("background", "UIImage", {{"normal", "ui/startup/backgrnd.bmp"}, {"x", "0"}, {"y", "0"}});
}

// The dark frames behind a picker's preview and texts, 4 pixels larger than what they hold on each side.
struct Frame {
    const char* file;
    int w, h;
};
const Frame kPreviewFrame{"ui/startup/frame1.bmp", 378, 284};
const Frame kStoryFrame{"ui/startup/frame2.bmp", 338, 118};
const Frame kTextFrame{"ui/startup/frame3.bmp", 378, 98};

void frame(LytWriter& lyt, const std::string& name, const Frame& f, int x, int y) {
    lyt.element(name, "UIImage", {{"normal", f.file}, {"x", std::to_string(x - 4)}, {"y", std::to_string(y - 4)}});
}

std::string startScreen() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "7100"}});
    background(lyt);
    lyt.element("panel", "UIImage", {{"normal", "ui/startup/panel.bmp"}, {"x", "center"}, {"y", "190"}})
        .element("title", "UIText", title(7201))
        .element("freeform", "UIButton", menuButton(7110, 214), {{"action", "1"}, {"target", "39"}})
        .element("scenarios", "UIButton", menuButton(7111, 256), {{"action", "1"}, {"target", "32"}})
        .element("load", "UIButton", menuButton(7112, 298))
        .element("continue", "UIButton", menuButton(7113, 340));
    // Written as the base game writes this button: the start-up patch rewrites these very lines. The three
    // lower buttons stand where the patch puts them, so both forms of the menu line up.
    lyt.raw("[ZooItems]\r\ntype = UIButton\r\ntextid = 7114\r\nid = 7114\r\nhelpid = 7124\r\naction=1\r\ntarget=35\r\n"
            "x = center\r\njustify = center\r\ny = 420\r\ndx = 268\r\ndy = 34\r\nfont = 7100\r\nfontsize = 7101\r\n"
            "forecolor = 255\r\nforecolor = 240\r\nforecolor = 200\r\nselectcolor = 255\r\nselectcolor = 255\r\n"
            "selectcolor = 255\r\n\r\n");
    lyt.element("Credits", "UIButton", menuButton(7115, 460), {{"action", "1"}, {"target", "40"}})
        .element("Exit", "UIButton", menuButton(7116, 505))
        // Right-aligned at the foot, as the update status label takes the left of that line.
        .element("version_label", "UIText",
                 join(Keys{{"id", "7119"},
                           {"x", "right"},
                           {"justify", "right"},
                           {"y", "bottom"},
                           {"dx", "420"},
                           {"dy", "fitfont"},
                           {"border", "4"}},
                      kListFont));
    return lyt.text();
}

std::string credits() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "7200"}});
    background(lyt);
    lyt.element("panel", "UIImage", {{"normal", "ui/startup/panel.bmp"}, {"x", "center"}, {"y", "160"}})
        .element("heading", "UIText", title(7200))
        .element("page_a", "UILayout", {{"layout", "ui/credpage1.lyt"}})
        .element("page_b", "UILayout", {{"layout", "ui/credpage2.lyt"}, {"state", "1"}})
        .element("page_c", "UILayout", {{"layout", "ui/credpage3.lyt"}, {"state", "1"}})
        .element("Back", "UIButton", menuButton(7130, 462), {{"action", "2"}, {"target", "0"}});
    return lyt.text();
}

// A credits page: a panel-sized layout of its own with one line of text under another.
std::string creditsPage(int id, std::initializer_list<int> lines) {
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", "center"}, {"y", "190"}, {"dx", "340"}, {"dy", "250"}});
    int y = 20;
    for (int textId : lines) {
        lyt.element("line" + std::to_string(y), "UIText",
                    join(Keys{{"textid", std::to_string(textId)},
                              {"x", "center"},
                              {"justify", "center"},
                              {"y", std::to_string(y)},
                              {"dx", "320"}},
                         kCaptionFont));
        y += 48;
    }
    return lyt.text();
}

// The Mods screen is built over this layout: it shortens the list section's "dy=240" to make room for its
// folder line and its row of buttons at the bottom, which the Back and Start buttons leave free.
std::string scenarioPicker() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "50000"}});
    background(lyt);
    frame(lyt, "frame_preview", kPreviewFrame, 400, 140);
    frame(lyt, "frame_story", kStoryFrame, 30, 410);
    lyt.element("title", "UIText", title(7133), {{"id", "14101"}});
    Keys scenarios = list(50002, 50003, 30, 140, 330, 250);
    scenarios.erase(std::remove_if(scenarios.begin(), scenarios.end(), [](const auto& k) { return k.first == "dy"; }),
                    scenarios.end());
    lyt.element("ScenarioList", "UIListBox", scenarios);
    lyt.raw("dy=240\r\n\r\n");
    lyt.element("scenariobar", "UIScrollBar", {{"id", "50003"}})
        .element("smap", "UIImage", join(LytWriter::box(404, 144, 370, 276), Keys{{"id", "50001"}}))
        .element("story", "UIText", join(join(LytWriter::box(30, 410, 330, 110), Keys{{"id", "50004"}}), kListFont))
        .element("storybar", "UIScrollBar", {{"id", "50005"}})
        .element("goalstitle", "UIText",
                 join(Keys{{"textid", "7134"}, {"id", "14103"}, {"x", "400"}, {"y", "424"}}, kCaptionFont))
        .element("goals", "UIListBox", join(list(50006, 0, 400, 448, 370, 96), Keys{{"miniconwidth", "16"}}))
        .element("startscenario", "UIButton", smallButton(7131, 650, 556, 130), {{"id", "50008"}})
        .element("back to main menu", "UIButton", smallButton(7130, 392, 556, 126));
    return lyt.text();
}

std::string freeformPicker() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "11500"}});
    background(lyt);
    frame(lyt, "frame_preview", kPreviewFrame, 400, 140);
    frame(lyt, "frame_text", kTextFrame, 400, 430);
    lyt.element("title", "UIText", title(7135))
        .element("maps", "UIListBox", list(11504, 11505, 30, 140, 330, 250))
        .element("mapbar", "UIScrollBar", {{"id", "11505"}})
        // Over its frame, whose section comes after it.
        .element("fmap", "UIImage", join(LytWriter::box(404, 144, 370, 276), Keys{{"id", "11501"}, {"layer", "2"}}))
        .element("description", "UIText",
                 join(join(LytWriter::box(400, 430, 370, 90), Keys{{"id", "11507"}}), kListFont))
        .element("cashtitle", "UIText", join(Keys{{"textid", "7136"}, {"x", "30"}, {"y", "412"}}, kCaptionFont))
        .element(
            "cash", "UIEditableText",
            join(join(LytWriter::box(30, 442, 150, 20), Keys{{"id", "11510"}, {"numeric", "1"}, {"charlimit", "9"}}),
                 kCaptionFont))
        .element("cashrating", "UIText",
                 join(join(LytWriter::box(190, 442, 130, 20), Keys{{"id", "11531"}}), kCaptionFont))
        .element("up_spinner", "UIButton", smallButton(7138, 330, 412, 28, 24), {{"id", "11511"}})
        .element("down_spinner", "UIButton", smallButton(7139, 330, 440, 28, 24), {{"id", "11512"}})
        .element("play", "UIButton", smallButton(7132, 620, 540, 150), {{"id", "11513"}})
        .element("back to main menu", "UIButton", smallButton(7130, 30, 540, 150));
    return lyt.text();
}

std::string creditsList(int delay, const std::vector<std::pair<std::string, int>>& pages) {
    std::string text = "[credits]\r\nversion = 1\r\ndelay = " + std::to_string(delay) + "\r\n";
    for (const auto& [section, page] : pages)
        text += "\r\n[" + section + "]\r\nlayout = " + std::to_string(page) + "\r\n";
    return text;
}

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A 24-bit Windows bitmap of the picture the function draws, rows bottom-up.
template <class Pixel> std::string bitmap(int width, int height, Pixel pixel) {
    std::string out;
    auto put16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8 & 0xFF);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    int rowBytes = (width * 3 + 3) / 4 * 4;
    out += "BM";
    put32(54 + rowBytes * height);
    put32(0);
    put32(54);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = pixel(x, y);
            out += static_cast<char>(std::lround(c.b));
            out += static_cast<char>(std::lround(c.g));
            out += static_cast<char>(std::lround(c.r));
        }
        out.append(static_cast<size_t>(rowBytes - width * 3), '\0');
    }
    return out;
}

// Evening over a park: a sky from deep blue to amber, two rows of hills, a path winding into the distance
// and a fence along the front.
std::string backgroundPicture() {
    return bitmap(800, 600, [](int x, int y) -> Rgb {
        const Rgb skyTop{24, 44, 86}, skyLow{236, 170, 104};
        Rgb c = mix(skyTop, skyLow, y / 380.0);
        const double far = 360 + 22 * std::sin(x / 70.0 + 0.6) + 12 * std::sin(x / 23.0);
        const double near = 430 + 30 * std::sin(x / 110.0 + 2.0) + 8 * std::sin(x / 31.0 + 1.0);
        if (y > far)
            c = mix(Rgb{70, 104, 86}, Rgb{52, 86, 64}, (y - far) / 80.0);
        if (y > near)
            c = mix(Rgb{62, 120, 60}, Rgb{38, 88, 42}, (y - near) / 170.0);
        // The path: a band that narrows towards the hills.
        const double centre = 400 + 90 * std::sin(y / 45.0);
        const double half = (y - near + 6) * 0.45;
        if (y > near && std::abs(x - centre) < half)
            c = mix(Rgb{196, 170, 120}, Rgb{150, 124, 84}, (y - near) / 170.0);
        // The fence: posts and two rails.
        const bool post = y > 548 && x % 48 < 5;
        const bool rail = (y >= 556 && y < 560) || (y >= 574 && y < 578);
        if (post || rail)
            c = Rgb{92, 62, 38};
        return c;
    });
}

// A panel: dark green with a light frame.
std::string panelPicture(int w, int h) {
    return bitmap(w, h, [w, h](int x, int y) -> Rgb {
        const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
        if (edge < 2)
            return {210, 190, 140};
        if (edge < 5)
            return {60, 52, 36};
        return mix(Rgb{34, 52, 40}, Rgb{22, 36, 28}, y / static_cast<double>(h));
    });
}

} // namespace

void addLayouts(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/startup.lyt", startScreen());
    b.addToArchive(kArchive, "ui/credits.lyt", credits());
    b.addToArchive(kArchive, "ui/credpage1.lyt", creditsPage(7210, {7201, 7202}));
    b.addToArchive(kArchive, "ui/credpage2.lyt", creditsPage(7211, {7203, 7204}));
    b.addToArchive(kArchive, "ui/credpage3.lyt", creditsPage(7212, {7205}));
    b.addToArchive(kArchive, "ui/credits.cfg", creditsList(6, {{"first", 7210}, {"second", 7211}}));
    b.addToArchive(kArchive, "ui/credits2.cfg", creditsList(8, {{"thanks", 7212}}));
    b.addToArchive(kArchive, "ui/scenario.lyt", scenarioPicker());
    b.addToArchive(kArchive, "ui/mapselec.lyt", freeformPicker());
    b.addToArchive(kArchive, "ui/startup/backgrnd.bmp", backgroundPicture());
    b.addToArchive(kArchive, "ui/startup/panel.bmp", panelPicture(340, 370));
    for (const Frame& f : {kPreviewFrame, kStoryFrame, kTextFrame})
        b.addToArchive(kArchive, f.file, panelPicture(f.w, f.h));
}

} // namespace sample

} // namespace kx1
