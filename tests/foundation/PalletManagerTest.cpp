/*
 * Checks how colour palettes are decoded and handed out. The decoder is first run alone on byte
 * strings, whole and damaged; the manager is then asked for palettes by name from a small game
 * built for each test. Lookups go through a cache the whole manager shares and through name
 * substitutions that belong to the calling thread. Since substitutions are static and outlive a
 * manager, the fixture clears them after each test.
 */
#include "foundation/PalletManager.h"

#include "ArtFixtures.h"

#include <gtest/gtest.h>

#include <thread>

namespace kx1 {

namespace {

using testkit::palFile;
using testkit::rgb;

// Colour i depends on i alone, so ramp(256) gives the expected start of a shorter or longer ramp.
// Colour 10 is rgb(10, 5, 7, 10).
std::vector<uint32_t> ramp(int n) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back(rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 7, static_cast<uint8_t>(i)));
    return colours;
}

TEST(PalletDecode, ReadsOnlyTheColoursThatAreThere) {
    struct Case {
        const char* what;
        std::string bytes;
        // The least of the stated count, the whole colours present and 256: a file that states 10
        // but holds 4 gives 4, and one of 300 gives 256.
        uint32_t count; // colours read
    } cases[] = {
        {"three colours", palFile(ramp(3)), 3},
        {"all 256", palFile(ramp(256)), 256},
        {"count above 256", palFile(ramp(300)), 256},
        {"count beyond the data", palFile(ramp(4), 10), 4},
        {"huge count, partial colour", palFile(ramp(2), 0xFFFFFFFF) + "\x01\x02", 2},
        {"empty file", "", 0},
        {"short count", std::string("\x03\x00", 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pallet p = decodePallet(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(p.count, c.count);
        // The slots past the count are checked too, because they must be zero rather than left
        // unset.
        for (uint32_t i = 0; i < 256; ++i)
            ASSERT_EQ(p.colors[i], i < c.count ? ramp(256)[i] : 0u) << i;
    }
}

struct Pallets : ::testing::Test {
    // The one-colour files differ in their red value, so a test can tell from colors[0] which
    // palette answered.
    testkit::ArtGame game{{{"ui/palette/Color256.pal", palFile({rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)})},
                           {"a.pal", palFile({rgb(0xAA, 0, 0)})},
                           {"b.pal", palFile({rgb(0xBB, 0, 0)})},
                           {"c.pal", palFile({rgb(0xCC, 0, 0)})}}};
    PalletManager& pallets = game.pallets();
    // Entries left behind would redirect lookups in the next test run on this thread.
    void TearDown() override { PalletManager::clearSubstitutes(); }
};

TEST_F(Pallets, NamesDifferingInCaseShareOnePalette) {
    const Pallet* upper = pallets.getPallet("UI/Palette/Color256.PAL");
    ASSERT_TRUE(upper);
    EXPECT_EQ(pallets.getPallet("ui/palette/color256.pal"), upper);
    EXPECT_EQ(upper->count, 3u);
    EXPECT_EQ(upper->colors[2], rgb(7, 8, 9));
    EXPECT_EQ(upper->colors[3], 0u);
}

TEST_F(Pallets, UnknownAndUnreadableFiles) {
    testkit::LogCapture log;
    EXPECT_EQ(pallets.getPallet("Missing.pal"), nullptr);
    EXPECT_TRUE(log.contains("Could not find pallet file missing.pal, returning nullptr"));

    // Known to lie in an archive that does not hold it: an empty palette, read and logged once.
    pallets.setLocation("broken.pal", (game.dir / game.archive).string());
    const Pallet* broken = pallets.getPallet("broken.pal");
    ASSERT_TRUE(broken);
    // The second request gives back the same object, so a failed read is cached like a good one
    // and the file is not tried again.
    EXPECT_EQ(pallets.getPallet("BROKEN.pal"), broken);
    EXPECT_EQ(broken->count, 0u);
    EXPECT_EQ(broken->colors[0], 0u);
    EXPECT_EQ(log.count("Could not load pallet broken.pal from"), 1u);
}

TEST_F(Pallets, SubstitutionsBelongToTheirThread) {
    EXPECT_FALSE(PalletManager::hasSubstitutes());
    PalletManager::substitute("A.pal", "B.PAL");
    PalletManager::substitute("b.pal", "c.pal");
    EXPECT_TRUE(PalletManager::hasSubstitutes());
    EXPECT_EQ(pallets.getPallet("A.PAL")->colors[0], rgb(0xBB, 0, 0)); // one step, no chain to c.pal

    const Pallet* other = nullptr;
    // Starts as true so that the false expected below can only have come from the thread.
    bool otherHas = true;
    std::thread([&] {
        otherHas = PalletManager::hasSubstitutes();
        other = pallets.getPallet("a.pal");
    }).join();
    EXPECT_FALSE(otherHas);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->colors[0], rgb(0xAA, 0, 0));

    PalletManager::clearSubstitutes();
    EXPECT_FALSE(PalletManager::hasSubstitutes());
    // The same object the other thread received: palettes are shared between threads, only the
    // substitutions are not.
    EXPECT_EQ(pallets.getPallet("a.pal"), other);
}

TEST_F(Pallets, AddedPalettesReplaceColoursInPlace) {
    const Pallet* a = pallets.getPallet("a.pal");
    Pallet variant;
    variant.count = 1;
    variant.colors[0] = rgb(0, 0x11, 0);
    pallets.addPallet("A.Pal", variant);
    // The address must not change, since callers keep the pointer; they see the new colours
    // through it.
    EXPECT_EQ(pallets.getPallet("a.pal"), a);
    EXPECT_EQ(a->colors[0], rgb(0, 0x11, 0));

    // A recoloured variant under a new name, standing in for the own palette on this thread.
    variant.colors[0] = rgb(0, 0, 0x22);
    pallets.addPallet("Variant/One.pal", variant);
    PalletManager::substitute("c.pal", "variant/one.pal");
    EXPECT_EQ(pallets.getPallet("c.pal")->colors[0], rgb(0, 0, 0x22));
}

TEST_F(Pallets, ResetForgetsEverythingUntilRegisteredAgain) {
    float progress = 40;
    EXPECT_FALSE(pallets.isLoaded());
    pallets.setLoaded(&progress, 100);
    EXPECT_TRUE(pallets.isLoaded());
    // Starting from 40, a step of 100 ends at 100 and not at 140: the value is set, not added.
    EXPECT_FLOAT_EQ(progress, 100);
    ASSERT_TRUE(pallets.getPallet("a.pal"));
    PalletManager::substitute("a.pal", "b.pal");

    pallets.reset();
    EXPECT_FALSE(pallets.isLoaded());
    EXPECT_FALSE(PalletManager::hasSubstitutes());
    // The reset drops the known locations as well as the palettes, so the name is unknown until
    // setLocation is called again.
    EXPECT_EQ(pallets.getPallet("a.pal"), nullptr);
    pallets.setLocation("a.pal", game.resources().locate("a.pal"));
    ASSERT_TRUE(pallets.getPallet("a.pal"));
    EXPECT_EQ(pallets.getPallet("a.pal")->colors[0], rgb(0xAA, 0, 0));
}

} // namespace

} // namespace kx1
