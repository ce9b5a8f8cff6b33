// The zebra lying down, for its death of old age and its darting: the striped body on the ground with the legs
// folded under it and the head raised, in eight directions for each of its three forms (the young one smaller).

#include "SampleArtParts.h"
#include "SampleGameParts.h"

namespace kx1::sample {

namespace {

// The unit vector of each direction on screen, times ten.
const int kAhead[8][2] = {{0, -10}, {7, -7}, {10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}};

void lyingZebra(Picture& p, int d, int scale) {
    p.ellipse(20, 27, 13 * scale / 10, 3, kShadow);
    for (int leg = -1; leg <= 1; leg += 2) // the folded legs beside the body
        p.rect(20 + leg * 8 * scale / 10 - 1, 25, 20 + leg * 8 * scale / 10 + 2, 27, grey(4));
    p.ellipse(20, 23, 12 * scale / 10, 4 * scale / 10 + 1, kWhite);
    for (int s = -9; s <= 9; s += 3)
        p.ellipse(20 + s * scale / 10, 22, 0, 3 * scale / 10, grey(2));
    const int hx = 20 + kAhead[d][0] * scale / 10, hy = 19 + kAhead[d][1] / 3;
    p.ellipse(hx, hy, 3, 3, kWhite);
    p.set(hx, hy - 2, grey(2));
}

} // namespace

void addZebraRest(SampleGameBuilder& b) {
    for (const char* form : {"m", "f", "y"}) {
        const int scale = form[0] == 'y' ? 7 : 10;
        addSpeciesPose(b, "zebra", form, "lie_down", 40, 32, kInterfacePalette,
                       [&](Picture& p, int d) { lyingZebra(p, d, scale); });
    }
}

} // namespace kx1::sample
