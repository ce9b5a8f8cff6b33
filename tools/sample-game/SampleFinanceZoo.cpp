// The counting house: a flat freeform map inside a wide zoo wall, with open ground east of its road for the
// money checks' purchases, tank and bulldozing; and the two items those checks buy: a bench that is a
// building, and a snack stand listed with the structures.

#include "SampleGameParts.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"

#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;

constexpr uint32_t kSize = 64;
constexpr uint32_t kWallLow = 3, kWallHigh = 60; // the tiles inside the wall
constexpr uint32_t kRoad = 24;                   // the road's row, from the gate eastward
constexpr uint32_t kNameId = 18800;

ZooArchiveSpec countingHouse() {
    ZooArchiveSpec s = walledMap(kSize, kWallLow, kWallHigh, kRoad, "Counting Gate");
    uint32_t id = uint32_t(s.entities.size()) + 1;
    for (uint32_t x = kWallLow - 1; x <= 28; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "gravel", x + 0.5, kRoad + 0.5, id++));
    return s;
}

const char kRegistry[] = "; The counting house's purchases\r\n"
                         "[building]\r\n"
                         "parkbench = scenery/building/parkbench.ai\r\n"
                         "vendfood = scenery/building/vendfood.ai\r\n"
                         "[paths]\r\n"
                         "dirtpath = paths/dirtpath.ai\r\n"
                         "afpath = paths/afpath.ai\r\n";

// Two more path types: a plain dirt path and a dearer one.
std::string pathType(int nameId, int price, const std::string& name) {
    return "[Global]\r\nType = path\r\n\r\n[Member]\r\npaths\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(nameId) + "\r\ncPurchaseCost = " + std::to_string(price) +
           "\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/gravel\r\n";
}

// A bench guests sit on, bought as a building; its picture is the wooden bench's.
const char kBench[] = "[Global]\r\nType = building\r\n"
                      "\r\n[Member]\r\nbuilding\r\n"
                      "\r\n[Characteristics/Integers]\r\ncNameID = 5801\r\ncPurchaseCost = 120\r\n"
                      "cFootprintX = 2\r\ncFootprintY = 1\r\n"
                      "\r\n[Animations]\r\nidle = objects/woodbench/idle/idle\r\n"
                      "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Park Bench\r\n"
                      "\r\n[Icon]\r\nIcon = ui/sample/items/woodbench\r\n";

// A food stand among the structures; its picture is the snack stand's. Hungry guests buy hot dogs at its counter, at
// the price its window sets; it costs its upkeep every month.
const char kFoodStand[] = "[Global]\r\nType = building\r\n"
                          "\r\n[Member]\r\nstructures\r\n"
                          "\r\n[Characteristics/Integers]\r\ncNameID = 5802\r\ncPurchaseCost = 450\r\n"
                          "cFootprintX = 4\r\ncFootprintY = 4\r\ncCapacity = 4\r\ncNeedsConfirm = 1\r\n"
                          "cCommerce = 1\r\ncUserStaysOutside = 1\r\n"
                          "\r\n[Characteristics/Floats]\r\ncDefaultCost = 3\r\ncLowCost = 1\r\ncHighCost = 8\r\n"
                          "cUpkeep = 15\r\n"
                          "\r\n[satisfies]\r\nfood\r\n"
                          "\r\n[sells]\r\nhotdog\r\n"
                          "\r\n[Characteristics/Strings]\r\ncInfoImageName = scenery/building/inshop/inshop\r\n"
                          "\r\n[Animations]\r\nidle = objects/snack/idle/idle\r\n"
                          "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Food Stand\r\n"
                          "\r\n[Icon]\r\nIcon = ui/sample/items/snack\r\n";

} // namespace

void addFinanceZoo(SampleGameBuilder& b) {
    const ZooArchiveSpec house = countingHouse();
    b.addToArchive("maps.kxd", "maps/samplebooks.zoo", testkit::zooFile(house));
    const std::string archive = "scenarios.kxd";
    b.addToArchive(archive, "freeform/samplebooks.scn",
                   "[freeform]\r\nname=" + std::to_string(kNameId) +
                       "\r\nicon=freeform/samplebooks/samplebooks\r\n[start]\r\nextragoals=" + kFreeformGoalsFile +
                       "\r\n");
    b.addToArchive(archive, "freeform/samplebooks.txt", "Open ground inside a wide zoo wall.\r\n");
    addMapPreview(b, archive, "freeform/samplebooks", house);
    b.addToArchive("items.kxd", "samplefinance.cfg", kRegistry);
    b.addToArchive("scenery.kxd", "scenery/building/parkbench.ai", kBench);
    b.addToArchive("scenery.kxd", "scenery/building/vendfood.ai", kFoodStand);
    b.addToArchive("items.kxd", "paths/dirtpath.ai", pathType(5803, 10, "Dirt Path"));
    b.addToArchive("items.kxd", "paths/afpath.ai", pathType(5804, 18, "Flagstone Path"));
}

void addFinanceTexts(std::map<uint32_t, std::u16string>& strings) {
    strings[kNameId] = u"Counting House";
    strings[5801] = u"Park Bench";
    strings[5802] = u"Food Stand";
    strings[5803] = u"Dirt Path";
    strings[5804] = u"Flagstone Path";
}

} // namespace kx1::sample
