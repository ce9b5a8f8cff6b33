// What the land-join fixture zoo reaches for: the walrus, which lives on land and under water so that a pool
// and the land exhibits beside it make one home, the Asian tree of its standard scenery (the rock is the
// scenery audit's, the pool's wall the default sequence's deep-sea tank wall) and a wreck to sink in its pool.

#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

const char kRegistry[] = "; The land-join fixture's species and tree\r\n"
                         "[animals]\r\nwalrus = animals/walrus.ai\r\n[walrus/subtypes]\r\nm\r\nf\r\n"
                         "[foliage]\r\nasitree = scenery/foliage/asitree.ai\r\n";

// Swims in salt water and walks on sand and grass: an amphibious species, not one bound to the water. It shuns
// the Asian tree, so a land planted with them rates below a bare one, and a little the sunken wreck, so wrecks in
// a pool joined to a land bring the land's objects score down for it.
const char kWalrusIntegers[] = "cSwims = 1\r\ncUnderwater = 1\r\ncSaltWater = 1\r\ncDepth = 1\r\n"
                               "cTreePref = 5\r\ncRockPref = 20\r\ncElevationPref = 10\r\n";
const char kWalrusTerrain[] = "\r\n[cCompatibleTerrain]\r\nv = 2\r\nv = 40\r\nv = 0\r\nv = 20\r\nv = 10\r\nv = 40\r\n"
                              "\r\n[cSuitableObjects]\r\nv = 6821\r\nv = -2\r\nv = 6824\r\nv = -1\r\n";

const char kAsianTree[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                          "\r\n[Member]\r\nfoliage\r\nscenery\r\n"
                          "\r\n[Characteristics/Integers]\r\ncNameID = 6821\r\ncPurchaseCost = 80\r\n"
                          "cFootprintX = 2\r\ncFootprintY = 2\r\n"
                          "\r\n[Animations]\r\nidle = objects/oak/idle/idle\r\n"
                          "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Asian Tree\r\n";

// A pool decoration three tiles square that stands under water.
const char kWreck[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                      "\r\n[Member]\r\nscenery\r\n"
                      "\r\n[Characteristics/Integers]\r\ncNameID = 6824\r\ncPurchaseCost = 150\r\n"
                      "cFootprintX = 6\r\ncFootprintY = 6\r\ncUnderwater = 1\r\n"
                      "\r\n[Animations]\r\nidle = objects/snack/idle/idle\r\n"
                      "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Sunken Wreck\r\n";

} // namespace

void addLandJoinContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "landjoin.cfg", kRegistry);
    b.addToArchive("animals.kxd", "animals/walrus.ai",
                   walkingSpecies("Walrus", 6820, 1800, kWalrusIntegers, kWalrusTerrain));
    b.addToArchive("scenery.kxd", "scenery/foliage/asitree.ai", kAsianTree);
    b.addToArchive("scenery.kxd", "scenery/other/wreck.ai", kWreck);
}

} // namespace kx1::sample
