/*
 * Checks how Animation holds its unpacked source frames and its zoomed-in textures within byte
 * budgets. The tests set the static frame counter by hand so that each use gets a known age, lower
 * a budget, run the enforcing call and look at which animations lost their bytes. The enforcing
 * call for the whole frame also advances the counter, picks the high definition level from the
 * zoom and clears the build time, so the order of calls decides what counts as recent. All of this
 * is process-wide state, which the tests that change it put back through a guard.
 */
#include "AnimationFixtures.h"
#include "StateGuard.h"
#include "assets/Animation.h"
#include "render/ArtScaler.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using animtest::animation;
using animtest::direction;
using animtest::solid;
using D = CompassDirection;

// Declared first in a test, so it is destroyed last, after the animations whose bytes the budgets
// govern.
struct Budgets : testkit::StateGuard {
    ~Budgets() {
        Animation::overrideBudgets(0, 0);
        ArtScaler::init(ArtScaler::Off, 1, 0.2f);
    }
};

// Animations of one 16 x 16 frame (1024 unpacked bytes each).
std::vector<std::unique_ptr<Animation>> several(int count) {
    std::vector<std::unique_ptr<Animation>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(animation({{"N", direction({solid(16, 16, 3)}, &animtest::rampColours, 16, 16)}}));
    return out;
}

// The second argument is the default in megabytes. It answers for unset, empty, zero, negative and
// non-numeric text, and for a number with anything after it; a plain 64 gives 64 x 1048576 =
// 67108864.
TEST(AnimationBudgets, BudgetVariablesReadAsMegabytes) {
    struct Case {
        const char* text;
        uint64_t bytes;
    } cases[] = {
        {nullptr, 512ull << 20}, {"", 512ull << 20},    {"0", 512ull << 20}, {"abc", 512ull << 20},
        {"-5", 512ull << 20},    {"64x", 512ull << 20}, {"64", 67108864ull}, {"1", 1048576ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Animation::budgetBytes(c.text, 512), c.bytes) << (c.text ? c.text : "(unset)");
    // Too large for 64 bits: the default answers, not a clamped maximum.
    EXPECT_EQ(Animation::budgetBytes("99999999999999999999", 512), 512ull << 20);
    EXPECT_GT(Animation::sourceBudget(), 0u);
    EXPECT_GT(Animation::hdBudget(), 0u);
}

TEST(AnimationBudgets, OldestSourcesGoFirstDownToThreeQuartersNeverTheRecentOnes) {
    Budgets restore;
    std::vector<std::unique_ptr<Animation>> list = several(10);
    // Building animations unpacks nothing; bytes are counted once a source frame is asked for.
    ASSERT_EQ(Animation::totalUnpackedBytes(), 0u);
    // Unpacked in counts 100, 101, ... 109, in a shuffled order of the list.
    const int order[10] = {3, 7, 0, 9, 1, 5, 8, 2, 6, 4};
    for (int k = 0; k < 10; ++k) {
        // The count at the time of use is the age. Entries 3, 7, 0 and 9 of the list are thus the
        // oldest, which their positions do not give away.
        Animation::frameCounter = 100 + static_cast<uint32_t>(k);
        ASSERT_TRUE(list[static_cast<size_t>(order[k])]->sourceFrame("N", 0));
    }
    ASSERT_EQ(list[0]->unpackedBytes, 1024u);
    ASSERT_EQ(Animation::totalUnpackedBytes(), 10u * 1024);

    // Well past the last use at 109, so that none of the ten is spared as recent.
    Animation::frameCounter = 150;
    Animation::overrideBudgets(8 * 1024, 0);
    Animation::enforceSourceBudget();
    // Down to (budget / 4) x 3 = 6144 bytes: the four oldest released.
    EXPECT_EQ(Animation::totalUnpackedBytes(), 6u * 1024);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(list[static_cast<size_t>(order[k])]->unpackedBytes, k < 4 ? 0u : 1024u) << k;

    // Used in this or the previous count: kept even far over the budget.
    for (auto& a : list)
        a->releaseSources();
    Animation::frameCounter = 200;
    list[0]->sourceFrame("N", 0);
    // The budget is still 8192 here with 1024 bytes held, so this call only moves the counter on.
    Animation::enforceBudgets(); // now count 201
    list[1]->sourceFrame("N", 0);
    Animation::overrideBudgets(1, 0);
    Animation::enforceSourceBudget();
    EXPECT_EQ(list[0]->unpackedBytes, 1024u);
    EXPECT_EQ(list[1]->unpackedBytes, 1024u);
    // The counter advances before the sources are checked: at 202 a use at 200 is two counts old
    // and loses its protection, while one at 201 keeps it.
    Animation::enforceBudgets(); // count 202: the one of count 200 goes
    EXPECT_EQ(list[0]->unpackedBytes, 0u);
    EXPECT_EQ(list[1]->unpackedBytes, 1024u);
}

TEST(AnimationBudgets, ZoomedInTexturesOverTheirBudgetAreReleasedOldestFirst) {
    Budgets restore;
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    Animation::zoomedInAllowed = true;
    animtest::Canvas canvas;
    std::vector<std::unique_ptr<Animation>> list = several(3);
    // Totals are measured from this base, so zoomed-in bytes held elsewhere do not upset the sums.
    const uint64_t base = Animation::totalZoomedInBytes();
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->isWorld = true;
        Animation::frameCounter = 300 + static_cast<uint32_t>(i);
        ASSERT_TRUE(list[i]->draw(canvas.renderer, 20, 20, D::N));
        ASSERT_GT(list[i]->zoomedInBytes, 0u);
    }
    const uint64_t each = list[0]->zoomedInBytes;
    Animation::frameCounter = 310;
    Animation::overrideBudgets(0, base + 2 * each);
    Animation::enforceBudgets();
    // Three over a budget of two, down to 1.5: the two oldest go.
    EXPECT_EQ(list[0]->zoomedInBytes, 0u);
    EXPECT_TRUE(list[0]->zoomedInTextures.empty());
    // With one released, two remain: within the budget, yet above the lower target of 1.5, so a
    // second has to go.
    EXPECT_EQ(list[1]->zoomedInBytes, 0u);
    EXPECT_EQ(list[2]->zoomedInBytes, each);
    EXPECT_EQ(Animation::totalZoomedInBytes(), base + each);
}

// The level rises from 2 to 4 somewhere above 2.3 and by 2.4, and drops again below 2.11 and by
// 2.1. In between it stays as it was: 2.3 on the way up gives 2, 2.2 on the way down gives 4.
TEST(AnimationBudgets, TheHighDefinitionLevelFollowsTheZoomWithHysteresis) {
    Budgets restore;
    struct Step {
        float zoom;
        int level;
        bool switched;
    } steps[] = {{2.0f, 2, false},  {2.3f, 2, false}, {2.4f, 4, true}, {2.2f, 4, false},
                 {2.11f, 4, false}, {2.1f, 2, true},  {3.0f, 4, true}, {1.0f, 2, true}};
    Animation::zoom = 1.0f;
    Animation::enforceBudgets();
    ASSERT_EQ(Animation::hdLevel, 2);
    for (const Step& s : steps) {
        const int32_t epoch = Animation::hdEpoch;
        const uint32_t count = Animation::frameCounter;
        Animation::zoom = s.zoom;
        // Set to something other than zero so that the reset is visible.
        Animation::hdBuildMs = 12;
        Animation::enforceBudgets();
        EXPECT_EQ(Animation::hdLevel, s.level) << s.zoom;
        EXPECT_EQ(Animation::hdEpoch, epoch + (s.switched ? 1 : 0)) << s.zoom;
        EXPECT_EQ(Animation::frameCounter, count + 1);
        EXPECT_EQ(Animation::hdBuildMs, 0.0);
    }
}

TEST(AnimationBudgets, StatisticsLine) {
    EXPECT_EQ(Animation::statsLine(), "0 animations; source frames packed 0 (0 MB), unpacked 0 (0 MB); textures: "
                                      "normal 0 MB, lit 0 MB, zoomed-in 0 MB");
    std::unique_ptr<Animation> a =
        animation({{"N", direction({solid(2, 2, 3), solid(2, 2, 4)}, &animtest::rampColours, 2, 2)},
                   {"S", direction({solid(1024, 300, 5)}, &animtest::rampColours, 1024, 300)}});
    // Unpacks 1024 x 300 x 4 = 1228800 bytes, shown as 1 MB. The frame still counts among the
    // three packed ones, as unpacking does not use up the packed copy.
    a->sourceFrame("S", 0);
    EXPECT_EQ(Animation::statsLine(), "1 animations; source frames packed 3 (0 MB), unpacked 1 (1 MB); textures: "
                                      "normal 0 MB, lit 0 MB, zoomed-in 0 MB");
}

} // namespace

} // namespace kx1
