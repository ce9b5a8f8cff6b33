// The reef pieces of the sample game's salt tanks: a pink sea anemone with swaying tentacles and an orange
// branching coral, both growing only on a filled tank's floor. The night lighting makes both glow under blue
// light.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <string>

namespace kx1::sample {

namespace {

// The index here is also the view number handed to the paint functions, and the same names go into
// idle.ani, so the order ties each drawing to its file name: view 1 is stored as SE.
const char* const kViews[] = {"NE", "SE", "SW", "NW"};
// kFoot is the pixel row where a piece meets the ground. Shadows reach 3 rows below it, to row 47,
// the last of the 48.
constexpr int kW = 48, kH = 48, kFoot = 44;

// The name becomes part of the idle path, so it must equal the one passed to addReefViews, which
// stores the art under that folder.
std::string reefItem(int nameId, const std::string& name, const std::string& title) {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n\r\n[Member]\r\nfoliage"
           "\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(nameId) +
           "\r\ncPurchaseCost = 150\r\ncUnderwater = 1\r\ncOnlySwims = 1\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n"
           "\r\n[Animations]\r\nidle = objects/" +
           name + "/idle/idle\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + title + "\r\n";
}

// A squat column with a ring of tentacles bending the way the view sees the current.
void anemone(Picture& p, int view) {
    const int cx = kW / 2;
    p.ellipse(cx, kFoot, 12, 3, kShadow);
    p.rect(cx - 6, kFoot - 14, cx + 7, kFoot, cube(4, 1, 2));
    p.ellipse(cx, kFoot - 14, 9, 3, cube(5, 2, 3));
    for (int t = -4; t <= 4; ++t) {
        // Even views bend right and odd ones left. The offset grows with k in whole pixels,
        // truncated toward zero: at k = 11 a bend of 3 gives 33 / 12 = 2, and a bend of -2 gives
        // -1.
        const int bend = (view % 2 == 0 ? 1 : -1) * (t % 2 == 0 ? 3 : 2);
        for (int k = 0; k < 12; ++k)
            p.set(cx + t * 2 + bend * k / 12, kFoot - 16 - k, k > 9 ? cube(5, 4, 5) : cube(5, 2, 4));
    }
}

// A trunk forking twice into rounded tips.
void coral(Picture& p, int view) {
    const int cx = kW / 2;
    p.ellipse(cx, kFoot, 10, 3, kShadow);
    const int flip = view == 1 || view == 2 ? -1 : 1;
    // The lambda receives itself as self because it cannot name its own auto variable. Angles are
    // radians from straight up. Depth 2 yields 1 + 2 + 4 = 7 segments with four tips, the tallest
    // about 16 + 9.8 + 7.3 = 33 pixels above the foot, so the tips stay inside the picture.
    auto branch = [&](double x0, double y0, double angle, double length, int depth, auto& self) -> void {
        const double x1 = x0 + std::sin(angle) * length, y1 = y0 - std::cos(angle) * length;
        p.line(int(x0), int(y0), int(x1), int(y1), cube(5, 2, 0), depth + 1);
        if (depth == 0) {
            p.ellipse(int(x1), int(y1), 2, 2, cube(5, 4, 2));
            return;
        }
        self(x1, y1, angle - 0.5 * flip, length * 0.7, depth - 1, self);
        self(x1, y1, angle + 0.45 * flip, length * 0.65, depth - 1, self);
    };
    branch(cx, kFoot, 0, 16, 2, branch);
}

void addReefViews(SampleGameBuilder& b, const std::string& name, void (*paint)(Picture&, int)) {
    const std::string folder = "objects/" + name + "/idle";
    // The bounds are relative to the foot point, -24 to 24 across and -44 to 4 down, and must
    // agree with the origin (24, 44) given to each frame below.
    b.addToArchive("objects.kxd", folder + "/idle.ani",
                   testkit::aniFile({{"objects", name, "idle"},
                                     {std::begin(kViews), std::end(kViews)},
                                     -kW / 2,
                                     kW - kW / 2,
                                     -kFoot,
                                     kH - kFoot}));
    for (int v = 0; v < 4; ++v) {
        Picture p(kW, kH);
        paint(p, v);
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.palette = kInterfacePalette;
        f.frames = {p.frame(int16_t(kW / 2), int16_t(kFoot))};
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], testkit::graphicFile(f));
    }
}

} // namespace

void addFluorescentReef(SampleGameBuilder& b) {
    b.addToArchive("scenery.kxd", "scenery/foliage/anemone.ai", reefItem(6815, "anemone", "Sea Anemone"));
    b.addToArchive("scenery.kxd", "scenery/foliage/dtcoral.ai", reefItem(6816, "dtcoral", "Branching Coral"));
    addReefViews(b, "anemone", anemone);
    addReefViews(b, "dtcoral", coral);
}

} // namespace kx1::sample
