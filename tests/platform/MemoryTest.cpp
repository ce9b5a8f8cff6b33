#include "TestFiles.h"
#include "platform/LargeBlocks.h"
#include "platform/MappedFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

} // namespace

} // namespace kx1
