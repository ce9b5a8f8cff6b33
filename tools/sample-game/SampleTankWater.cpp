// The water inside the sample game's tanks: for salt and fresh water at each state of cleanliness, a surface
// picture that every tank tile maps onto its own diamond and the two faces seen through the glass at the tank's
// open sides, one height step each. Clean water is blue with light ripple lines; dirtier water turns green and
// then brown. Without these a tank shows only flat, untextured water.

#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

struct Water {
    const char* kind;      // "salt" or "fresh" and the cleanliness suffix
    int body, light, dark; // interface palette indices
};

const Water kWaters[] = {
    {"salt", cube(1, 2, 4), cube(3, 4, 5), cube(0, 1, 3)},   {"fresh", cube(1, 3, 4), cube(3, 5, 5), cube(0, 2, 3)},
    {"saltls", cube(1, 3, 3), cube(2, 4, 4), cube(0, 2, 2)}, {"freshls", cube(1, 3, 3), cube(2, 4, 4), cube(0, 2, 2)},
    {"salths", cube(2, 3, 1), cube(3, 4, 2), cube(1, 2, 0)}, {"freshhs", cube(2, 3, 1), cube(3, 4, 2), cube(1, 2, 0)},
    {"saltes", cube(2, 2, 0), cube(3, 3, 1), cube(1, 1, 0)}, {"freshes", cube(2, 2, 0), cube(3, 3, 1), cube(1, 1, 0)},
};

// The surface: the whole picture is water, since only its inner diamond is mapped onto a tile; two short light
// ripple lines across it.
void surface(Picture& p, const Water& w) {
    p.rect(0, 0, 64, 32, w.body);
    p.line(18, 12, 30, 9, w.light);
    p.line(34, 22, 46, 19, w.light);
}

// A face one height step (16 pixels) tall below the half-tile edge it hangs from: the front face falls to the
// right, the right face rises. The anchor is the middle of its lower edge.
void face(Picture& p, const Water& w, bool front) {
    auto y = [&](int x) { return front ? 16 + x / 2 : 32 - x / 2; };
    for (int x = 0; x < 32; ++x) {
        for (int row = y(x) - 16; row < y(x); ++row)
            p.set(x, row, w.body);
        p.set(x, y(x) - 1, w.dark);
    }
    p.line(6, y(6) - 9, 14, y(14) - 9, w.light);
}

} // namespace

void addTankWater(SampleGameBuilder& b) {
    for (const Water& w : kWaters) {
        const std::string folder = std::string("water/") + w.kind + "/";
        addViewAnimation(b, "objects.kxd", folder + "top", {"N"}, 64, 32, 32, 16, 1, 100, kInterfacePalette,
                         [&](Picture& p, int, int) { surface(p, w); });
        addViewAnimation(b, "objects.kxd", folder + "front", {"N"}, 32, 32, 16, 24, 1, 100, kInterfacePalette,
                         [&](Picture& p, int, int) { face(p, w, true); });
        addViewAnimation(b, "objects.kxd", folder + "right", {"N"}, 32, 32, 16, 24, 1, 100, kInterfacePalette,
                         [&](Picture& p, int, int) { face(p, w, false); });
    }
}

} // namespace kx1::sample
