/*
 * Exercises case-insensitive lookup below a root folder, whole-file replacement and the launching
 * of child processes, using real files and real programs. The file tests each build their own tree
 * in a fresh TempDir, so they share no state and do not depend on the order they run in. The
 * process test needs sh and sleep to be found on the machine.
 */
#include "platform/CaseLookup.h"

#include "TestFiles.h"
#include "platform/FileReplace.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(CaseLookup, ResolvesEveryComponentWithoutRegardToCase) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "Data" / "Animals.KXD", "a");
    testkit::writeFile(dir / "Data" / "exact.txt", "e");
    // This name differs from the one above only in case, so the test needs a case-sensitive file
    // system; elsewhere both writes would reach one file.
    testkit::writeFile(dir / "Data" / "EXACT.txt", "E");
    EXPECT_EQ(platform::resolveCaseInsensitive(dir.path(), "data/animals.kxd"), dir / "Data" / "Animals.KXD");
    EXPECT_EQ(platform::resolveCaseInsensitive(dir.path(), "DATA\\ANIMALS.kxd"), dir / "Data" / "Animals.KXD");
    // An exact match wins; otherwise the lowest name in byte order.
    EXPECT_EQ(platform::resolveCaseInsensitive(dir.path(), "Data/exact.txt"), dir / "Data" / "exact.txt");
    // Neither file matches exactly. E is 0x45 and e is 0x65, so EXACT.txt sorts first.
    EXPECT_EQ(platform::resolveCaseInsensitive(dir.path(), "Data/Exact.txt"), dir / "Data" / "EXACT.txt");
    EXPECT_TRUE(platform::resolveCaseInsensitive(dir.path(), "Data/missing").empty());
    EXPECT_TRUE(platform::existsCaseInsensitive(dir.path(), "./data//animals.kxd"));
    EXPECT_FALSE(platform::existsCaseInsensitive(dir.path(), ""));
}

TEST(CaseLookup, NamesThatWouldLeaveTheFolderAreRefused) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "inside" / "x", "x");
    testkit::writeFile(dir / "outside", "o");
    // A file really exists at "../outside", so its empty result below comes from the refusal and
    // not from a failed search.
    for (const char* bad : {"../outside", "inside/../../outside", "/etc/passwd", "\\x", "C:\\x", "c:x"}) {
        EXPECT_FALSE(platform::isSafeRelativeName(bad)) << bad;
        EXPECT_TRUE(platform::resolveCaseInsensitive(dir / "inside", bad).empty()) << bad;
    }
    // Two dots inside a longer component are part of a name, not a step to the parent.
    EXPECT_TRUE(platform::isSafeRelativeName("a/b..c/d"));
}

TEST(CaseLookup, SeesFilesAddedAfterTheFirstLookup) {
    testkit::TempDir dir;
    // The miss has to come first: a folder listing remembered from this call would hide the file
    // written next.
    EXPECT_FALSE(platform::existsCaseInsensitive(dir.path(), "new.txt"));
    testkit::writeFile(dir / "NEW.txt", "n");
    EXPECT_TRUE(platform::existsCaseInsensitive(dir.path(), "new.txt"));
}

TEST(FileReplace, WritesWholeFilesAndLeavesNoTemporaries) {
    testkit::TempDir dir;
    ASSERT_TRUE(platform::replaceFileContents(dir / "f.txt", "one"));
    ASSERT_TRUE(platform::replaceFileContents(dir / "f.txt", "two"));
    EXPECT_EQ(testkit::readFile(dir / "f.txt"), "two");
    // A missing parent folder makes the call fail and is not created; otherwise the count below
    // would be 2.
    EXPECT_FALSE(platform::replaceFileContents(dir / "missing" / "f.txt", "x"));
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST(Process, RunsWithArgumentsEnvironmentAndTimeLimit) {
    // The second "sh" becomes $0 and "a b;c" becomes $1. Its space and semicolon arriving intact
    // show that arguments are passed on without being split or interpreted.
    platform::ProcessResult r =
        platform::runProcess({"sh", "-c", "echo \"$1 $KX1_X\"; echo err >&2; exit 3", "sh", "a b;c"},
                             {{"KX1_X", std::string("y")}}, "", 5000);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "a b;c y\n");
    EXPECT_EQ(r.err, "err\n");
    EXPECT_FALSE(platform::runProcess({"/no/such/program"}, {}, "", 1000).started);
    platform::ProcessResult slow = platform::runProcess({"sleep", "5"}, {}, "", 200);
    EXPECT_TRUE(slow.timedOut);
}

} // namespace

} // namespace kx1
