// What the activity checks read of the sample game: the dolphin's belly flop (art loaded ahead is compared with
// art loaded at once), erupting scenery that plays its use cycle by itself (two geysers, two volcanoes and a
// vent), the recovery team's own staff file and the helicopter base's nine-frame beacon, and the ice cream stand
// and aviary of the watched live fixture. Its registry sorts after the others, so the types it adds come last.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

namespace kx1::sample {

namespace {

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// "objects/<name>/<anim>" in the four views, `frames` frames each drawn by `paint(picture, view, frame)`, the
// anchor `footY` pixels down the picture's middle.
void addAnimation(SampleGameBuilder& b, const std::string& archive, const std::string& folder, int w, int h, int footY,
                  int frames, uint32_t frameMs, const std::function<void(Picture&, int view, int frame)>& paint) {
    addViewAnimation(b, archive, folder, {std::begin(kViews), std::end(kViews)}, w, h, w / 2, footY, frames, frameMs,
                     kInterfacePalette, paint);
}

// A grey mound with a dark vent; while erupting, a plume that rises frame by frame.
void mound(Picture& p, int colour, int frame, bool plume, int plumeColour) {
    p.ellipse(24, 40, 22, 7, kShadow);
    p.ellipse(24, 36, 20, 8, colour);
    p.ellipse(24, 32, 6, 2, grey(3));
    if (plume)
        for (int k = 0; k <= frame; ++k)
            p.ellipse(24 + (k % 2 ? 2 : -2), 28 - 6 * k, 4 + k, 3 + k / 2, plumeColour);
}

struct Erupting {
    const char* file; // the definition file
    const char* name; // its object name
    const char* title;
    int colour, plume;
};

const Erupting kErupting[] = {
    {"scenery/building/geyser1.ai", "geyser1", "Small Geyser", grey(18), kWhite},
    {"scenery/building/geyser2.ai", "geyser2", "Large Geyser", grey(14), kWhite},
    {"scenery/building/volcano.ai", "volcano", "Volcano", cube(2, 1, 0), cube(5, 1, 0)},
    {"scenery/building/volcano2.ai", "volcano2", "Smoking Volcano", cube(1, 1, 0), grey(8)},
    {"scenery/other/vent1.ai", "vent1", "Steam Vent", grey(10), grey(26)},
};

std::string eruptingDefinition(const Erupting& e) {
    const std::string n = e.name;
    return std::string("; Sample erupting scenery written for the KX1-Engine test game\r\n[Global]\r\nType = ") +
           (std::string(e.file).find("/other/") != std::string::npos ? "scenery" : "building") +
           "\r\n\r\n[Member]\r\nscenery\r\n\r\n[Characteristics/Integers]\r\ncNameID = 0\r\ncFootprintX = 2\r\n"
           "cFootprintY = 2\r\ncRandomUse = 1\r\ncMinUsePeriod = 4\r\ncMaxUsePeriod = 9\r\ncUseAnimCount = 2\r\n"
           "\r\n[Animations]\r\nidle = objects/" +
           n + "/idle/idle\r\nused = objects/" + n +
           "/used/used\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + e.title + "\r\n";
}

const char kRegistry[] = "; What the activity checks add to the sample game\r\n"
                         "[staff]\r\n"
                         "helicopt = staff/helicopt.ai\r\n"
                         "[building]\r\n"
                         "icecstnd = scenery/building/icecstnd.ai\r\n"
                         "aviary = scenery/building/aviary.ai\r\n";

// The recovery team by its own staff file; its base is the helicopter base of the staff blocks. The Hire Staff list
// offers the team as that base (a member of "staff"), so this file is a member of "helicopter" only.
const char kHelicopter[] =
    "; Sample recovery team written for the KX1-Engine test game\r\n[Global]\r\nType = helicopter\r\n"
    "\r\n[Member]\r\nhelicopter\r\n\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = Recovery Team\r\n"
    "\r\n[Icon]\r\nIcon = staff/brt/icon/icon\r\n"
    "\r\n[Characteristics/Integers]\r\ncNameID = 5105\r\ncPurchaseCost = 2000\r\ncMonthlyCost = 2000\r\n"
    "\r\n[Characteristics/Strings]\r\ncLoopSoundName = staff/helirotr.wav\r\n"
    "\r\n[Animations]\r\nidle = staff/brt/idle/idle\r\nfly = staff/brt/fly/fly\r\nwarmup = staff/brt/warmup/warmup\r\n"
    "level = staff/brt/level/level\r\nfire = staff/brt/fire/fire\r\n";

std::string stand(const std::string& name, const std::string& title, int footprint) {
    return "; Sample building written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
           "\r\n[Member]\r\nbuilding\r\nstructures\r\n\r\n[Characteristics/Integers]\r\ncNameID = 0\r\n"
           "cPurchaseCost = 700\r\ncFootprintX = " +
           std::to_string(footprint) + "\r\ncFootprintY = " + std::to_string(footprint) +
           "\r\ncCapacity = 4\r\n\r\n[Animations]\r\nidle = objects/" + name + "/idle/idle\r\nused = objects/" + name +
           "/used/used\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + title + "\r\n";
}

// A small hut with a striped awning; in use, a figure at the counter who waves.
void hut(Picture& p, int colour, int frame, bool used) {
    p.ellipse(32, 52, 28, 8, kShadow);
    p.rect(10, 22, 54, 52, grey(22));
    p.rect(14, 30, 50, 40, grey(6));
    for (int x = 6; x < 58; ++x)
        p.rect(x, 14, x + 1, 22, (x / 6) % 2 ? colour : kWhite);
    if (used) {
        p.ellipse(32, 28 - (frame % 2), 4, 4, cube(5, 4, 3));
        p.rect(29, 32, 35, 40, cube(1, 2, 4));
        p.line(35, 33, 40, 28 - 3 * (frame % 2), cube(5, 4, 3), 2);
    }
}

// A tall netted dome over perches; in use, a bird crosses it.
void aviary(Picture& p, int frame, bool used) {
    p.ellipse(40, 76, 36, 10, kShadow);
    p.ellipse(40, 44, 34, 34, grey(24));
    p.ellipse(40, 44, 31, 31, -1);
    for (int x = 10; x < 72; x += 8)
        p.line(x, 20, x, 74, grey(20));
    p.rect(6, 70, 75, 76, cube(2, 1, 0));
    if (used)
        p.ellipse(16 + frame * 16, 36 + (frame % 2) * 6, 4, 2, cube(5, 1, 1));
}

void addBelyflop(SampleGameBuilder& b) {
    const char* const directions[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const std::string folder = "animals/dolphin/m/belyflop";
    b.addToArchive("animals.kxd", folder + "/belyflop.ani",
                   testkit::aniFile({{"animals", "dolphin", "m", "belyflop"},
                                     {std::begin(directions), std::end(directions)},
                                     -24,
                                     24,
                                     -40,
                                     4}));
    for (int d = 0; d < 8; ++d) {
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.frameTime = 90;
        f.palette = kInterfacePalette;
        // The body leaps, turns on its back and falls.
        for (int i = 0; i < 4; ++i) {
            Picture p(48, 44);
            const int lift = i < 2 ? 12 * i : 12 * (3 - i);
            p.ellipse(24, 36 - lift, 16 - (d % 4), 5, grey(14));
            p.ellipse(24, 38 - lift + (i == 2 ? -3 : 3), 10, 2, i == 2 ? grey(26) : grey(8));
            p.ellipse(24, 42, 18, 2, cube(1, 3, 5));
            f.frames.push_back(p.frame(24, 40));
        }
        b.addToArchive("animals.kxd", folder + "/" + directions[d], testkit::graphicFile(f));
    }
}

} // namespace

void addActivityChecks(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "zooactivity.cfg", kRegistry);
    addBelyflop(b);

    for (const Erupting& e : kErupting) {
        b.addToArchive("scenery.kxd", e.file, eruptingDefinition(e));
        const std::string objects = std::string("objects/") + e.name;
        addAnimation(b, "objects.kxd", objects + "/idle", 48, 48, 40, 1, 100,
                     [&](Picture& p, int, int) { mound(p, e.colour, 0, false, 0); });
        addAnimation(b, "objects.kxd", objects + "/used", 48, 48, 40, 4, 150,
                     [&](Picture& p, int, int frame) { mound(p, e.colour, frame, true, e.plume); });
    }

    b.addToArchive("items.kxd", "staff/helicopt.ai", kHelicopter);

    b.addToArchive("scenery.kxd", "scenery/building/icecstnd.ai", stand("icecstnd", "Ice Cream Stand", 2));
    addAnimation(b, "objects.kxd", "objects/icecstnd/idle", 64, 60, 52, 1, 100,
                 [](Picture& p, int, int) { hut(p, cube(5, 2, 4), 0, false); });
    addAnimation(b, "objects.kxd", "objects/icecstnd/used", 64, 60, 52, 2, 200,
                 [](Picture& p, int, int frame) { hut(p, cube(5, 2, 4), frame, true); });
    b.addToArchive("scenery.kxd", "scenery/building/aviary.ai", stand("aviary", "Aviary", 4));
    addAnimation(b, "objects.kxd", "objects/aviary/idle", 80, 84, 76, 1, 100,
                 [](Picture& p, int, int) { aviary(p, 0, false); });
    addAnimation(b, "objects.kxd", "objects/aviary/used", 80, 84, 76, 4, 160,
                 [](Picture& p, int, int frame) { aviary(p, frame, true); });
}

} // namespace kx1::sample
