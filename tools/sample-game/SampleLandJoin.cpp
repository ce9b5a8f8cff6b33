// What the land-join fixture zoo reaches for: the walrus, which lives on land and under water so that a pool
// and the land exhibits beside it make one home, the Asian tree of its standard scenery (the rock is the
// scenery audit's, the pool's wall the default sequence's deep-sea tank wall), a wreck to sink in its pool, and
// for its joined rating a hedge, a sea grass bed and a copy of the show flats with bare dirt under the fixture.

#include "SampleGameParts.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"

#include <string>

namespace kx1::sample {

namespace {

const char kRegistry[] = "; The land-join fixture's species and tree\r\n"
                         "[animals]\r\nwalrus = animals/walrus.ai\r\n[walrus/subtypes]\r\nm\r\nf\r\n"
                         "[foliage]\r\nasitree = scenery/foliage/asitree.ai\r\n";

// Swims in salt water and walks on sand and grass: an amphibious species, not one bound to the water. It shuns
// the Asian tree, so a land planted with them rates below a bare one, and a little the sunken wreck, so wrecks in
// a pool joined to a land bring the land's objects score down for it. It wants a fifth of its home under leaf, so
// the plants of a pool joined to its land raise the land's trees score for it.
const char kWalrusIntegers[] = "cSwims = 1\r\ncUnderwater = 1\r\ncSaltWater = 1\r\ncDepth = 1\r\n"
                               "cTreePref = 20\r\ncRockPref = 20\r\ncElevationPref = 10\r\n";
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

// Plants of the joined rating, for no species' liking or dislike. The hedge stands on land, three tiles long and
// one deep: on Land A of the second layout (296 tiles) it leaves a zebra's trees score 84. The sea grass bed is
// three tiles square less half a row; the fixture's three in its pool cover 24 of the pool's tiles, so the walrus,
// rating Land A over the joined tiles, counts 27 leafy tiles and scores its trees about 12.97.
const char kHedge[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                      "\r\n[Member]\r\nfoliage\r\nscenery\r\n"
                      "\r\n[Characteristics/Integers]\r\ncNameID = 6825\r\ncPurchaseCost = 60\r\n"
                      "cFootprintX = 6\r\ncFootprintY = 2\r\ncFoliage = 1\r\n"
                      "\r\n[Animations]\r\nidle = objects/bush1/idle/idle\r\n"
                      "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Hedge\r\n";
const char kSeaGrass[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                         "\r\n[Member]\r\nfoliage\r\n"
                         "\r\n[Characteristics/Integers]\r\ncNameID = 6826\r\ncPurchaseCost = 40\r\n"
                         "cFootprintX = 6\r\ncFootprintY = 5\r\ncUnderwater = 1\r\ncFoliage = 1\r\n"
                         "\r\n[Animations]\r\nidle = objects/kelp/idle/idle\r\n"
                         "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Sea Grass Bed\r\n";

// The show flats with dirt, which the zebra neither likes nor shuns, under every layout's exhibits (tiles 38 to 67
// across, 25 to 42 down) and grass elsewhere.
testkit::ZooArchiveSpec dirtFlats() {
    testkit::ZooArchiveSpec s = flatPark();
    for (uint32_t y = 25; y <= 42; ++y)
        for (uint32_t x = 38; x <= 67; ++x)
            s.tiles[size_t(y) * s.width + x].terrain = 3;
    return s;
}

} // namespace

void addLandJoinContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "landjoin.cfg", kRegistry);
    b.addToArchive("animals.kxd", "animals/walrus.ai",
                   walkingSpecies("Walrus", "walrus", 6820, 1800, kWalrusIntegers, kWalrusTerrain));
    b.addToArchive("scenery.kxd", "scenery/foliage/asitree.ai", kAsianTree);
    b.addToArchive("scenery.kxd", "scenery/other/wreck.ai", kWreck);
    b.addToArchive("scenery.kxd", "scenery/foliage/hedge.ai", kHedge);
    b.addToArchive("scenery.kxd", "scenery/foliage/seagrass.ai", kSeaGrass);
    const testkit::ZooArchiveSpec flats = dirtFlats();
    b.addToArchive("maps.kxd", "maps/samplelandjoin.zoo", testkit::zooFile(flats));
    b.addToArchive("scenarios.kxd", "freeform/samplelandjoin.scn", "[freeform]\r\nname=18016\r\n");
    b.addToArchive("scenarios.kxd", "freeform/samplelandjoin.txt",
                   "The show flats with bare dirt where the land-join fixture stands.\r\n");
    addMapPreview(b, "scenarios.kxd", "freeform/samplelandjoin", flats);
}

} // namespace kx1::sample
