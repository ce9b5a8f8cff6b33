// The buildings the default sequence builds beside the guests' paths: a restroom, a drink stand, a gift shop,
// a reptile house and a compost building, each with its door in front; the restroom and the drink stand wear
// the pictures drawn with the scenery audit's stands, the others the snack stand's.

#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

// A 2 x 2 building whose door is the tile in front of it; `extra` holds its trade.
std::string building(int nameId, const std::string& name, const std::string& integers, const std::string& extra,
                     const std::string& art = "objects/snack/idle/idle") {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
           "\r\n[Member]\r\nstructures\r\n"
           "\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(nameId) +
           "\r\ncPurchaseCost = 500\r\ncCapacity = 4\r\ncFootprintX = 4\r\ncFootprintY = 4\r\n" + integers +
           "\r\n[Animations]\r\nidle = " + art + "\r\n" + extra +
           "\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = 0;96\r\n"
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " +
           name + "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/snack\r\n";
}

} // namespace

void addSequenceBuildings(SampleGameBuilder& b) {
    const std::string a = "scenery.kxd";
    b.addToArchive(a, "scenery/building/bathroom.ai",
                   building(5791, "Restroom", "cBathroomChange = -80\r\ncTimeInside = 3\r\ncUserStaysOutside = 1\r\n",
                            "\r\n[satisfies]\r\nbathroom\r\n", "objects/auditbathroom/idle/idle"));
    // A lemonade is $2 and a guest pays for two at once: $4 a visit.
    b.addToArchive(a, "scenery/building/drkstnd.ai",
                   building(5792, "Drink Stand", "cCommerce = 1\r\ncThirstChange = -60\r\ncUserStaysOutside = 1\r\n",
                            "\r\n[satisfies]\r\ndrink\r\n\r\n[sells]\r\nlemonade\r\n"
                            "\r\n[Characteristics/Floats]\r\ncDefaultCost = 2\r\ncLowCost = 1\r\ncHighCost = 6\r\n"
                            "cPriceFactor = 2\r\n",
                            "objects/auditdrkstnd/idle/idle\r\nused = objects/auditdrkstnd/used/used"));
    // A souvenir: $6 three times over, $18 a visit.
    b.addToArchive(a, "scenery/building/giftshp.ai",
                   building(5793, "Gift Shop", "cCommerce = 1\r\n",
                            "\r\n[satisfies]\r\ngift\r\n"
                            "\r\n[Characteristics/Floats]\r\ncDefaultCost = 6\r\ncLowCost = 1\r\ncHighCost = 20\r\n"
                            "cPriceFactor = 3\r\n"));
    b.addToArchive(a, "scenery/building/repthous.ai", building(5794, "Reptile House", "", ""));
    b.addToArchive(a, "scenery/building/compost.ai", building(5795, "Compost Building", "", ""));
}

} // namespace kx1::sample
