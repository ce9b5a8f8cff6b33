// Painting a building: the paint window (its colour slots, each with a swatch of the colour it has) and the colour
// window (the chosen slot's colours as swatches), both beside the shop window; and the hot dog stand's awning
// colours, a ramp of sixteen shades each.

#include "ArtWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

constexpr int kShopW = 300;
constexpr int kPaintW = 200, kPaintH = 110;
constexpr int kSwatch = 28, kColumns = 6, kRows = 4;
constexpr int kColoursW = 24 + kColumns * (kSwatch + 4), kColoursH = 44 + kRows * (kSwatch + 4);

// Left of the shop window, standing on the dock.
Place besideShop(int w, int h) {
    return {kDockId, std::to_string(-(kShopW + 4 + w + 4)), std::to_string(-(kBarHeight + 8 + h))};
}

std::string paintWindow() {
    Layout w = Layout::window(302, besideShop(kPaintW, kPaintH), kPaintW, kPaintH, u"Paint");
    for (int i = 0; i < 2; ++i) {
        const int y = 40 + 30 * i;
        w.value(2451 + i, 12, y + 4, 110, kText);
        w.icon(2461 + i, 128, y, 56, 24, "", u"Choose this part's colour.");
    }
    return w.text();
}

std::string coloursWindow() {
    Layout w = Layout::window(37, besideShop(kColoursW, kColoursH), kColoursW, kColoursH, u"Colours");
    for (int k = 0; k < kColumns * kRows; ++k)
        w.icon(2401 + k, 12 + (k % kColumns) * (kSwatch + 4), 38 + (k / kColumns) * (kSwatch + 4), kSwatch, kSwatch, "",
               u"Paint it this colour.");
    return w.text();
}

struct Colour {
    const char* name;
    int r, g, b;
};

// The awning's colours. Sky has the least red, so it leads the colour window (sorted by red, green, blue).
const Colour kAwnings[] = {{"sky16", 70, 160, 230},   {"leaf16", 90, 180, 70},   {"plum16", 150, 70, 170},
                           {"rose16", 230, 80, 120},  {"sun16", 240, 200, 50},   {"tomato16", 220, 60, 40},
                           {"snow16", 240, 240, 240}, {"orange16", 250, 140, 30}};

std::string palettePath(const Colour& c) {
    return std::string("objects/hdogstnd/pal/") + c.name + ".pal";
}

} // namespace

std::string standPaintParts() {
    std::string text = "[standawning]\r\nncolors = 16\r\n";
    for (const Colour& c : kAwnings)
        text += "pal = " + palettePath(c) + "\r\n";
    for (const Colour& c : kAwnings)
        text += std::string("ui_info = awning_") + c.name + "\r\n";
    for (const Colour& c : kAwnings)
        text += std::string("[awning_") + c.name + "]\r\nforecolor = " + std::to_string(c.r) + ";" +
                std::to_string(c.g) + ";" + std::to_string(c.b) + "\r\n";
    return text;
}

std::string standPaintKeys() {
    return "\r\n[colorrep]\r\nreplace = standawning\r\ntitle = " + std::to_string(say(u"Awning")) +
           "\r\ndefaultpal = objects/hdogstnd/pal/tomato16.pal\r\ncolor = standcolors\r\n"
           "[standcolors]\r\nfullpal = objects/hdogstnd/pal/full.pal\r\n";
}

void addPaintWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/paint.lyt", paintWindow());
    b.addToArchive(kArchive, "ui/colours.lyt", coloursWindow());
    for (const Colour& c : kAwnings) {
        std::vector<uint32_t> shades;
        for (int s = 0; s < 17; ++s)
            shades.push_back(uint32_t(c.r * (8 + s) / 24) | uint32_t(c.g * (8 + s) / 24) << 8 |
                             uint32_t(c.b * (8 + s) / 24) << 16);
        b.addToArchive("objects.kxd", palettePath(c), testkit::palFile(shades));
    }
    std::vector<uint32_t> full;
    for (int i = 0; i < 256; ++i)
        full.push_back(uint32_t(i) | uint32_t(i) << 8 | uint32_t(i) << 16);
    b.addToArchive("objects.kxd", "objects/hdogstnd/pal/full.pal", testkit::palFile(full));
}

} // namespace sample

} // namespace kx1
