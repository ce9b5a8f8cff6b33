// Lit buildings of the sample game for the night lighting's own checks, drawn by code in the four views: the
// carousel's ride (its horses turning under a canopy whose bulbs stay where the lighting looks for them), a
// jungle restaurant whose two torches burn only while it is in use, a campfire and a broken street lamp.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <functional>
#include <string>

namespace kx1::sample {

namespace {

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// The animation "objects/<name>/<state>" in the four views, `frames` frames each, its anchor at (anchorX, footY).
void addAnimation(SampleGameBuilder& b, const std::string& name, const std::string& state, int w, int h, int anchorX,
                  int footY, int frames, const std::function<void(Picture&, int view, int frame)>& paint) {
    const std::string folder = "objects/" + name + "/" + state;
    b.addToArchive("objects.kxd", folder + "/" + state + ".ani",
                   testkit::aniFile({{"objects", name, state},
                                     {std::begin(kViews), std::end(kViews)},
                                     -anchorX,
                                     w - anchorX,
                                     -footY,
                                     h - footY}));
    for (int v = 0; v < 4; ++v) {
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.palette = kInterfacePalette;
        for (int i = 0; i < frames; ++i) {
            Picture p(w, h);
            paint(p, v, i);
            f.frames.push_back(p.frame(int16_t(anchorX), int16_t(footY)));
        }
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], testkit::graphicFile(f));
    }
}

std::string definition(const std::string& type, const std::string& name, int footprint, const std::string& extra,
                       const std::string& animations, const std::string& title) {
    const std::string side = std::to_string(footprint);
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = " + type +
           "\r\n\r\n[Member]\r\nlights\r\n\r\n[Characteristics/Integers]\r\ncNameID = 0\r\ncFootprintX = " + side +
           "\r\ncFootprintY = " + side + "\r\n" + extra + "\r\n[Animations]\r\nidle = objects/" + name +
           "/idle/idle\r\n" + animations + "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + title + "\r\n";
}

// The carousel's canopy rim as the lighting outlines it: a half ellipse below the rim's centre of each view.
constexpr int kRimCentre[4][2] = {{-13, -52}, {-13, -66}, {14, -66}, {14, -52}};

// The ride: a platform with four horses on poles that move round by a quarter of their spacing a frame, under
// a striped cone, with yellow bulbs along the rim in every frame.
void carouselRide(Picture& p, int view, int frame) {
    const int ax = 104, foot = 110;
    const int cx = ax + kRimCentre[view][0], rimY = foot + kRimCentre[view][1];
    p.ellipse(ax, foot - 4, 90, 14, kShadow);
    p.ellipse(ax, foot - 10, 86, 12, cube(3, 2, 1));
    for (int i = 0; i < 4; ++i) {
        const double a = (i + frame * 0.25) * 3.14159 / 4;
        const int x = ax - int(std::lround(66 * std::cos(a)));
        const int y = foot - 12 + int(std::lround(6 * std::sin(a)));
        p.rect(x - 1, y - 44, x + 1, y, grey(20));
        p.ellipse(x, y - 20, 8, 4, i % 2 ? kWhite : cube(5, 4, 1));
    }
    p.rect(ax - 3, rimY - 30, ax + 3, foot - 12, cube(4, 4, 1));
    p.polygon({{cx - 90.0, rimY + 0.0}, {cx + 90.0, rimY + 0.0}, {cx + 0.0, rimY - 36.0}}, cube(5, 1, 1));
    for (int l = 0; l <= 24; l += 2) {
        const double t = l * 3.1415927 / 24;
        const int x = cx - int(std::lround(87 * std::cos(t))), y = rimY + int(std::lround(47 * std::sin(t)));
        p.ellipse(x, y, 1, 1, cube(5, 5, 2));
    }
}

// The middle of each torch's flame in each view, relative to the anchor, where the lighting outlines it.
constexpr int kTorches[4][2][2] = {
    {{-85, -42}, {90, -58}}, {{-89, -43}, {89, -30}}, {{-94, -29}, {87, -43}}, {{-89, -58}, {90, -44}}};

// A thatched hut between two torches on poles; `burning` lights their flames.
void jungleRestaurant(Picture& p, int view, bool burning, int frame) {
    const int ax = 110, foot = 110;
    p.ellipse(ax, foot - 4, 70, 12, kShadow);
    p.rect(ax - 50, foot - 50, ax + 50, foot - 6, cube(3, 2, 1));
    p.rect(ax - 12, foot - 34, ax + 12, foot - 6, cube(1, 0, 0));
    p.polygon({{ax - 62.0, foot - 48.0}, {ax + 62.0, foot - 48.0}, {ax + 0.0, foot - 96.0}}, cube(3, 4, 1));
    for (const auto& torch : kTorches[view]) {
        const int x = ax + torch[0], y = foot + torch[1];
        p.rect(x - 1, y + 6, x + 1, foot - 2, cube(2, 1, 0));
        p.rect(x - 3, y + 4, x + 3, y + 7, cube(1, 1, 0));
        if (burning) {
            p.ellipse(x, y, 3, 5 + frame, cube(5, 3, 0));
            p.ellipse(x, y + 1, 1, 2, cube(5, 5, 2));
        }
    }
}

// Crossed logs under a flame that flickers from frame to frame.
void campfire(Picture& p, int view, int frame) {
    const int ax = 20, foot = 34;
    p.ellipse(ax, foot - 2, 14, 4, kShadow);
    p.line(ax - 12, foot - 2, ax + 12, foot - 5, cube(2, 1, 0), 3);
    p.line(ax - 12, foot - 5, ax + 12, foot - 2, cube(2, 1, 0), 3);
    p.ellipse(ax + (view % 2), foot - 13, 6, 8 + frame % 2, cube(5, 3, 0));
    p.ellipse(ax, foot - 10, 3, 4, cube(5, 5, 1));
}

// A lamp post whose lantern is smashed: a bent pole with a dark, empty cage.
void brokenLamp(Picture& p, int, int) {
    p.rect(7, 12, 9, 78, grey(6));
    p.rect(5, 77, 11, 80, grey(10));
    p.line(8, 12, 12, 6, grey(6), 2);
    p.rect(9, 2, 15, 8, grey(3));
}

// The lit objects the lighting review finds in the item catalogue, members of a list of their own ("lights") that
// no buy menu shows.
const char kRegistry[] = "; The lighting review's lit objects of the sample game\r\n"
                         "[building]\r\n"
                         "carousal = scenery/building/carousal.ai\r\n"
                         "campfire = scenery/building/campfire.ai\r\n"
                         "[other]\r\n"
                         "lamp = scenery/other/lamp.ai\r\n"
                         "bklamp = scenery/other/bklamp.ai\r\n";

} // namespace

void addLitFixtures(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "litfixtures.cfg", kRegistry);
    addAnimation(b, "carousal", "used", 208, 124, 104, 110, 4, carouselRide);
    b.addToArchive("scenery.kxd", "scenery/building/junrest.ai",
                   definition("building", "junrest", 6, "cCapacity = 8\r\n", "used = objects/junrest/used/used\r\n",
                              "Jungle Restaurant"));
    addAnimation(b, "junrest", "idle", 220, 130, 110, 110, 1,
                 [](Picture& p, int v, int f) { jungleRestaurant(p, v, false, f); });
    addAnimation(b, "junrest", "used", 220, 130, 110, 110, 2,
                 [](Picture& p, int v, int f) { jungleRestaurant(p, v, true, f); });
    b.addToArchive("scenery.kxd", "scenery/building/campfire.ai",
                   definition("building", "campfire", 1, "", "", "Campfire"));
    addAnimation(b, "campfire", "idle", 40, 40, 20, 34, 3, campfire);
    b.addToArchive("scenery.kxd", "scenery/other/bklamp.ai", definition("scenery", "bklamp", 1, "", "", "Broken Lamp"));
    addAnimation(b, "bklamp", "idle", 16, 80, 8, 74, 1, brokenLamp);
}

} // namespace kx1::sample
