// Four more sea performers of the sample game's marine tanks (a great white shark, a jellyfish, a sea lion and a sea
// otter), each with five plain tricks and one ring trick of six moves, and the grandstand's art and twelve seats:
// four tiers of three, rising away from the tank it faces.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <iterator>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// One palette for the four species and the grandstand: 0 black, 1 the shadow, then the colours below.
const char kAnimalPalette[] = "animals/showspecies/showspecies.pal";
const char kStandPalette[] = "objects/gstand/gstand.pal";
enum Colour : int {
    kSharkGrey = 2,
    kJellyPink,
    kSeaLionBrown,
    kOtterBrown,
    kEye,
    kWoodDark,
    kWoodLight,
    kBench,
    kRoofRed,
    kRoofWhite,
    kPost,
};

std::string palette() {
    using testkit::rgb;
    return testkit::palFile({rgb(0, 0, 0), rgb(0, 0, 0), rgb(128, 136, 148), rgb(232, 120, 204), rgb(150, 100, 60),
                             rgb(96, 64, 40), rgb(250, 250, 250), rgb(120, 80, 46), rgb(176, 126, 76), rgb(40, 80, 170),
                             rgb(200, 40, 40), rgb(240, 240, 240), rgb(110, 110, 116)});
}

struct Performer {
    const char* name;
    const char* shown; // the name players read
    int nameId;
    int width, height;
    int body, tall; // half-length of the body from the side; the head's rise above the back
    int colour;
    std::vector<const char*> tricks;
    const char* ringTrick;
    std::vector<const char*> ringMoves; // the ring trick's animations, one after the other
};

const Performer kSpecies[] = {
    {"gwshark",
     "Great White Shark",
     6820,
     60,
     28,
     24,
     2,
     kSharkGrey,
     {"finslap", "rollover", "jawsnap", "surfacerun", "tailspin"},
     "ringdive",
     {"gwdive", "gwrise", "gwcircle", "gwbite", "gwglide", "gwturn"}},
    {"jellyfsh",
     "Jellyfish",
     6821,
     32,
     40,
     10,
     14,
     kJellyPink,
     {"pulse", "bloom", "drift", "glowspin", "tentwave"},
     "ringfloat",
     {"jfpulse", "jfsink", "jfspread", "jffold", "jfrise", "jftwirl"}},
    {"sealion",
     "Sea Lion",
     6822,
     48,
     32,
     16,
     8,
     kSeaLionBrown,
     {"clap", "bark", "noseball", "flipperwave", "belly"},
     "ringtoss",
     {"slcatch", "slbalance", "sltoss", "slleap", "slbow", "slspin"}},
    {"seaotter",
     "Sea Otter",
     6823,
     36,
     24,
     11,
     5,
     kOtterBrown,
     {"backfloat", "shellcrack", "handhold", "roll", "groom"},
     "ringswim",
     {"sofloat", "sodive", "sograb", "soroll", "sopeek", "sowave"}},
};

// The pose each trick plays: the species' trick art under the trick's own name.
std::string trickAnimationLines(const Performer& s) {
    std::string lines;
    for (const char* t : s.tricks)
        lines += std::string("t") + t + " = trick\r\n";
    for (const char* m : s.ringMoves)
        lines += std::string(m) + " = trick\r\n";
    return lines;
}

std::string tricks(const Performer& s) {
    std::string list = "\r\n[m/tricks]\r\n";
    for (const char* t : s.tricks)
        list += std::string("trick = ") + t + "\r\n";
    list += std::string("trick = ") + s.ringTrick + "\r\n";
    std::string sections;
    int id = s.nameId * 10;
    for (const char* t : s.tricks)
        sections += std::string("[m/tricks/") + t + "]\r\nid = " + std::to_string(++id) +
                    "\r\ncomplexity = 1\r\nsatisfaction = 5\r\n" + "[m\\BehaviorSet\\b" + t + "]\r\nf = fPlayTime(t" +
                    t + ", 2)\r\n";
    // The ring trick is played at the species' show ring (its name id the trick's building): the set is named
    // for the ring and the trick, and its moves are the species' show animations.
    sections += std::string("[m/tricks/") + s.ringTrick + "]\r\nid = " + std::to_string(++id) +
                "\r\ntype = 1\r\nbuilding = " + std::to_string(s.nameId + 100) + "\r\nsatisfaction = 9\r\n" +
                "[m\\BehaviorSet\\b" + showRingStem(s.name) + s.ringTrick + "0]\r\n";
    for (const char* m : s.ringMoves)
        sections += std::string("f = fPlay(") + m + ")\r\n";
    return list + sections;
}

std::string description(const Performer& s) {
    const std::string n = s.name;
    const std::string forms =
        "stand = stand\r\nidle = stand\r\nwalk = stand\r\nswim = stand\r\nsubswim = stand\r\n" + trickAnimationLines(s);
    return "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\nDefaultSubtype = "
           "m\r\n\r\n[Member]\r\nanimals\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(s.nameId) +
           "\r\ncPurchaseCost = 700\r\n"
           "\r\n[m/Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = 2\r\ncNumberAnimalsMax = 8\r\n"
           "cSwims = 1\r\ncSaltWater = 1\r\ncUnderwater = 1\r\ncSlowRate = 40\r\ncMediumRate = 60\r\n"
           "cFastRate = 80\r\n"
           "\r\n[m]\r\nanimPath = animals/" +
           n + "/m\r\n\r\n[f]\r\nanimPath = animals/" + n + "/f\r\n\r\n[m/Animations]\r\n" + forms +
           "\r\n[f/Animations]\r\n" + forms + "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + s.shown +
           "\r\n" + tricks(s);
}

// The body across the view for the sideways directions, foreshortened toward the viewer; the trick pose lifts
// the body half its height and turns the head up.
void paint(Picture& p, const Performer& s, int direction, bool female, bool trick) {
    const int cx = s.width / 2, ground = s.height - 4;
    const int side = direction % 4 == 2 ? s.body : direction % 2 == 1 ? s.body * 3 / 4 : s.body / 2;
    const int back = ground - 8 - (trick ? s.height / 4 : 0);
    p.ellipse(cx, ground, side, 2, kShadow);
    p.ellipse(cx, back, side, 5, s.colour);
    const int ahead = direction == 0 || direction == 4 ? 0 : direction < 4 ? side : -side;
    const int rise = trick ? s.tall + 4 : s.tall;
    p.rect(cx + ahead - 1, back - rise, cx + ahead + 2, back, s.colour);
    p.ellipse(cx + ahead, back - rise, female ? 3 : 4, 3, s.colour);
    p.set(cx + ahead + (ahead < 0 ? -1 : 1), back - rise - 1, kEye);
}

// The grandstand, 160x160 with its anchor at (80, 120): four wooden tiers with blue benches under a striped
// roof, tall and wide enough that every seat's guest sits on it from every view.
void grandstand(Picture& p, int view) {
    p.ellipse(80, 118, 60, 10, kShadow);
    const bool leftLit = view % 2 == 0;
    for (int tier = 0; tier < 4; ++tier) {
        const int top = 116 - tier * 22, left = 12 + tier * 8, right = 148 - tier * 8;
        p.rect(left, top - 22, 80, top, leftLit ? kWoodLight : kWoodDark);
        p.rect(80, top - 22, right, top, leftLit ? kWoodDark : kWoodLight);
        p.rect(left + 2, top - 22, right - 2, top - 17, kBench);
    }
    for (int x = 16; x < 144; ++x)
        p.rect(x, 2, x + 1, 12, (x / 10) % 2 ? kRoofWhite : kRoofRed);
    for (int post : {18, 139})
        p.rect(post, 12, post + 3, 116, kPost);
}

} // namespace

std::string grandstandSeats() {
    // Across the stand (x) three seats of a tier; along its facing (y) the tiers, the front one lowest; heights
    // in sixteenths of a step.
    std::string seats = "\r\n[slot]\r\ncHasDrawSlots = drawslots\r\n[drawslots]\r\n";
    const int across[] = {-19, 0, 19};
    const int along[] = {77, 26, -26, -77};
    for (int tier = 0; tier < 4; ++tier)
        for (int x : across)
            seats += "p = " + std::to_string(x) + "\r\np = " + std::to_string(along[tier]) +
                     "\r\np = " + std::to_string(tier * 16) + "\r\n";
    return seats;
}

void addSeaPerformers(SampleGameBuilder& b) {
    std::vector<std::string> names;
    for (const Performer& s : kSpecies)
        names.push_back(s.name);
    b.addToArchive("items.kxd", "showanimals.cfg",
                   speciesRegistry("The marine show species of the sample game", names));
    b.addToArchive("animals.kxd", kAnimalPalette, palette());
    b.addToArchive("objects.kxd", kStandPalette, palette());
    for (const Performer& s : kSpecies) {
        b.addToArchive("animals.kxd", std::string("animals/") + s.name + ".ai", description(s));
        for (const char* form : {"m", "f"})
            for (const char* pose : {"stand", "trick"})
                addSpeciesPose(b, s.name, form, pose, s.width, s.height, kAnimalPalette, [&](Picture& p, int d) {
                    paint(p, s, d, form[0] == 'f', std::string(pose) == "trick");
                });
    }

    const std::string folder = "objects/gstand/idle";
    b.addToArchive(
        "objects.kxd", folder + "/idle.ani",
        testkit::aniFile({{"objects", "gstand", "idle"}, {std::begin(kViews), std::end(kViews)}, -80, 80, -120, 40}));
    for (int v = 0; v < 4; ++v) {
        Picture p(160, 160);
        grandstand(p, v);
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.palette = kStandPalette;
        f.frames = {p.frame(80, 120)};
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], testkit::graphicFile(f));
    }
}

} // namespace kx1::sample
