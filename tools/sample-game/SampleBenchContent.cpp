// What the game benchmark's and the speed checks' stock zoo adds to the sample game: a dinosaur species for
// its second paddock (walking with the zebra's art) and a scientist to care for it.

#include "SampleGameParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

// Ties the registered names to definition files. Each path here has to match an entry name that
// addBenchContent writes, so renaming one means changing both. The subtypes m and f are the
// prefixes of the sections in kAnkylo.
const char kRegistry[] = "; The stock benchmark zoo's species and staff\r\n"
                         "[animals]\r\n"
                         "ankylo = animals/ankylo.ai\r\n"
                         "[ankylo/subtypes]\r\nm\r\nf\r\n"
                         "[staff]\r\n"
                         "scientist = staff/scient.ai\r\n";

// The two subtypes differ in more than their art folder: m sets three speeds, the footprint, the
// animal limit and the death time, while f sets only cSlowRate. Both point test_fence at the same
// path under animals/ankylo/m, written out in full, whereas walk and stand are bare names beside
// an animPath. The bRoam named under AmbientAnims is the behaviour set declared just above it, so
// the two names must change together.
const char kAnkylo[] = "; Sample species written for the KX1-Engine test game\r\n"
                       "[Global]\r\nType = animal\r\nDefaultSubtype = m\r\n"
                       "\r\n[Member]\r\nanimals\r\ndinosaur\r\n"
                       "\r\n[Characteristics/Integers]\r\ncNameID = 5721\r\ncPurchaseCost = 5000\r\n"
                       "\r\n[m/Characteristics/Integers]\r\ncSlowRate = 25\r\ncMediumRate = 35\r\ncFastRate = 50\r\n"
                       "cFootprintX = 2\r\ncFootprintY = 3\r\ncMapFootprint = 2\r\ncNumberAnimalsMax = 4\r\n"
                       "cTimeDeath = 9000\r\n"
                       "\r\n[f/Characteristics/Integers]\r\ncSlowRate = 25\r\n"
                       "\r\n[m]\r\nanimPath = animals/zebra/m\r\n"
                       "\r\n[f]\r\nanimPath = animals/zebra/f\r\n"
                       "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\n"
                       "test_fence = animals/ankylo/m/test_fence/test_fence\r\n"
                       "\r\n[f/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\n"
                       "test_fence = animals/ankylo/m/test_fence/test_fence\r\n"
                       "\r\n[m\\BehaviorSet\\bRoam]\r\nf = fWalk(0, 4)\r\nf = fPlay(stand, 2)\r\n"
                       "\r\n[AmbientAnims]\r\na = -100;100\r\nb = bRoam\r\n"
                       "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Ankylosaurus\r\n"
                       "\r\n[Icon]\r\nIcon = ui/sample/items/ankylo\r\n";

// The name id 5106 and the price 900 stand both in the general section and under m; change them in
// both places to keep them equal.
const char kScientist[] = "; Sample staff written for the KX1-Engine test game\r\n[Global]\r\nType = scient\r\n"
                          "\r\n[Member]\r\nstaff\r\n\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\n"
                          "cName = Scientist\r\n\r\n[Icon]\r\nIcon = staff/scient/icon/icon\r\n"
                          "\r\n[Characteristics/Integers]\r\ncNameID = 5106\r\ncPurchaseCost = 900\r\n"
                          "cWorkCheck = 2\r\ncDutiesTextID = 5116\r\n"
                          "\r\n[Characteristics/Strings]\r\ncGeneralInfoTextName = SAMPLE_STAFF_SCIENTIST\r\n"
                          "\r\n[m/Characteristics/Integers]\r\ncNameID = 5106\r\ncPurchaseCost = 900\r\n"
                          "cMonthlyCost = 90\r\n"
                          "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\n";

} // namespace

void addBenchContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "benchzoo.cfg", kRegistry);
    b.addToArchive("animals.kxd", "animals/ankylo.ai", kAnkylo);
    b.addToArchive("items.kxd", "staff/scient.ai", kScientist);
    // One string serves the palette entry, both animations and the icon, so the path stored and
    // the path they are given cannot drift apart.
    const std::string pal = "staff/scient/scient.pal";
    b.addToArchive("items.kxd", pal, staffPalette(230, 230, 230));
    // The names walk and idle here are the ones listed under [m/Animations] in kScientist.
    addStaffAnimation(b, "scient", "walk", 2, pal, false, false);
    addStaffAnimation(b, "scient", "idle", 1, pal, false, false);
    addStaffIcon(b, "scient", pal);
}

} // namespace sample

} // namespace kx1
