/*
 * Follows source frames between their packed form and their unpacked surfaces. The first test asks
 * for a frame, which unpacks it into its slot, charges its bytes to the animation and to a static
 * total and stamps it with frameCounter; releasing undoes the charge but keeps the packed form,
 * while discarding drops both. The second test goes the other way and packs surfaces that were put
 * into the slots by hand.
 */
#include "AnimationFixtures.h"
#include "assets/Animation.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using animtest::animation;
using animtest::direction;
using animtest::solid;

// Clears the static hook when the test ends, however it ends. The hook writes to a local vector,
// so the guard must be declared after that vector to be destroyed before it.
struct HookGuard {
    ~HookGuard() { Animation::setReleaseHook(this, nullptr); }
};

TEST(AnimationSources, UnpackedOnceChargedOnceAndRecreatedAfterRelease) {
    std::unique_ptr<Animation> a = animation(
        {{"N", direction({testkit::frameFromPicture(6, 5, [](int x, int y) { return (x + y) % 3 ? x + 2 : -1; }),
                          solid(6, 5, 9)},
                         &animtest::rampColours, 6, 5)}});
    // The total covers other live animations too, so the test compares against this starting value
    // and not against zero.
    const uint64_t total = Animation::totalUnpackedBytes();
    Animation::frameCounter = 40;
    SDL_Surface* first = a->sourceFrame("N", 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
    // The charge uses the pitch, so any row padding counts; without padding a 6 x 5 frame takes 24
    // x 5 = 120 bytes.
    const uint64_t bytes = static_cast<uint64_t>(first->pitch) * first->h;
    EXPECT_EQ(a->lastSourceUse, 40u);
    Animation::frameCounter = 41;
    EXPECT_EQ(a->sourceFrame("N", 0), first);
    EXPECT_EQ(a->lastSourceUse, 41u);
    EXPECT_EQ(a->unpackedBytes, bytes);
    EXPECT_EQ(Animation::totalUnpackedBytes(), total + bytes);
    std::vector<uint32_t> picture = animtest::pixels(first);

    Animation::frameCounter = 42;
    EXPECT_EQ(a->frameSurface("N", -1), nullptr);
    EXPECT_EQ(a->lastSourceUse, 41u); // a negative index touches nothing
    EXPECT_EQ(a->sourceFrame("N", 2), nullptr);
    EXPECT_EQ(a->sourceFrame("S", 0), nullptr);
    int w = 0, h = 0;
    EXPECT_TRUE(a->sourceFrameSize("N", 1, &w, &h)); // from the packed frame
    EXPECT_EQ(w, 6);
    EXPECT_FALSE(a->sourceFrameSize("N", 2, &w, &h));

    // The release hook sees every surface before it goes; only its owner can clear it.
    std::vector<SDL_Surface*> released;
    HookGuard owner, other;
    Animation::setReleaseHook(&owner, [&](SDL_Surface* s) { released.push_back(s); });
    Animation::setReleaseHook(&other, nullptr);
    a->releaseSources();
    // Frame 1 was only measured, never unpacked, so the hook sees one surface.
    EXPECT_EQ(released, std::vector<SDL_Surface*>{first});
    EXPECT_EQ(a->sources["N"][0], nullptr);
    EXPECT_EQ(a->unpackedBytes, 0u);
    EXPECT_EQ(Animation::totalUnpackedBytes(), total);
    EXPECT_EQ(animtest::pixels(a->sourceFrame("N", 0)), picture);

    // Discarding gives up the surfaces and the packed form for good.
    Animation::setReleaseHook(&owner, nullptr);
    a->sourceFrame("N", 1);
    a->discardSources("N");
    // The hook was removed before discarding, so the two surfaces given up there add nothing to
    // the list.
    EXPECT_EQ(released.size(), 1u);
    EXPECT_TRUE(a->sources["N"].empty());
    EXPECT_FALSE(a->packed.count("N"));
    EXPECT_EQ(a->unpackedBytes, 0u);
    EXPECT_EQ(Animation::totalUnpackedBytes(), total);
}

TEST(AnimationSources, ReadyMadeSurfacesArePackedWhenSuitable) {
    std::vector<uint32_t> few = {0, 0xFF0000FF, 0xFF0000FF, 0, 0x80FFFFFF, 0, 0, 0xFF00FF00};
    std::vector<uint32_t> many;
    // 257 different opaque colours are one more than a one-byte index can tell apart.
    for (uint32_t i = 0; i < 257; ++i)
        many.push_back(0xFF000000u | (i * 3 + 1));

    Animation a;
    a.sources["N"] = {animtest::surfaceOf(4, 2, few), nullptr};
    a.sources["E"] = {animtest::surfaceOf(257, 1, many)};
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    a.sources["S"] = {other};
    a.sources["W"] = {};
    a.packLooseSources();

    ASSERT_TRUE(a.packed.count("N"));
    const Animation::PackedDirection& n = a.packed["N"];
    EXPECT_TRUE(n.paletted);
    // Colours enter the palette in the order they first appear; the transparent value 0 takes no
    // entry.
    EXPECT_EQ(n.palette, (std::vector<uint32_t>{0xFF0000FF, 0x80FFFFFF, 0xFF00FF00}));
    ASSERT_EQ(n.frames.size(), 2u);
    EXPECT_TRUE(n.frames[0].valid);
    // A null slot still gets a packed frame, marked invalid, so the later frame numbers do not
    // shift.
    EXPECT_FALSE(n.frames[1].valid);
    EXPECT_EQ(n.frames[1].width, 0);
    EXPECT_EQ(a.sources["N"], (std::vector<SDL_Surface*>{nullptr, nullptr}));
    EXPECT_EQ(animtest::pixels(a.sourceFrame("N", 0)), few);
    EXPECT_EQ(a.sourceFrame("N", 1), nullptr);
    EXPECT_TRUE(a.shadowSpans.empty());

    ASSERT_TRUE(a.packed.count("E"));
    EXPECT_FALSE(a.packed["E"].paletted);
    EXPECT_EQ(animtest::pixels(a.sourceFrame("E", 0)), many);

    // Another pixel format stays as it is, surfaces included; a direction without slots is left alone.
    EXPECT_FALSE(a.packed.count("S"));
    EXPECT_EQ(a.sources["S"][0], other);
    EXPECT_FALSE(a.packed.count("W"));
    // Surfaces without a packed frame are kept through a release.
    a.releaseSources();
    EXPECT_EQ(a.sources["S"][0], other);
}

} // namespace

} // namespace kx1
