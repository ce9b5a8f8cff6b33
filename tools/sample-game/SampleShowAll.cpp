// What the show-all suite reaches for: the show toys of the catalogue it puts into its show tank. The orca ball is
// listed among them, and each sea performer's ring trick has its show ring (name id the trick's building), sold
// with the show toys from the start.

#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <iterator>
#include <string>

namespace kx1::sample {

namespace {

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

struct ShowRing {
    const char* species;
    const char* stem;  // scenery/showtoys/<stem>.ai
    const char* shown; // the name players read
    int nameId;        // the building the species' ring trick asks for
    int colour;        // of the interface palette, for the ring in the tank
    int iconColour;    // of the theme palette, for the buy list's picture
};

const ShowRing kRings[] = {
    {"gwshark", "gwring", "Shark Ring", 6920, cube(5, 1, 0), kOrange},
    {"jellyfsh", "jfring", "Jellyfish Ring", 6921, cube(5, 2, 4), kPink},
    {"sealion", "slring", "Sea Lion Ring", 6922, cube(5, 5, 0), kYellow},
    {"seaotter", "soring", "Sea Otter Ring", 6923, cube(0, 4, 5), kLightBlue},
};

// A hoop standing on a float in the water: round seen face on, narrower in the views that see it at an angle.
void ring(Picture& p, int view, int colour) {
    const int cx = p.w / 2, base = p.h - 6;
    const int across = view % 2 == 0 ? 12 : 7;
    p.ellipse(cx, base, 10, 3, kShadow);
    p.ellipse(cx, base - 1, 8, 3, kWhite);
    p.rect(cx - 1, base - 8, cx + 1, base, grey(20));
    p.ring(cx, base - 21, across, 13, 3, colour);
}

void ringIcon(Picture& p, int colour) {
    p.ellipse(20, 34, 12, 3, kLightBlue);
    p.rect(19, 28, 22, 34, kStone);
    p.ring(20, 16, 13, 13, 4, colour);
}

std::string definition(const ShowRing& r) {
    return std::string("; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n") +
           "\r\n[Member]\r\nshowtoys\r\n\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(r.nameId) +
           "\r\ncPurchaseCost = 150\r\ncUnderwater = 1\r\ncShow = 1\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n" +
           "\r\n[Animations]\r\nidle = objects/" + r.stem + "/idle/idle\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n" +
           "[1033]\r\ncName = " + r.shown + "\r\n\r\n[Icon]\r\nIcon = " + itemPicture(r.stem) + "\r\n";
}

} // namespace

std::string showRingStem(const std::string& species) {
    for (const ShowRing& r : kRings)
        if (species == r.species)
            return r.stem;
    return "";
}

void addShowAllContent(SampleGameBuilder& b) {
    std::string registry = "; The show toys of the sample game\r\n[toys]\r\norcaball = scenery/toys/orcaball.ai\r\n"
                           "stage = scenery/toys/stage.ai\r\n"
                           "[showtoys]\r\n";
    // The rings are on sale from the start of the freeform game.
    std::string unlocks = "[goals]\r\ngoal = rings\r\n\r\n[rings]\r\nvalue = 0\r\ntarga = ringItems\r\n\r\n"
                          "[ringItems]\r\n";
    for (const ShowRing& r : kRings) {
        const std::string file = std::string("scenery/showtoys/") + r.stem + ".ai";
        registry += std::string(r.stem) + " = " + file + "\r\n";
        unlocks += "id = " + std::to_string(r.nameId) + "\r\n";
        b.addToArchive("scenery.kxd", file, definition(r));

        const std::string folder = std::string("objects/") + r.stem + "/idle";
        b.addToArchive(
            "objects.kxd", folder + "/idle.ani",
            testkit::aniFile({{"objects", r.stem, "idle"}, {std::begin(kViews), std::end(kViews)}, -16, 16, -42, 6}));
        for (int v = 0; v < 4; ++v) {
            Picture p(32, 48);
            ring(p, v, r.colour);
            testkit::ArtFile f;
            f.form = testkit::ArtFile::Form::B;
            f.palette = kInterfacePalette;
            f.frames = {p.frame(16, 42)};
            b.addToArchive("objects.kxd", folder + "/" + kViews[v], testkit::graphicFile(f));
        }

        Picture icon(40, 40);
        ringIcon(icon, r.iconColour);
        icon.outline(kInk);
        addStillAnimation(b, "ui.kxd", itemPicture(r.stem), icon, kThemePalette);
    }
    b.addToArchive("items.kxd", "showtoys.cfg", registry);
    b.addToArchive("items.kxd", "freeform/unlockshowrings.scn", unlocks);
}

} // namespace kx1::sample
