// The check kit: report lines reach the file as they are written, the tally and its summary, a tool's files that
// fail it with their path logged when they are lost, file-safe names, the private scratch folder, guards that
// put state back on every way out, and files kept and put back while the end signals wait.

#include "checks/CheckKit.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace kx1 {

namespace {

TEST(CheckReport, EachLineIsOnDiskAsItIsWrittenAndCounted) {
    testkit::TempDir dir;
    CheckReport report(dir / "r.txt");
    ASSERT_TRUE(report.isOpen());
    EXPECT_FALSE(report.check("T", false));
    // Read back while the report is still open: a killed run keeps what it found.
    EXPECT_EQ(testkit::readFile(dir / "r.txt"), "FAIL T\n");
    EXPECT_EQ(report.checks(), 1);
    EXPECT_EQ(report.failures(), 1);
    EXPECT_TRUE(report.check("U", true));
    report.fail("V");
    report.skip("W", "the base game's art");
    EXPECT_EQ(testkit::readFile(dir / "r.txt"), "FAIL T\nPASS U\nFAIL V\nSKIP W (the base game's art)\n");
    EXPECT_EQ(report.checks(), 2);
    EXPECT_EQ(report.failures(), 2);
    EXPECT_EQ(report.skips(), 1);
    EXPECT_EQ(report.summary(), "0 ok, 2 FAILED");
    EXPECT_EQ(report.exitCode(), 1);
    EXPECT_TRUE(report.close());
}

TEST(CheckReport, AllPassedExitsZeroAndAnUnwritableReportFails) {
    testkit::TempDir dir;
    CheckReport good(dir / "ok.txt");
    good.check("A", true);
    EXPECT_EQ(good.summary(), "1 ok, 0 FAILED");
    EXPECT_EQ(good.exitCode(), 0);

    testkit::writeFile(dir / "file", "x");
    CheckReport bad(dir / "file" / "r.txt");
    EXPECT_FALSE(bad.isOpen());
    bad.check("A", true);
    EXPECT_EQ(bad.checks(), 1);
    EXPECT_EQ(bad.exitCode(), 1); // the report it was told to write does not exist
    EXPECT_FALSE(bad.close());
}

TEST(CheckReport, AReportWhoseLinesAreLostIsLoggedByItsPath) {
    testkit::LogCapture log;
    CheckReport full("/dev/full"); // opens, but no line reaches it
    full.check("A", true);
    EXPECT_FALSE(full.close());
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_TRUE(log.contains("[Checks] can't write /dev/full: a line could not be written")) << log.lines().size();
}

// A tool's file that cannot be opened, written or closed is lost: finishing it answers false, and the path is
// logged once under the tool's prefix, also when the tool forgets to finish it.
TEST(CheckFile, ALostFileAnswersFalseAndIsLoggedOnceByItsPath) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir / "folder.csv");
    testkit::LogCapture log;
    {
        CheckFile good("[Tool]", dir / "good.csv");
        good << "a,b\n";
        EXPECT_TRUE(good.finish());
        EXPECT_TRUE(good.finish());
    }
    EXPECT_EQ(testkit::readFile(dir / "good.csv"), "a,b\n");
    EXPECT_TRUE(writeCheckFile("[Tool]", dir / "whole.txt", "Failures: 0\n"));
    EXPECT_EQ(testkit::readFile(dir / "whole.txt"), "Failures: 0\n");
    EXPECT_TRUE(log.lines().empty());

    const std::string folder = (dir / "folder.csv").string();
    {
        CheckFile lost("[Tool]", folder);
        lost << "a,b\n";
        EXPECT_FALSE(lost.finish());
        EXPECT_FALSE(lost.finish());
    }
    EXPECT_EQ(log.count("[Tool] can't write " + folder + ": "), 1u);
    EXPECT_FALSE(writeCheckFile("[Other]", folder, "text"));
    EXPECT_TRUE(log.contains("[Other] can't write " + folder + ": "));
    { CheckFile forgotten("[Forgot]", folder); }
    EXPECT_TRUE(log.contains("[Forgot] can't write " + folder + ": "));

    // Opened, but what is written never reaches the disk.
    EXPECT_FALSE(writeCheckFile("[Tool]", "/dev/full", std::string(1 << 16, 'x')));
    EXPECT_TRUE(log.contains("[Tool] can't write /dev/full: a line could not be written or the file could not be "
                             "closed"));
}

TEST(FileSafeName, KeepsOnlyCharactersAFileNameMayHold) {
    const std::pair<std::string, std::string> cases[] = {
        {"lion", "lion"},
        {"animals/lion.ai", "animals_lion.ai"},
        {"../../etc", "_.._.._etc"},
        {".hidden", "_.hidden"},
        {"", "_"},
        {"a b\tc\\d:e", "a_b_c_d_e"},
        {std::string(100, 'x'), std::string(64, 'x')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(fileSafeName(in), out) << in;
}

TEST(ScratchFolder, IsPrivateOpensFilesExclusivelyAndGoesAway) {
    std::filesystem::path where;
    {
        ScratchFolder scratch("my run/1");
        ASSERT_TRUE(scratch.ok());
        where = scratch.path();
        struct stat st {};
        ASSERT_EQ(::stat(where.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(scratch.file("a/../b").parent_path(), where);
        std::FILE* f = scratch.create("note.txt");
        ASSERT_TRUE(f);
        std::fclose(f);
        EXPECT_EQ(scratch.create("note.txt"), nullptr); // a name that is taken is never reused
    }
    EXPECT_FALSE(std::filesystem::exists(where));
}

TEST(Guards, PutStateBackOnEveryWayOut) {
    int value = 1;
    bool paused = false;
    std::string restored;
    try {
        ValueGuard<int> v(value, 5);
        ValueGuard<bool> p(paused, true);
        ScopeGuard g([&] { restored = "done"; });
        EXPECT_EQ(value, 5);
        throw std::runtime_error("a check stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(paused);
    EXPECT_EQ(restored, "done");

    bool ran = false;
    {
        ScopeGuard g([&] { ran = true; });
        g.dismiss();
    }
    EXPECT_FALSE(ran);
}

// A file changed while it is kept, and a file made that was missing: an end signal sent to the process meanwhile,
// taken by another thread as the worker pool's would take it, ends the process only once both are back, and not
// before an outer hold ends too.
TEST(KeptFile, AnEndSignalMeanwhileEndsTheRunOnlyOnceTheFilesAreBack) {
    // Forked where it stands, so that the child works on this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    testkit::TempDir dir;
    const std::string before = "loadMods=1\r\nenabled=QuietGuests\r\n";
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const std::filesystem::path kept = dir / "mods.cfg", missing = dir / "new.cfg", mark = dir / "outer";
        testkit::writeFile(kept, before);
        std::filesystem::remove(mark);
        EXPECT_EXIT(
            {
                // A thread that was there before the hold, as the pool's workers are, sends the signal.
                std::atomic<bool> send{false};
                std::thread sender([&] {
                    while (!send)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    ::kill(::getpid(), sig);
                });
                std::optional<EndSignalsHeld> outer(std::in_place);
                {
                    KeptFile config(kept);
                    KeptFile made(missing);
                    testkit::writeFile(kept, "loadMods=1\r\nenabled=BrightSigns\r\n");
                    testkit::writeFile(missing, "made by the check");
                    send = true;
                    sender.join();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    made.restore();
                }
                testkit::writeFile(mark, "the outer hold still held");
                outer.reset();
                std::_Exit(3); // reached only when the signal was lost
            },
            ::testing::KilledBySignal(sig), "")
            << sig;
        EXPECT_EQ(testkit::readFile(kept), before) << sig;
        EXPECT_FALSE(std::filesystem::exists(missing)) << sig;
        EXPECT_TRUE(std::filesystem::exists(mark)) << sig;
    }
}

} // namespace

} // namespace kx1
