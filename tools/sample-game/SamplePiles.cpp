// What lies on the sample zoo's ground and what it sounds like: a heap of dung and a scrap of litter drawn
// by code, and the world loop and random sound files.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <cstdlib>
#include <string>

namespace kx1::sample {

namespace {

// Indices of the interface palette's colour cube.
int cube(int r, int g, int b) {
    return 2 + r * 36 + g * 6 + b;
}

// A round heap, darker at its rim.
testkit::ArtFrame heap(int w, int h, int colour, int rim) {
    return testkit::frameFromPicture(w, h, [=](int x, int y) {
        const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
        const int d = dx * dx * h * h + dy * dy * w * w, r = w * w * h * h;
        return d > r ? -1 : d > r * 6 / 10 ? rim : colour;
    });
}

// The animation objects/<name>/idle/idle with one view.
void addPile(SampleGameBuilder& b, const std::string& name, const testkit::ArtFrame& frame) {
    const std::string folder = "objects/" + name + "/idle/";
    b.addToArchive("objects.kxd", folder + "idle.ani",
                   testkit::aniFile({{"objects", name, "idle"}, {"N"}, -8, 8, -8, 2}));
    testkit::ArtFile f;
    f.form = testkit::ArtFile::Form::B;
    f.palette = "ui/palette/color256.pal";
    f.frames = {frame};
    b.addToArchive("objects.kxd", folder + "N", graphicFile(f));
}

} // namespace

void addPiles(SampleGameBuilder& b) {
    addPile(b, "poo", heap(14, 8, cube(2, 1, 0), cube(1, 1, 0)));
    addPile(b, "trash", heap(10, 6, cube(5, 5, 5), cube(3, 3, 4)));
    b.addToArchive("items.kxd", "worldlp.cfg", "[worldsound]\r\nname=mainmenu\r\natten=-600\r\n");
    b.addToArchive("items.kxd", "worldsnd.cfg",
                   "[ambientlevels]\r\ngroup=happy\r\n\r\n[happy]\r\nchance=3\r\nsound=uiclick\r\nprob=1\r\n"
                   "sound=biplane\r\nprob=2\r\n");
}

} // namespace kx1::sample
