// What the lighting gallery photographs in the sample game: the jungle restaurant offered for sale beside the
// restaurant, so that the gallery's restaurants are two; and the small scene's three plants, drawn by code in the
// four views and not sold in the buy lists: an elephant-ear plant of broad leaves on stalks, a tall conifer of
// stacked boughs and a round bush.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <functional>
#include <string>

namespace kx1::sample {

namespace {

const char kRegistry[] = "; The lighting gallery's buildings\r\n"
                         "[building]\r\n"
                         "junrest = scenery/building/junrest.ai\r\n";

std::string definition(const std::string& name, const std::string& title) {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
           "\r\n[Member]\r\nfoliage\r\n\r\n[Characteristics/Integers]\r\ncNameID = 0\r\ncFootprintX = 1\r\n"
           "cFootprintY = 1\r\ncFoliage = 1\r\n\r\n[Animations]\r\nidle = objects/" +
           name + "/idle/idle\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + title + "\r\n";
}

// Five heart-shaped leaves on stalks fanning out of one clump; the views turn the fan.
void elephantEar(Picture& p, int view) {
    const int foot = 66, mid = 40;
    p.ellipse(mid, foot, 22, 6, kShadow);
    for (int i = 0; i < 5; ++i) {
        const double a = -2.4 + 0.45 * i + 0.12 * view;
        const int tipX = mid + static_cast<int>(std::lround(std::cos(a) * 28));
        const int tipY = foot - 18 + static_cast<int>(std::lround(std::sin(a) * 40));
        p.line(mid, foot - 4, tipX, tipY + 8, cube(1, 3, 0), 2);
        p.polygon({{tipX - 13.0, tipY + 2.0},
                   {tipX + 0.0, tipY - 12.0},
                   {tipX + 13.0, tipY + 2.0},
                   {tipX + 0.0, tipY + 14.0}},
                  i % 2 ? cube(1, 4, 1) : cube(0, 3, 0));
        p.line(tipX, tipY - 10, tipX, tipY + 12, cube(2, 5, 2));
    }
    p.ellipse(mid, foot - 4, 7, 4, cube(1, 2, 0));
}

// Four stacked boughs narrowing to the top over a brown trunk; the sunny side swaps with the view.
void conifer(Picture& p, int view) {
    const int foot = 116, mid = 30;
    p.ellipse(mid, foot, 20, 5, kShadow);
    p.rect(mid - 3, foot - 16, mid + 3, foot, cube(2, 1, 0));
    for (int tier = 0; tier < 4; ++tier) {
        const double base = foot - 12 - tier * 24.0, half = 26 - tier * 5.0;
        p.polygon({{mid - half, base}, {mid + 0.0, base - 40.0}, {mid + half, base}}, cube(0, 2, 1));
        const double side = view % 2 ? 1 : -1;
        p.polygon({{mid + 0.0, base - 40.0}, {mid + side * half, base}, {mid + side * half * 0.3, base}},
                  cube(1, 3, 1));
    }
}

// A round shrub of overlapping leafy balls, lighter on top.
void bush(Picture& p, int view) {
    const int foot = 40, mid = 30;
    p.ellipse(mid, foot, 24, 6, kShadow);
    const int shift = view % 2 ? 4 : -4;
    p.ellipse(mid - 12, foot - 12, 12, 10, cube(0, 3, 0));
    p.ellipse(mid + 12, foot - 12, 12, 10, cube(0, 3, 0));
    p.ellipse(mid + shift, foot - 20, 15, 13, cube(1, 4, 0));
    p.ellipse(mid + shift - 4, foot - 26, 6, 4, cube(2, 5, 1));
}

} // namespace

void addLightingGalleryContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "galleryitems.cfg", kRegistry);
    b.addToArchive("scenery.kxd", "scenery/foliage/eleear.ai", definition("eleear", "Elephant Ear"));
    b.addToArchive("scenery.kxd", "scenery/foliage/conifer.ai", definition("conifer", "Conifer"));
    b.addToArchive("scenery.kxd", "scenery/foliage/bush1.ai", definition("bush1", "Bush"));
    addIdleViews(b, "eleear", 80, 80, 66, elephantEar);
    addIdleViews(b, "conifer", 60, 120, 116, conifer);
    addIdleViews(b, "bush1", 60, 46, 40, bush);
}

} // namespace kx1::sample
