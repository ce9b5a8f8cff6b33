// Palettes, pictures and animations of the sample game, all drawn by code: two interface buttons with their
// normal, selected, highlighted and grey views, a panel and an icon, the options window's frame, tick boxes,
// sliders and scroll bar, a small hut and a zoo gate seen from four sides, a fountain with a background frame,
// and an animal walking in eight directions.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::ArtFrame;
using testkit::rgb;

std::string interfacePalette() {
    std::vector<uint32_t> colours(256, 0);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours[cube(r, g, b)] =
                    rgb(static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51));
    for (int i = 0; i < 32; ++i)
        colours[grey(i)] =
            rgb(static_cast<uint8_t>(i * 8 + 4), static_cast<uint8_t>(i * 8 + 4), static_cast<uint8_t>(i * 8 + 4));
    for (int i = 250; i < 255; ++i)
        colours[i] = rgb(255, 255, 255);
    colours[255] = rgb(255, 0, 255);
    return testkit::palFile(colours);
}

// The animal's palette: black, the shadow, then 16 browns from dark to light and a few eye colours.
constexpr int kBrown = 2;
constexpr int kEye = 18;
std::string beastPalette() {
    std::vector<uint32_t> colours = {rgb(0, 0, 0), rgb(0, 0, 0)};
    for (int i = 0; i < 16; ++i)
        colours.push_back(
            rgb(static_cast<uint8_t>(60 + i * 11), static_cast<uint8_t>(35 + i * 8), static_cast<uint8_t>(15 + i * 5)));
    colours.push_back(rgb(250, 250, 240));
    colours.push_back(rgb(20, 20, 20));
    return testkit::palFile(colours);
}

std::string oneFrame(const Picture& p, const std::string& palette, ArtFile::Form form = ArtFile::Form::A) {
    ArtFile f;
    f.form = form;
    f.palette = palette;
    f.frames = {p.frame()};
    return graphicFile(f);
}

// A 64x24 button with a rounded border: face colour, border colour, glyph colour, pressed by one pixel.
Picture button(int face, int border, int glyphColour, bool pressed, int glyph) {
    Picture p(64, 24);
    p.rect(1, 0, 63, 24, border);
    p.rect(0, 1, 64, 23, border);
    p.rect(2, 2, 62, 22, face);
    int o = pressed ? 1 : 0;
    if (glyph == 0) { // a triangle pointing right
        for (int i = 0; i < 12; ++i)
            p.rect(28 + o, 6 + i + o, 29 + o + std::min(i, 11 - i), 7 + i + o, glyphColour);
    } else { // a cross
        for (int t = 0; t < 2; ++t) {
            p.line(26 + t + o, 6 + o, 37 + t + o, 17 + o, glyphColour);
            p.line(37 + t + o, 6 + o, 26 + t + o, 17 + o, glyphColour);
        }
    }
    return p;
}

void addButton(SampleGameBuilder& b, const std::string& name, int glyph, int r, int g, int bl) {
    std::string folder = "ui/sample/" + name;
    b.addToArchive("ui.kxd", folder + "/" + name + ".ani",
                   testkit::aniFile({{"ui", "sample", name}, {"N", "S", "H", "G"}, 0, 64, 0, 24}));
    struct View {
        const char* name;
        int face, border, glyph;
        bool pressed;
    } views[] = {
        {"N", cube(r, g, bl), cube(r / 2, g / 2, bl / 2), kWhite, false},
        {"S", cube(r / 2, g / 2, bl / 2), cube(0, 0, 0), kWhite, true},
        {"H", cube(std::min(r + 1, 5), std::min(g + 1, 5), std::min(bl + 1, 5)), kWhite, kWhite, false},
        {"G", grey(14), grey(8), grey(22), false},
    };
    for (const View& v : views)
        b.addToArchive("ui.kxd", folder + "/" + v.name,
                       oneFrame(button(v.face, v.border, v.glyph, v.pressed, glyph), kInterfacePalette));
}

// The plain text button of the option screens, 108x20, on which a caption is written: normal, selected,
// highlighted and grey views. Each frame is anchored at its centre, so that the button's box starts at its
// layout position. Low enough that the options window's Updates tab, 29 below the Mods tab, stands apart.
void addTextButton(SampleGameBuilder& b) {
    const std::string folder = "ui/gameopts/textbck";
    constexpr int kW = 108, kH = 20;
    b.addToArchive("ui.kxd", folder + "/textbck.ani",
                   testkit::aniFile({{"ui", "gameopts", "textbck"}, {"N", "S", "H", "G"}, 0, kW, 0, kH}));
    struct View {
        const char* name;
        int face, border;
    } views[] = {
        {"N", cube(2, 1, 0), cube(4, 3, 1)},
        {"S", cube(1, 1, 0), cube(5, 4, 1)},
        {"H", cube(3, 2, 0), cube(5, 5, 2)},
        {"G", grey(10), grey(16)},
    };
    for (const View& v : views) {
        Picture p(kW, kH);
        p.rect(1, 0, kW - 1, kH, v.border);
        p.rect(0, 1, kW, kH - 1, v.border);
        p.rect(2, 2, kW - 2, kH - 2, v.face);
        ArtFile f;
        f.palette = kInterfacePalette;
        f.frames = {p.frame(kW / 2, kH / 2)};
        b.addToArchive("ui.kxd", folder + "/" + v.name, graphicFile(f));
    }
}

// A hut on a diamond of ground, 64x56, its walls lit from the side that the view direction turns to the
// light.
Picture hut(bool leftLit, int roof) {
    Picture p(64, 56);
    for (int y = 0; y < 16; ++y) { // the ground diamond
        int half = y < 8 ? y * 4 : (15 - y) * 4;
        p.rect(32 - half, 40 + y, 32 + half, 41 + y, cube(1, 3, 1));
    }
    int light = cube(4, 3, 2), dark = cube(2, 1, 1);
    for (int x = 0; x < 24; ++x) { // two walls meeting at the front corner
        int top = 22 + x / 2;
        p.rect(8 + x, top, 9 + x, top + 20, leftLit ? light : dark);
        p.rect(55 - x, top, 56 - x, top + 20, leftLit ? dark : light);
    }
    p.rect(28, 40, 36, 50, cube(1, 0, 0)); // the door
    for (int y = 0; y < 22; ++y) {         // the roof
        int half = y + 4 > 28 ? 28 : y + 4;
        p.rect(32 - half, 4 + y, 32 + half, 5 + y, roof);
    }
    p.line(32, 2, 32, 4, grey(4));
    return p;
}

// An object's animation of four views, NE, SE, SW and NW, each one frame of the picture `view` draws for it
// (0 to 3 in that order), in "objects/<name>/".
void addFourViews(SampleGameBuilder& b, const std::string& name, const std::function<Picture(int)>& view) {
    const std::string folder = "objects/" + name + "/";
    b.addToArchive("objects.kxd", folder + name + ".ani",
                   testkit::aniFile({{"objects", name}, {"NE", "SE", "SW", "NW"}, -32, 32, -48, 8}));
    const char* views[] = {"NE", "SE", "SW", "NW"};
    for (int i = 0; i < 4; ++i) {
        ArtFile f;
        f.palette = kInterfacePalette;
        f.frames = {view(i).frame(32, 48)}; // anchored at the middle of the ground diamond
        b.addToArchive("objects.kxd", folder + views[i], graphicFile(f));
    }
}

void addHut(SampleGameBuilder& b) {
    addFourViews(b, "samplehut", [](int i) { return hut(i % 2 == 0, i < 2 ? cube(4, 1, 0) : cube(3, 0, 0)); });
    // The picture a preview of the object shows: its "n" view, a square icon.
    Picture icon(32, 32);
    icon.rect(0, 0, 32, 32, 255);
    icon.rect(4, 14, 28, 30, cube(4, 3, 2));
    for (int y = 0; y < 12; ++y)
        icon.rect(16 - y - 2, 3 + y, 16 + y + 2, 4 + y, cube(4, 1, 0));
    b.addToArchive("objects.kxd", "objects/samplehut/n", oneFrame(icon, kInterfacePalette, ArtFile::Form::B));
}

// The zoo gate, 64x56: two stone posts on a strip of road, a beam across them with a sign, and an open way
// between; the posts' lit sides follow the view as the hut's walls do.
Picture gate(bool leftLit) {
    Picture p(64, 56);
    for (int y = 0; y < 16; ++y) { // the ground diamond, grey as the road
        int half = y < 8 ? y * 4 : (15 - y) * 4;
        p.rect(32 - half, 40 + y, 32 + half, 41 + y, grey(12));
    }
    int light = grey(24), dark = grey(14);
    for (int post : {10, 46}) {
        p.rect(post, 14, post + 4, 50, leftLit ? light : dark);
        p.rect(post + 4, 14, post + 8, 50, leftLit ? dark : light);
        p.rect(post - 1, 10, post + 9, 14, grey(8)); // the cap
    }
    p.rect(10, 16, 54, 22, cube(3, 1, 0)); // the beam
    p.rect(24, 6, 40, 16, cube(5, 5, 3));  // the sign above it
    p.rect(26, 8, 38, 14, cube(0, 3, 1));
    return p;
}

void addGate(SampleGameBuilder& b) {
    addFourViews(b, "samplegate", [](int i) { return gate(i % 2 == 0); });
    Picture icon(32, 32);
    icon.rect(0, 0, 32, 32, 255);
    icon.rect(4, 8, 9, 30, grey(20));
    icon.rect(23, 8, 28, 30, grey(20));
    icon.rect(4, 10, 28, 14, cube(3, 1, 0));
    b.addToArchive("objects.kxd", "objects/samplegate/n", oneFrame(icon, kInterfacePalette, ArtFile::Form::B));
}

// A fountain: the basin is the extra frame, behind three frames of rising water.
void addFountain(SampleGameBuilder& b) {
    b.addToArchive("objects.kxd", "objects/samplefountain/samplefountain.ani",
                   testkit::aniFile({{"objects", "samplefountain"}, {"N"}, -24, 24, -32, 8}));
    ArtFile f;
    f.form = ArtFile::Form::B;
    f.frameTime = 150;
    f.palette = kInterfacePalette;
    f.extraFrame = true;
    for (int i = 0; i < 3; ++i) {
        Picture water(48, 40);
        for (int k = 0; k < 3; ++k) {
            int height = 8 + ((i + k) % 3) * 5;
            water.line(24, 30, 14 + k * 10, 30 - height, cube(2, 4, 5));
            water.set(14 + k * 10, 29 - height, kWhite);
        }
        f.frames.push_back(water.frame());
    }
    Picture basin(48, 40);
    basin.ellipse(24, 31, 22, 8, grey(18));
    basin.ellipse(24, 30, 18, 6, cube(1, 2, 4));
    f.frames.push_back(basin.frame());
    b.addToArchive("objects.kxd", "objects/samplefountain/N", graphicFile(f));
}

// An animal walking: body and head point along the direction, the legs swing over four frames.
void addBeast(SampleGameBuilder& b) {
    const std::string folder = "animals/samplebeast/adult/walk";
    const char* names[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    // Where the head sits for each direction on the isometric screen (x, y), in pixels.
    const int head[8][2] = {{0, -7}, {8, -4}, {11, 0}, {8, 4}, {0, 6}, {-8, 4}, {-11, 0}, {-8, -4}};
    b.addToArchive("animals.kxd", "animals/samplebeast/beast.pal", beastPalette());
    b.addToArchive(
        "animals.kxd", folder + "/walk.ani",
        testkit::aniFile({{"animals", "samplebeast", "adult", "walk"}, {names, names + 8}, -20, 20, -28, 4}));
    for (int d = 0; d < 8; ++d) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 120;
        f.palette = "animals/samplebeast/beast.pal";
        for (int i = 0; i < 4; ++i) {
            Picture p(40, 32);
            p.ellipse(20, 27, 13, 4, kShadow);
            int swing = (i % 2 == 0 ? 1 : -1) * (i < 2 ? 2 : 1);
            for (int leg = -1; leg <= 1; leg += 2) {
                int lx = 20 + leg * 6;
                p.line(lx, 19, lx + swing * leg, 27, kBrown + 2);
                p.line(lx + 1, 19, lx + 1 + swing * leg, 27, kBrown + 2);
            }
            p.ellipse(20, 16, 11, 6, kBrown + 8);
            p.ellipse(20, 14, 8, 3, kBrown + 12);
            int hx = 20 + head[d][0], hy = 13 + head[d][1];
            p.ellipse(hx, hy, 4, 4, kBrown + 10);
            if (head[d][1] >= 0) { // eyes show when the head faces the viewer
                p.set(hx - 2, hy - 1, kEye);
                p.set(hx + 2, hy - 1, kEye);
                p.set(hx - 2, hy, kEye + 1);
                p.set(hx + 2, hy, kEye + 1);
            }
            f.frames.push_back(p.frame(20, 28)); // anchored where the feet meet the ground
        }
        b.addToArchive("animals.kxd", folder + "/" + names[d], graphicFile(f));
    }
}

// One animation of the shared interface art: a view per direction name, each drawn by `draw`.
void addViews(SampleGameBuilder& b, const std::vector<std::string>& folders, int w, int h,
              const std::vector<std::string>& views, const std::function<Picture(const std::string&)>& draw) {
    std::string folder;
    for (const std::string& f : folders)
        folder += f + "/";
    b.addToArchive("ui.kxd", folder + folders.back() + ".ani", testkit::aniFile({folders, views, 0, w, 0, h}));
    // Each frame's centre is its anchor, so the art's top left corner is where a layout places it.
    for (const std::string& v : views) {
        ArtFile f;
        f.palette = kInterfacePalette;
        f.frames = {draw(v).frame(static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2))};
        b.addToArchive("ui.kxd", folder + v, graphicFile(f));
    }
}

// The options window's art: its frame and background pictures, sliders and the page scroll bar. Its text
// buttons, tick boxes and close button are those of the other screens.
void addOptionsArt(SampleGameBuilder& b) {
    addViews(b, {"ui", "help", "help"}, 260, 120, {"N"}, [](const std::string&) {
        Picture p(260, 120);
        p.rect(0, 0, 260, 120, cube(1, 1, 0));
        p.rect(3, 3, 257, 117, cube(3, 2, 1));
        p.rect(6, 22, 254, 114, cube(1, 2, 1));
        p.rect(6, 6, 254, 20, cube(4, 3, 1)); // the title strip
        return p;
    });
    addViews(b, {"ui", "sharedui", "zoobck"}, 160, 120, {"N"}, [](const std::string&) {
        // A dark, even green: the options window's pages are read over it.
        Picture p(160, 120);
        p.rect(0, 0, 160, 120, cube(0, 1, 0));
        return p;
    });
    addViews(b, {"ui", "sharedui", "horzslid"}, 64, 26, {"N"}, [](const std::string&) {
        Picture p(64, 26);
        p.rect(0, 11, 64, 15, cube(1, 1, 0));
        p.rect(0, 12, 64, 14, grey(18));
        return p;
    });
    addViews(b, {"ui", "sharedui", "horzthm"}, 12, 22, {"N"}, [](const std::string&) {
        Picture p(12, 22);
        p.rect(0, 0, 12, 22, cube(1, 1, 0));
        p.rect(2, 2, 10, 20, cube(5, 4, 1));
        return p;
    });
    addViews(b, {"ui", "sharedui", "scrolbck"}, 16, 64, {"N"}, [](const std::string&) {
        Picture p(16, 64);
        p.rect(0, 0, 16, 64, grey(6));
        p.rect(6, 0, 10, 64, grey(14));
        return p;
    });
    addViews(b, {"ui", "sharedui", "thumb"}, 16, 24, {"N"}, [](const std::string&) {
        Picture p(16, 24);
        p.rect(1, 0, 15, 24, cube(5, 4, 1));
        return p;
    });
    for (bool up : {true, false})
        addViews(b, {"ui", "sharedui", up ? "arowup" : "arowdn"}, 16, 16, {"N", "H"}, [up](const std::string& v) {
            Picture p(16, 16);
            p.rect(0, 0, 16, 16, grey(8));
            for (int i = 0; i < 6; ++i)
                p.rect(8 - i, up ? 4 + i : 11 - i, 8 + i, up ? 5 + i : 12 - i, v == "H" ? kWhite : cube(5, 4, 1));
            return p;
        });
}

} // namespace

void addArt(SampleGameBuilder& b) {
    b.addToArchive("ui.kxd", kInterfacePalette, interfacePalette());
    addButton(b, "okbutton", 0, 0, 2, 4);
    addButton(b, "closebutton", 1, 4, 1, 0);
    addTextButton(b);

    Picture panel(96, 64);
    panel.rect(0, 0, 96, 64, grey(6));
    panel.rect(2, 2, 94, 62, grey(20));
    panel.rect(4, 4, 92, 14, cube(0, 1, 3));
    b.addToArchive("ui.kxd", "ui/sample/panel", oneFrame(panel, kInterfacePalette));

    addOptionsArt(b);
    addHut(b);
    addGate(b);
    addFountain(b);
    addBeast(b);
}

} // namespace sample

} // namespace kx1
