/*
 * Builds animations from small frames and checks what can be asked of them afterwards: which
 * stored direction serves a wanted one, where frames lie on their common canvas, when a direction
 * keeps a palette, and how copies, moves and destruction treat the data. Building fills the packed
 * frames, origins and centre offsets; pixels are then read through sourceFrame, which unpacks on
 * demand. Direction lookups also write lastMirrored, so their order matters to the checks.
 * Serials, the count of live animations and the total of unpacked bytes are shared by all
 * animations, so the lifecycle test compares them with values taken earlier.
 */
#include "assets/Animation.h"

#include "AnimationFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace kx1 {

namespace {

using animtest::animation;
using animtest::direction;
using animtest::shown;
using animtest::solid;
using D = CompassDirection;

TEST(AnimationDirections, StoredDirectionsServeAskedOnesMirroredOrNot) {
    // An empty served name means that no stored direction fits; mirrored must then be 0. A side is
    // served by its mirror image, as W by E, but N never stands in for E.
    struct Case {
        std::vector<std::string> stored;
        D asked;
        std::string served;
        int mirrored;
    } cases[] = {
        {{"E"}, D::W, "E", 1},
        {{"E"}, D::SE, "E", 0},
        {{"S"}, D::SW, "S", 0},
        {{"S"}, D::NE, "", 0},
        {{"NE", "SE"}, D::NW, "NE", 1},
        {{"NE", "SE"}, D::SW, "SE", 1},
        {{"NE", "SE"}, D::N, "NE", 0},
        {{"NE", "SE"}, D::W, "", 0},
        {{"N"}, D::H, "N", 0},
        {{"N"}, D::G, "N", 0},
        {{"N"}, D::S, "N", 0},
        {{"N"}, D::E, "", 0},
        {{"NW", "SW", "W"}, D::E, "W", 1},
        {{"SE", "SW", "E", "W"}, D::S, "SE", 0},
        {{"N", "S"}, static_cast<D>(12), "", 0},
    };
    Animation a;
    for (const Case& c : cases) {
        std::map<std::string, int> map;
        for (const std::string& name : c.stored)
            map[name] = 0;
        SCOPED_TRACE(c.stored[0] + " asked " + std::to_string(static_cast<int>(c.asked)));
        // Starts from the opposite value, so a lookup that forgets to write lastMirrored fails,
        // also where nothing is served.
        a.lastMirrored = 1 - c.mirrored;
        EXPECT_EQ(a.directionName(c.asked, map), c.served);
        EXPECT_EQ(a.lastMirrored, c.mirrored);
    }
    EXPECT_EQ(Animation::compassName(D::NW), "NW");
    // A value outside the compass gets the name N, although the lookup above finds nothing for the
    // outside value 12.
    EXPECT_EQ(Animation::compassName(static_cast<D>(-1)), "N");

    // The same through a built animation: its origins answer the lookups and cache them.
    std::unique_ptr<Animation> built = animation({{"E", direction({solid(4, 2, 5, 1, 1)}, &animtest::rampColours)}});
    const Animation::DirectionInfo* west = built->directionInfo(D::W);
    ASSERT_TRUE(west);
    EXPECT_EQ(west->mirrored, 1);
    // The origin is the middle of the canvas moved by the frame's offset less half its size. A 4 x
    // 2 frame with offset (1, 1) gets a canvas of 8 x 4, so x is 4 + 1 - 2 = 3 and y is 2 + 1 - 1
    // = 2.
    EXPECT_EQ(west->origin, (Animation::Point{3, 2}));
    EXPECT_EQ(built->directionInfo(D::SE)->mirrored, 0);
    EXPECT_EQ(built->lastMirrored, 0);
    // The same record comes back, so the answer was cached by the asked direction: W and SE are
    // both served by E but need different mirrored values.
    EXPECT_EQ(built->directionInfo(D::W), west);
    EXPECT_EQ(built->lastMirrored, 1); // set again from the cached record
    EXPECT_FALSE(built->directionInfo(D::N));
    EXPECT_TRUE(built->hasDirection(D::W));
    EXPECT_FALSE(built->hasDirection(D::NE));
    // The sources' names are remembered as well, and found again once a direction is stored later.
    ASSERT_TRUE(built->sourceKey(D::W));
    EXPECT_EQ(*built->sourceKey(D::W), "E");
    EXPECT_EQ(built->lastMirrored, 1);
    EXPECT_FALSE(built->sourceKey(D::NE));
    // The key alone makes the direction count as stored, even with no frames. The failed lookup
    // just before must not be remembered as final, or NE would stay unknown.
    built->sources["NE"] = {};
    ASSERT_TRUE(built->sourceKey(D::NE));
    EXPECT_EQ(*built->sourceKey(D::NE), "NE");
    EXPECT_EQ(built->lastMirrored, 0);
    EXPECT_TRUE(built->hasDirection(D::NE));
}

TEST(AnimationDirections, ASingleOddlyNamedDirectionIsStoredAsN) {
    // Only a lone direction with an unknown name is renamed. G is a known name and stays, and of
    // two unknown names neither could become N without a choice between them.
    struct Case {
        std::vector<std::string> given, stored;
    } cases[] = {
        {{"walk"}, {"N"}},
        {{"G"}, {"G"}},
        {{"walk", "run"}, {"run", "walk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given[0]);
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const std::string& name : c.given)
            list.push_back({name, direction({solid(2, 2, 3)}, &animtest::rampColours)});
        std::unique_ptr<Animation> a = animation(list);
        std::vector<std::string> stored;
        for (const auto& [name, slots] : a->sources)
            stored.push_back(name);
        // Sorted because the test checks which names are stored and not the order in which the
        // container yields them.
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(a->directionCount, static_cast<int>(c.given.size()));
    }
}

TEST(AnimationCanvas, FramesArePlacedOnOneCanvasAroundTheFirstFramesAnchor) {
    // A frame 40 wide with x offset 30 on a declared canvas of 0 x 0: 40 + 2 x (|30 - 20| + 1) = 62 wide.
    std::unique_ptr<Animation> wide = animation({{"N", direction({solid(40, 1, 9, 30, 0)}, &animtest::rampColours)}});
    const Animation::PackedFrame& f = wide->packed["N"].frames[0];
    EXPECT_EQ(f.width, 62);
    // The same rule applies to the height: 1 + 2 x (|0 - 0| + 1) = 3.
    EXPECT_EQ(f.height, 3);
    // Half the canvas plus the offset from the frame's middle: 31 + (30 - 20) = 41 across and 1 +
    // 0 = 1 down.
    EXPECT_EQ(wide->origins["N"], (Animation::Point{41, 1}));
    // Measured from half the first frame's size, 20 and 0, and not from half the canvas.
    EXPECT_EQ(wide->centreOffsets["N"], (Animation::Point{20 - 41, 0 - 1}));
    SDL_Surface* s = wide->sourceFrame("N", 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(animtest::pixel(s, 10, 1), 0u);
    EXPECT_EQ(animtest::pixel(s, 11, 1), shown(animtest::rampColours, 9)); // origin.x - x = 11
    EXPECT_EQ(animtest::pixel(s, 50, 1), shown(animtest::rampColours, 9));
    EXPECT_EQ(animtest::pixel(s, 51, 1), 0u);

    // A later frame whose anchor puts it above and left of the canvas grows the canvas that way: the
    // origin moves with it.
    std::unique_ptr<Animation> grown =
        animation({{"N", direction({solid(10, 10, 4, 0, 0), solid(10, 10, 6, 10, 10), solid(2, 2, 8, -12, 0)},
                                   &animtest::rampColours, 20, 20)}});
    ASSERT_EQ(grown->packed["N"].frames.size(), 3u);
    // The canvas belongs to the direction, so each frame has its full size however small its own
    // picture is. That lets one origin serve them all.
    for (const Animation::PackedFrame& frame : grown->packed["N"].frames) {
        EXPECT_EQ(frame.width, 25);
        EXPECT_EQ(frame.height, 25);
    }
    // On the declared 20 x 20 canvas the first frame sits in the middle with its origin at (5, 5).
    // Frame 1 would start at 5 - 10 = -5, so the canvas grows by 5 to 25 and the origin moves to
    // (10, 10). Frame 2 starts at 10 + 12 = 22 and still fits.
    EXPECT_EQ(grown->origins["N"], (Animation::Point{10, 10}));
    EXPECT_EQ(grown->centreOffsets["N"], (Animation::Point{5 - 10, 5 - 10}));
    EXPECT_EQ(animtest::pixel(grown->sourceFrame("N", 0), 10, 10), shown(animtest::rampColours, 4));
    EXPECT_EQ(animtest::pixel(grown->sourceFrame("N", 0), 9, 10), 0u);
    EXPECT_EQ(animtest::pixel(grown->sourceFrame("N", 1), 0, 0), shown(animtest::rampColours, 6));
    EXPECT_EQ(animtest::pixel(grown->sourceFrame("N", 2), 22, 10), shown(animtest::rampColours, 8));
    EXPECT_EQ(grown->maxFrames, 3);
}

TEST(AnimationCanvas, ADirectionSpanningTooFarIsDroppedAlone) {
    // Anchors 64000 pixels apart plus a frame 6000 wide: more than the 65535 a canvas may be.
    std::unique_ptr<Animation> a = animation({
        {"N", direction({solid(3, 3, 2)}, &animtest::rampColours)},
        {"E", direction({solid(10, 1, 5, -32000, 0), solid(6000, 1, 5, 32000, 0)}, &animtest::rampColours)},
    });
    // The dropped direction keeps its name with an empty list and is still counted in
    // directionCount. Code that finds a name in sources must therefore expect no frames, packed
    // data or origin behind it.
    EXPECT_TRUE(a->sources.count("E"));
    EXPECT_TRUE(a->sources["E"].empty());
    EXPECT_FALSE(a->packed.count("E"));
    EXPECT_FALSE(a->origins.count("E"));
    EXPECT_FALSE(a->centreOffsets.count("E"));
    EXPECT_EQ(a->sources["N"].size(), 1u);
    EXPECT_TRUE(a->packed.count("N"));
    EXPECT_TRUE(a->directionInfo(D::N));
    EXPECT_FALSE(a->directionInfo(D::E));
    EXPECT_EQ(a->directionCount, 2);
}

TEST(AnimationCanvas, TheExtraFrameIsTheBackgroundOfEveryFrame) {
    // Background 6 x 4 at (-1, -2); frames 2 x 2 at (-2, -3) and 2 x 1 at (-4, -2).
    AniFile::Direction* d = direction({solid(2, 2, 10, 2, 3), solid(2, 1, 11, 4, 2), solid(6, 4, 12, 1, 2)},
                                      &animtest::rampColours, 100, 100, true, 250);
    std::unique_ptr<Animation> a = animation({{"S", d}});
    EXPECT_TRUE(a->hasExtraFrame);
    EXPECT_EQ(a->frameTime, 250u);
    EXPECT_EQ(a->maxFrames, 2);
    ASSERT_EQ(a->sources["S"].size(), 2u); // the background is no frame of its own
    // Over all records: left from -4 to 5, top from -3 to 2: a 9 x 5 canvas.
    EXPECT_EQ(a->origins["S"], (Animation::Point{4, 3}));
    // With a background the offset is measured from half the canvas, not half the first frame. The
    // divisions round down, which gives (4 - 4, 2 - 3) = (0, -1).
    EXPECT_EQ(a->centreOffsets["S"], (Animation::Point{9 / 2 - 4, 5 / 2 - 3}));
    SDL_Surface* f0 = a->sourceFrame("S", 0);
    ASSERT_TRUE(f0);
    EXPECT_EQ(f0->w, 9);
    EXPECT_EQ(f0->h, 5);
    EXPECT_EQ(animtest::pixel(f0, 2, 0), shown(animtest::rampColours, 10)); // frame 0 at (-2 + 4, -3 + 3)
    EXPECT_EQ(animtest::pixel(f0, 3, 1), shown(animtest::rampColours, 10)); // over the background
    EXPECT_EQ(animtest::pixel(f0, 5, 1), shown(animtest::rampColours, 12)); // the background at (3, 1)..(8, 4)
    EXPECT_EQ(animtest::pixel(f0, 0, 1), 0u);
    SDL_Surface* f1 = a->sourceFrame("S", 1);
    // Frame 1 lies at (-4 + 4, -2 + 3) = (0, 1) and covers x 0 and 1. Each frame is laid over a
    // fresh background, so nothing of frame 0 may remain at (2, 0).
    EXPECT_EQ(animtest::pixel(f1, 0, 1), shown(animtest::rampColours, 11));
    EXPECT_EQ(animtest::pixel(f1, 2, 0), 0u);
    EXPECT_EQ(animtest::pixel(f1, 3, 1), shown(animtest::rampColours, 12));
}

TEST(AnimationCanvas, RunsWithoutPaletteOrPixelsAndShapeOnlyFrames) {
    testkit::ArtFrame shape = solid(2, 1, 0);
    shape.shapeOnly = true;
    std::unique_ptr<Animation> a = animation({
        {"N", direction({solid(2, 1, 0)}, nullptr, 2, 1)},       // no palette: magenta
        {"S", direction({shape}, &animtest::rampColours, 2, 1)}, // shape only: opaque black
    });
    EXPECT_EQ(animtest::pixel(a->sourceFrame("N", 0), 0, 0), 0xFFFF00FFu);
    EXPECT_EQ(animtest::pixel(a->sourceFrame("S", 0), 1, 0), 0xFF000000u);
    // The shape-only frame alone causes this: its pixels become black shadow whatever index they
    // carry, while N has none.
    EXPECT_TRUE(a->hasShadowPixels);
    // Index 0 is an ordinary colour.
    std::unique_ptr<Animation> zero = animation({{"N", direction({solid(1, 1, 0)}, &animtest::rampColours, 1, 1)}});
    EXPECT_EQ(animtest::pixel(zero->sourceFrame("N", 0), 0, 0), shown(animtest::rampColours, 0));
}

TEST(AnimationPacking, TwoHundredFiftySixColoursStayPalettedAndABlackShadowFrameWidens) {
    // Three frames of 16 x 16 that between them use all 256 colours of a palette without black.
    auto frame = [](int f) {
        return testkit::frameFromPicture(16, 16, [f](int x, int y) { return (x + y * 16 + f * 7) % 256; });
    };
    std::unique_ptr<Animation> kept =
        animation({{"N", direction({frame(0), frame(1), frame(2)}, &animtest::rampColours, 16, 16)}});
    ASSERT_TRUE(kept->packed["N"].paletted);
    // Exactly 256 colours is the limit, as the indices 0 to 255 still fit in one byte.
    EXPECT_EQ(kept->packed["N"].palette.size(), 256u);

    testkit::ArtFrame shadow = solid(16, 16, 0);
    shadow.shapeOnly = true;
    std::unique_ptr<Animation> widened =
        animation({{"N", direction({frame(0), frame(1), frame(2), shadow}, &animtest::rampColours, 16, 16)}});
    // The opaque black of the shadow frame is the 257th colour. The form holds for the whole
    // direction, so the three frames packed before it change to direct colours as well, and the
    // loop below checks that their pixels survive.
    EXPECT_FALSE(widened->packed["N"].paletted);
    EXPECT_TRUE(widened->packed["N"].palette.empty());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(animtest::pixels(widened->sourceFrame("N", i)), animtest::pixels(kept->sourceFrame("N", i))) << i;
    EXPECT_EQ(animtest::pixel(widened->sourceFrame("N", 3), 5, 5), 0xFF000000u);
}

TEST(AnimationCopies, RecolouredCopiesAndComparison) {
    auto build = [] {
        return animation({{"N", direction({solid(3, 2, 7, 1, 1), solid(3, 2, 8, 1, 1)}, &animtest::rampColours)},
                          {"E", direction({solid(2, 2, 9)}, &animtest::rampColours)}});
    };
    std::unique_ptr<Animation> a = build(), b = build();
    a->isWorld = b->isWorld = true;
    a->folder = b->folder = "objects/thing";
    EXPECT_TRUE(a->sameFrames(*b));
    // The result is a plain pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<Animation> same(a->recoloured([](uint32_t c) { return c; }));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->lastDirection, 6);
    EXPECT_NE(same->serial, a->serial);
    // A copy takes over the packed frames and the number of slots but no surfaces; those are
    // unpacked when first asked for.
    EXPECT_TRUE(same->sources["N"].size() == 2 && !same->sources["N"][0]);
    EXPECT_TRUE(a->sameFrames(*same));

    // Sets the lowest byte, which is red in this pixel format, and leaves alpha, green and blue
    // alone.
    auto red = [](uint32_t c) { return (c & 0xFFFFFF00u) | 0xFFu; };
    std::unique_ptr<Animation> paletted(a->recoloured(red));
    EXPECT_FALSE(a->sameFrames(*paletted));
    std::vector<uint32_t> expected = animtest::pixels(a->sourceFrame("N", 1));
    // Transparent pixels are in no run and are never passed to the mapping, so they stay 0.
    // Mapping them here would give 0x000000FF and a false difference.
    for (uint32_t& c : expected)
        c = c ? red(c) : 0;
    EXPECT_EQ(animtest::pixels(paletted->sourceFrame("N", 1)), expected);

    // A direct-colour direction maps every pixel of its runs.
    std::vector<uint32_t> many;
    for (uint32_t i = 0; i < 300; ++i)
        many.push_back(0xFF000000u | (i + 1));
    Animation direct;
    direct.sources["N"] = {animtest::surfaceOf(300, 1, many)};
    direct.packLooseSources();
    // 300 different colours do not fit a palette, so this copy cannot be made by mapping palette
    // entries.
    ASSERT_FALSE(direct.packed["N"].paletted);
    std::unique_ptr<Animation> copy(direct.recoloured(red));
    SDL_Surface* s = copy->sourceFrame("N", 0);
    for (int x : {0, 150, 299})
        EXPECT_EQ(animtest::pixel(s, x, 0), red(many[static_cast<size_t>(x)])) << x;

    // A direction only held as surfaces (not packable) cannot be recoloured.
    Animation loose;
    loose.sources["N"] = {SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888)};
    loose.packLooseSources();
    EXPECT_FALSE(loose.packed.count("N"));
    // The whole copy is refused with null, so callers must check the result before using it.
    EXPECT_EQ(loose.recoloured(red), nullptr);
}

TEST(AnimationLifecycle, RegistrySerialsMovesAndDestruction) {
    // The line begins with the number of live animations; stoul reads that number and stops at the
    // text after it.
    auto live = [] { return std::stoul(Animation::statsLine()); };
    const unsigned long before = live();
    std::unique_ptr<Animation> a = animation({{"N", direction({solid(4, 4, 3, 2, 2)}, &animtest::rampColours)}});
    std::unique_ptr<Animation> b = animation({{"S", direction({solid(8, 8, 5)}, &animtest::rampColours)}});
    Animation empty;
    EXPECT_EQ(live(), before + 3);
    EXPECT_GT(empty.serial, b->serial);
    EXPECT_GT(b->serial, a->serial);
    EXPECT_EQ(empty.lastDirection, 4);
    EXPECT_EQ(empty.frameTime, 0u);
    EXPECT_EQ(a->lastDirection, 6);
    EXPECT_EQ(a->frameTime, 100u);

    const uint64_t serialA = a->serial, total = Animation::totalUnpackedBytes();
    std::vector<uint32_t> picture = animtest::pixels(a->sourceFrame("N", 0));
    const uint64_t bytes = a->unpackedBytes;
    ASSERT_GT(bytes, 0u);
    Animation moved(std::move(*a));
    // An animation that was moved from is still an object, so it counts as live until it is
    // destroyed.
    EXPECT_EQ(live(), before + 4);
    EXPECT_EQ(moved.serial, serialA);
    EXPECT_NE(a->serial, serialA); // the serials are exchanged
    EXPECT_EQ(moved.unpackedBytes, bytes);
    EXPECT_EQ(a->unpackedBytes, 0u);
    // The charge moves along with the surfaces. If both sides kept it, the total would be too
    // high, and it would sink too far once both were released.
    EXPECT_EQ(Animation::totalUnpackedBytes(), total + bytes);
    EXPECT_TRUE(a->sources.empty());
    EXPECT_FALSE(a->hasDirection(D::N));
    EXPECT_FALSE(a->directionInfo(D::N));
    EXPECT_EQ(animtest::pixels(moved.sourceFrame("N", 0)), picture);
    EXPECT_EQ(moved.origins["N"], (Animation::Point{3, 3}));

    // Assigned over an animation that holds sources of its own: those are given back first.
    ASSERT_TRUE(b->sourceFrame("S", 0));
    // Unpacking a surface in b first gives the assignment something to give back; without it the
    // next check could not notice a leak.
    EXPECT_GT(Animation::totalUnpackedBytes(), total + bytes);
    *b = std::move(moved);
    EXPECT_EQ(Animation::totalUnpackedBytes(), total + bytes);
    EXPECT_FALSE(b->sources.count("S"));
    EXPECT_EQ(animtest::pixels(b->sourceFrame("N", 0)), picture);
    // Assigning an animation to itself must change nothing. Giving back its own sources first, as
    // for any other target, would destroy the data about to be moved.
    Animation& alias = *b;
    *b = std::move(alias);
    EXPECT_EQ(animtest::pixels(b->sourceFrame("N", 0)), picture);

    // The release callback stays with its object and is called once at its end.
    int called = 0;
    a->releaseCallback = [&] { ++called; };
    a.reset();
    EXPECT_EQ(called, 1);
    b->releaseSources();
    EXPECT_EQ(Animation::totalUnpackedBytes(), total);
    // Of the four objects only a is gone; b, empty and the moved-from one are still alive.
    EXPECT_EQ(live(), before + 3);
}

} // namespace

} // namespace kx1
