// Buildings and scenery of the sample game, drawn by code: a restaurant three tiles wide with a background
// frame, a snack stand, a trash can that shows how full it is, a birch tree and a wooden bench, each seen from four
// sides, with their definition files and a registry that puts them in the catalogue; and the pictures of the
// expansion's park bench and pebbles and of the hot dog stand, whose awning takes the colour it is painted.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

// A picture of palette indices, -1 where nothing is drawn.
struct Picture {
    Picture(int w, int h) : w(w), h(h), px(static_cast<size_t>(w * h), -1) {}
    void set(int x, int y, int index) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y * w + x)] = index;
    }
    void rect(int x0, int y0, int x1, int y1, int index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, index);
    }
    // The polygon of the corners, filled by the even-odd rule at pixel centres.
    void polygon(const std::vector<std::pair<int, int>>& corners, int index) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                bool inside = false;
                for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                    const double xi = corners[i].first, yi = corners[i].second;
                    const double xj = corners[j].first, yj = corners[j].second;
                    if ((yi > py) != (yj > py) && px < xi + (xj - xi) * (py - yi) / (yj - yi))
                        inside = !inside;
                }
                if (inside)
                    set(x, y, index);
            }
    }
    void ellipse(int cx, int cy, int rx, int ry, int index) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                long dx = x - cx, dy = y - cy;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry)
                    set(x, y, index);
            }
    }
    testkit::ArtFrame frame() const {
        return testkit::frameFromPicture(
            w, h, [this](int x, int y) { return px[static_cast<size_t>(y * w + x)]; }, int16_t(w / 2), int16_t(h - 4));
    }
    int w, h;
    std::vector<int> px;
};

const char kPalette[] = "objects/sampleobjects/objects.pal";

// 0 black, 1 the shadow, then eight shades each of brick red (2), wood brown (10), leaf green (18), metal
// grey (26) and bark white (34).
constexpr int kShadow = 1, kBrick = 2, kWood = 10, kLeaf = 18, kMetal = 26, kBark = 34;

} // namespace

std::vector<uint32_t> objectPaletteColours() {
    std::vector<uint32_t> colours = {rgb(0, 0, 0), rgb(0, 0, 0)};
    const uint8_t bases[5][3] = {{170, 60, 40}, {130, 90, 50}, {60, 150, 60}, {140, 145, 150}, {225, 220, 205}};
    for (const auto& c : bases)
        for (int i = 0; i < 8; ++i)
            colours.push_back(rgb(uint8_t(std::min(255, c[0] * (6 + i) / 10)),
                                  uint8_t(std::min(255, c[1] * (6 + i) / 10)),
                                  uint8_t(std::min(255, c[2] * (6 + i) / 10))));
    return colours;
}

namespace {

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// One animation "objects/<type>/<name>/<name>.ani" in the four views, `frames` frames each shown `frameTime`
// ms, in the palette given.
void addFrames(SampleGameBuilder& b, const std::string& type, const std::string& name, int w, int h, int frames,
               uint32_t frameTime, const std::function<void(Picture&, int view, int frame)>& paint,
               const char* palettePath) {
    const std::string folder = "objects/" + type + "/" + name;
    b.addToArchive("objects.kxd", folder + "/" + name + ".ani",
                   testkit::aniFile(
                       {{"objects", type, name}, {std::begin(kViews), std::end(kViews)}, -w / 2, w / 2, -(h - 4), 4}));
    for (int v = 0; v < 4; ++v) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.palette = palettePath;
        f.frameTime = frameTime;
        for (int i = 0; i < frames; ++i) {
            Picture p(w, h);
            paint(p, v, i);
            f.frames.push_back(p.frame());
        }
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], graphicFile(f));
    }
}

// One frame in each view, in the objects' palette or the one given.
void addArt(SampleGameBuilder& b, const std::string& type, const std::string& name, int w, int h,
            const std::function<void(Picture&, int view)>& paint, const char* palettePath = kPalette) {
    const std::string folder = "objects/" + type + "/" + name;
    b.addToArchive("objects.kxd", folder + "/" + name + ".ani",
                   testkit::aniFile(
                       {{"objects", type, name}, {std::begin(kViews), std::end(kViews)}, -w / 2, w / 2, -(h - 4), 4}));
    for (int v = 0; v < 4; ++v) {
        Picture p(w, h);
        paint(p, v);
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.palette = palettePath;
        f.frames = {p.frame()};
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], graphicFile(f));
    }
}

// A long low hall of brick under a wooden roof, lit from the side the view turns to.
void restaurant(Picture& p, int view) {
    p.ellipse(96, 70, 90, 6, kShadow);
    const bool leftLit = view % 2 == 0;
    p.rect(16, 34, 96, 70, kBrick + (leftLit ? 6 : 3));
    p.rect(96, 34, 176, 70, kBrick + (leftLit ? 3 : 6));
    for (int y = 0; y < 20; ++y)
        p.rect(12 + y, 14 + y, 180 - y, 15 + y, kWood + 2 + y / 4);
    for (int x = 28; x < 168; x += 24)
        p.rect(x, 46, x + 10, 58, kMetal + 7);
    p.rect(90, 52, 102, 70, kWood);
    // A row of four upper windows and, from the SE and SW, a coffee sign, where the night lighting of a
    // restaurant finds its window glass and sign (relative to the anchor at (96, 72)).
    const double panes[4][4][2] = {{{-90, -85}, {-34, -55}, {-34, -33}, {-90, -62}},
                                   {{-95, -10}, {-31, 20}, {-31, 43}, {-95, 12}},
                                   {{32, -41}, {78, -65}, {78, -43}, {32, -19}},
                                   {{4, -55}, {61, -84}, {61, -61}, {4, -32}}};
    const auto& q = panes[view];
    auto along = [](const double* a, const double* b, double t) {
        return std::pair<int, int>{int(std::lround(96 + a[0] + t * (b[0] - a[0]))),
                                   int(std::lround(72 + a[1] + t * (b[1] - a[1])))};
    };
    for (int i = 0; i < 4; ++i) {
        const double d = (i + 0.12) / 4, e = (i + 0.88) / 4;
        p.polygon({along(q[0], q[1], d), along(q[0], q[1], e), along(q[3], q[2], e), along(q[3], q[2], d)}, kMetal + 5);
    }
    if (view == 1)
        p.polygon({{129, -27},
                   {144, -22},
                   {156, -13},
                   {159, 2},
                   {153, 19},
                   {142, 32},
                   {128, 34},
                   {118, 28},
                   {114, 14},
                   {119, -6}},
                  kBark + 7);
    if (view == 2)
        p.polygon({{46, -24}, {61, -22}, {76, -6}, {88, 15}, {84, 33}, {71, 39}, {56, 31}, {44, 13}, {41, -8}},
                  kBark + 7);
    if (view == 1 || view == 2)
        p.ellipse(view == 1 ? 138 : 64, 20, 6, 5, kBrick + 7);
}

// A snack stand, 96x100 with its anchor at (48, 96): a counter box under a striped awning, a white sign board
// on posts seen from the NE and NW, a round red sign over a service window from the SE and SW, placed where the
// night lighting of a burger stand finds its sign and window panes.
// `awning` is the palette entry of the awning's coloured stripes.
void snackStand(Picture& p, int view, int awning = kBrick + 6) {
    auto at = [](std::vector<std::pair<int, int>> corners) { // from the anchor to the picture
        for (auto& [x, y] : corners) {
            x += 48;
            y += 96;
        }
        return corners;
    };
    p.ellipse(48, 95, 42, 4, kShadow);
    const bool leftLit = view % 2 == 0;
    p.rect(6, 52, 48, 96, kWood + (leftLit ? 6 : 3));
    p.rect(48, 52, 90, 96, kWood + (leftLit ? 3 : 6));
    for (int x = 2; x < 94; ++x)
        p.rect(x, 44, x + 1, 52, (x / 8) % 2 ? awning : kBark + 5);
    if (view == 0 || view == 3) {
        p.rect(18, 41, 21, 44, kMetal + 2);
        p.rect(74, 41, 77, 44, kMetal + 2);
        p.rect(7, 17, 86, 41, kBrick + 4);
        p.rect(9, 19, 84, 39, kBark + 7);
        for (int x = 14; x < 80; x += 10)
            p.rect(x, 24, x + 6, 34, kBrick + 7);
        return;
    }
    const bool se = view == 1;
    const std::vector<std::pair<int, int>> sign = se ? at({{8, -58},
                                                           {20, -64},
                                                           {31, -62},
                                                           {39, -54},
                                                           {40, -46},
                                                           {35, -36},
                                                           {22, -30},
                                                           {9, -31},
                                                           {3, -39},
                                                           {3, -49}})
                                                     : at({{-26, -68},
                                                           {-14, -66},
                                                           {-8, -58},
                                                           {-8, -48},
                                                           {-15, -40},
                                                           {-28, -40},
                                                           {-40, -47},
                                                           {-42, -57},
                                                           {-37, -64}});
    p.polygon(sign, kBrick + 7);
    const int cx = se ? 48 + 21 : 48 - 25, cy = se ? 96 - 47 : 96 - 54;
    p.ellipse(cx, cy, 9, 6, kBark + 7);
    p.rect(cx - 5, cy - 1, cx + 6, cy + 2, kBrick + 7);
    p.polygon(se ? at({{-15, -25}, {6, -16}, {6, 1}, {-15, -7}}) : at({{-43, -29}, {-22, -38}, {-22, -19}, {-43, -9}}),
              kMetal + 5);
}

// The snack stand in use, `frame` 0 to 2: a vendor in a white cap hands a hot dog over.
void servingStand(Picture& p, int view, int frame, int awning) {
    snackStand(p, view, awning);
    // In the service window from the SE and SW, over the counter from the NE and NW.
    const int x = view == 1 ? 43 : view == 2 ? 15 : 48, y = view == 1 ? 78 : view == 2 ? 66 : 62;
    p.ellipse(x, y, 5, 5, kWood + 7);               // the face
    p.rect(x - 5, y - 8, x + 6, y - 4, kBark + 7);  // the cap
    p.rect(x - 6, y + 5, x + 7, y + 14, kBark + 6); // the apron
    const int reach = frame == 1 ? 4 : frame == 2 ? 8 : 0;
    p.rect(x + 6, y + 7, x + 10 + reach, y + 9, kWood + 7);          // the arm
    p.rect(x + 9 + reach, y + 5, x + 15 + reach, y + 8, kBrick + 5); // the hot dog
}

// The open kitchen yard drawn just behind the hall.
void yard(Picture& p, int) {
    p.rect(30, 28, 162, 40, kMetal + 2);
}

// A metal can; `level` 0 empty, 1 half, 2 full of trash above its rim.
void trashCan(Picture& p, int view, int level) {
    p.ellipse(10, 26, 8, 2, kShadow);
    p.rect(4, 8, 16, 26, kMetal + 3 + view % 2);
    p.ellipse(10, 8, 6, 2, kMetal + 6);
    if (level > 0)
        p.ellipse(10, 8, 5, 1, kWood + 1);
    if (level > 1)
        p.ellipse(10, 6, 5, 3, kWood + 4);
}

void birch(Picture& p, int view) {
    p.ellipse(20, 56, 12, 3, kShadow);
    p.rect(18, 24, 22, 57, kBark + 6);
    for (int y = 28; y < 56; y += 6)
        p.rect(18 + view % 2, y, 20 + view % 2, y + 1, 0);
    p.ellipse(20, 18, 16, 16, kLeaf + 3);
    p.ellipse(14 + view * 3, 14, 6, 6, kLeaf + 6);
}

void bench(Picture& p, int view) {
    p.ellipse(16, 18, 14, 2, kShadow);
    const int slope = view % 2 == 0 ? 1 : -1;
    for (int x = 2; x < 30; ++x) {
        const int y = 10 + slope * (x - 16) / 4;
        p.set(x, y, kWood + 5);
        p.set(x, y + 1, kWood + 4);
        p.set(x, y - 4, kWood + 6);
    }
    p.rect(4, 12, 6, 18, kMetal);
    p.rect(26, 12, 28, 18, kMetal);
}

// The park bench: red painted slats on a black iron frame with arm rests. From the NE and SE its back stands
// behind the seat; from the SW and NW the back is nearer and hides the seat's rear.
void parkBench(Picture& p, int view) {
    p.ellipse(16, 19, 13, 2, kShadow);
    const int slope = view % 2 == 0 ? 1 : -1;
    const bool backNear = view >= 2;
    auto rail = [&](int dy, int colour) {
        for (int x = 3; x < 29; ++x)
            p.set(x, 12 + dy + slope * (x - 16) / 5, colour);
    };
    auto back = [&] {
        for (int dy : {-8, -7, -5, -4})
            rail(dy, kBrick + (dy % 2 ? 4 : 6));
    };
    if (!backNear)
        back();
    rail(-1, kBrick + 7); // the seat, lit from above
    rail(0, kBrick + 6);
    rail(1, kBrick + 3);
    if (backNear)
        back();
    for (int x : {4, 26}) {
        const int y = 12 + slope * (x - 16) / 5;
        p.rect(x, y - 8, x + 2, y + 6, 0);     // the iron ends
        p.rect(x - 1, y - 3, x + 3, y - 2, 0); // the arm rests
    }
}

// A handful of pebbles on the grass: round stones in light and dark greys, a different scatter in each view.
void pebbles(Picture& p, int view) {
    static const int kStones[6][4] = {{6, 14, 4, 3},  {14, 16, 3, 2}, {20, 12, 4, 3},
                                      {11, 10, 3, 2}, {25, 16, 3, 2}, {17, 8, 2, 2}};
    for (int i = 0; i < 6; ++i) {
        const int* s = kStones[(i + view) % 6];
        const int x = view % 2 ? 32 - s[0] : s[0];
        p.ellipse(x, s[1] + s[3], s[2], 1, kShadow);
        p.ellipse(x, s[1], s[2], s[3], kMetal + 2 + (i * 3) % 6);
        p.set(x - 1, s[1] - s[3] + 1, kBark + 7); // the light catches each stone's top
    }
}

// A broad oak: a short thick trunk under a wide crown.
void oak(Picture& p, int view) {
    p.ellipse(24, 56, 18, 3, kShadow);
    p.rect(20, 30, 28, 57, kBark + 4);
    p.ellipse(24, 22, 22, 16, kLeaf + 2);
    p.ellipse(14 + view * 4, 16, 8, 6, kLeaf + 5);
}

std::string definition(const std::string& type, int nameId, const std::string& integers, const std::string& extra,
                       const std::string& name, const std::vector<const char*>& members) {
    std::string out =
        "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = " + type + "\r\n\r\n[Member]\r\n";
    for (const char* m : members)
        out += std::string(m) + "\r\n";
    out += "\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) + "\r\n" + integers + extra +
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name + "\r\n";
    return out;
}

// A definition with the picture of the buy lists.
std::string withIcon(const std::string& file, const std::string& text) {
    return text + "\r\n[Icon]\r\nIcon = " + itemPicture(file) + "\r\n";
}

const char kRegistry[] = "; The sample game's own buildings and scenery\r\n"
                         "[building]\r\n"
                         "restrant = scenery/building/restrant.ai\r\n"
                         "[other]\r\n"
                         "trshcan = scenery/other/trshcan.ai\r\n"
                         "woodbench = scenery/other/woodbench.ai\r\n"
                         "[foliage]\r\n"
                         "birch = scenery/foliage/birch.ai\r\n";

const char kUnlocks[] = "[goals]\r\ngoal = objects\r\n\r\n[objects]\r\nvalue = 0\r\ntarga = objectItems\r\n\r\n"
                        "[objectItems]\r\nid = 5401\r\nid = 5402\r\nid = 5403\r\nid = 5404\r\n";

} // namespace

void addObjects(SampleGameBuilder& b) {
    b.addToArchive("objects.kxd", kPalette, testkit::palFile(objectPaletteColours()));
    b.addToArchive("items.kxd", "sampleobjects.cfg", kRegistry);
    b.addToArchive("items.kxd", "freeform/unlockobjects.scn", kUnlocks);
    b.addToArchive("scenery.kxd", "scenery/building/restrant.ai",
                   withIcon("scenery/building/restrant.ai",
                            definition("building", 5401,
                                       "cPurchaseCost = 2500\r\ncFootprintX = 6\r\ncFootprintY = 6\r\ncCapacity = 8\r\n"
                                       "cUpkeep = 40\r\n",
                                       "\r\n[Characteristics/Floats]\r\ncDefaultCost = 6.5\r\n"
                                       "\r\n[Animations]\r\nidle = idle\r\nbg = bg\r\nused = used\r\n",
                                       "Sample Restaurant", {"building", "structures"})));
    b.addToArchive(
        "scenery.kxd", "scenery/other/trshcan.ai",
        withIcon("scenery/other/trshcan.ai",
                 definition("scenery", 5402, "cPurchaseCost = 40\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n",
                            "\r\n[Animations]\r\nidle = idle\r\nempty = idle\r\nhalf = half\r\nfull = full\r\n",
                            "Trash Can", {"scenery"})));
    b.addToArchive("scenery.kxd", "scenery/foliage/birch.ai",
                   withIcon("scenery/foliage/birch.ai",
                            definition("scenery", 5403, "cPurchaseCost = 70\r\ncHabitat = 9412\r\ncHeight = 3\r\n", "",
                                       "Birch", {"foliage", "scenery"})));
    // A palm for the Lab's planting script; no buy list offers it.
    b.addToArchive(
        "scenery.kxd", "scenery/foliage/palm.ai",
        definition("scenery", 5405, "cPurchaseCost = 80\r\ncHeight = 3\r\n", "", "Palm", {"foliage", "scenery"}));
    b.addToArchive("scenery.kxd", "scenery/other/woodbench.ai",
                   withIcon("scenery/other/woodbench.ai",
                            definition("scenery", 5404, "cPurchaseCost = 60\r\ncFootprintX = 2\r\ncFootprintY = 1\r\n",
                                       "", "Wooden Bench", {"scenery"})));

    addArt(b, "restrant", "idle", 192, 76, restaurant);
    addArt(b, "restrant", "bg", 192, 76, yard);
    addArt(b, "snack", "idle", 96, 100, [](Picture& p, int v) { snackStand(p, v); });
    addArt(b, "trshcan", "idle", 20, 30, [](Picture& p, int v) { trashCan(p, v, 0); });
    addArt(b, "trshcan", "half", 20, 30, [](Picture& p, int v) { trashCan(p, v, 1); });
    addArt(b, "trshcan", "full", 20, 30, [](Picture& p, int v) { trashCan(p, v, 2); });
    addArt(b, "birch", "idle", 40, 60, birch);
    addArt(b, "palm", "idle", 40, 60, birch);
    // The oak of the item catalogue, which the beginner scenario asks to plant.
    addArt(b, "oak", "idle", 48, 60, oak);
    addArt(b, "woodbench", "idle", 32, 22, bench);
    // The expansion items' bench and pebbles, under their files' own names.
    addArt(b, "bench", "idle", 32, 22, parkBench);
    addArt(b, "pebbles", "idle", 32, 22, pebbles);
    // The hot dog stand is the snack stand with its awning's stripes in the entries that its paint replaces.
    addArt(
        b, "hdogstnd", "idle", 96, 100, [](Picture& p, int v) { snackStand(p, v, kHotDogAwning + 13); },
        kHotDogStandPalette);
    addFrames(
        b, "hdogstnd", "used", 96, 100, 3, 150,
        [](Picture& p, int v, int frame) { servingStand(p, v, frame, kHotDogAwning + 13); }, kHotDogStandPalette);
}

} // namespace sample

} // namespace kx1
