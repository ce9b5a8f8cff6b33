// The sample game's buildings and scenery placed and painted as a zoo shows them.

#include "../assets/AnimationFixtures.h"
#include "../foundation/ArtFixtures.h"
#include "SampleGameCopy.h"
#include "StateFixture.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <optional>

namespace kx1 {

namespace {

// A copy of the sample game read with its palettes, a canvas and the objects to place on it.
class SampleObjects : public testkit::StateTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
        cwd.emplace(dir / "game");
        loaded.emplace(dir / "game" / "zoo.ini");
        loaded->resources.loadPalettes(&loaded->progress, 100);
        objects.setResources(&loaded->resources);
    }

    testkit::TempDir dir;
    std::optional<testkit::ScopedCwd> cwd;
    // Made before the resources, so that it outlives the art textures they destroy at the end.
    animtest::Canvas canvas{512, 384};
    std::optional<testkit::LoadedResources> loaded;
    PlacedObjects objects;
};

TEST_F(SampleObjects, TheTypesArePlacedAndPainted) {
    for (const char* type : {"scenery/building/restrant.ai", "scenery/other/trshcan.ai", "scenery/foliage/birch.ai",
                             "scenery/other/woodbench.ai", "scenery/other/bench.ucs", "scenery/rocks/pebbles.ucb"})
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

// The tank plant and the aquarium rock of the show fixtures' tanks draw pictures of their own, not the snack
// stand's.
TEST_F(SampleObjects, TheKelpAndTheAquariumRockHaveTheirOwnPictures) {
    for (const char* type : {"scenery/building/snack.ai", "scenery/foliage/kelp.ai", "scenery/other/aqrock3.ai"})
        ASSERT_TRUE(objects.add(type, 4.5f, 4.5f, 0)) << type;
    const Animation* snack = objects.objects[0].idleArt;
    ASSERT_TRUE(snack);
    WorldMap map;
    WorldRenderer view;
    view.halfWidth = 256;
    view.halfHeight = 192;
    view.centerOn(4.5f, 4.5f, 0.0f);
    for (size_t i : {1u, 2u}) {
        SCOPED_TRACE(objects.objects[i].typeName);
        ASSERT_TRUE(objects.objects[i].idleArt);
        EXPECT_NE(objects.objects[i].idleArt, snack);
        EXPECT_NE(objects.objects[i].idleArt, objects.objects[3 - i].idleArt);
        for (size_t j = 0; j < objects.objects.size(); ++j)
            objects.objects[j].hidden = j != i;
        canvas.clear();
        objects.draw(canvas.renderer, view, map, {}, {});
        const std::array<int, 4> box = canvas.covered();
        EXPECT_GT(box[2], 10);
        EXPECT_GT(box[3], 10);
    }
}

TEST_F(SampleObjects, ARepaintedHotDogStandShowsItsAwningInTheNewColour) {
    ASSERT_TRUE(objects.add("scenery/building/snack.ai", 4.5f, 4.5f, 0));
    ASSERT_TRUE(objects.add("scenery/building/hdogstnd.ai", 4.5f, 4.5f, 0));
    WorldMap map;
    WorldRenderer view;
    view.halfWidth = 256;
    view.halfHeight = 192;
    view.centerOn(4.5f, 4.5f, 0.0f);
    auto drawn = [&](size_t shown) {
        for (size_t j = 0; j < objects.objects.size(); ++j)
            objects.objects[j].hidden = j != shown;
        canvas.clear();
        objects.draw(canvas.renderer, view, map, {}, {});
        return canvas.read();
    };
    auto red = [](uint32_t c) { return int(c & 255); };
    auto blue = [](uint32_t c) { return int(c >> 16 & 255); };
    const std::vector<uint32_t> snack = drawn(0), unpainted = drawn(1);

    // Unpainted, the stand is the snack stand but for its awning's red stripes, a little deeper in tone.
    size_t awning = 0;
    for (size_t i = 0; i < snack.size(); ++i)
        if (snack[i] != unpainted[i]) {
            ++awning;
            ASSERT_GT(red(unpainted[i]), 150) << i;
            ASSERT_LT(blue(unpainted[i]), 60) << i;
        }
    EXPECT_GT(awning, 200u);

    // Painted sky blue, those stripes and nothing else turn blue.
    PlacedObjects::Object& stand = objects.objects[1];
    ASSERT_EQ(objects.color(stand, 0), 5); // tomato, the default
    objects.setColor(stand, 0, 0);
    const std::vector<uint32_t> painted = drawn(1);
    size_t changed = 0;
    for (size_t i = 0; i < snack.size(); ++i) {
        if (painted[i] == unpainted[i])
            continue;
        ++changed;
        ASSERT_NE(snack[i], unpainted[i]) << i << ": not the awning";
        ASSERT_GT(blue(painted[i]), red(painted[i]) + 80) << i;
    }
    EXPECT_EQ(changed, awning);
}

} // namespace

} // namespace kx1
