// The sample game's buildings and scenery placed and painted as a zoo shows them.

#include "../assets/AnimationFixtures.h"
#include "../foundation/ArtFixtures.h"
#include "SampleGameCopy.h"
#include "StateFixture.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class SampleObjects : public testkit::StateTest {};

TEST_F(SampleObjects, TheFourTypesArePlacedAndPainted) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    testkit::ScopedCwd cwd(dir / "game");
    // Made before the resources, so that it outlives the art textures they destroy at the end.
    animtest::Canvas canvas(512, 384);
    testkit::LoadedResources loaded(dir / "game" / "zoo.ini");
    loaded.resources.loadPalettes(&loaded.progress, 100);

    PlacedObjects objects;
    objects.setResources(&loaded.resources);
    for (const char* type : {"scenery/building/restrant.ai", "scenery/other/trshcan.ai", "scenery/foliage/birch.ai",
                             "scenery/other/woodbench.ai"})
        ASSERT_TRUE(objects.add(type, 4.5f, 4.5f, 2)) << type;
    const PlacedObjects::Object& restaurant = objects.objects[0];
    EXPECT_EQ(restaurant.entityClass, "building");
    EXPECT_TRUE(restaurant.backArt);
    EXPECT_FLOAT_EQ(restaurant.price, 6.5f);
    EXPECT_EQ(objects.footprint(restaurant), (std::pair<int, int>{6, 6}));
    EXPECT_TRUE(objects.objects[1].fillLevels);
    EXPECT_TRUE(objects.objects[1].halfArt);
    EXPECT_NE(objects.objects[1].halfArt, objects.objects[1].idleArt);

    WorldMap map;
    WorldRenderer view;
    view.rotation = 3;
    view.halfWidth = 256;
    view.halfHeight = 100;
    for (size_t i = 0; i < objects.objects.size(); ++i) {
        SCOPED_TRACE(i);
        for (size_t j = 0; j < objects.objects.size(); ++j)
            objects.objects[j].hidden = j != i;
        canvas.clear();
        objects.draw(canvas.renderer, view, map, {}, {});
        const std::array<int, 4> box = canvas.covered();
        EXPECT_GT(box[2], 10);
        EXPECT_GT(box[3], 10);
    }
}

} // namespace

} // namespace kx1
