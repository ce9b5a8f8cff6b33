// The sample game's fences: a habitat fence with its gate, decayed and broken looks, tank walls (the marine show's
// home and show walls among them), a zoo wall and the decay range of fence pieces, each with pictures drawn by code;
// and the pictures of the catalogue's wooden fence and glass tank wall.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// Black, then eight shades of a colour from dark to light.
std::string palette(int r, int g, int b) {
    std::vector<uint32_t> colours = {rgb(0, 0, 0)};
    for (int i = 0; i < 8; ++i)
        colours.push_back(rgb(static_cast<uint8_t>(r * (4 + i) / 11), static_cast<uint8_t>(g * (4 + i) / 11),
                              static_cast<uint8_t>(b * (4 + i) / 11)));
    return testkit::palFile(colours);
}

// Posts and rails along a tile's side as the view sees it: the side runs across the picture's 32 pixels and
// 16 pixels down to the right (`slope` 1) or up to the right (-1) through the anchor at (16, 24). `gap`
// leaves a hole in the rails (a gate's opening, or a broken fence), `lean` tilts the posts (a worn fence).
int fencePixel(int x, int y, int slope, int gap, int lean, bool solid) {
    const int w = 32, h = 32, tall = 20;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return -1;
    const int base = 24 + slope * (2 * x - 31) / 4; // the ground line under column x
    const int up = base - y;                        // height above the ground line
    if (up < 0 || up >= tall)
        return -1;
    if (solid)
        return up >= tall - 4 ? 8 : 3 + (x + y) % 3;
    for (int post = 2; post < w; post += 10) {
        int px = post + (lean * up) / tall;
        if (x >= px && x < px + 2)
            return 6;
    }
    const bool rail = (up >= 12 && up < 14) || (up >= 4 && up < 6);
    if (rail && !(x >= 12 && x < 12 + gap))
        return 4;
    return -1;
}

// The views in which a side runs down to the right; in the others it runs up.
bool fallingView(const std::string& direction) {
    return direction == "NE" || direction == "SW" || direction == "N" || direction == "S";
}

void addFenceArt(SampleGameBuilder& b, const std::string& type, const std::string& set, const std::string& look,
                 const std::string& pal, int gap, int lean, bool solid) {
    const std::string folder = "fences/" + type + "/" + set + "/" + look;
    b.addToArchive(
        "items.kxd", folder + "/" + look + ".ani",
        testkit::aniFile(
            {{"fences", type, set, look}, {std::begin(kDirections), std::end(kDirections)}, -16, 16, -24, 8}));
    for (const char* direction : kDirections) {
        const int slope = fallingView(direction) ? 1 : -1;
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 100;
        f.palette = pal;
        f.frames.push_back(testkit::frameFromPicture(
            32, 32, [&](int x, int y) { return fencePixel(x, y, slope, gap, lean, solid); }, 16, 24));
        b.addToArchive("items.kxd", folder + "/" + direction, testkit::graphicFile(f));
    }
}

std::string definition(const std::string& members, const std::string& name, const std::string& integers,
                       const std::string& extra, const std::string& file) {
    return "; Sample fence written for the KX1-Engine test game\r\n[Global]\r\nType = fence\r\n\r\n[Member]\r\n" +
           members + "\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = " + itemPicture(file) + "\r\n\r\n[Characteristics/Integers]\r\n" + integers +
           "\r\n" + extra;
}

const char kRegistry[] = "; Fences of the sample game\r\n"
                         "[fences]\r\n"
                         "samplefence = fences/samplefence/samplefence.ai\r\n"
                         "samplezoowall = fences/samplezoowall/samplezoowall.ai\r\n"
                         "[tankwall]\r\n"
                         "sampletankwall = fences/sampletankwall/sampletankwall.ai\r\n"
                         "tankwal2 = fences/tankwal2.ai\r\n"
                         "tankwal3 = fences/tankwal3/tankwal3.ai\r\n";

} // namespace

void addTankWallArt(SampleGameBuilder& b, const std::string& type, const std::string& pal, int r, int g, int bl) {
    b.addToArchive("items.kxd", pal, palette(r, g, bl));
    addFenceArt(b, type, "f", "idle", pal, 0, 0, true);
    addFenceArt(b, type, "g", "idle", pal, 10, 0, true);
}

void addWornFenceArt(SampleGameBuilder& b, const std::string& type, const std::string& pal) {
    addFenceArt(b, type, "f", "det", pal, 0, 3, true);
    addFenceArt(b, type, "f", "broke", pal, 8, 6, true);
}

// Every piece of a tank wall, back and front, low, middle and top, draws the one solid picture, so that a
// tank's insides (its back walls and water) are built into the tank's own view.
std::string tankWallPieces() {
    std::string pieces;
    for (const char* piece : {"blidle", "mlidle", "tlidle", "bmidle", "mmidle", "tmidle", "bridle", "mridle", "tridle",
                              "blridle", "mlridle", "tlridle", "tblidle", "tbmidle", "tbridle"})
        pieces += std::string(piece) + " = idle\r\n";
    return pieces;
}

void addFences(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "fencing.cfg", kRegistry);
    // A fence loses a point of life every 10 to 30 minutes of play: a new pen stands for more than a year
    // before it breaks, so a zoo without a maintenance worker keeps its animals for its first months.
    b.addToArchive("items.kxd", "fences/fence.ai", "[Decay]\r\nminDecayTime = 600000\r\nmaxDecayTime = 1800000\r\n");

    const std::string wood = "fences/samplefence/samplefence.pal";
    const std::string glass = "fences/sampletankwall/sampletankwall.pal";
    const std::string stone = "fences/samplezoowall/samplezoowall.pal";
    b.addToArchive("items.kxd", wood, palette(170, 110, 60));
    b.addToArchive("items.kxd", glass, palette(120, 200, 230));
    b.addToArchive("items.kxd", stone, palette(180, 175, 160));

    b.addToArchive("items.kxd", "fences/samplefence/samplefence.ai",
                   definition("fence\r\nhabitatfences\r\n", "Sample Fence",
                              "cNameID = 5212\r\ncPurchaseCost = 50\r\ncHeight = 2\r\n",
                              "[HabitatFence]\r\n\r\n"
                              "[f/Characteristics/Integers]\r\ncLife = 10\r\ncDecayedLife = 5\r\ncDecayDelta = 25\r\n"
                              "cStrength = 200\r\ncSeeThrough = 1\r\n\r\n"
                              "[g/Characteristics/Integers]\r\ncPurchaseCost = 80\r\ncSeeThrough = 1\r\n\r\n"
                              "[f/Animations]\r\nidle = idle\r\ndet = det\r\nbroke = broke\r\n\r\n"
                              "[g/Animations]\r\nidle = idle\r\n",
                              "fences/samplefence/samplefence.ai"));
    addFenceArt(b, "samplefence", "f", "idle", wood, 0, 0, false);
    addFenceArt(b, "samplefence", "f", "det", wood, 0, 3, false);
    addFenceArt(b, "samplefence", "f", "broke", wood, 8, 6, false);
    addFenceArt(b, "samplefence", "g", "idle", wood, 10, 0, false);

    b.addToArchive(
        "items.kxd", "fences/sampletankwall/sampletankwall.ai",
        definition("fence\r\naqua\r\nhabitatfences\r\n", "Sample Tank Wall", "cPurchaseCost = 120\r\ncHeight = 4\r\n",
                   "[TankFence]\r\n\r\n"
                   "[f/Characteristics/Integers]\r\ncLife = 20\r\ncStrength = 1000\r\ncSeeThrough = 1\r\n\r\n"
                   "[f/Animations]\r\nidle = idle\r\n" +
                       tankWallPieces(),
                   "fences/sampletankwall/sampletankwall.ai"));
    addFenceArt(b, "sampletankwall", "f", "idle", glass, 0, 0, true);

    // The marine show's two walls: a deep home tank's and a show tank's, whose shared wall links the two.
    // The home tank's wall is the buy list's first fence from January, so its file lies beside its art folder
    // and its name id is in the unlock months.
    const struct {
        const char* name;
        const char* file;
        const char* title;
        bool show;
        int r, g, b;
    } marine[] = {{"tankwal2", "fences/tankwal2.ai", "Deep Tank Wall", false, 100, 180, 210},
                  {"tankwal3", "fences/tankwal3/tankwal3.ai", "Show Tank Wall", true, 150, 210, 240}};
    const std::string wallPieces = tankWallPieces();
    for (const auto& m : marine) {
        const std::string file = m.file;
        const std::string pal = std::string("fences/") + m.name + "/" + m.name + ".pal";
        b.addToArchive("items.kxd", pal, palette(m.r, m.g, m.b));
        b.addToArchive("items.kxd", file,
                       definition("fence\r\naqua\r\nhabitatfences\r\n", m.title,
                                  std::string("cPurchaseCost = 150\r\ncHeight = 4\r\n") +
                                      (m.show ? "cIsShowFence = 1\r\n"
                                              : "cNameID = " + std::to_string(kHomeTankWallNameId) + "\r\n"),
                                  std::string("[TankFence]\r\n\r\n"
                                              "[f/Characteristics/Integers]\r\ncLife = 20\r\ncStrength = 1000\r\n"
                                              "cSeeThrough = 1\r\n\r\n"
                                              "[f/Animations]\r\nidle = idle\r\n") +
                                      wallPieces + (m.show ? "portal = portal\r\n" : ""),
                                  file));
        addFenceArt(b, m.name, "f", "idle", pal, 0, 0, true);
    }

    b.addToArchive("items.kxd", "fences/samplezoowall/samplezoowall.ai",
                   definition("fence\r\nzoowall\r\n", "Sample Zoo Wall", "cPurchaseCost = 200\r\ncHeight = 6\r\n",
                              "[HabitatFence]\r\n\r\n[f/Animations]\r\nidle = idle\r\n",
                              "fences/samplezoowall/samplezoowall.ai"));
    addFenceArt(b, "samplezoowall", "f", "idle", stone, 0, 0, true);

    // The catalogue's wooden fence and glass tank wall (SampleCatalog) in colours of their own.
    const std::string darkWood = "fences/wood/wood.pal";
    const std::string clearGlass = "fences/tank/tank.pal";
    b.addToArchive("items.kxd", darkWood, palette(130, 80, 40));
    b.addToArchive("items.kxd", clearGlass, palette(90, 170, 220));
    addFenceArt(b, "wood", "f", "idle", darkWood, 0, 0, false);
    addFenceArt(b, "wood", "f", "det", darkWood, 0, 3, false);
    addFenceArt(b, "wood", "f", "broke", darkWood, 8, 6, false);
    addFenceArt(b, "tank", "f", "idle", clearGlass, 0, 0, true);
}

} // namespace sample

} // namespace kx1
