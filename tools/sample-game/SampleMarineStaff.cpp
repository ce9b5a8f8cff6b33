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

const char kRegistry[] = "; Staff of the sample game's sequence checks\r\n"
                         "[staff]\r\n"
                         "maint = staff/maint.ai\r\n"
                         "trainer = staff/trainer.ai\r\n"
                         "brt = scenery/building/helibase.ai\r\n";

// A staff type with its duties line and its plaque text (SampleStaffPlaque) for the Hire Staff list.
std::string person(const std::string& type, const std::string& name, int nameId, int purchase, int monthly,
                   int dutiesId, const std::string& plaque, const std::string& integers, const std::string& rest) {
    return "; Sample staff written for the KX1-Engine test game\r\n[Global]\r\nType = " + type +
           "\r\n\r\n[Member]\r\nstaff\r\n\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = staff/" + type +
           "/icon/icon\r\n\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(purchase) + "\r\ncDutiesTextID = " + std::to_string(dutiesId) +
           "\r\n\r\n[Characteristics/Strings]\r\ncGeneralInfoTextName = SAMPLE_STAFF_" + plaque +
           "\r\n\r\n[m/Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(purchase) + "\r\ncMonthlyCost = " + std::to_string(monthly) +
           "\r\n" + integers + rest;
}

} // namespace

void addMarineStaff(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "marinestaff.cfg", kRegistry);
    // Hired beside the $500 keeper the pair costs $1100, and each is paid its price a month: $1100 in wages.
    b.addToArchive("items.kxd", "staff/maint.ai",
                   person("maint", "Maintenance Worker", 5102, 600, 600, 5112, "MAINT",
                          "cClearInvalidListInterval = 5000\r\ncFixFenceModifier = 1\r\n",
                          "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\nfix = fix\r\n"
                          "sweep = Staff/Maint/M/Fix/Fix.ani\r\n"
                          "\r\n[BehaviorSet\\bFix]\r\nf = fPlay(fix)\r\n"));
    b.addToArchive("items.kxd", "staff/trainer.ai",
                   person("trainer", "Marine Specialist", 5104, 700, 70, 5114, "TRAINER",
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
        "\r\n[Icon]\r\nIcon = staff/brt/icon/icon\r\n"
        "\r\n[Characteristics/Integers]\r\ncNameID = 5105\r\ncPurchaseCost = 2000\r\ncMonthlyCost = 2000\r\n"
        "cFootprintX = 6\r\ncFootprintY = 4\r\ncDutiesTextID = 5115\r\n"
        "\r\n[Characteristics/Strings]\r\ncGeneralInfoTextName = SAMPLE_STAFF_HELICOPTER\r\n"
        "\r\n[Animations]\r\nidle = staff/brt/idle/idle\r\nfly = staff/brt/fly/fly\r\nwarmup = "
        "staff/brt/warmup/warmup\r\n"
        "level = staff/brt/level/level\r\nfire = staff/brt/fire/fire\r\n"
        "\r\n[slot0]\r\nslotpos = 0, 0\r\nslotposz = 80\r\nexitpos = 0, 0\r\nexitposz = 160\r\n"
        "facing = 7\r\n");
    const std::string pal = "staff/trainer/trainer.pal";
    b.addToArchive("items.kxd", pal, staffPalette(40, 120, 200));
    addStaffAnimation(b, "trainer", "walk", 2, pal, false, false);
    addStaffAnimation(b, "trainer", "idle", 1, pal, false, false);
    addStaffIcon(b, "trainer", pal);
    addStaffIcon(b, "maint", "staff/maint/maint.pal");
    addStaffAnimation(b, "trainer", "climb", 3, pal, true, false);
    addStaffAnimation(b, "trainer", "feedh", 3, pal, true, false);
    addStaffAnimation(b, "trainer", "swim", 2, pal, false, true);
    addStaffAnimation(b, "trainer", "subfeed", 3, pal, true, true);
    addStaffAnimation(b, "trainer", "subclean", 3, pal, true, true);
    addBeaconArt(b);
}

} // namespace sample

} // namespace kx1
