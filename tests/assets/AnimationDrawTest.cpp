/*
 * Draws animations built in code onto a software canvas and reads the pixels back. Each picture is
 * made of chosen palette indices, so a colour tells which frame or column was drawn and whether it
 * was flipped. Drawing unpacks packed frames into sources and turns those into textures, kept in a
 * normal, a lit or a zoomed-in set; the later tests check which set is filled, how many frames are
 * built and what a release leaves behind. Static switches on Animation and ExtraFlags choose
 * between the sets, so tests that change them hold a guard.
 */
#include "AnimationFixtures.h"
#include "StateGuard.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "render/ArtScaler.h"
#include "render/DrawState.h"
#include "render/TextureCreation.h"
#include "render/TextureTags.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using animtest::animation;
using animtest::Canvas;
using animtest::direction;
using animtest::shown;
using animtest::solid;
using testkit::rgb;
using D = CompassDirection;

using Box = std::array<int, 4>;

// 40 x 30 anchored at (10, 25), so that its origin is (10, 25): index 3 in its left column, 5 elsewhere.
AniFile::Direction* marked() {
    // The one odd column on the left makes a flip visible, and the off-centre origin makes a
    // mirrored rectangle land somewhere else than the plain one.
    return direction({testkit::frameFromPicture(
                         40, 30, [](int x, int) { return x == 0 ? 3 : 5; }, 10, 25)},
                     &animtest::rampColours, 40, 30);
}

// `count` frames of 4 x 4, frame i of index 10 + i.
AniFile::Direction* numbered(int count) {
    std::vector<testkit::ArtFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(solid(4, 4, 10 + i));
    return direction(frames, &animtest::rampColours, 4, 4);
}

// Restores the process-wide drawing values a test changes, and the art scaler.
struct DrawValues : testkit::StateGuard {
    ~DrawValues() { ArtScaler::init(ArtScaler::Off, 1, 0.2f); }
};

// The origin is the point of the frame that lands on the draw position. Drawn at (100, 200), the
// left edge is 100 - 10 = 90 and the top 200 - 25 = 175. Mirrored, the 30 columns right of the
// origin lie to its left, so the left edge is 100 - 30 = 70.
TEST(AnimationDraw, AFrameCoversTheRectangleItsOriginGivesAndMirroredTheMirroredOne) {
    Canvas canvas;
    std::unique_ptr<Animation> a = animation({{"E", marked()}});
    ASSERT_EQ(a->origins["E"], (Animation::Point{10, 25}));
    ASSERT_TRUE(a->draw(canvas.renderer, 100, 200, D::E));
    EXPECT_EQ(canvas.covered(), (Box{90, 175, 40, 30}));
    EXPECT_EQ(canvas.at(90, 175), shown(animtest::rampColours, 3));
    EXPECT_EQ(canvas.at(129, 204), shown(animtest::rampColours, 5));

    canvas.clear();
    ASSERT_TRUE(a->draw(canvas.renderer, 100, 200, D::W)); // served by E, flipped
    EXPECT_EQ(canvas.covered(), (Box{70, 175, 40, 30}));
    // The frame's column 0 is now the last on screen, 70 + 39 = 109.
    EXPECT_EQ(canvas.at(109, 190), shown(animtest::rampColours, 3));
    EXPECT_EQ(canvas.at(70, 190), shown(animtest::rampColours, 5));

    float l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(a->frameBounds(100, 200, D::W, &l, &t, &r, &b));
    // Right and bottom are one past the last pixel: 70 + 40 and 175 + 30.
    EXPECT_EQ((std::vector<float>{l, t, r, b}), (std::vector<float>{70, 175, 110, 205}));
    // East frames serve E and its mirror W, but not N. A missing renderer is refused as well.
    EXPECT_FALSE(a->draw(canvas.renderer, 100, 200, D::N));
    EXPECT_FALSE(a->draw(nullptr, 100, 200, D::E));
}

TEST(AnimationDraw, FrameNumbersWrapAndTintsAreUndone) {
    Canvas canvas;
    std::unique_ptr<Animation> a = animation({{"N", numbered(12)}});
    // Clears first, so that a draw that paints nothing cannot pass on the pixels of the one
    // before.
    auto drawn = [&](int frame) {
        canvas.clear();
        EXPECT_TRUE(a->draw(canvas.renderer, 10, 10, D::N, nullptr, frame));
        return canvas.at(11, 11);
    };
    EXPECT_EQ(drawn(14), shown(animtest::rampColours, 12)); // frame 2
    // A frame of -1 stands for the animation's own current frame, here 5, which has index 15.
    a->currentFrame = 5;
    EXPECT_EQ(drawn(-1), shown(animtest::rampColours, 15));
    // A stored frame past the end is not wrapped as an argument is: 20 mod 12 would give frame 8,
    // but frame 0 is drawn and written back.
    a->currentFrame = 20; // beyond the frames: back to 0
    EXPECT_EQ(drawn(-1), shown(animtest::rampColours, 10));
    EXPECT_EQ(a->currentFrame, 0);

    canvas.clear();
    SDL_Color tint{255, 0, 0, 255};
    ASSERT_TRUE(a->draw(canvas.renderer, 10, 10, D::N, &tint, 7));
    // The red tint multiplies green and blue to zero. Red is the low byte and alpha the high one,
    // so the mask keeps just those two.
    EXPECT_EQ(canvas.at(11, 11), shown(animtest::rampColours, 17) & 0xFF0000FFu);
    SDL_Texture* t = a->normalTextures["N"][7];
    Uint8 r = 0, g = 0, b = 0, alpha = 0;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &alpha);
    // The texture is cached and shared with later draws, so the tint must not stay on it. The sum
    // reaches 4 x 255 only when all four values are back at 255.
    EXPECT_EQ(r + g + b + alpha, 4 * 255);
}

TEST(AnimationDraw, DrawFrameStretchesTheCurrentFrameAndRestartsOnANewDirection) {
    Canvas canvas;
    std::unique_ptr<Animation> a = animation({{"N", numbered(2)}, {"S", numbered(3)}});
    a->currentFrame = 1;
    // Neither side matches the 4 x 4 frames, so filling the box proves that the frame is
    // stretched.
    SDL_Rect box{10, 20, 30, 12};
    a->drawFrame(canvas.renderer, &box, D::S); // S was the last direction: the frame stays
    EXPECT_EQ(canvas.covered(), (Box{box.x, box.y, box.w, box.h}));
    EXPECT_EQ(canvas.at(20, 25), shown(animtest::rampColours, 11));
    EXPECT_EQ(a->currentFrame, 1);

    canvas.clear();
    a->drawFrame(canvas.renderer, &box, D::H); // H falls back to N, a new direction: frame 0
    EXPECT_EQ(a->currentFrame, 0);
    EXPECT_EQ(a->lastDirection, static_cast<int>(D::H));
    EXPECT_EQ(canvas.at(20, 25), shown(animtest::rampColours, 10));
    a->drawFrame(canvas.renderer, &box, D::H);
    EXPECT_EQ(a->currentFrame, 0); // never advanced here

    canvas.clear();
    // No size is given here: the frame is drawn at its own 4 x 4 with its top left corner at the
    // point.
    a->drawInto(canvas.renderer, 50, 60, D::N);
    EXPECT_EQ(canvas.covered(), (Box{50, 60, 4, 4}));
    canvas.clear();
    // Without a rectangle the frame fills the whole output.
    a->drawFrame(canvas.renderer, nullptr, D::N);
    EXPECT_EQ(canvas.covered(), (Box{0, 0, 256, 256}));
    int w = 0, h = 0;
    // A direction without frames of its own still reports a size, taken from the frames that stand
    // in for it.
    a->frameSize(D::G, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
}

TEST(AnimationDraw, QuadsAndProjectedSilhouettes) {
    Canvas canvas;
    std::unique_ptr<Animation> a = animation({{"E", marked()}});
    // Corners run clockwise from the top left. The square is 40 x 30 like the frame, so pixels map
    // one to one and single columns can be checked.
    const SDL_FPoint square[4] = {{50, 50}, {90, 50}, {90, 80}, {50, 80}};
    const SDL_FPoint whole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_TRUE(a->drawQuad(canvas.renderer, D::W, 0, square, whole, SDL_Color{255, 255, 255, 255}, true));
    EXPECT_EQ(canvas.covered(), (Box{50, 50, 40, 30}));
    EXPECT_EQ(canvas.at(89, 60), shown(animtest::rampColours, 3)); // mirror-aware: the left column drawn on the right
    canvas.clear();
    // Same corners and direction, but no flip: the texture is used as stored and its left column
    // stays on the left. White leaves the colours as they are.
    ASSERT_TRUE(a->drawTinted(canvas.renderer, D::W, 0, square, whole, SDL_Color{255, 255, 255, 255}));
    EXPECT_EQ(canvas.at(50, 60), shown(animtest::rampColours, 3));

    // A projection that puts each corner where drawing at (100, 200) would: the silhouette covers the
    // frame's rectangle in black.
    canvas.clear();
    // Takes offsets from the origin with y pointing up. The top left corner is (-10, 25) and goes
    // to (90, 175); the bottom right is (30, -5) and goes to (130, 205).
    auto upright = [](float x, float y, SDL_FPoint* p) { *p = SDL_FPoint{100 + x, 200 - y}; };
    ASSERT_TRUE(a->drawLit(canvas.renderer, D::E, 0, upright, 255, 255));
    EXPECT_EQ(canvas.covered(), (Box{90, 175, 40, 30}));
    EXPECT_EQ(canvas.at(100, 190), 0xFF000000u);
    // Without a projection there is nowhere to put the corners, and the draw is refused.
    EXPECT_FALSE(a->drawLit(canvas.renderer, D::E, 0, nullptr, 255, 255));
}

TEST(AnimationHitTest, AlphaThresholdMirroredColumnsAndBakedShadows) {
    DrawValues restore;
    Animation a;
    a.sources["E"] = {animtest::surfaceOf(3, 1, {0x1FFFFFFFu, 0x20FFFFFFu, 0xFF0000FFu})};
    a.origins["E"] = {0, 0};
    // The surfaces were put straight into the sources, so they are packed by hand before the hit
    // tests.
    a.packLooseSources();
    EXPECT_FALSE(a.hitTest(0.5f, 0.5f, 0, 0, D::E)); // alpha 31
    EXPECT_TRUE(a.hitTest(1.5f, 0.5f, 0, 0, D::E));  // alpha 32
    EXPECT_FALSE(a.hitTest(3.5f, 0.5f, 0, 0, D::E));
    EXPECT_FALSE(a.hitTest(0.5f, -0.5f, 0, 0, D::E));
    // Mirrored (W served by E): column 0 on screen reads the frame's rightmost column.
    EXPECT_TRUE(a.hitTest(-2.5f, 0.5f, 0, 0, D::W));
    // Mirrored about x = 0, the frame covers -3 to 0. At -2.5 the test reads frame column 2, which
    // is opaque; at -0.5 it reads column 0, whose alpha of 31 is too low.
    EXPECT_FALSE(a.hitTest(-0.5f, 0.5f, 0, 0, D::W));
    EXPECT_FALSE(a.hitTest(0.5f, 0.5f, 0, 0, D::N));

    // Index 1 is black and fills the bottom row as the painted shadow; index 2 is the figure above
    // it.
    Pallet shadowed = animtest::pallet({rgb(9, 9, 9), rgb(0, 0, 0), rgb(50, 60, 70)});
    std::unique_ptr<Animation> world =
        animation({{"N", direction({testkit::frameFromPicture(4, 4, [](int x, int y) { return y == 3 ? 1 : 2; })},
                                   &shadowed, 4, 4)}});
    world->isWorld = true;
    ExtraFlags::daynight = false;
    EXPECT_TRUE(world->hitTest(1.5f, 3.5f, 0, 0, D::N));
    ExtraFlags::daynight = true;
    EXPECT_FALSE(world->hitTest(1.5f, 3.5f, 0, 0, D::N)); // the painted shadow is not the figure
    EXPECT_TRUE(world->hitTest(1.5f, 2.5f, 0, 0, D::N));
    // With real shadows in use the black row is no longer taken for a painted shadow, so it can be
    // hit again.
    world->usesRealShadows = true;
    EXPECT_TRUE(world->hitTest(1.5f, 3.5f, 0, 0, D::N));
}

TEST(AnimationTextures, AWorldFrameIsBuiltAloneWhenFirstDrawn) {
    Canvas canvas;
    std::unique_ptr<Animation> a = animation({{"N", numbered(12)}});
    a->isWorld = true;
    ASSERT_TRUE(a->draw(canvas.renderer, 10, 10, D::N, nullptr, 5));
    // The list has a slot for every frame from the start, empty until that frame is built, so the
    // size says nothing and the filled slots are counted.
    auto built = [&] {
        int n = 0;
        for (SDL_Texture* t : a->normalTextures["N"])
            n += t != nullptr;
        return n;
    };
    ASSERT_EQ(a->normalTextures["N"].size(), 12u);
    EXPECT_EQ(built(), 1);
    EXPECT_TRUE(a->normalTextures["N"][5]);
    int unpacked = 0;
    for (SDL_Surface* s : a->sources["N"])
        unpacked += s != nullptr;
    // Unpacking is just as sparing: one source surface for the one frame drawn.
    EXPECT_EQ(unpacked, 1);
    // The next request answers from the slot cache and builds only the frame asked for.
    Animation::TextureList* list = a->textures(canvas.renderer, D::N, false, 6);
    EXPECT_EQ(list, &a->normalTextures["N"]);
    EXPECT_EQ(built(), 2);
    EXPECT_EQ(a->textures(canvas.renderer, D::N, false, 6), list);
    EXPECT_EQ(built(), 2);
    // Two textures of 4 x 4 pixels at 4 bytes each, 128 in all.
    EXPECT_EQ(artCacheBytes(a.get()), 2u * 4 * 4 * 4);

    // World art keeps what its textures are made from, so dropping them costs no more than a
    // rebuild at the next draw.
    Animation::releaseAllTextures();
    EXPECT_TRUE(a->normalTextures.empty());
    EXPECT_EQ(artCacheBytes(a.get()), 0u);
    ASSERT_TRUE(a->draw(canvas.renderer, 10, 10, D::N, nullptr, 5));
    EXPECT_EQ(canvas.at(11, 11), shown(animtest::rampColours, 15));
}

TEST(AnimationTextures, InterfaceArtKeepsOnlyItsTextures) {
    Canvas canvas;
    std::unique_ptr<Animation> a = animation({{"N", numbered(2)}});
    a->isUi = true;
    // Taken before the draw, to show that what is unpacked for the textures is given back
    // afterwards.
    const uint64_t total = Animation::totalUnpackedBytes();
    SDL_Rect box{0, 0, 4, 4};
    a->drawFrame(canvas.renderer, &box, D::N);
    // Unlike world art, interface art builds the whole direction at once and then gives up both
    // its unpacked and its packed frames. From here on the textures are the sole copy.
    EXPECT_TRUE(a->sources["N"].empty());
    EXPECT_FALSE(a->packed.count("N"));
    ASSERT_EQ(a->normalTextures["N"].size(), 2u);
    EXPECT_TRUE(a->normalTextures["N"][1]);
    // The direction and its size must now be answered from the textures, as no frames are left to
    // ask.
    EXPECT_TRUE(a->hasDirection(D::N));
    int w = 0, h = 0;
    a->frameSize(D::N, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(Animation::totalUnpackedBytes(), total);
    EXPECT_EQ(a->unpackedBytes, 0u);
}

// A closed window lets its interface art go: a direction drawn before has given its packed frames up, so its
// textures stay (its size with them, which buttons are laid out by); one never drawn is made from its packed
// frames when it is first drawn.
TEST(AnimationTextures, AReleaseKeepsTheInterfaceTexturesNothingCouldMakeAgain) {
    Canvas canvas;
    // S has another size than N, so a size taken from the wrong direction would show.
    std::unique_ptr<Animation> a =
        animation({{"N", numbered(2)}, {"S", direction({solid(6, 3, 20)}, &animtest::rampColours, 6, 3)}});
    a->isUi = true;
    SDL_Rect box{0, 0, 4, 4};
    a->drawFrame(canvas.renderer, &box, D::N);
    ASSERT_FALSE(a->packed.count("N"));
    ASSERT_TRUE(a->packed.count("S"));

    a->releaseTextures();
    ASSERT_EQ(a->normalTextures["N"].size(), 2u);
    EXPECT_TRUE(a->normalTextures["N"][0]);
    // Asked with count, because indexing the map would create the entry whose absence is being
    // checked.
    EXPECT_FALSE(a->normalTextures.count("S"));
    int w = 0, h = 0;
    a->frameSize(D::N, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(4, 4));

    canvas.clear();
    a->drawFrame(canvas.renderer, &box, D::N);
    EXPECT_EQ(canvas.at(1, 1), shown(animtest::rampColours, 10));
    SDL_Rect wide{10, 0, 6, 3};
    a->drawFrame(canvas.renderer, &wide, D::S);
    EXPECT_EQ(canvas.at(12, 1), shown(animtest::rampColours, 20));
    // Drawing S has used up its packed frames too, so this second release must spare its texture
    // as the first one spared those of N.
    a->releaseTextures();
    EXPECT_TRUE(a->normalTextures["S"][0]);
    a->frameSize(D::S, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(6, 3));
}

// The lit set is used when the lighting pass and daynight are both on and the animation has no
// real shadows. The table turns one condition off at a time and checks the pixels, the set that
// was filled and the calls to the observer.
TEST(AnimationTextures, LitSetsDrawWorldArtWithoutItsPaintedShadows) {
    DrawValues restore;
    Pallet shadowed = animtest::pallet({rgb(9, 9, 9), rgb(0, 0, 0), rgb(50, 60, 70)});
    auto build = [&] {
        // The bottom row is painted black as a shadow and the rows above are the figure, so one
        // pixel of each tells the two sets apart.
        std::unique_ptr<Animation> a =
            animation({{"N", direction({testkit::frameFromPicture(4, 4, [](int, int y) { return y == 3 ? 1 : 2; })},
                                       &shadowed, 4, 4)}});
        a->isWorld = true;
        return a;
    };
    struct Case {
        const char* what;
        bool lighting, daynight, realShadows;
        bool lit; // drawn from the set without baked shadows
    } cases[] = {
        {"lighting", true, true, false, true},
        {"no lighting pass", false, true, false, false},
        {"daynight off", true, false, false, false},
        {"real shadows", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas;
        std::unique_ptr<Animation> a = build();
        a->usesRealShadows = c.realShadows;
        Animation::lightingActive = c.lighting;
        ExtraFlags::daynight = c.daynight;
        int observed = 0;
        Animation::drawObserver = [&](SDL_Renderer*, Animation* who, float x, float, CompassDirection, int frame) {
            // Counts calls for this animation at x 0 and frame 0; a call with other values leaves
            // the count short.
            observed += who == a.get() && x == 0 && frame == 0;
        };
        ASSERT_TRUE(a->draw(canvas.renderer, 0, 0, D::N));
        const bool lit = c.lit;
        // In the lit set the shadow pixel is fully transparent; otherwise it is opaque black.
        EXPECT_EQ(canvas.at(1, 3), lit ? 0u : 0xFF000000u);
        EXPECT_EQ(canvas.at(1, 2), animtest::shown(shadowed, 2));
        EXPECT_EQ(a->litTextures.count("N"), lit ? 1u : 0u);
        EXPECT_EQ(a->normalTextures.count("N"), lit ? 0u : 1u);
        // The observer depends on lighting and daynight alone. With real shadows it is still
        // called once, although the normal set is drawn.
        EXPECT_EQ(observed, c.lighting && c.daynight ? 1 : 0);
    }
}

TEST(AnimationTextures, ScaleModesZoomedInLevelAndDeferral) {
    DrawValues restore;
    Canvas canvas;
    SDL_Surface* s = animtest::surfaceOf(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    SDL_Texture* tagged = createTexture(canvas.renderer, s);
    // A factor above one marks a texture as upscaled. It is filtered linearly whatever the default
    // mode is, while the plain texture follows the default.
    setTextureFactor(tagged, 3);
    SDL_Texture* plain = createTexture(canvas.renderer, s);
    SDL_FreeSurface(s);
    auto mode = [](SDL_Texture* t) {
        SDL_ScaleMode m;
        SDL_GetTextureScaleMode(t, &m);
        return m;
    };
    Animation::defaultScaleMode = SDL_ScaleModeNearest;
    // Starts from the opposite mode, so the linear one found below must come from the call.
    SDL_SetTextureScaleMode(tagged, SDL_ScaleModeNearest);
    applyTextureScaleMode(tagged);
    applyTextureScaleMode(plain);
    EXPECT_EQ(mode(tagged), SDL_ScaleModeLinear);
    EXPECT_EQ(mode(plain), SDL_ScaleModeNearest);
    Animation::defaultScaleMode = SDL_ScaleModeLinear;
    applyTextureScaleMode(plain);
    EXPECT_EQ(mode(plain), SDL_ScaleModeLinear);
    Animation::defaultScaleMode = SDL_ScaleModeNearest;
    // The interface switch turns a plain texture linear even though the default is nearest.
    uiLinearFiltering = 1;
    SDL_SetTextureScaleMode(plain, SDL_ScaleModeNearest);
    applyTextureScaleMode(plain);
    EXPECT_EQ(mode(plain), SDL_ScaleModeLinear);
    uiLinearFiltering = 0;
    // A null texture must be accepted without a crash.
    applyTextureScaleMode(nullptr);
    SDL_DestroyTexture(tagged);
    SDL_DestroyTexture(plain);

    // Zoomed-in world art with upscaling on: the upscaled textures are counted and drawn at native size.
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    std::unique_ptr<Animation> a = animation({{"E", marked()}});
    a->isWorld = true;
    // World art and a running scaler are not enough; zoomed-in art must be allowed too.
    EXPECT_FALSE(a->usesHdArt());
    Animation::zoomedInAllowed = true;
    ASSERT_TRUE(a->usesHdArt());
    const uint64_t before = Animation::totalZoomedInBytes();
    ASSERT_TRUE(a->draw(canvas.renderer, 100, 200, D::E));
    // The texture is at least twice as large each way, yet it covers the same rectangle as the
    // normal frame.
    EXPECT_EQ(canvas.covered(), (Box{90, 175, 40, 30}));
    ASSERT_EQ(a->zoomedInTextures["E"].size(), 1u);
    SDL_Texture* up = a->zoomedInTextures["E"][0];
    EXPECT_GE(textureFactor(up), 2);
    EXPECT_EQ(a->zoomedInBytes, static_cast<uint64_t>(textureBytes(up)));
    EXPECT_EQ(Animation::totalZoomedInBytes(), before + a->zoomedInBytes);
    // The use is stamped with the current count, the age by which the budget picks what to
    // release.
    EXPECT_EQ(a->lastZoomedInUse, Animation::frameCounter);
    a->releaseZoomedInTextures();
    EXPECT_EQ(a->zoomedInBytes, 0u);
    EXPECT_EQ(Animation::totalZoomedInBytes(), before);

    // Deferred, with 31 ms of zoomed-in building done this frame: the normal level answers.
    Animation::hdBuildMs = 31;
    // The returned list is the normal one and no zoomed-in entry is made, so a later request can
    // still build it.
    EXPECT_EQ(a->textures(canvas.renderer, D::E, true, 0), &a->normalTextures["E"]);
    EXPECT_TRUE(a->zoomedInTextures.empty());
}

} // namespace

} // namespace kx1
