// Lit scenery of the sample game, drawn by code in the four views: a street light whose head hangs from an arm at
// the height and reach of its lamp, a lighthouse with its lantern room at the top of the tower, and a carousel
// under a striped canopy ringed with bulbs. The night lighting finds each by its object name.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <functional>
#include <string>

namespace kx1::sample {

namespace {

std::string definition(const std::string& type, const std::string& name, const std::string& footprint,
                       const std::string& title, const std::string& animations = "") {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = " + type +
           "\r\n\r\n[Member]\r\nlights\r\n\r\n[Characteristics/Integers]\r\ncNameID = 0\r\n" + footprint +
           "\r\n[Animations]\r\nidle = objects/" + name + "/idle/idle\r\n" + animations +
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + title + "\r\n";
}

} // namespace

void addIdleViews(SampleGameBuilder& b, const std::string& name, int w, int h, int footY,
                  const std::function<void(Picture&, int view)>& paint) {
    addViewAnimation(b, "objects.kxd", "objects/" + name + "/idle", {"NE", "SE", "SW", "NW"}, w, h, w / 2, footY, 1,
                     100, kInterfacePalette, [&](Picture& p, int view, int) { paint(p, view); });
}

// A grey pole with an arm reaching to the side the view puts the head on, and a warm lamp under a dark hood at the
// arm's end, where the street light's lighting definition looks for its glowing glass in that view.
void streetLight(Picture& p, int view) {
    const int foot = kStreetLightFootY, pole = kStreetLightW / 2;
    const StreetLamp lamp = streetLightLamp(view);
    const int x = pole + lamp.dx, y = foot + lamp.dy, side = lamp.dx > 0 ? 1 : -1;
    const int top = y - 4;
    p.ellipse(pole, foot, 10, 3, kShadow);
    p.rect(pole - 5, foot - 6, pole + 6, foot + 1, grey(8));
    p.rect(pole - 2, top - 1, pole + 2, foot - 5, grey(12));
    p.line(pole, top, x + side * 2, top, grey(10), 3);
    p.line(pole, top + 12, pole + side * 14, top + 1, grey(10), 2);
    p.rect(x - 8, top, x + 9, top + 4, grey(5));
    p.ellipse(x, y, 7, 4, cube(5, 5, 3));
    p.ellipse(x, y, 3, 2, kWhite);
}

StreetLamp streetLightLamp(int view) {
    // The glass lies high in the far views and lower in the near ones, as the definition's outlines have it.
    static const StreetLamp lamps[] = {{57, -73}, {-57, -74}, {-57, -131}, {58, -131}};
    return lamps[view & 3];
}

namespace {

// A white tower with red bands narrowing upwards, a gallery, and a glazed lantern room with its lamp under a red
// cap at the top.
void lighthouse(Picture& p, int view) {
    const int cx = 40, foot = 196;
    p.ellipse(cx, foot, 28, 6, kShadow);
    p.rect(cx - 24, foot - 10, cx + 25, foot + 1, grey(14));
    for (int y = foot - 150; y < foot - 10; ++y) {
        const int half = 18 - (foot - 10 - y) * 8 / 140;
        const bool band = ((foot - 10 - y) / 24) % 2 == 1;
        const bool lit = view % 2 == 0;
        for (int x = cx - half; x <= cx + half; ++x)
            p.set(x, y, band ? cube(lit ? 5 : 4, 1, 1) : grey((x < cx) == lit ? 30 : 24));
    }
    p.rect(cx - 10, foot - 40, cx - 4, foot - 28, cube(1, 1, 2));
    p.rect(cx - 16, foot - 156, cx + 17, foot - 150, grey(6));
    p.rect(cx - 9, foot - 172, cx + 10, foot - 156, cube(5, 5, 3));
    for (int x = cx - 9; x <= cx + 9; x += 6)
        p.rect(x, foot - 172, x + 1, foot - 156, grey(4));
    p.ellipse(cx, foot - 164, 4, 4, kWhite);
    p.polygon({{cx - 12.0, foot - 172.0}, {cx + 13.0, foot - 172.0}, {cx + 0.5, foot - 186.0}}, cube(4, 0, 0));
}

// A round platform with painted horses on poles under a striped cone, bulbs along the canopy's rim.
void carousel(Picture& p, int view) {
    const int cx = 96, foot = 110;
    p.ellipse(cx, foot - 4, 90, 18, kShadow);
    p.ellipse(cx, foot - 10, 86, 16, cube(3, 2, 1));
    p.ellipse(cx, foot - 14, 84, 14, cube(4, 3, 2));
    for (int i = 0; i < 7; ++i) {
        const double a = (i + 0.5 * (view % 2)) * 3.14159 / 7;
        const int x = cx - int(std::lround(70 * std::cos(a)));
        const int y = foot - 14 + int(std::lround(8 * std::sin(a)));
        p.rect(x - 1, y - 50, x + 1, y, grey(20));
        p.ellipse(x, y - 22, 8, 4, i % 2 ? kWhite : cube(5, 4, 1));
        p.ellipse(x + 6, y - 27, 3, 3, i % 2 ? kWhite : cube(5, 4, 1));
    }
    p.rect(cx - 3, foot - 76, cx + 3, foot - 14, cube(4, 4, 1));
    std::vector<std::pair<double, double>> cone = {
        {cx - 92.0, foot - 66.0}, {cx + 92.0, foot - 66.0}, {cx + 0.0, foot - 104.0}};
    p.polygon(cone, cube(5, 1, 1));
    for (int k = -3; k <= 3; k += 2)
        p.polygon({{cx + k * 23.0, foot - 66.0}, {cx + (k + 1) * 23.0, foot - 66.0}, {cx + 0.0, foot - 104.0}}, kWhite);
    for (int l = 0; l <= 24; ++l) {
        const double t = l * 3.14159 / 24;
        p.ellipse(cx - int(std::lround(88 * std::cos(t))), foot - 66 + int(std::lround(6 * std::sin(t))), 2, 2,
                  cube(5, 5, 2));
    }
}

} // namespace

void addLitScenery(SampleGameBuilder& b) {
    b.addToArchive("scenery.kxd", "scenery/other/streetlt.ai",
                   definition("scenery", "streetlt", "cFootprintX = 1\r\ncFootprintY = 1\r\n", "Street Light"));
    const std::string lighthouseItem =
        definition("scenery", "lightho", "cFootprintX = 2\r\ncFootprintY = 2\r\n", "Lighthouse");
    b.addToArchive("scenery.kxd", "scenery/other/lightho.ai", lighthouseItem);
    // The benchmark zoo places the same lighthouse from among the buildings; no buy list names either file.
    b.addToArchive("scenery.kxd", "scenery/building/lightho.ai", lighthouseItem);
    // The carousel is also a ride the guests pay for: $5 a ticket, two rounds a ride, $10 a rider; its door is
    // the tile in front of it.
    b.addToArchive("scenery.kxd", "scenery/building/carousal.ai",
                   definition("building", "carousal",
                              "cFootprintX = 6\r\ncFootprintY = 6\r\ncCapacity = 12\r\ncCommerce = 1\r\n", "Carousel",
                              "used = objects/carousal/used/used\r\n\r\n[satisfies]\r\nfun\r\n"
                              "\r\n[Characteristics/Floats]\r\ncDefaultCost = 5\r\ncLowCost = 1\r\ncHighCost = 10\r\n"
                              "cPriceFactor = 2\r\n\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = 0;128\r\n"));
    addIdleViews(b, "streetlt", kStreetLightW, kStreetLightH, kStreetLightFootY, streetLight);
    addIdleViews(b, "lightho", 80, 200, 196, lighthouse);
    addIdleViews(b, "carousal", 192, 124, 110, carousel);
}

} // namespace kx1::sample
