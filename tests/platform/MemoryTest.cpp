#include "TestFiles.h"
#include "platform/LargeBlocks.h"
#include "platform/MappedFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace kx1 {

namespace {

TEST(MappedFile, GivesTheFileBytesAndRefusesWhatCannotBeMapped) {
    testkit::TempDir dir;
    const std::string bytes = std::string("font\0data", 9) + std::string(70000, 'x');
    testkit::writeFile(dir / "face.ttf", bytes);
    testkit::writeFile(dir / "empty.ttf", "");
    auto mapped = platform::MappedFile::open((dir / "face.ttf").string());
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), bytes);
    for (const char* name : {"missing.ttf", "empty.ttf", ""})
        EXPECT_FALSE(platform::MappedFile::open((dir / name).string())) << name;
    EXPECT_FALSE(platform::MappedFile::open(dir.path().string())) << "a folder";
}

std::atomic<int> released{0};
void countRelease(void* block) {
    delete[] static_cast<char*>(block);
    released.fetch_add(1);
}

TEST(LargeBlocks, BlocksHandedOverAreAllReleasedInTheBackground) {
    released = 0;
    platform::releaseInBackground(nullptr, countRelease); // nothing to release
    // From several threads at once, as pictures are released by more than one.
    std::thread others([] {
        for (int i = 0; i < 50; ++i)
            platform::releaseInBackground(new char[64], countRelease);
    });
    for (int i = 0; i < 50; ++i)
        platform::releaseInBackground(new char[1 << 20], countRelease);
    others.join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (released.load() < 100 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(released.load(), 100);
}

// A block below the mapping limit, taken and freed over and over (as the graphics driver does on each draw),
// keeps its pages: the heap does not hand them back to the system and fault them in again each time.
TEST(LargeBlocks, ABlockFreedAndTakenAgainKeepsItsPages) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator has limits of its own";
#else
    platform::mapLargeBlocks();
    constexpr size_t kBytes = 512 << 10;
    constexpr int kRounds = 200;
    auto faults = [] {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        return use.ru_minflt;
    };
    const long before = faults();
    for (int i = 0; i < kRounds; ++i) {
        auto* block = static_cast<char*>(std::malloc(kBytes));
        ASSERT_NE(block, nullptr);
        std::memset(block, i, kBytes);
        // Keeps the writes from being optimised away with the block.
        EXPECT_EQ(block[kBytes - 1], char(i));
        std::free(block);
    }
    // Handing the pages back each round would fault in all 128 of them every time (25,600 in all).
    EXPECT_LT(faults() - before, 2000);
#endif
}

} // namespace

} // namespace kx1
