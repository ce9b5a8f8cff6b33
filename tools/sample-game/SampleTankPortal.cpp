// The show tank wall's marine portal: a door in the wall a show tank shares with its home tank, six frames from
// shut to wide open at 120 ms a frame, in the wall's own shades, so that the portal opens and shuts at its own
// art's pace.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

constexpr int kFrames = 6;

// The wall as a tile side runs across the picture (down to the right when `slope` is 1), with a dark doorway in
// its middle that widens by three pixels a side each frame.
int portalPixel(int x, int y, int slope, int frame) {
    const int tall = 20;
    const int base = 24 + slope * (2 * x - 31) / 4;
    const int up = base - y;
    if (up < 0 || up >= tall)
        return -1;
    const int half = 3 * frame;
    if (frame > 0 && x >= 16 - half && x < 16 + half && up < tall - 5)
        return up < 2 ? 2 : 1; // the open doorway, its sill a shade lighter
    return up >= tall - 4 ? 8 : 3 + (x + y) % 3;
}

bool fallingView(const std::string& direction) {
    return direction == "NE" || direction == "SW" || direction == "N" || direction == "S";
}

} // namespace

void addTankPortal(SampleGameBuilder& b) {
    const std::string folder = "fences/tankwal3/f/portal";
    b.addToArchive("items.kxd", folder + "/portal.ani",
                   testkit::aniFile({{"fences", "tankwal3", "f", "portal"},
                                     {std::begin(kDirections), std::end(kDirections)},
                                     -16,
                                     16,
                                     -24,
                                     8}));
    for (const char* direction : kDirections) {
        const int slope = fallingView(direction) ? 1 : -1;
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.frameTime = 120;
        f.palette = "fences/tankwal3/tankwal3.pal";
        for (int frame = 0; frame < kFrames; ++frame)
            f.frames.push_back(testkit::frameFromPicture(
                32, 32, [&](int x, int y) { return portalPixel(x, y, slope, frame); }, 16, 24));
        b.addToArchive("items.kxd", folder + "/" + direction, testkit::graphicFile(f));
    }
}

} // namespace kx1::sample
