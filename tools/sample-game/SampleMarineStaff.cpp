// The staff that the default sequence's staff blocks hire: a maintenance worker, a marine specialist who
// climbs into tanks, dives, feeds and cleans under water, and the recovery team's helicopter with its base
// (a staff type placed as a building), each with art drawn by code.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

const char kRegistry[] = "; Staff of the sample game's sequence checks\r\n"
                         "[staff]\r\n"
                         "maint = staff/maint.ai\r\n"
                         "trainer = staff/trainer.ai\r\n"
                         "brt = scenery/building/helibase.ai\r\n";

std::string palette(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint32_t> colours = {rgb(0, 0, 0), rgb(20, 20, 20)};
    for (int i = 0; i < 8; ++i)
        colours.push_back(rgb(static_cast<uint8_t>(r * (6 + i) / 13), static_cast<uint8_t>(g * (6 + i) / 13),
                              static_cast<uint8_t>(b * (6 + i) / 13)));
    colours.push_back(rgb(230, 190, 160));
    return testkit::palFile(colours);
}

// A figure 16 x 32: legs that stride on odd frames, a body in the uniform, arms out while it works, a head;
// `lying` draws it flat, as a diver swims.
int figure(int x, int y, int frame, bool working, bool lying) {
    if (lying)
        return y >= 20 && y < 26 && x >= 1 + frame % 2 && x < 15 ? (x < 4 ? 10 : 5 + (x + y) % 3) : -1;
    if (y >= 29 && x >= 3 && x < 13)
        return 1;
    const int stride = frame % 2 ? 2 : 0;
    if (y >= 20 && y < 29 && ((x >= 5 - stride && x < 7 - stride) || (x >= 9 + stride && x < 11 + stride)))
        return 3;
    if (y >= 10 && y < 20 && x >= 4 && x < 12)
        return 5 + (x + y) % 3;
    if (working && y >= 12 + frame % 3 && y < 14 + frame % 3 && (x < 4 || x >= 12))
        return 10;
    if (y >= 2 && y < 10 && x >= 5 && x < 11)
        return 10;
    return -1;
}

void animation(SampleGameBuilder& b, const std::string& who, const std::string& action, int frames,
               const std::string& pal, bool working, bool lying) {
    const std::string folder = "staff/" + who + "/m/" + action;
    b.addToArchive("items.kxd", folder + "/" + action + ".ani",
                   testkit::aniFile(
                       {{"staff", who, "m", action}, {std::begin(kDirections), std::end(kDirections)}, -8, 8, -32, 0}));
    for (const char* direction : kDirections) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 150;
        f.palette = pal;
        for (int i = 0; i < frames; ++i)
            f.frames.push_back(testkit::frameFromPicture(
                16, 32, [&](int x, int y) { return figure(x, y, i, working, lying); }, 8, 32));
        b.addToArchive("items.kxd", folder + "/" + direction, testkit::graphicFile(f));
    }
}

// A grey pad with a yellow ring, 96 x 48 round its centre, for the helicopter's base; and the helicopter, a
// dark body with a rotor bar, standing on its point.
void baseArt(SampleGameBuilder& b) {
    const std::string pal = "objects/helibase/helibase.pal";
    b.addToArchive("items.kxd", pal, palette(120, 120, 110));
    b.addToArchive("items.kxd", "objects/helibase/idle/idle.ani",
                   testkit::aniFile({{"objects", "helibase", "idle"}, {"N"}, -48, 48, -24, 24}));
    ArtFile pad;
    pad.palette = pal;
    pad.frames = {testkit::frameFromPicture(
        96, 48,
        [](int x, int y) {
            const int dx = x - 48, dy = 2 * (y - 24);
            const int d = dx * dx + dy * dy;
            if (d > 46 * 46)
                return -1;
            return d > 30 * 30 && d < 36 * 36 ? 10 : 4 + (x / 8 + y / 8) % 2;
        },
        48, 24)};
    b.addToArchive("items.kxd", "objects/helibase/idle/N", testkit::graphicFile(pad));

    const std::string heliPal = "staff/brt/brt.pal";
    b.addToArchive("items.kxd", heliPal, palette(200, 60, 40));
    for (const char* action : {"idle", "fly"}) {
        const std::string folder = std::string("staff/brt/") + action;
        b.addToArchive(
            "items.kxd", folder + "/" + action + ".ani",
            testkit::aniFile(
                {{"staff", "brt", action}, {std::begin(kDirections), std::end(kDirections)}, -20, 20, -24, 0}));
        for (const char* direction : kDirections) {
            ArtFile f;
            f.palette = heliPal;
            f.frames = {testkit::frameFromPicture(
                40, 24,
                [](int x, int y) {
                    if (y < 2)
                        return 2;
                    if (y >= 8 && y < 20 && x >= 8 && x < 32)
                        return 6 + (x + y) % 3;
                    return y >= 12 && y < 15 && x >= 32 ? 5 : -1;
                },
                20, 24)};
            b.addToArchive("items.kxd", folder + "/" + direction, testkit::graphicFile(f));
        }
    }
}

std::string person(const std::string& type, const std::string& name, int nameId, int purchase, int monthly,
                   const std::string& integers, const std::string& rest) {
    return "; Sample staff written for the KX1-Engine test game\r\n[Global]\r\nType = " + type +
           "\r\n\r\n[Member]\r\nstaff\r\n\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = staff/keeper/icon/icon\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(nameId) + "\r\ncPurchaseCost = " + std::to_string(purchase) +
           "\r\n\r\n[m/Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(purchase) + "\r\ncMonthlyCost = " + std::to_string(monthly) +
           "\r\n" + integers + rest;
}

} // namespace

void addMarineStaff(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "marinestaff.cfg", kRegistry);
    // Hired beside the $500 keeper the pair costs $1100; their wages (the keeper's $40) come to $1100 a month.
    b.addToArchive("items.kxd", "staff/maint.ai",
                   person("maint", "Maintenance Worker", 5102, 600, 1060,
                          "cClearInvalidListInterval = 5000\r\ncFixFenceModifier = 1\r\n",
                          "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\nfix = fix\r\n"
                          "sweep = Staff/Maint/M/Fix/Fix.ani\r\n"
                          "\r\n[BehaviorSet\\bFix]\r\nf = fPlay(fix)\r\n"));
    b.addToArchive("items.kxd", "staff/trainer.ai",
                   person("trainer", "Marine Specialist", 5104, 700, 70,
                          "cCleanTankPct = 40\r\ncCleanTankThreshold = 100\r\n",
                          "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\nclimb = climb\r\nswim = swim\r\n"
                          "subswim = swim\r\nsubidle = swim\r\nsubfeed = subfeed\r\nsubclean = subclean\r\n"
                          "feedh = feedh\r\n"
                          "\r\n[BehaviorSet\\bFeedTank]\r\nf = fPlay(subfeed)\r\n"
                          "\r\n[BehaviorSet\\bCleanTank]\r\nf = fPlay(subclean)\r\n"));
    // The recovery team is hired as its base: one file gives the staff type and the base's footprint, six half
    // tiles wide and four deep, so that a quarter turn swaps its sides.
    b.addToArchive(
        "scenery.kxd", "scenery/building/helibase.ai",
        "; Sample recovery team written for the KX1-Engine test game\r\n[Global]\r\nType = helicopter\r\n"
        "\r\n[Member]\r\nstaff\r\n\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = Recovery Team\r\n"
        "\r\n[Icon]\r\nIcon = staff/keeper/icon/icon\r\n"
        "\r\n[Characteristics/Integers]\r\ncNameID = 5105\r\ncPurchaseCost = 2000\r\ncMonthlyCost = 2000\r\n"
        "cFootprintX = 6\r\ncFootprintY = 4\r\n"
        "\r\n[Animations]\r\nidle = staff/brt/idle/idle\r\nfly = staff/brt/fly/fly\r\n"
        "\r\n[slot0]\r\nslotpos = 0, 0\r\nslotposz = 80\r\nexitpos = 0, 0\r\nexitposz = 160\r\n"
        "facing = 7\r\n");
    const std::string pal = "staff/trainer/trainer.pal";
    b.addToArchive("items.kxd", pal, palette(40, 120, 200));
    animation(b, "trainer", "walk", 2, pal, false, false);
    animation(b, "trainer", "idle", 1, pal, false, false);
    animation(b, "trainer", "climb", 3, pal, true, false);
    animation(b, "trainer", "feedh", 3, pal, true, false);
    animation(b, "trainer", "swim", 2, pal, false, true);
    animation(b, "trainer", "subfeed", 3, pal, true, true);
    animation(b, "trainer", "subclean", 3, pal, true, true);
    baseArt(b);
}

} // namespace sample

} // namespace kx1
