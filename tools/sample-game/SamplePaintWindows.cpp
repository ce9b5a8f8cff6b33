// Painting a building: the paint window (its colour slots, each with a swatch of the colour it has) and the colour
// window (the chosen slot's colours as swatches), both over the shop window's figures; and the hot dog stand's awning
// colours, a ramp of sixteen shades each.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

// Both windows lie on the shop window, over its figures (the game places them against the building window).
constexpr int kOverX = 4, kOverY = 168, kOverW = 292, kOverH = 152;
constexpr int kSwatch = 28, kColumns = 8;
constexpr char kSwatchArt[] = "ui/sample/swatch/swatch";

Place overShop() {
    return {0, std::to_string(kOverX), std::to_string(kOverY)};
}

// A swatch button's frame: an edge round a clear middle, where the button shows its colour.
void addSwatchArt(SampleGameBuilder& b) {
    const int w = kSwatch, h = kSwatch;
    b.addToArchive(
        kArchive, std::string(kSwatchArt) + ".ani",
        testkit::aniFile({{"ui", "sample", "swatch"}, {"N", "S", "H"}, -w / 2, w - w / 2, -h / 2, h - h / 2}));
    for (char view : {'N', 'S', 'H'}) {
        Picture p(w, h);
        const int edge = view == 'S' ? kPickedEdge : view == 'H' ? kCream : kCellEdge;
        const int t = view == 'N' ? 2 : 3;
        p.rect(0, 0, w, t, edge);
        p.rect(0, h - t, w, h, edge);
        p.rect(0, 0, t, h, edge);
        p.rect(w - t, 0, w, h, edge);
        b.addToArchive(kArchive, "ui/sample/swatch/" + std::string(1, view), centredFrame(p, kThemePalette));
    }
}

Layout& swatch(Layout& w, int id, int x, int y, const std::u16string& tip) {
    tooltip(id, tip);
    return w.element("swatch" + std::to_string(id), "UIButton",
                     {{"id", std::to_string(id)},
                      {"x", std::to_string(x)},
                      {"y", std::to_string(y)},
                      {"dx", std::to_string(kSwatch)},
                      {"dy", std::to_string(kSwatch)},
                      {"animation", kSwatchArt},
                      {"helpid", std::to_string(id)}});
}

std::string paintWindow() {
    Layout w = Layout::window(302, overShop(), kOverW, kOverH, u"Paint");
    w.label(u"Click a part's colour to change it.", 12, 34, kOverW - 24, kText);
    for (int i = 0; i < 2; ++i) {
        const int y = 60 + 36 * i;
        w.value(2451 + i, 12, y + 6, 150, kBold);
        swatch(w, 2461 + i, 170, y, u"Choose this part's colour.");
    }
    return w.text();
}

std::string coloursWindow() {
    Layout w = Layout::window(37, overShop(), kOverW, kOverH, u"Colours");
    for (int k = 0; k < 24; ++k)
        swatch(w, 2401 + k, 14 + (k % kColumns) * (kSwatch + 6), 36 + (k / kColumns) * (kSwatch + 6),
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

// The colour an unpainted stand has.
const Colour& kDefaultAwning = kAwnings[5];

std::string palettePath(const Colour& c) {
    return std::string("objects/hdogstnd/pal/") + c.name + ".pal";
}

// A colour's ramp as a paint palette: entry 0 unused, then the sixteen shades from dark to light.
std::vector<uint32_t> shades(const Colour& c) {
    std::vector<uint32_t> out;
    for (int s = 0; s < 17; ++s)
        out.push_back(uint32_t(c.r * (8 + s) / 24) | uint32_t(c.g * (8 + s) / 24) << 8 |
                      uint32_t(c.b * (8 + s) / 24) << 16);
    return out;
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
           "\r\ndefaultpal = " + palettePath(kDefaultAwning) + "\r\ncolor = standcolors\r\n" +
           "[standcolors]\r\nfullpal = " + kHotDogStandPalette + "\r\nncolors = " + std::to_string(kHotDogAwning) +
           "\r\n";
}

void addPaintWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/paint.lyt", paintWindow());
    b.addToArchive(kArchive, "ui/colours.lyt", coloursWindow());
    addSwatchArt(b);
    for (const Colour& c : kAwnings)
        b.addToArchive("objects.kxd", palettePath(c), testkit::palFile(shades(c)));
    // The stand's own palette: the objects' colours, a grey ramp where nothing is drawn, and the unpainted
    // awning's shades where a paint puts its own.
    std::vector<uint32_t> full = objectPaletteColours();
    for (int i = int(full.size()); i < 256; ++i)
        full.push_back(uint32_t(i) | uint32_t(i) << 8 | uint32_t(i) << 16);
    const std::vector<uint32_t> awning = shades(kDefaultAwning);
    for (int k = 0; k < 16; ++k)
        full[size_t(kHotDogAwning + k)] = awning[size_t(k + 1)];
    b.addToArchive("objects.kxd", kHotDogStandPalette, testkit::palFile(full));
}

} // namespace sample

} // namespace kx1
