// What the unattended modes and the fixture zoos reach for: the hippo, the lion and the black bear (drawn with
// the zebra's art), the keeper and tour guide under the file names the fixtures hire, the plain path they lay, the
// hot dog stand of the freeform tour, and two small walled maps: one without a zoo gate and one whose ground is
// too cramped for the larger layouts.

#include "ArtWriter.h"
#include "SampleGameParts.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;

const char kRegistry[] = "; Species and staff of the sample game's fixture zoos\r\n"
                         "[animals]\r\n"
                         "hippo = animals/hippo.ai\r\n"
                         "blackbr = animals/blackbr.ai\r\n"
                         "[hippo/subtypes]\r\nm\r\nf\r\n"
                         "[blackbr/subtypes]\r\nm\r\nf\r\n"
                         "[building]\r\n"
                         "hdogstnd = scenery/building/hdogstnd.ai\r\n"
                         "[staff]\r\n"
                         "zookeeper = staff/keeper.ai\r\n"
                         "tourguide = staff/tour.ai\r\n";

// The hippo likes some grass and more fresh water, so its rating of a pen grows with the water in it: about
// 46.5 in a dry 10 x 10 pen, 50 with a row of water and 55 with three.
const char kHippoIntegers[] = "cSwims = 1\r\ncTreePref = 10\r\ncRockPref = 10\r\ncElevationPref = 15\r\n";
const char kHippoTerrain[] = "\r\n[cCompatibleTerrain]\r\nv = 0\r\nv = 40\r\nv = 9\r\nv = 60\r\n";

// The bear hunts guests once loose; it breaks a weak small chain fence but not a sound chain link.
const char kBear[] = "cBashStrength = 100\r\ncKeeperFoodType = 2\r\ncPrey = 9503\r\n";

// The hot dog stand the freeform tour builds: the snack stand's picture, with an awning a player can repaint, and
// its trade under its own file.
const char kHotDogStand[] =
    "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
    "\r\n[Member]\r\nstructures\r\n"
    "\r\n[Characteristics/Integers]\r\ncNameID = 5714\r\ncPurchaseCost = 500\r\ncCapacity = 4\r\n"
    "cFootprintX = 4\r\ncFootprintY = 4\r\ncCommerce = 1\r\ncUserStaysOutside = 1\r\ncIsColorReplaced = 1\r\n"
    "\r\n[Animations]\r\nidle = objects/hdogstnd/idle/idle\r\nused = objects/hdogstnd/used/used\r\n"
    "\r\n[satisfies]\r\nfood\r\n"
    "\r\n[Characteristics/Floats]\r\ncDefaultCost = 2\r\ncLowCost = 1\r\ncHighCost = 6\r\ncPriceFactor = 3\r\n"
    "\r\n[sells]\r\nhotdog\r\n"
    "\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = 0;96\r\n"
    "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Hot Dog Stand\r\n"
    "\r\n[Icon]\r\nIcon = ui/sample/items/snack\r\n";

std::string staffType(const std::string& kind, int nameId, int cost) {
    return "; Sample staff written for the KX1-Engine test game\r\n[Global]\r\nType = " + kind +
           "\r\n\r\n[Member]\r\nstaff\r\n\r\n[Icon]\r\nIcon = staff/" + (kind == "keeper" ? "keeper" : "guide") +
           "/icon/icon\r\n\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(cost) + "\r\ncWorkCheck = 2\r\n" +
           (kind == "keeper" ? "cDutiesTextID = 5111\r\n" : "cDutiesTextID = 5113\r\n") +
           // The Hire Staff window's plaque about the type's work (SampleStaffPlaque).
           "\r\n[Characteristics/Strings]\r\ncGeneralInfoTextName = SAMPLE_STAFF_" +
           (kind == "keeper" ? "KEEPER" : "TOUR") + "\r\n" +
           "\r\n[m/Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(cost) + "\r\n" +
           // The keeper's file gives no wage, so the keeper is paid its price a month; the guide is paid $40.
           (kind == "keeper" ? "" : "cMonthlyCost = 40\r\n") +
           // A keeper rakes up the animals' dung (its name id, SamplePanelContent).
           (kind == "keeper" ? "cDirt = 5130\r\n" : "") +
           // A tour's guests gain 30 happiness, as with the catalogue's guide.
           (kind == "Tour" ? "cTourGuideBonus = 30\r\n" : "") + "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\n";
}

ZooEntitySpec thing(const char* cls, const char* type, const char* item, double x, double y, uint32_t& id,
                    uint8_t facing = 0, const std::string& name = "") {
    return testkit::entityAt(cls, type, item, x, y, id++, facing, name);
}

// A walled square; with a gate, a short road leads from it eastward.
ZooArchiveSpec fixtureMap(uint32_t size, uint32_t low, uint32_t high, uint32_t road, bool gate) {
    ZooArchiveSpec s = walledMap(size, low, high, road, gate ? "Side Gate" : "");
    uint32_t id = uint32_t(s.entities.size()) + 1;
    if (gate)
        for (uint32_t x = low - 1; x <= low + 4; ++x)
            s.entities.push_back(thing("paths", "paths", "sampleasphalt", x + 0.5, road + 0.5, id));
    return s;
}

// The plain path the fixtures lay ("path"): a light diamond of the tile's size in the sample paths' palette,
// the same for every piece.
void addPlainPath(SampleGameBuilder& b) {
    b.addToArchive("scenery.kxd", "paths/path.ai", concretePathType());
    testkit::ArtFile file;
    file.palette = "paths/samplepaths.pal";
    file.frames.push_back(testkit::frameFromPicture(
        64, 32,
        [](int x, int y) {
            const float across = std::abs(float(x) - 31.5f) / 32 + std::abs(float(y) - 15.5f) / 16;
            return across > 1.0f ? -1 : across > 0.85f ? 34 : 40 + (x + y) % 4;
        },
        32, 16));
    const std::string piece = testkit::graphicFile(file);
    for (int code = 1; code <= 20; ++code)
        b.addToArchive("scenery.kxd", "paths/path/idle/" + std::to_string(code), piece);
}

void addMap(SampleGameBuilder& b, const std::string& stem, int nameId, const ZooArchiveSpec& map,
            const std::string& text) {
    b.addToArchive("maps.kxd", "maps/" + stem + ".zoo", testkit::zooFile(map));
    b.addToArchive("scenarios.kxd", "freeform/" + stem + ".scn",
                   "[freeform]\r\nname=" + std::to_string(nameId) + "\r\n");
    b.addToArchive("scenarios.kxd", "freeform/" + stem + ".txt", text + "\r\n");
    addMapPreview(b, "scenarios.kxd", "freeform/" + stem, map);
}

} // namespace

std::string walkingSpecies(const std::string& name, const std::string& icon, int nameId, int cost,
                           const std::string& integers, const std::string& sections, int footprintY) {
    return "; Sample species written for the KX1-Engine test game\r\n"
           "[Global]\r\nType = animal\r\nDefaultSubtype = m\r\n"
           "\r\n[Member]\r\nanimals\r\n"
           "\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(nameId) + "\r\ncPurchaseCost = " + std::to_string(cost) +
           "\r\n"
           "\r\n[m/Characteristics/Integers]\r\ncSlowRate = 30\r\ncMediumRate = 45\r\ncFastRate = 70\r\n"
           "cFootprintX = 2\r\ncFootprintY = " +
           std::to_string(footprintY) + "\r\ncMapFootprint = 2\r\ncNumberAnimalsMax = 6\r\ncTimeDeath = 6000\r\n" +
           integers +
           "\r\n[f/Characteristics/Integers]\r\ncSlowRate = 30\r\n"
           "\r\n[m]\r\nanimPath = animals/zebra/m\r\n"
           "\r\n[f]\r\nanimPath = animals/zebra/f\r\n"
           "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\n"
           "\r\n[f/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\n"
           "\r\n[m\\BehaviorSet\\bRoam]\r\nf = fWalk(0, 4)\r\nf = fPlay(stand, 2)\r\n"
           "\r\n[AmbientAnims]\r\na = -100;100\r\nb = bRoam\r\n" +
           sections + "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/" + icon + "\r\n";
}

void addFixtureZooContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "fixturezoo.cfg", kRegistry);
    b.addToArchive("animals.kxd", "animals/hippo.ai",
                   walkingSpecies("Hippopotamus", "hippo", 5711, 2500, kHippoIntegers, kHippoTerrain));
    // The lion is the lighting checks' (it carries the fixtures' characteristics too).
    b.addToArchive("animals.kxd", "animals/blackbr.ai", walkingSpecies("Black Bear", "blackbr", 5713, 2000, kBear, ""));
    b.addToArchive("items.kxd", "staff/keeper.ai", staffType("keeper", 5101, 500));
    b.addToArchive("items.kxd", "staff/tour.ai", staffType("Tour", 5103, 400));
    addPlainPath(b);
    b.addToArchive("scenery.kxd", "scenery/building/hdogstnd.ai", kHotDogStand + standPaintKeys());
    // A walled square without a gate, and a walled square of 14 x 14 tiles behind a gate.
    addMap(b, "samplebare", 18013, fixtureMap(24, 3, 20, 11, false), "A walled square without a gate.");
    addMap(b, "samplecramped", 18014, fixtureMap(20, 3, 16, 9, true), "A cramped walled yard behind a side gate.");
}

} // namespace kx1::sample
