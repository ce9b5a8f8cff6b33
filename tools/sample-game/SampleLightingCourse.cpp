// The lit content of the sample game that the lighting's detail and material checks walk: a course of thirty
// further land fences (seven of them with swinging gates of their own), ten prehistoric species whose electric
// fence test throws sparks, the adult guests' camera with its flash, and the shops, houses, torches, gates,
// fountains and ponds that the lighting's authored tables give lit windows, signs, flames and water. Each lit
// item is drawn as a plain building, post, pond, tree or arch, and its windows, signs and flames are painted
// where its lighting definition outlines them, in colours its regions accept.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "lighting/LightingAssets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

const char* const kEightDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// ---- the fence course

// Black, then eight shades of a colour from dark to light.
std::string shades(int r, int g, int b) {
    std::vector<uint32_t> colours = {rgb(0, 0, 0)};
    for (int i = 0; i < 8; ++i)
        colours.push_back(rgb(static_cast<uint8_t>(r * (4 + i) / 11), static_cast<uint8_t>(g * (4 + i) / 11),
                              static_cast<uint8_t>(b * (4 + i) / 11)));
    return testkit::palFile(colours);
}

enum class Build { Rails, Picket, Mesh, Bars, Logs, LowWall };

struct FenceLook {
    const char* key;
    const char* title;
    Build build;
    int r, g, b;
    bool gate;
};

const FenceLook kFenceLooks[] = {
    {"crsrail1", "Split Rail Fence", Build::Rails, 170, 120, 70, true},
    {"crspick1", "White Picket Fence", Build::Picket, 240, 240, 230, true},
    {"crsmesh1", "Chain Link Fence", Build::Mesh, 170, 175, 180, true},
    {"crsbars1", "Iron Bar Fence", Build::Bars, 90, 95, 110, true},
    {"crslogs1", "Log Fence", Build::Logs, 140, 90, 50, true},
    {"crswall1", "Low Brick Wall", Build::LowWall, 190, 90, 70, true},
    {"crsbamb1", "Bamboo Fence", Build::Bars, 200, 190, 90, true},
    {"crsrail2", "Ranch Fence", Build::Rails, 210, 200, 180, false},
    {"crspick2", "Green Picket Fence", Build::Picket, 90, 170, 90, false},
    {"crsmesh2", "Aviary Mesh", Build::Mesh, 200, 200, 200, false},
    {"crsbars2", "Bronze Bar Fence", Build::Bars, 180, 130, 60, false},
    {"crslogs2", "Birch Log Fence", Build::Logs, 220, 215, 200, false},
    {"crswall2", "Low Stone Wall", Build::LowWall, 160, 160, 150, false},
    {"crsrail3", "Red Rail Fence", Build::Rails, 200, 70, 60, false},
    {"crspick3", "Blue Picket Fence", Build::Picket, 90, 120, 210, false},
    {"crsmesh3", "Green Mesh Fence", Build::Mesh, 90, 150, 100, false},
    {"crsbars3", "Black Iron Fence", Build::Bars, 60, 60, 70, false},
    {"crslogs3", "Pine Log Fence", Build::Logs, 170, 130, 80, false},
    {"crswall3", "Low Sandstone Wall", Build::LowWall, 220, 190, 130, false},
    {"crsrail4", "Grey Rail Fence", Build::Rails, 150, 150, 150, false},
    {"crspick4", "Yellow Picket Fence", Build::Picket, 230, 210, 80, false},
    {"crsmesh4", "Black Mesh Fence", Build::Mesh, 70, 70, 80, false},
    {"crsbars4", "Silver Bar Fence", Build::Bars, 200, 205, 215, false},
    {"crslogs4", "Dark Log Fence", Build::Logs, 100, 70, 40, false},
    {"crswall4", "Low Slate Wall", Build::LowWall, 110, 115, 130, false},
    {"crsrail5", "Teal Rail Fence", Build::Rails, 70, 160, 160, false},
    {"crspick5", "Pink Picket Fence", Build::Picket, 230, 150, 180, false},
    {"crsmesh5", "Copper Mesh Fence", Build::Mesh, 190, 120, 80, false},
    {"crsbars5", "Green Bar Fence", Build::Bars, 70, 130, 70, false},
    {"crswall5", "Low Marble Wall", Build::LowWall, 235, 235, 235, false},
};

// The palette index (1 to 8) of a fence pixel, or -1: the side runs across the 32 pixels and 16 down to the
// right (slope 1) or up (-1) through the anchor at (16, 24). `open` (0 to 1) swings a gate's middle away.
int courseFencePixel(Build build, int x, int y, int slope, double open) {
    if (x < 0 || y < 0 || x >= 32 || y >= 32)
        return -1;
    const int base = 24 + slope * (2 * x - 31) / 4;
    const int up = base - y;
    const int tall = build == Build::LowWall ? 12 : 18;
    if (up < 0 || up >= tall)
        return -1;
    const int gapWidth = static_cast<int>(std::lround(open * 12));
    if (x >= 10 && x < 10 + gapWidth)
        return -1;
    switch (build) {
    case Build::Rails:
        if (x % 10 < 2)
            return 7;
        return (up >= 12 && up < 14) || (up >= 5 && up < 7) ? 5 : -1;
    case Build::Picket:
        if (x % 3 == 0)
            return up == tall - 1 ? -1 : 8;
        return up >= 11 && up < 13 ? 6 : -1;
    case Build::Mesh:
        if (x % 10 < 2)
            return 4;
        return (x + up) % 4 == 0 || (x - up + 64) % 4 == 0 ? 6 : -1;
    case Build::Bars:
        if (x % 4 == 0)
            return 5;
        return up >= tall - 2 ? 7 : -1;
    case Build::Logs:
        return up % 6 < 4 ? 3 + (up / 6) % 3 + (x % 7 == 0) : (x % 10 < 3 ? 2 : -1);
    case Build::LowWall:
        return up >= tall - 2 ? 8 : ((y / 3 + (up / 3 % 2) * 2 + x / 5) % 2 ? 5 : 4);
    }
    return -1;
}

bool fallingView(const std::string& direction) {
    return direction == "NE" || direction == "SW" || direction == "N" || direction == "S";
}

void addCourseFenceArt(SampleGameBuilder& b, const FenceLook& look, const std::string& set, const std::string& state,
                       const std::string& pal, int frames, double lean) {
    const std::string folder = std::string("fences/") + look.key + "/" + set + "/" + state;
    b.addToArchive("items.kxd", folder + "/" + state + ".ani",
                   testkit::aniFile({{"fences", look.key, set, state},
                                     {std::begin(kEightDirections), std::end(kEightDirections)},
                                     -16,
                                     16,
                                     -24,
                                     8}));
    for (const char* direction : kEightDirections) {
        const int slope = fallingView(direction) ? 1 : -1;
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 100;
        f.palette = pal;
        for (int i = 0; i < frames; ++i) {
            const double open = frames > 1 ? double(i) / (frames - 1) : 0.0;
            f.frames.push_back(testkit::frameFromPicture(
                32, 32,
                [&](int x, int y) {
                    // A worn fence leans: each row shifts by its height.
                    const int shifted = x - static_cast<int>(lean * (24 - y) / 18.0);
                    return courseFencePixel(look.build, shifted, y, slope, open);
                },
                16, 24));
        }
        b.addToArchive("items.kxd", folder + "/" + direction, testkit::graphicFile(f));
    }
}

std::string fenceDefinition(const FenceLook& look, int index) {
    const std::string file = std::string("fences/") + look.key + "/" + look.key + ".ai";
    std::string gate = look.gate ? "\r\n[g/Characteristics/Integers]\r\ncPurchaseCost = 90\r\ncSeeThrough = 1\r\n"
                                   "\r\n[g/Animations]\r\nidle = idle\r\n"
                                 : "";
    return "; Sample fence written for the KX1-Engine test game\r\n[Global]\r\nType = fence\r\n\r\n[Member]\r\n"
           "fence\r\nlights\r\n\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = " +
           std::string(look.title) + "\r\n\r\n[Icon]\r\nIcon = " + itemPicture(file) +
           "\r\n\r\n[Characteristics/Integers]\r\ncPurchaseCost = " + std::to_string(40 + 5 * index) +
           "\r\ncHeight = 2\r\n\r\n[HabitatFence]\r\n\r\n"
           "[f/Characteristics/Integers]\r\ncLife = 10\r\ncDecayedLife = 5\r\ncDecayDelta = 25\r\n"
           "cStrength = 200\r\ncSeeThrough = 1\r\n\r\n"
           "[f/Animations]\r\nidle = idle\r\ndet = det\r\nbroke = broke\r\n" +
           gate;
}

void addFenceCourse(SampleGameBuilder& b, std::string& registry) {
    registry += "[fences]\r\n";
    int index = 0;
    for (const FenceLook& look : kFenceLooks) {
        const std::string file = std::string("fences/") + look.key + "/" + look.key + ".ai";
        const std::string pal = std::string("fences/") + look.key + "/" + look.key + ".pal";
        registry += std::string(look.key) + " = " + file + "\r\n";
        b.addToArchive("items.kxd", file, fenceDefinition(look, index++));
        b.addToArchive("items.kxd", pal, shades(look.r, look.g, look.b));
        addCourseFenceArt(b, look, "f", "idle", pal, 1, 0);
        addCourseFenceArt(b, look, "f", "det", pal, 1, 3);
        addCourseFenceArt(b, look, "f", "broke", pal, 1, 6);
        if (look.gate)
            addCourseFenceArt(b, look, "g", "idle", pal, 6, 0);
    }
}

// ---- the prehistoric species

struct Prehistoric {
    const char* key;
    const char* title;
    int nameId;
    int width, height; // the frame
    int body;          // half-length of the body seen from the side
    int tall;          // the head's height above the back
    int colour;
};

// The ankylosaur of the stock benchmark zoo walks with the zebra's art; it gets only its fence test and its buy
// lists' picture here.
const Prehistoric kAnkylo = {"ankylo", "Ankylosaurus", 5721, 64, 40, 22, 4, cube(2, 3, 1)};

const Prehistoric kPrehistoric[] = {
    {"allo", "Allosaurus", 5940, 64, 56, 18, 22, cube(3, 2, 1)},
    {"caudipt", "Caudipteryx", 5941, 40, 40, 10, 14, cube(4, 3, 2)},
    {"coelo", "Coelophysis", 5942, 48, 44, 12, 16, cube(3, 3, 1)},
    {"iguano", "Iguanodon", 5943, 64, 56, 20, 20, cube(1, 3, 2)},
    {"lambeo", "Lambeosaurus", 5944, 64, 60, 20, 24, cube(2, 2, 3)},
    {"smilo", "Smilodon", 5945, 48, 36, 14, 6, cube(4, 3, 1)},
    {"spino", "Spinosaurus", 5946, 72, 60, 24, 22, cube(3, 1, 1)},
    {"trex", "Tyrannosaurus", 5947, 72, 64, 24, 26, cube(2, 1, 0)},
    {"velocira", "Velociraptor", 5948, 48, 40, 12, 14, cube(3, 2, 2)},
};

constexpr int kFenceTestFrames = 56;

std::string prehistoricDefinition(const Prehistoric& s) {
    const std::string folder = std::string("animals/") + s.key + "/m";
    return "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\nDefaultSubtype = "
           "m\r\n"
           "\r\n[Member]\r\nanimals\r\ndinosaur\r\n"
           "\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(s.nameId) +
           "\r\ncPurchaseCost = 6000\r\n"
           "\r\n[m/Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = 2\r\ncNumberAnimalsMax = 4\r\n"
           "\r\n[m]\r\nanimPath = " +
           folder +
           "\r\n\r\n[m/Animations]\r\nstand = stand\r\nidle = stand\r\nwalk = stand\r\ntest_fence = test_fence\r\n"
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " +
           s.title + "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/" + s.key + "\r\n";
}

// A body on two legs (or four, for the short-necked), longer across the view for the sideways directions, with
// the head ahead on the side it faces.
void paintPrehistoric(Picture& p, const Prehistoric& s, int direction) {
    const int cx = s.width / 2, ground = s.height - 4;
    const int side = direction % 4 == 2 ? s.body : direction % 2 == 1 ? s.body * 3 / 4 : s.body / 2;
    const int back = ground - 12;
    p.ellipse(cx, back, side, 7, s.colour);
    for (int leg : {-side / 2, side / 2 - 2})
        p.rect(cx + leg, back, cx + leg + 3, ground, s.colour);
    const int ahead = direction == 0 || direction == 4 ? 0 : direction < 4 ? side : -side;
    p.rect(cx + ahead - 2, back - s.tall, cx + ahead + 2, back, s.colour);
    p.ellipse(cx + ahead, back - s.tall, 5, 4, s.colour);
    p.set(cx + ahead + (ahead >= 0 ? 2 : -2), back - s.tall - 1, grey(2));
    // The tail behind.
    p.line(cx - ahead, back, cx - ahead * 3 / 2, back + 4, s.colour, 3);
}

// The species' picture in the buy lists: its side view cropped to the drawn pixels, shrunk (nearest pixel) to fit
// 46 x 38 if it is larger, outlined and centred in 48 x 40.
Picture prehistoricIcon(const Prehistoric& s) {
    Picture side(s.width, s.height);
    paintPrehistoric(side, s, 2);
    int x0 = side.w, y0 = side.h, x1 = 0, y1 = 0;
    for (int y = 0; y < side.h; ++y)
        for (int x = 0; x < side.w; ++x)
            if (side.at(x, y) >= 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    const int w = x1 - x0, h = y1 - y0;
    constexpr int kFitW = 46, kFitH = 38;
    // The larger of the two shrinks as a fraction num / den.
    const bool byWidth = w * kFitH >= h * kFitW;
    const int num = std::min(byWidth ? kFitW : kFitH, byWidth ? w : h), den = byWidth ? w : h;
    const int iw = w * num / den, ih = h * num / den;
    Picture icon(48, 40);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            icon.set((48 - iw) / 2 + x, (40 - ih) / 2 + y, side.at(x0 + x * den / num, y0 + y * den / num));
    icon.outline(grey(2));
    return icon;
}

// Sparks of the fence test: from frame 7 on, zigzags of hot yellow and white crackle over the body, moving from
// frame to frame; the first frames show the animal reaching for the fence.
void paintSparks(Picture& p, const Prehistoric& s, int frame) {
    if (frame < 7)
        return;
    const int cx = s.width / 2, back = s.height - 16;
    const int hot = cube(5, 5, 0);
    for (int k = 0; k < 3; ++k) {
        int x = cx - s.body + ((frame * 5 + k * 11) % (2 * s.body));
        int y = back - 10 - k * 4;
        for (int step = 0; step < 5; ++step) {
            const int nx = x + ((step + frame + k) % 2 ? 3 : -3), ny = y + 3;
            p.line(x, y, nx, ny, hot, 1);
            x = nx;
            y = ny;
        }
        p.set(x, y, kWhite);
    }
}

void addPrehistoricArt(SampleGameBuilder& b, const Prehistoric& s, const std::string& state, int frames) {
    const std::string folder = std::string("animals/") + s.key + "/m/" + state;
    b.addToArchive("animals.kxd", folder + "/" + state + ".ani",
                   testkit::aniFile({{"animals", s.key, "m", state},
                                     {std::begin(kEightDirections), std::end(kEightDirections)},
                                     -s.width / 2,
                                     s.width / 2,
                                     -(s.height - 4),
                                     4}));
    for (int d = 0; d < 8; ++d) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 80;
        f.palette = kInterfacePalette;
        for (int i = 0; i < frames; ++i) {
            Picture p(s.width, s.height);
            paintPrehistoric(p, s, d);
            if (frames > 1)
                paintSparks(p, s, i);
            f.frames.push_back(p.frame(int16_t(s.width / 2), int16_t(s.height - 4)));
        }
        b.addToArchive("animals.kxd", folder + "/" + kEightDirections[d], testkit::graphicFile(f));
    }
}

void addPrehistoricSpecies(SampleGameBuilder& b, std::string& registry) {
    registry += "[animals]\r\n";
    for (const Prehistoric& s : kPrehistoric)
        registry += std::string(s.key) + " = animals/" + s.key + ".ai\r\n";
    for (const Prehistoric& s : kPrehistoric)
        registry += std::string("[") + s.key + "/subtypes]\r\nm\r\n";
    for (const Prehistoric& s : kPrehistoric) {
        b.addToArchive("animals.kxd", std::string("animals/") + s.key + ".ai", prehistoricDefinition(s));
        addPrehistoricArt(b, s, "stand", 1);
        addPrehistoricArt(b, s, "test_fence", kFenceTestFrames);
    }
    addPrehistoricArt(b, kAnkylo, "test_fence", kFenceTestFrames);
    for (const Prehistoric& s : kPrehistoric)
        addStillAnimation(b, "items.kxd", std::string("ui/sample/items/") + s.key, prehistoricIcon(s),
                          kInterfacePalette);
    addStillAnimation(b, "items.kxd", "ui/sample/items/ankylo", prehistoricIcon(kAnkylo), kInterfacePalette);
}

// ---- the adult guests' camera pose

constexpr int kCameraFrames = 16, kFlashFrame = 13;

// An adult guest holding a camera over the head, its flash going off in one frame: colours 2 the body, 3 the
// skin, 4 the hair (as the guest's other art), 5 the camera and 6 the flash.
int cameraPixel(int x, int y, int frame) {
    const int w = 28, ax = 14, foot = 38; // the anchor; the figure stands as in the stand pose
    if (x < 0 || y < 0 || x >= w || y >= 40)
        return -1;
    const int fx = x - (ax - 6), fy = y - (foot - 24); // the stand figure's own pixel
    if (frame == kFlashFrame) {
        const int dx = x - ax, dy = y - (foot - 27);
        if (dx * dx * 64 + dy * dy * 144 <= 64 * 144)
            return 6;
    }
    if (x >= ax - 3 && x < ax + 3 && y >= foot - 29 && y < foot - 25)
        return 5; // the camera, raised above the head
    if ((x == ax - 4 || x == ax + 3) && y >= foot - 27 && y < foot - 16)
        return 3; // the arms holding it
    if (fx < 0 || fx >= 12 || fy < 0 || fy >= 26)
        return -1;
    const int dx = 2 * fx - 11, dy = 2 * fy - 7;
    if (dx * dx + dy * dy <= 64)
        return fy < 3 ? 4 : 3;
    if (fy >= 9 && fy < 22 && fx >= 3 && fx < 9)
        return 2;
    if (fy >= 22)
        return fx == 4 || fx == 7 ? 4 : -1;
    return -1;
}

void addCameraPose(SampleGameBuilder& b) {
    const struct {
        const char* name;
        uint8_t r, g, b;
    } adults[] = {{"man", 60, 90, 160}, {"woman", 170, 60, 90}};
    const char* const directions[] = {"N", "E", "S", "W"};
    for (const auto& t : adults) {
        const std::string folder = std::string("guests/") + t.name + "/camera/";
        const std::string pal = folder + "camera.pal";
        b.addToArchive("objects.kxd", pal,
                       testkit::palFile({rgb(0, 0, 0), rgb(0, 0, 0), rgb(t.r, t.g, t.b), rgb(230, 190, 150),
                                         rgb(60, 40, 30), rgb(45, 45, 50), rgb(255, 250, 220)}));
        b.addToArchive(
            "objects.kxd", folder + "camera.ani",
            testkit::aniFile(
                {{"guests", t.name, "camera"}, {std::begin(directions), std::end(directions)}, -14, 14, -38, 2}));
        for (const char* d : directions) {
            ArtFile f;
            f.form = ArtFile::Form::B;
            f.frameTime = 60;
            f.palette = pal;
            for (int i = 0; i < kCameraFrames; ++i)
                f.frames.push_back(testkit::frameFromPicture(
                    28, 40, [i](int x, int y) { return cameraPixel(x, y, i); }, 14, 38));
            b.addToArchive("objects.kxd", folder + d, testkit::graphicFile(f));
        }
    }
}

// ---- lit items

enum class Shape { House, Stand, Post, Pond, Tree, Arch, Cone };

struct LitItem {
    const char* name;
    const char* folder; // "building", "other", "foliage", or "lit" for the lit form of another check's item
    const char* title;
    Shape shape;
    int footprint;
    int wall;             // the body's colour
    bool scenery = false; // a member of "scenery": a standing piece that casts a shadow
};

const LitItem kLitItems[] = {
    {"fountain", "other", "Fountain", Shape::Pond, 2, grey(20), true},
    {"watfall1", "other", "Waterfall", Shape::Cone, 2, grey(14), true},
    {"afhut", "building", "African Hut", Shape::House, 3, cube(3, 2, 1)},
    {"aqbath", "building", "Aquarium Restroom", Shape::House, 2, cube(1, 3, 4)},
    {"aqrestra", "building", "Seafood Restaurant", Shape::House, 4, cube(1, 2, 4)},
    {"arcshop", "building", "Arctic Shop", Shape::House, 3, cube(4, 4, 5)},
    {"asinochs", "building", "Noodle House", Shape::House, 3, cube(4, 1, 1)},
    {"asitheat", "building", "Asian Theatre", Shape::House, 4, cube(3, 0, 1)},
    {"atlshop", "building", "Atlantis Shop", Shape::House, 3, cube(1, 3, 3)},
    {"brontbrg", "building", "Dino Burger", Shape::Stand, 2, cube(2, 3, 1)},
    {"crabhous", "building", "Crab House", Shape::House, 3, cube(4, 1, 0)},
    {"dfbthrom", "building", "Dino Restroom", Shape::House, 2, cube(2, 3, 2)},
    {"dicecstd", "building", "Dino Ice Cream", Shape::Stand, 2, cube(5, 3, 4)},
    {"dinogift", "building", "Dino Gift Shop", Shape::House, 3, cube(2, 3, 1)},
    {"dkgifts", "building", "Dark Gift Shop", Shape::House, 3, cube(1, 1, 2)},
    {"elehous2", "building", "Large Elephant House", Shape::House, 4, cube(3, 3, 3)},
    {"fbatroom", "building", "Family Restroom", Shape::House, 2, cube(3, 4, 4)},
    {"fishhous", "building", "Fish House", Shape::House, 3, cube(1, 2, 3)},
    {"froghous", "building", "Frog House", Shape::House, 3, cube(1, 3, 1)},
    {"fystand", "building", "Fry Stand", Shape::Stand, 2, cube(4, 2, 0)},
    {"girhous1", "building", "Giraffe House", Shape::House, 3, cube(4, 3, 1)},
    {"girhous2", "building", "Large Giraffe House", Shape::House, 4, cube(4, 3, 2)},
    {"icecream", "building", "Ice Cream Stand", Shape::Stand, 2, cube(5, 4, 4)},
    {"insect", "building", "Insect House", Shape::House, 3, cube(2, 3, 0)},
    {"japagoda", "building", "Pagoda", Shape::House, 3, cube(4, 0, 0)},
    {"lavapit", "building", "Lava Pit", Shape::Cone, 2, cube(2, 1, 0)},
    {"mexcafe", "building", "Cantina", Shape::House, 3, cube(5, 4, 2)},
    {"mexnacho", "building", "Nacho Stand", Shape::Stand, 2, cube(5, 3, 1)},
    {"petzoo", "building", "Petting Zoo", Shape::House, 4, cube(4, 3, 2)},
    {"photobth", "building", "Photo Booth", Shape::Stand, 1, cube(2, 2, 4)},
    {"primhous", "building", "Primate House", Shape::House, 3, cube(3, 2, 2)},
    {"pterhous", "building", "Pterosaur House", Shape::House, 4, cube(3, 3, 2)},
    {"shrkhous", "building", "Shark House", Shape::House, 4, cube(1, 2, 2)},
    {"stable2", "building", "Stable", Shape::House, 3, cube(3, 1, 0)},
    {"stable3", "building", "Large Stable", Shape::House, 4, cube(3, 2, 0)},
    {"subshop", "building", "Sandwich Shop", Shape::Stand, 2, cube(4, 4, 1)},
    {"theatre", "building", "Theatre", Shape::House, 4, cube(4, 1, 2)},
    {"vendsoda", "building", "Soda Machine", Shape::Stand, 1, cube(4, 0, 0)},
    {"xmastree", "foliage", "Holiday Tree", Shape::Tree, 1, cube(0, 3, 1)},
    {"aftorch", "other", "African Torch", Shape::Post, 1, cube(2, 1, 0)},
    {"aqtick1", "other", "Aquarium Ticket Booth", Shape::Stand, 1, cube(1, 3, 4)},
    {"aqtick2", "other", "Large Ticket Booth", Shape::Stand, 2, cube(1, 2, 4)},
    {"build1", "other", "Townhouse", Shape::House, 2, cube(3, 2, 2)},
    {"build2", "other", "Corner House", Shape::House, 2, cube(3, 3, 2)},
    {"build3", "other", "Shop Front", Shape::House, 2, cube(2, 2, 3)},
    {"build4", "other", "Tall House", Shape::House, 2, cube(4, 3, 3)},
    {"build5", "other", "Brick House", Shape::House, 2, cube(3, 1, 1)},
    {"build6", "other", "Office", Shape::House, 2, grey(16)},
    {"darch1", "other", "Stone Arch", Shape::Arch, 2, grey(18)},
    {"dgate", "other", "Dino Gate", Shape::Arch, 3, cube(2, 2, 1)},
    {"dgleft", "other", "Dino Gate Left Tower", Shape::Post, 1, cube(2, 2, 1)},
    {"dgright", "other", "Dino Gate Right Tower", Shape::Post, 1, cube(2, 2, 1)},
    {"fgate1", "other", "Fancy Gate", Shape::Arch, 3, grey(10)},
    {"fgate2", "other", "Grand Gate", Shape::Arch, 3, grey(12)},
    {"hotel", "other", "Hotel", Shape::House, 3, cube(4, 4, 3)},
    {"japlant", "other", "Paper Lantern", Shape::Post, 1, cube(3, 0, 0)},
    {"juntorch", "other", "Jungle Torch", Shape::Post, 1, cube(2, 1, 0)},
    {"lab1", "other", "Laboratory", Shape::House, 3, grey(22)},
    {"pumpkin", "other", "Carved Pumpkin", Shape::Cone, 1, cube(5, 2, 0)},
    {"stable1", "other", "Small Stable", Shape::House, 2, cube(3, 2, 1)},
    {"storch", "other", "Stone Torch", Shape::Post, 1, grey(14)},
    {"storch2", "other", "Tall Stone Torch", Shape::Post, 1, grey(12)},
    {"dfnt1", "building", "Dino Fountain", Shape::Pond, 2, cube(2, 3, 2)},
    {"dfnt2", "building", "Large Dino Fountain", Shape::Pond, 2, cube(2, 3, 1)},
    {"duckpond", "other", "Duck Pond", Shape::Pond, 2, cube(2, 3, 1)},
    {"fount2", "building", "Tiered Fountain", Shape::Pond, 2, grey(20)},
    {"fount3", "building", "Round Fountain", Shape::Pond, 2, grey(18)},
    {"jgarden", "other", "Japanese Garden", Shape::Pond, 3, cube(1, 3, 1)},
    {"tarpit", "other", "Tar Pit", Shape::Pond, 2, cube(1, 1, 0)},
    {"jappond", "other", "Koi Pond", Shape::Pond, 2, cube(1, 3, 2)},
    {"jmpfount", "other", "Jumping Fountain", Shape::Pond, 2, grey(16)},
    {"junpond", "other", "Jungle Pond", Shape::Pond, 2, cube(1, 3, 1)},
    {"sandwell", "other", "Sand Well", Shape::Pond, 1, cube(4, 3, 2)},
    {"wishw2", "other", "Stone Wishing Well", Shape::Pond, 1, grey(14)},
    {"wishwell", "other", "Wishing Well", Shape::Pond, 1, cube(3, 2, 1)},
    {"hdogcart", "building", "Hot Dog Cart", Shape::Stand, 1, cube(5, 1, 1)},
    {"popcart", "building", "Popcorn Cart", Shape::Stand, 1, cube(5, 5, 3)},
    // Lit forms of items that other checks place by their own files and keep out of every list; their own
    // folder and registry section, so that a zoo saved with them reads back as what it placed.
    {"aqgftshp", "lit", "Aquarium Gift Shop", Shape::House, 3, cube(1, 3, 4)},
    {"bathroom", "lit", "Restroom", Shape::House, 2, cube(3, 4, 4)},
    {"bgrstnd", "lit", "Burger Stand", Shape::Stand, 2, cube(4, 2, 1)},
    {"boatshak", "lit", "Boat Shack", Shape::House, 2, cube(3, 2, 1)},
    {"chroom", "lit", "Canoe Hut", Shape::House, 2, cube(2, 3, 1)},
    {"compost", "lit", "Compost Building", Shape::House, 3, cube(2, 2, 1)},
    {"dinoputt", "lit", "Mini Golf", Shape::Stand, 3, cube(1, 3, 1)},
    {"dolshack", "lit", "Pedalo Shed", Shape::House, 2, grey(16)},
    {"drkstnd", "lit", "Drink Stand", Shape::Stand, 2, cube(1, 2, 4)},
    {"elehous1", "lit", "Elephant House", Shape::House, 4, cube(3, 3, 2)},
    {"geyser1", "lit", "Small Geyser", Shape::Cone, 2, grey(18)},
    {"geyser2", "lit", "Large Geyser", Shape::Cone, 2, grey(14)},
    {"giftshp", "lit", "Gift Shop", Shape::House, 3, cube(4, 2, 3)},
    {"lightho", "lit", "Lighthouse", Shape::Post, 2, kWhite},
    {"repthous", "lit", "Reptile House", Shape::House, 4, cube(1, 3, 1)},
    {"streetlt", "lit", "Street Light", Shape::Post, 1, grey(12)},
    {"vent1", "lit", "Steam Vent", Shape::Cone, 1, grey(10)},
    {"volcano", "lit", "Volcano", Shape::Cone, 3, cube(2, 1, 0)},
    {"volcano2", "lit", "Smoking Volcano", Shape::Cone, 3, cube(1, 1, 0)},
};

bool isLitForm(const LitItem& item) {
    return std::string(item.folder) == "lit";
}

// The art's folder under "objects/": the item's name, with "lit" in front for the lit form of another check's
// item, whose own art keeps its folder.
std::string artFolder(const LitItem& item) {
    return (isLitForm(item) ? "lit" : "") + std::string(item.name);
}

// A colour of the interface palette that each region's colour test accepts.
int regionColour(int colourClass) {
    switch (colourClass) {
    case 1:
    case 16:
        return cube(5, 3, 1);
    case 2:
        return cube(5, 1, 0);
    case 3:
        return cube(5, 4, 1);
    case 5:
        return cube(5, 2, 1);
    case 6:
        return cube(1, 4, 1);
    case 8:
        return kWhite;
    case 9:
        return cube(1, 4, 4);
    case 10:
    case 14:
        return cube(5, 5, 4);
    case 11:
        return cube(1, 1, 1);
    case 12:
        return cube(1, 2, 5);
    case 13:
        return cube(5, 1, 1);
    case 15:
        return cube(2, 4, 1);
    default: // 4, 7 and the rest
        return cube(5, 4, 2);
    }
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    void add(float x, float y) {
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

// The outlines of a view's lit regions, relative to the anchor.
Box regionBox(const std::vector<LightingAssets::Feature>& view) {
    Box box;
    for (const LightingAssets::Feature& f : view) {
        if (f.kind == 6)
            continue;
        const float m = f.width * 0.5f;
        for (auto [x, y] : f.outline) {
            box.add(x - m, y - m);
            box.add(x + m, y + m);
        }
    }
    return box;
}

// The body of an item: its shape over the box of its lit regions (`r`, relative to the anchor at (ax, ay)).
void paintBody(Picture& p, const LitItem& item, const Box& r, int ax, int ay) {
    const int left = ax + std::min(int(std::floor(r.x0)) - 4, -14), right = ax + std::max(int(std::ceil(r.x1)) + 4, 14);
    const int top = ay + std::min(int(std::floor(r.y0)) - 4, -20);
    const int mid = (left + right) / 2;
    p.ellipse(ax, ay - 1, (right - left) / 2 + 2, 4, kShadow);
    switch (item.shape) {
    case Shape::House: {
        const int eaves = top + std::max(6, (ay - top) / 4);
        p.rect(left, eaves, right, ay, item.wall);
        p.polygon({{left - 4.0, eaves + 1.0}, {right + 4.0, eaves + 1.0}, {double(mid), top - 10.0}}, cube(3, 1, 1));
        p.rect(mid - 4, ay - 14, mid + 4, ay, cube(1, 0, 0));
        p.rect(left, ay - 2, right, ay, grey(8));
        break;
    }
    case Shape::Stand:
        p.rect(left, top + 8, right, ay, item.wall);
        for (int x = left - 2; x < right + 2; x += 4)
            p.rect(x, top, x + 2, top + 8, (x / 4) % 2 ? kWhite : cube(5, 1, 1));
        p.rect(left, ay - 10, right, ay - 8, grey(6));
        break;
    case Shape::Post:
        p.rect(ax - 2, top + 4, ax + 2, ay, item.wall);
        p.rect(ax - 5, ay - 4, ax + 5, ay, grey(10));
        p.rect(ax - 6, top, ax + 6, top + 5, grey(6));
        // An arm out to a lamp that hangs beside the post.
        if (r.any && (r.x1 < -4 || r.x0 > 4))
            p.line(ax, top + 2, ax + int(std::lround((r.x0 + r.x1) / 2)), ay + int(std::lround(r.y0)) - 2, grey(8), 2);
        break;
    case Shape::Pond: {
        const int rx = (right - left) / 2, ry = std::max(6, rx / 3);
        p.ellipse(mid, ay - ry, rx, ry, item.wall);
        p.ellipse(mid, ay - ry - 1, rx - 3, ry - 2, cube(1, 2, 4));
        // A jet rises from the basin as high as the lit regions reach, so that it is water to its tip.
        if (top < ay - 2 * ry - 4)
            p.rect(mid - 3, top + 4, mid + 3, ay - ry, item.wall);
        break;
    }
    case Shape::Tree:
        p.rect(mid - 2, ay - 8, mid + 2, ay, cube(2, 1, 0));
        p.polygon({{left + 0.0, ay - 8.0}, {right + 0.0, ay - 8.0}, {double(mid), top - 6.0}}, item.wall);
        p.set(mid, top - 7, cube(5, 5, 0));
        break;
    case Shape::Arch:
        p.rect(left, top, left + 8, ay, item.wall);
        p.rect(right - 8, top, right, ay, item.wall);
        p.rect(left, top, right, top + 8, item.wall);
        p.rect(left + 2, top + 2, right - 2, top + 4, grey(24));
        break;
    case Shape::Cone:
        p.polygon({{left + 0.0, double(ay)}, {right + 0.0, double(ay)}, {double(mid), double(top)}}, item.wall);
        break;
    }
}

// The lit regions of a view painted in colours their tests accept.
void paintRegions(Picture& p, const std::vector<LightingAssets::Feature>& view, int ax, int ay) {
    for (const LightingAssets::Feature& f : view) {
        if (f.kind == 6)
            continue;
        const int colour = regionColour(f.colourClass);
        if (f.outline.empty())
            continue;
        // Only the pixels of the region's box (its outline widened by half its line) can be inside it.
        float x0 = f.outline[0].first, x1 = x0, y0 = f.outline[0].second, y1 = y0;
        for (const auto& [fx, fy] : f.outline) {
            x0 = std::min(x0, fx);
            x1 = std::max(x1, fx);
            y0 = std::min(y0, fy);
            y1 = std::max(y1, fy);
        }
        const float reach = std::max(f.width, 0.0f) * 0.5f + 1;
        const int fromX = std::max(0, int(std::floor(x0 - reach)) + ax),
                  toX = std::min(p.w, int(std::ceil(x1 + reach)) + ax + 1);
        const int fromY = std::max(0, int(std::floor(y0 - reach)) + ay),
                  toY = std::min(p.h, int(std::ceil(y1 + reach)) + ay + 1);
        std::vector<std::pair<int, int>> inside;
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x)
                if (f.contains(float(x) + 0.5f - float(ax), float(y) + 0.5f - float(ay)))
                    inside.emplace_back(x, y);
        // A large region (a tree's string of bulbs, a wall of lit signs) shows as a pattern of small lights over
        // the body; a small one (a window, a flame) is lit whole.
        const bool sparse = inside.size() > 600;
        for (auto [x, y] : inside)
            if (!sparse || (x % 4 < 2 && y % 4 < 2))
                p.set(x, y, colour);
    }
}

constexpr int kMaxHalfWidth = 180, kMaxHeight = 260;

// One frame in four views of an item whose lighting definition is `definition` (may be null: the plain body).
void addLitArt(SampleGameBuilder& b, const std::string& archive, const std::string& animation,
               const std::vector<std::string>& ani, const LitItem& item, const LightingAssets::Definition* definition) {
    Box all;
    if (definition)
        for (const auto& view : definition->views) {
            const Box v = regionBox(view);
            if (v.any) {
                all.add(v.x0, v.y0);
                all.add(v.x1, v.y1);
            }
        }
    const int half =
        std::clamp(int(std::ceil(std::max({std::fabs(all.x0), std::fabs(all.x1), 20.0f}))) + 12, 24, kMaxHalfWidth);
    const int above = std::clamp(int(std::ceil(std::max(-all.y0, 28.0f))) + 16, 32, kMaxHeight);
    const int below = std::clamp(int(std::ceil(std::max(all.y1, 0.0f))) + 6, 6, 60);
    const int w = 2 * half, h = above + below;
    b.addToArchive(archive, animation + ".ani",
                   testkit::aniFile({ani, {std::begin(kViews), std::end(kViews)}, -half, half, -above, below}));
    const std::string folder = animation.substr(0, animation.rfind('/'));
    for (int v = 0; v < 4; ++v) {
        Picture p(w, h);
        static const std::vector<LightingAssets::Feature> none;
        const auto& view = definition ? definition->views[v] : none;
        paintBody(p, item, regionBox(view), half, above);
        paintRegions(p, view, half, above);
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.palette = kInterfacePalette;
        f.frames = {p.frame(int16_t(half), int16_t(above))};
        b.addToArchive(archive, folder + "/" + kViews[v], testkit::graphicFile(f));
    }
}

// A lit form is no building by its folder: as a member of "scenery" it casts its shadow as the building it stands
// for would.
std::string itemDefinition(const LitItem& item) {
    const std::string side = std::to_string(item.footprint);
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
           "\r\n[Member]\r\nlights\r\n" +
           std::string(item.scenery || isLitForm(item) ? "scenery\r\n" : "") +
           "\r\n[Characteristics/Integers]\r\ncNameID = 0\r\ncPurchaseCost = 300\r\n"
           "cFootprintX = " +
           side + "\r\ncFootprintY = " + side + "\r\n\r\n[Animations]\r\nidle = objects/" + artFolder(item) +
           "/idle/idle\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + item.title + "\r\n";
}

void addLitItems(SampleGameBuilder& b, std::string& registry) {
    constexpr int kFolders = 4;
    std::string sections[kFolders];
    const char* const folders[kFolders] = {"building", "other", "foliage", "lit"};
    for (const LitItem& item : kLitItems) {
        const std::string file = std::string("scenery/") + item.folder + "/" + item.name + ".ai";
        for (int i = 0; i < kFolders; ++i)
            if (std::string(item.folder) == folders[i])
                sections[i] += std::string(item.name) + " = " + file + "\r\n";
        b.addToArchive("scenery.kxd", file, itemDefinition(item));
        const std::string art = artFolder(item);
        addLitArt(b, "objects.kxd", "objects/" + art + "/idle/idle", {"objects", art, "idle"}, item,
                  LightingAssets::findDefinition(item.name));
    }
    for (int i = 0; i < kFolders; ++i)
        registry += std::string("[") + folders[i] + "]\r\n" + sections[i];
    // The sleigh rider has no catalogue item: his standing picture, where the lighting looks for it.
    const LitItem santa = {"santa", "other", "Sleigh Rider", Shape::Stand, 1, cube(5, 0, 0)};
    addLitArt(b, "animals.kxd", "animals/santa/m/idle/idle", {"animals", "santa", "m", "idle"}, santa,
              LightingAssets::findDefinition("santa"));
}

} // namespace

void addLightingCourse(SampleGameBuilder& b) {
    std::string registry = "; The lighting checks' fence course, prehistoric species and lit items\r\n";
    addFenceCourse(b, registry);
    addPrehistoricSpecies(b, registry);
    addLitItems(b, registry);
    addCameraPose(b);
    b.addToArchive("items.kxd", "lightingcourse.cfg", registry);
}

} // namespace kx1::sample
