/*
 * Checks what the memory tracker tells its callers: readable sizes, system names, totals, the
 * logged table, churn and the lists of frees. MemoryTrackerProbe writes the figures straight into
 * the one shared tracker, the tests read them back through its public methods, and the fixture
 * empties it after each test. The last test stands apart and follows who frees the memory behind
 * an OwnedBuffer.
 */
#include "foundation/MemoryTracker.h"

#include "MemoryTrackerProbe.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

// formatSize returns a pointer to the text in the caller's buffer; the string made from it here is
// a copy that outlives that buffer.
std::string formatted(uint64_t bytes) {
    char buffer[32];
    return MemoryTracker::formatSize(bytes, buffer, sizeof buffer);
}

class MemoryTrackerTest : public ::testing::Test {
protected:
    void TearDown() override { MemoryTrackerProbe::reset(); }
    MemoryTracker& tracker = MemoryTracker::instance();
};

TEST(MemoryTrackerFormat, SizesForPeople) {
    EXPECT_EQ(formatted(0), "0 B");
    EXPECT_EQ(formatted(1023), "1023 B");
    // The unit changes at exactly 1024, and from there on two decimals are shown: 1536 / 1024 =
    // 1.50.
    EXPECT_EQ(formatted(1024), "1.00 KB");
    EXPECT_EQ(formatted(1536), "1.50 KB");
    EXPECT_EQ(formatted(1048576), "1.00 MB");
    EXPECT_EQ(formatted(1610612736), "1.50 GB");
    // GB is the largest unit, so 5 << 40 stays at 5120 GB. The 64-bit type is needed because the
    // shift would overflow an int.
    EXPECT_EQ(formatted(uint64_t{5} << 40), "5120.00 GB");
    char small[4];
    // 123456 / 1024 is 120.56, but four bytes hold only three characters and the closing NUL.
    EXPECT_STREQ(MemoryTracker::formatSize(123456, small, sizeof small), "120"); // cut to the buffer
}

TEST_F(MemoryTrackerTest, NamesStatsAndScopes) {
    EXPECT_STREQ(MemoryTracker::systemName(MemorySystem::Unknown), "Unknown");
    // Ties the number 16 to its name, so adding or moving a system ahead of it in the enum fails
    // here. 24 is outside the range and gets a fixed name.
    EXPECT_STREQ(MemoryTracker::systemName(static_cast<MemorySystem>(16)), "KxdFile");
    EXPECT_STREQ(MemoryTracker::systemName(MemorySystem::Temporary), "Temporary");
    EXPECT_STREQ(MemoryTracker::systemName(static_cast<MemorySystem>(24)), "Invalid");

    MemoryTrackerProbe::setStats(MemorySystem::Music, {.currentBytes = 10, .allocs = 1});
    MemoryTrackerProbe::setStats(MemorySystem::World, {.currentBytes = 5});
    EXPECT_EQ(tracker.stats(MemorySystem::Music).currentBytes, 10u);
    EXPECT_EQ(tracker.totalCurrentBytes(), 15u);
    // A system number out of range gives figures of zero rather than a read past the table.
    MemoryTracker::SystemStats none = tracker.stats(static_cast<MemorySystem>(30));
    EXPECT_EQ(none.currentBytes + none.currentCount + none.peakBytes + none.allocs + none.frees, 0u);

    tracker.pushScope(MemorySystem::World, nullptr);
    tracker.pushScope(MemorySystem::Texture, "tag");
    EXPECT_EQ(MemoryTrackerProbe::scopeDepth(), 2u);
    tracker.popScope();
    tracker.popScope();
    // One pop more than there were pushes: on an empty stack it must do nothing.
    tracker.popScope();
    EXPECT_EQ(MemoryTrackerProbe::scopeDepth(), 0u);
}

TEST_F(MemoryTrackerTest, TableLayout) {
    const std::vector<std::string> head = {
        "=== MEMORY TRACKER: Current Allocations ===",
        "System                    Current    Count         Peak Peak Cnt",
        std::string(60, '-'),
    };
    {
        // The block ends this capture, so the second table is compared with its own lines only.
        testkit::LogCapture log;
        tracker.printTable();
        std::vector<std::string> expected = head;
        expected.push_back(std::string(60, '-'));
        expected.push_back("TOTAL                         0 B        0");
        expected.push_back(std::string(60, '='));
        EXPECT_EQ(log.lines(), expected);
    }

    // Rows for systems holding bytes or with allocations, in system order; the total sums the rows.
    MemoryTrackerProbe::setStats(MemorySystem::Texture,
                                 {.currentBytes = 3 << 20, .currentCount = 12, .peakBytes = 4 << 20, .peakCount = 20});
    // World holds no bytes but has allocated twice, so it gets a row. Font below has only a peak
    // and frees, so it gets none. World is set after Texture yet printed before it, because rows
    // follow the order of the systems.
    MemoryTrackerProbe::setStats(MemorySystem::World, {.currentCount = 0, .allocs = 2});
    MemoryTrackerProbe::setStats(MemorySystem::Font, {.peakBytes = 100, .frees = 3});
    testkit::LogCapture log;
    tracker.printTable();
    std::vector<std::string> expected = head;
    expected.push_back("World                         0 B        0          0 B        0");
    expected.push_back("Texture                   3.00 MB       12      4.00 MB       20");
    expected.push_back(std::string(60, '-'));
    expected.push_back("TOTAL                     3.00 MB       12");
    expected.push_back(std::string(60, '='));
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(MemoryTrackerTest, ChurnNeedsMoreThanTenOfEach) {
    // Ten allocations are not more than ten, so the 1000 frees do not help and UiText stays out at
    // either ratio.
    MemoryTrackerProbe::setStats(MemorySystem::UiText, {.churnAllocs = 10, .churnFrees = 1000});
    // With no live allocations the 22 operations still count as high churn.
    MemoryTrackerProbe::setStats(MemorySystem::Surface, {.churnAllocs = 11, .churnFrees = 11});
    MemoryTrackerProbe::setStats(MemorySystem::Font, {.currentCount = 20, .churnAllocs = 15, .churnFrees = 15});
    std::vector<MemoryTracker::ChurnEntry> churn = tracker.highChurn(1.5f);
    ASSERT_EQ(churn.size(), 1u); // Font: 30 / 20 is not above 1.5
    EXPECT_EQ(churn[0].system, static_cast<size_t>(MemorySystem::Surface));
    EXPECT_EQ(churn[0].operations, 22u);
    EXPECT_EQ(churn[0].message, "High allocation churn detected");
    EXPECT_EQ(churn[0].detail, nullptr);
    // Lowering the limit to 1.4 lets Font in, as 30 / 20 = 1.5 is now above it.
    EXPECT_EQ(tracker.highChurn(1.4f).size(), 2u);
}

TEST_F(MemoryTrackerTest, FreesLargeAndRecent) {
    for (uint64_t size : {100u, 600000u, 524288u, 7u})
        MemoryTrackerProbe::addFree({.size = size});
    // The limit is inclusive: 524288 itself is kept. The entries stay in the order they were
    // freed, not sorted by size.
    std::vector<MemoryTracker::GarbageEntry> large = tracker.largeFrees(524288);
    ASSERT_EQ(large.size(), 2u);
    EXPECT_EQ(large[0].size, 600000u);
    EXPECT_EQ(large[1].size, 524288u);
    // The last two frees, the older one first. Asking for more than there are, as with 100 below,
    // gives all four.
    std::vector<MemoryTracker::GarbageEntry> recent = tracker.recentFrees(2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].size, 524288u);
    EXPECT_EQ(recent[1].size, 7u);
    EXPECT_EQ(tracker.recentFrees(100).size(), 4u);
}

TEST(OwnedBuffer, FreesOnlyWhatItOwns) {
    // This memory is on the stack and must never reach free. As the buffer does not own it,
    // release leaves pointer and size untouched.
    unsigned char stack[4] = {1, 2, 3, 4};
    OwnedBuffer borrowed(stack, sizeof stack, false);
    borrowed.release();
    EXPECT_EQ(borrowed.data, stack);
    EXPECT_EQ(borrowed.size, 4u);

    OwnedBuffer adopted = BufferAllocator::instance().adopt(std::malloc(16), 16);
    EXPECT_TRUE(adopted.owned);
    EXPECT_EQ(adopted.size, 16u);
    // The move empties the source, so only one of the two frees the block; reading adopted
    // afterwards is deliberate.
    OwnedBuffer moved(std::move(adopted));
    EXPECT_EQ(adopted.data, nullptr);
    EXPECT_FALSE(adopted.owned);
    // Release also clears the fields, so the destructor finds nothing left to free a second time.
    moved.release();
    EXPECT_EQ(moved.data, nullptr);
    EXPECT_EQ(moved.size, 0u);
    EXPECT_FALSE(moved.owned);
    // Going out of scope frees an owned buffer (AddressSanitizer reports a leak otherwise).
    OwnedBuffer scoped = BufferAllocator::instance().adopt(std::malloc(8), 8);
}

} // namespace

} // namespace kx1
