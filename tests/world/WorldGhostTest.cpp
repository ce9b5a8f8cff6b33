// The placement ghost: in the frame's draw list, tinted by whether it fits and can be paid, and left to a tank's
// contents hook when it stands in the tank with neither floating nor underwater art.

#include "../assets/AnimationFixtures.h"
#include "../render/Canvas.h"
#include "BuildToolsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class WorldGhost : public buildtest::BlankZoo {
protected:
    void SetUp() override {
        BlankZoo::SetUp();
        world->setViewport({0, 0, 1280, 720}, 1.0f);
        world->centerOn(8, 8);
        items = ItemCatalog::instance()->items;
        ItemCatalog::instance()->items.clear();
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const char* name : {"NE", "SE", "SW", "NW", "N"}) {
            std::vector<testkit::ArtFrame> f(1, animtest::solid(8, 8, 200, 4, 8));
            list.push_back({name, animtest::direction(f, &palette, 8, 8)});
        }
        art = animtest::animation(list);
    }
    void TearDown() override { ItemCatalog::instance()->items = items; }

    // Chooses the hut with the test's art and hovers over the middle of tile (8, 8).
    void hover(double cash) {
        world->selectObject("scenery/building/hut.ai", 100, 0);
        world->ghostObject.idleArt = art.get();
        world->toolCash = cash;
        const World::ScreenPoint p = world->worldToScreen(8.5f, 8.5f, 0);
        world->mouseMove(p.x, p.y);
        ASSERT_TRUE(world->objectPending);
    }
    std::vector<Drawable> collected() {
        std::vector<Drawable> list;
        world->collectGhost(world->renderer, list);
        return list;
    }
    // How many pixels of the canvas are pure green (the tinted art) after the tank hook's ghost.
    int greenAfterTankGhost(int tank) {
        rendertest::Canvas canvas(1280, 720);
        world->drawTankGhost(canvas.renderer, world->renderer, tank, 2.0f);

        SDL_RenderFlush(canvas.renderer);
        int green = 0;
        for (uint32_t px : animtest::pixels(canvas.surface))
            green += (px & 0xffffff) != 0 && (px & 0xff00ff) == 0;
        return green;
    }

    std::vector<ItemCatalog::Item> items;
    Pallet palette = animtest::ramp();
    std::unique_ptr<Animation> art;
};

} // namespace

TEST_F(WorldGhost, OnLandTheGhostJoinsTheDrawListGreenWhenItFitsAndRedWhenItCannotBePaid) {
    hover(1000);
    std::vector<Drawable> list = collected();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].animation, art.get());
    EXPECT_TRUE(list[0].tinted);
    EXPECT_EQ(list[0].tint, (std::array<uint8_t, 4>{0, 255, 0, 255}));
    const WorldRenderer::Screen at = world->renderer.worldToScreen(world->ghostX, world->ghostY, 0);
    EXPECT_FLOAT_EQ(list[0].x, at.x);
    EXPECT_FLOAT_EQ(list[0].y, at.y);

    hover(50);
    list = collected();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].tint, (std::array<uint8_t, 4>{255, 60, 60, 255}));

    // The same type at a new price: the ghost stays at the pointer without waiting for it to move.
    EXPECT_EQ(world->selectObject("scenery/building/hut.ai", 40, 0), 0);
    EXPECT_TRUE(world->objectPending);
    EXPECT_EQ(collected().size(), 1u);

    world->selectObject("", 0, 0);
    EXPECT_TRUE(collected().empty());
}

TEST_F(WorldGhost, InATankTheContentsHookDrawsIt) {
    hover(1000);
    world->objects.tankAt = [](float, float) { return 3; };
    EXPECT_TRUE(collected().empty());
    EXPECT_GT(greenAfterTankGhost(3), 0);
    EXPECT_EQ(greenAfterTankGhost(4), 0); // another tank's hook leaves it alone
    world->objects.tankAt = [](float, float) { return -1; };
    EXPECT_EQ(collected().size(), 1u);
    EXPECT_EQ(greenAfterTankGhost(-1), 0);
}

} // namespace kx1
