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

// Inside the disc of radius r around the ball's centre, rounded so that its edge has no one-pixel spikes.
bool inDisc(int dx, int dy, int r) {
    return dx * dx + dy * dy <= r * r + r;
}

void rubberBall(Picture& p, int view) {
    p.ellipse(kCx, kFootY, kR, 3, kShadow);
    // The band round the ball tilts one way or the other as the view turns.
    const int tilt = view % 2 ? 3 : -3;
    for (int y = kCy - kR; y <= kCy + kR; ++y)
        for (int x = kCx - kR; x <= kCx + kR; ++x) {
            const int dx = x - kCx, dy = y - kCy;
            if (!inDisc(dx, dy, kR))
                continue;
            const int band = dy - tilt * dx / kR;
            const bool banded = band >= -2 && band <= 2;
            const int fromLight = (dx + 4) * (dx + 4) + (dy + 4) * (dy + 4);
            int colour = banded ? cube(5, 4, 0) : cube(4, 0, 0);
            if (!inDisc(dx, dy, kR - 1))
                colour = cube(2, 0, 0); // the dark rim
            else if (!banded && fromLight < 30)
                colour = cube(5, 1, 1); // the lit side, above and to the left
            else if (!banded && !inDisc(dx, dy, kR - 3) && dx + dy > 4)
                colour = cube(3, 0, 0); // the side away from the light
            p.set(x, y, colour);
        }
    p.ellipse(kCx - 4, kCy - 5, 2, 1, kWhite); // the shine
}

} // namespace

void addRubberBall(SampleGameBuilder& b) {
    addViewAnimation(b, "objects.kxd", "objects/ball/idle", {"NE", "SE", "SW", "NW"}, kW, kH, kCx, kFootY, 1, 0,
                     kInterfacePalette, [](Picture& p, int view, int) { rubberBall(p, view); });
}

} // namespace kx1::sample
