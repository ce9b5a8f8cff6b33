// Shadow-casting structures: fence pieces sharing shapes by key, sloped and broken pieces, tank walls, the
// fingerprint that spares unchanged frames, and the pruning of unused shapes.

#include "../assets/AnimationFixtures.h"
#include "lighting/DayNightLighting.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace {

// A flat 8 x 8 map with fence types whose art is one opaque frame.
struct Structures : ::testing::Test {
    WorldMap map;
    Fences fences;
    std::vector<std::unique_ptr<Animation>> arts;
    DayNightLighting lighting;

    void SetUp() override { ASSERT_TRUE(map.makeBlank(8, 8, 4)); }
    Animation* art(const std::string& folder) {
        auto a = std::make_unique<Animation>();
        a->folder = folder;
        a->sources["NE"].push_back(animtest::surfaceOf(40, 64, std::vector<uint32_t>(40 * 64, 0xFF808080u)));
        a->origins["NE"] = {20, 50};
        arts.push_back(std::move(a));
        return arts.back().get();
    }
    int addType(const std::string& name, int height, bool seeThrough = false) {
        FenceType t;
        t.name = name;
        t.height = height;
        t.seeThrough = seeThrough;
        t.fenceArt[0] = art("Fences/" + name);
        fences.types.push_back(t);
        return static_cast<int>(fences.types.size()) - 1;
    }
    Fences::Piece& addPiece(int type, int x, int y) {
        Fences::Piece& p = fences.pieces[{1, x, y}];
        p.type = type;
        return p;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& entry : lighting.structureModels)
            out.push_back(entry.first);
        return out;
    }
};

TEST_F(Structures, EqualFencesShareOneShapeAndASlopedOneHasItsOwn) {
    const int wood = addType("wood", 2);
    addPiece(wood, 1, 2);
    addPiece(wood, 2, 2);
    const uint64_t key = lighting.collectStructures(map, fences);
    EXPECT_EQ(keys(), (std::vector<std::string>{"fence:Fences/wood:0:2:0"}));
    ASSERT_EQ(lighting.instances.size(), 2u);
    EXPECT_EQ(lighting.instances[0].model, lighting.instances[1].model);
    EXPECT_FALSE(lighting.instances[0].model->quads.empty());
    EXPECT_EQ(lighting.instances[0].art, fences.types[wood].fenceArt[0]);
    EXPECT_EQ(lighting.instances[0].surfaceFlags[1], 1);
    EXPECT_EQ(lighting.instances[0].ownerId, uint64_t{1} << 56);
    EXPECT_EQ(lighting.instances[1].ownerId, (uint64_t{1} << 56) + 1);

    // An unchanged zoo gives the same fingerprint and the same instances again.
    lighting.instances.clear();
    EXPECT_EQ(lighting.collectStructures(map, fences), key);
    EXPECT_EQ(lighting.instances.size(), 2u);

    // Raising the far end of a third piece by one slopes it.
    map.tile(3, 3)->corner[1] += 1;
    map.tile(3, 2)->corner[2] += 1;
    addPiece(wood, 3, 3);
    lighting.instances.clear();
    EXPECT_NE(lighting.collectStructures(map, fences), key);
    EXPECT_EQ(keys(), (std::vector<std::string>{"fence:Fences/wood:0:2:0", "fence:Fences/wood:0:2:1"}));
    EXPECT_EQ(lighting.instances.size(), 3u);
}

TEST_F(Structures, BrokenArtGlassAndTankWalls) {
    const int wood = addType("wood", 2);
    fences.types[wood].brokenArt[0] = art("Fences/woodbroken");
    const int glass = addType("glass", 3);
    const int tankWall = addType("tankwall", 5, true);
    const int solidWall = addType("tankstone", 5);
    addPiece(wood, 1, 1).life = 0;
    addPiece(glass, 1, 4);
    Fences::Exhibit tank;
    tank.id = 9;
    tank.isTank = true;
    tank.floorHeight = 1;
    tank.wallHeight = 5;
    fences.exhibits.push_back(tank);
    addPiece(tankWall, 5, 5).tank = 9;
    addPiece(solidWall, 6, 5).tank = 9;
    lighting.collectStructures(map, fences);

    EXPECT_TRUE(lighting.structureModels.count("fence:Fences/woodbroken:0:2:0"));
    EXPECT_TRUE(lighting.structureModels.count("tankbox:5.000000"));
    ASSERT_EQ(lighting.instances.size(), 4u);
    const auto& broken = lighting.instances[0];
    EXPECT_EQ(broken.art, fences.types[wood].brokenArt[0]);
    const auto& glassPiece = lighting.instances[1];
    EXPECT_EQ(glassPiece.art, nullptr);
    EXPECT_EQ(glassPiece.surfaceFlags[1], 0);
    const auto& seeThrough = lighting.instances[2];
    EXPECT_FLOAT_EQ(seeThrough.opacity, 0.5f);
    EXPECT_EQ(seeThrough.surfaceFlags[1], 0);
    EXPECT_FLOAT_EQ(seeThrough.z, 1);
    EXPECT_EQ(seeThrough.model->quads.size(), 6u);
    EXPECT_FLOAT_EQ(lighting.instances[3].opacity, 1);
    EXPECT_EQ(lighting.instances[3].surfaceFlags[1], 1);
    EXPECT_EQ(seeThrough.model, lighting.instances[3].model);

    // An empty tank keeps no walls, though its pieces still take owner ids.
    fences.exhibits[0].filled = false;
    lighting.instances.clear();
    lighting.collectStructures(map, fences);
    ASSERT_EQ(lighting.instances.size(), 2u);
    EXPECT_EQ(lighting.instances[1].ownerId, (uint64_t{1} << 56) + 1);
}

TEST_F(Structures, MoreThan512ShapesPrunesTheUnusedAndEmptiesTheCaches) {
    const int wood = addType("wood", 2);
    addPiece(wood, 1, 2);
    lighting.collectStructures(map, fences);
    for (int i = 0; i < 512; ++i)
        lighting.structureModels["unused:" + std::to_string(i)];
    lighting.irradianceCache[1] = 1;
    lighting.surfaceIrradianceCache[2] = 2;
    lighting.modelShadowCache[nullptr] = 3;
    addPiece(wood, 2, 2); // changes the fingerprint
    lighting.collectStructures(map, fences);
    EXPECT_EQ(keys(), (std::vector<std::string>{"fence:Fences/wood:0:2:0"}));
    EXPECT_TRUE(lighting.irradianceCache.empty());
    EXPECT_TRUE(lighting.surfaceIrradianceCache.empty());
    EXPECT_TRUE(lighting.modelShadowCache.empty());
}

TEST(StructureShapes, BoxesAndKeys) {
    LightingAssets::Model m;
    m.addBox(0, 0, 1, 1, 1, 1);
    EXPECT_TRUE(m.quads.empty());
    m.addBox(-0.5f, -0.05f, 0.5f, 0.05f, 0, 5);
    ASSERT_EQ(m.quads.size(), 6u);
    EXPECT_EQ(m.quads[0].normal.y, -1);
    EXPECT_EQ(m.quads[4].normal.z, 1);
    EXPECT_EQ(m.quads[5].faceNormal.z, -1);
    EXPECT_EQ(structureTankKey(5), "tankbox:5.000000");
    EXPECT_EQ(structureFenceKey("Fences/wood", 0, 2, -1), "fence:Fences/wood:0:2:-1");
}

} // namespace

} // namespace kx1
