// Three species of the sample game with their files, behaviour sets and art drawn by code: a striped ambler
// that walks, a reef glider that swims under water, and a dune hen that lays eggs. A registry and an unlock
// list of their own put them in the catalogue from the start.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

// A picture of palette indices, -1 where nothing is drawn.
struct Canvas {
    Canvas(int w, int h) : w(w), h(h), px(static_cast<size_t>(w * h), -1) {}
    void set(int x, int y, int index) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y * w + x)] = index;
    }
    void ellipse(int cx, int cy, int rx, int ry, int index) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                long dx = x - cx, dy = y - cy;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry)
                    set(x, y, index);
            }
    }
    testkit::ArtFrame frame(int16_t x, int16_t y) const {
        return testkit::frameFromPicture(
            w, h, [this](int px_, int py_) { return px[static_cast<size_t>(py_ * w + px_)]; }, x, y);
    }
    int w, h;
    std::vector<int> px;
};

// Palette: 0 black, 1 the shadow, then eight shades of a body colour from 2, eight of a second colour from 10,
// and white at 18.
constexpr int kShadow = 1;
constexpr int kBody = 2;
constexpr int kMark = 10;
constexpr int kWhite = 18;

std::string palette(uint8_t r, uint8_t g, uint8_t b, uint8_t r2, uint8_t g2, uint8_t b2) {
    std::vector<uint32_t> colours = {rgb(0, 0, 0), rgb(0, 0, 0)};
    auto shade = [](uint8_t c, int i) { return static_cast<uint8_t>(std::min(255, c * (6 + i) / 10)); };
    for (int i = 0; i < 8; ++i)
        colours.push_back(rgb(shade(r, i), shade(g, i), shade(b, i)));
    for (int i = 0; i < 8; ++i)
        colours.push_back(rgb(shade(r2, i), shade(g2, i), shade(b2, i)));
    colours.push_back(rgb(250, 250, 245));
    return testkit::palFile(colours);
}

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
// The unit vector of each direction on screen, times ten.
const int kAhead[8][2] = {{0, -10}, {7, -7}, {10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}};

using Painter = std::function<void(Canvas& c, int direction, int frame)>;

// One animation of a species in eight directions: "<folder>/<action>/<action>.ani" and a file per direction.
void addAnimation(SampleGameBuilder& b, const std::string& species, const std::string& action, int frames,
                  const std::string& pal, const Painter& paint) {
    const std::string folder = "animals/" + species + "/m/" + action;
    b.addToArchive(
        "animals.kxd", folder + "/" + action + ".ani",
        testkit::aniFile(
            {{"animals", species, "m", action}, {std::begin(kDirections), std::end(kDirections)}, -20, 20, -28, 4}));
    for (int d = 0; d < 8; ++d) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 120;
        f.palette = pal;
        for (int i = 0; i < frames; ++i) {
            Canvas c(40, 32);
            paint(c, d, i);
            f.frames.push_back(c.frame(20, 28)); // anchored where the feet meet the ground
        }
        b.addToArchive("animals.kxd", folder + "/" + kDirections[d], graphicFile(f));
    }
}

// A four-legged body with stripes along its back; the legs swing while it walks.
void ambler(Canvas& c, int d, int frame, bool walking) {
    c.ellipse(20, 27, 12, 4, kShadow);
    int swing = walking ? (frame % 2 == 0 ? 2 : -2) : 0;
    for (int leg = -1; leg <= 1; leg += 2)
        for (int t = 0; t < 2; ++t)
            for (int y = 19; y <= 27; ++y)
                c.set(20 + leg * 6 + t + (y - 19) * swing * leg / 8, y, kBody + 1);
    c.ellipse(20, 16, 11, 6, kBody + 5);
    for (int s = -8; s <= 8; s += 4)
        c.ellipse(20 + s, 13, 1, 3, kMark + 1);
    c.ellipse(20 + kAhead[d][0], 14 + kAhead[d][1] / 2, 4, 4, kBody + 6);
}

// A flat fish-like glider; its fins beat up and down.
void glider(Canvas& c, int d, int frame) {
    int beat = frame % 2 == 0 ? -2 : 2;
    c.ellipse(20, 16, 12, 5, kBody + 4);
    c.ellipse(20 - kAhead[d][0], 16 - kAhead[d][1] / 2 + beat, 5, 3, kMark + 3);
    c.ellipse(20 + kAhead[d][0] * 8 / 10, 16 + kAhead[d][1] * 4 / 10, 3, 3, kBody + 7);
    c.set(20 + kAhead[d][0], 15 + kAhead[d][1] / 2, kWhite);
}

// A round bird on two legs; its head bobs while it walks.
void hen(Canvas& c, int d, int frame, bool walking) {
    c.ellipse(20, 28, 8, 3, kShadow);
    int bob = walking && frame % 2 ? 1 : 0;
    for (int leg = -1; leg <= 1; leg += 2)
        for (int y = 22; y <= 28; ++y)
            c.set(20 + leg * 3, y, kMark + 2);
    c.ellipse(20, 18, 8, 6, kBody + 5);
    c.ellipse(20 + kAhead[d][0] * 6 / 10, 11 + bob + kAhead[d][1] / 4, 3, 3, kBody + 6);
    c.set(20 + kAhead[d][0] * 9 / 10, 11 + bob + kAhead[d][1] / 4, kMark + 6);
}

// The hen asleep: sat down on the ground, legs hidden, head tucked against her body.
void sleepingHen(Canvas& c, int d, int) {
    c.ellipse(20, 28, 9, 3, kShadow);
    c.ellipse(20, 23, 9, 5, kBody + 4);
    c.ellipse(20 + kAhead[d][0] * 4 / 10, 19 + kAhead[d][1] / 5, 3, 2, kBody + 6);
}

// The crate a keeper puts a darted runaway in: a wooden box with dark slats, the same from every side.
void crate(Canvas& c, int, int) {
    c.ellipse(20, 28, 13, 3, kShadow);
    for (int y = 10; y <= 27; ++y)
        for (int x = 8; x <= 32; ++x)
            c.set(x, y, (y - 10) % 6 == 0 || x == 8 || x == 32 ? kMark + 1 : kBody + 4);
}

void egg(Canvas& c, int, int) {
    c.ellipse(20, 28, 5, 2, kShadow);
    c.ellipse(20, 23, 4, 5, kWhite);
    c.set(19, 21, kMark + 4);
    c.set(21, 24, kMark + 4);
}

// The crate every species is drawn in while crated, when it has no crate of its own.
void addCrate(SampleGameBuilder& b, const std::string& pal) {
    const std::string folder = "objects/box/idle";
    b.addToArchive(
        "animals.kxd", folder + "/idle.ani",
        testkit::aniFile(
            {{"objects", "box", "idle"}, {std::begin(kDirections), std::end(kDirections)}, -20, 20, -28, 4}));
    for (int d = 0; d < 8; ++d) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 120;
        f.palette = pal;
        Canvas c(40, 32);
        crate(c, d, 0);
        f.frames.push_back(c.frame(20, 28));
        b.addToArchive("animals.kxd", folder + "/" + kDirections[d], graphicFile(f));
    }
}

std::string speciesFile(const std::string& members, int nameId, int cost, const std::string& characteristics,
                        const std::string& name, const std::string& file) {
    return "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\n\r\n[Member]\r\n" +
           members + "\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(cost) + "\r\n\r\n[m/Characteristics/Integers]\r\n" +
           characteristics + "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = " + itemPicture(file) + "\r\n";
}

const char kRegistry[] = "; The sample game's own species\r\n"
                         "[animals]\r\n"
                         "ambler = animals/ambler/ambler.ai\r\n"
                         "glider = animals/glider/glider.ai\r\n"
                         "dunehen = animals/dunehen/dunehen.ai\r\n";

const char kUnlocks[] = "[goals]\r\ngoal = fauna\r\n\r\n[fauna]\r\nvalue = 0\r\ntarga = faunaItems\r\n\r\n"
                        "[faunaItems]\r\nid = 5301\r\nid = 5302\r\nid = 5303\r\n";

// A hungry land animal with its keeper's food down walks to the food and eats there: without these two sets an
// animal never goes to the food a keeper puts down.
const char kEatsKeeperFood[] = "\r\n[m\\BehaviorSet\\bFindKeeperFood]\r\nf = fWalk(keeperfood, 1)\r\n"
                               "\r\n[m\\BehaviorSet\\bEat]\r\nf = fFaceTowardFood()\r\nf = fPlayTime(stand, 8)\r\n";

// A tired animal asks for its sleep set; without one it never rests and wakes refreshed.
const char kSleeps[] = "\r\n[m\\BehaviorSet\\bSleep]\r\nf = fPlayTime(sleep, 30)\r\n";

const char kAmbler[] = "cSlowRate = 30\r\ncMediumRate = 45\r\ncFastRate = 66\r\ncHabitat = 9412\r\n"
                       "cFootprintX = 2\r\ncFootprintY = 3\r\ncMapFootprint = 2\r\ncNumberAnimalsMax = 6\r\n"
                       "cKeeperFoodType = 4\r\ncTimeDeath = 6000\r\n"
                       "\r\n[y/Characteristics/Integers]\r\ncSlowRate = 20\r\n"
                       "\r\n[m]\r\nanimPath = animals/ambler/m\r\n"
                       "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\nsleep = stand\r\n"
                       "\r\n[sounds]\r\ncall = call;-200\r\n"
                       "\r\n[m\\BehaviorSet\\bWalkAbout]\r\nf = fWalk(0, 4)\r\nf = fPlay(stand, 2)\r\n"
                       "\r\n[m\\BehaviorSet\\bRest]\r\nf = fPlayTime(stand, 5)\r\n"
                       "\r\n[AmbientAnims]\r\na = -100;-1;0;100\r\nb = bRest;bWalkAbout\r\n";

const char kGlider[] = "cSwims = 1\r\ncUnderwater = 1\r\ncOnlyUnderwater = 1\r\ncDepth = 2\r\ncHabitat = 9416\r\n"
                       "cKeeper = 9552\r\ncKeeperFoodType = 10\r\ncSlowRate = 45\r\n"
                       "\r\n[m]\r\nanimPath = animals/glider/m\r\n"
                       "\r\n[m/Animations]\r\nswim = swim\r\nsubswim = swim\r\nstand = swim\r\n"
                       "\r\n[m\\BehaviorSet\\bCruise]\r\nf = fMove(2, 3, swim)\r\nf = fPlay(swim, 2)\r\n"
                       "\r\n[AmbientAnimsUnderwater]\r\na = -100;100\r\nb = bCruise\r\n";

const char kDuneHen[] = "cLaysEggs = 1\r\ncTimeToHatch = 30\r\ncEggFootprintX = 1\r\ncEggFootprintY = 1\r\n"
                        "cReproductionChance = 20\r\ncReproductionInterval = 60\r\ncHabitat = 9413\r\n"
                        "cPrey = 0\r\n"
                        "\r\n[m]\r\nanimPath = animals/dunehen/m\r\n"
                        "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\negg_idle = egg\r\nsleep = sleep\r\n"
                        "\r\n[m\\BehaviorSet\\bPeck]\r\nf = fWalk(0, 2)\r\nf = fPlay(stand, 1)\r\n"
                        "\r\n[m\\BehaviorSet\\bHatch]\r\nf = fPlay(egg_idle)\r\nf = fHatch()\r\n"
                        "\r\n[AmbientAnims]\r\na = -100;100\r\nb = bPeck\r\n";

} // namespace

void addAnimals(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "fauna.cfg", kRegistry);
    b.addToArchive("items.kxd", "freeform/unlockfauna.scn", kUnlocks);
    b.addToArchive("animals.kxd", "animals/ambler/ambler.ai",
                   speciesFile("animals", 5301, 650, std::string(kAmbler) + kEatsKeeperFood + kSleeps, "Striped Ambler",
                               "animals/ambler/ambler.ai"));
    b.addToArchive("animals.kxd", "animals/glider/glider.ai",
                   speciesFile("animals\r\naqua", 5302, 1200, kGlider, "Reef Glider", "animals/glider/glider.ai"));
    b.addToArchive("animals.kxd", "animals/dunehen/dunehen.ai",
                   speciesFile("animals", 5303, 300, std::string(kDuneHen) + kEatsKeeperFood + kSleeps, "Dune Hen",
                               "animals/dunehen/dunehen.ai"));

    const std::string amblerPal = "animals/ambler/ambler.pal";
    const std::string gliderPal = "animals/glider/glider.pal";
    const std::string henPal = "animals/dunehen/dunehen.pal";
    b.addToArchive("animals.kxd", amblerPal, palette(150, 120, 80, 60, 40, 30));
    b.addToArchive("animals.kxd", gliderPal, palette(60, 140, 200, 230, 200, 90));
    b.addToArchive("animals.kxd", henPal, palette(210, 170, 110, 200, 60, 40));

    addAnimation(b, "ambler", "walk", 4, amblerPal, [](Canvas& c, int d, int i) { ambler(c, d, i, true); });
    addAnimation(b, "ambler", "stand", 1, amblerPal, [](Canvas& c, int d, int i) { ambler(c, d, i, false); });
    addAnimation(b, "glider", "swim", 4, gliderPal, glider);
    addAnimation(b, "dunehen", "walk", 4, henPal, [](Canvas& c, int d, int i) { hen(c, d, i, true); });
    addAnimation(b, "dunehen", "stand", 1, henPal, [](Canvas& c, int d, int i) { hen(c, d, i, false); });
    addAnimation(b, "dunehen", "egg", 1, henPal, egg);
    addAnimation(b, "dunehen", "sleep", 1, henPal, sleepingHen);
    addCrate(b, henPal);
}

} // namespace sample

} // namespace kx1
