// The sample game's art drawn through the resource manager and the animations, as the world and the
// interface will draw it.

#include "../foundation/ArtFixtures.h"
#include "AnimationFixtures.h"
#include "SampleGameCopy.h"
#include "assets/Animation.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using D = CompassDirection;

TEST(SampleAnimations, TheWalkingAnimalTheHutAndAButtonDraw) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    testkit::ScopedCwd cwd(dir / "game");
    // Made before the resources, so that it outlives the art textures they destroy at the end.
    animtest::Canvas canvas;
    testkit::LoadedResources loaded(dir / "game" / "zoo.ini");
    ResourceManager& r = loaded.resources;
    r.loadPalettes(&loaded.progress, 100);

    // The animal walks in eight directions; its legs move from frame to frame.
    Animation* beast = r.ownAnimation("animals/samplebeast/adult/walk");
    ASSERT_TRUE(beast);
    EXPECT_TRUE(beast->isWorld);
    EXPECT_TRUE(beast->hasShadowPixels);
    EXPECT_EQ(beast->maxFrames, 4);
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        canvas.clear();
        ASSERT_TRUE(beast->draw(canvas.renderer, 128, 128, static_cast<D>(d), nullptr, 0));
        std::array<int, 4> box = canvas.covered();
        EXPECT_GT(box[2], 20);
        EXPECT_GT(box[3], 10);
        // The middle of what was drawn is the body.
        float mx = static_cast<float>(box[0] + box[2] / 2) + 0.5f, my = static_cast<float>(box[1] + box[3] / 2) + 0.5f;
        EXPECT_TRUE(beast->hitTest(mx, my, 128, 128, static_cast<D>(d), 0));
        EXPECT_FALSE(beast->hitTest(static_cast<float>(box[0]) - 1, my, 128, 128, static_cast<D>(d), 0));
    }
    canvas.clear();
    beast->draw(canvas.renderer, 128, 128, D::SE, nullptr, 0);
    std::vector<uint32_t> first = canvas.read();
    canvas.clear();
    beast->draw(canvas.renderer, 128, 128, D::SE, nullptr, 1);
    EXPECT_NE(canvas.read(), first);

    // The hut has four views; N and the other sides fall back to them.
    Animation* hut = r.ownAnimation("objects/samplehut");
    ASSERT_TRUE(hut);
    for (D d : {D::NE, D::SE, D::SW, D::NW, D::N, D::E, D::S, D::W}) {
        canvas.clear();
        EXPECT_TRUE(hut->draw(canvas.renderer, 128, 128, d)) << static_cast<int>(d);
        EXPECT_GT(canvas.covered()[2], 40) << static_cast<int>(d);
    }

    // A button's views stretched into its box, as the interface draws them.
    Animation* ok = r.ownAnimation("ui/sample/okbutton");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isUi);
    int w = 0, h = 0;
    ok->frameSize(D::N, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 24);
    for (D d : {D::N, D::S, D::H, D::G}) {
        EXPECT_TRUE(ok->hasDirection(d));
        canvas.clear();
        SDL_Rect box{20, 30, 64, 24};
        ok->drawFrame(canvas.renderer, &box, d);
        EXPECT_EQ(canvas.covered(), (std::array<int, 4>{20, 30, 64, 24})) << static_cast<int>(d);
    }
    // The frame's centre relative to its origin, the canvas's top-left corner.
    int ox = 0, oy = 0;
    ok->directionOffset(D::N, &ox, &oy);
    EXPECT_EQ(ox, 32);
    EXPECT_EQ(oy, 12);
}

} // namespace

} // namespace kx1
