// The wear of a base-game archive's fence pieces: a piece saved with some of its life points lost comes back
// with them; a record of no life points, or of the type's full life and more, stands full.

#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(FenceWearLoad, APieceKeepsTheLifePointsItWasSavedWith) {
    const struct {
        bool extra;
        int32_t saved;
        float life;
    } cases[] = {{true, 3, 3.0f},   {true, 1, 1.0f},   {true, 0, -1.0f}, {true, 10, -1.0f},
                 {true, 12, -1.0f}, {true, -4, -1.0f}, {false, 3, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << (c.extra ? "" : " without the fence data"));
        Fences fences;
        FenceType wood;
        wood.name = "wood";
        wood.life = 10;
        fences.types.push_back(wood);
        WorldMap map;
        ASSERT_TRUE(map.makeBlank(8, 8, 0));
        ZooReader zoo;
        ZooReader::Entity e;
        e.className = "fences";
        e.typeName = "wood";
        e.itemName = "f";
        e.x = 2 * 64 + 32;
        e.y = 3 * 64;
        e.hasFenceExtra = c.extra;
        e.fenceA = 200;
        e.fenceB = c.saved;
        zoo.entities.push_back(e);
        fences.loadPieces(zoo, map);
        ASSERT_EQ(fences.pieces.size(), 1u);
        EXPECT_EQ(fences.pieces.begin()->second.life, c.life);
    }
}

} // namespace

} // namespace kx1
