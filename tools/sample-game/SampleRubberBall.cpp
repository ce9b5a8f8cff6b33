// The Rubber Ball of the Toys tab: a red ball with a yellow band and a shine, resting on its shadow, seen from four
// sides (the band turns with the view), so that a player can place it for the animals to play with.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

constexpr int kW = 28, kH = 30, kFootY = 26; // the picture, and its anchor on the ground under the ball
constexpr int kCx = kW / 2, kCy = 14, kR = 11;

void rubberBall(Picture& p, int view) {
    p.ellipse(kCx, kFootY, kR, 3, kShadow);
    p.ellipse(kCx, kCy, kR + 1, kR + 1, cube(2, 0, 0)); // a dark rim
    p.ellipse(kCx, kCy, kR, kR, cube(4, 0, 0));
    // The band round the ball, tilted one way or the other as the view turns.
    const int tilt = view % 2 ? 3 : -3;
    for (int x = kCx - kR; x <= kCx + kR; ++x)
        for (int y = kCy - kR; y <= kCy + kR; ++y) {
            const int dx = x - kCx, dy = y - kCy;
            const int band = dy - tilt * dx / kR;
            if (dx * dx + dy * dy <= kR * kR && band >= -2 && band <= 2)
                p.set(x, y, cube(5, 4, 0));
        }
    // The lit side: lighter red above and to the left, and a white shine.
    for (int x = kCx - kR; x <= kCx + kR; ++x)
        for (int y = kCy - kR; y <= kCy + kR; ++y) {
            const int dx = x - kCx, dy = y - kCy;
            if (dx * dx + dy * dy > kR * kR || p.at(x, y) != cube(4, 0, 0))
                continue;
            const int fromLight = (dx + 4) * (dx + 4) + (dy + 4) * (dy + 4);
            if (fromLight < 30)
                p.set(x, y, cube(5, 1, 1));
            else if (dx * dx + dy * dy > (kR - 3) * (kR - 3) && dx + dy > 4)
                p.set(x, y, cube(3, 0, 0));
        }
    p.ellipse(kCx - 4, kCy - 5, 2, 1, kWhite);
}

} // namespace

void addRubberBall(SampleGameBuilder& b) {
    addViewAnimation(b, "objects.kxd", "objects/ball/idle", {"NE", "SE", "SW", "NW"}, kW, kH, kCx, kFootY, 1, 0,
                     kInterfacePalette, [](Picture& p, int view, int) { rubberBall(p, view); });
}

} // namespace kx1::sample
