/*
 * Checks the text report that MemoryDumpLog writes about the memory tracker. A test puts figures
 * into the tracker through MemoryTrackerProbe, has a report written into a temporary folder, and
 * compares the file's text, the returned path and the log lines with what it expects. Both the
 * dump log and the tracker are single shared objects, so the fixture redirects the first before
 * each test and restores both afterwards. The remaining tests cover a folder that does not exist
 * and the report at shutdown.
 */
#include "foundation/MemoryDumpLog.h"

#include "MemoryTrackerProbe.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <regex>

namespace kx1 {

namespace {

class MemoryDumpLogTest : public ::testing::Test {
protected:
    void SetUp() override { dump.folder = dir.path().string(); }
    // The dump log outlives the test, so its settings go back to fixed values; otherwise the next
    // test would see a stale lastPath or write a report at shutdown unasked.
    void TearDown() override {
        dump.folder = "logs";
        dump.lastPath.clear();
        dump.dumpOnShutdown = false;
        MemoryTrackerProbe::reset();
    }

    // The report's text with its timestamp, which must have the right form, taken out.
    std::string report(const std::string& path) {
        // The time differs on each run. Putting a fixed mark in its place lets a test compare the
        // whole report, while the search before it still fails the test if the line is absent or
        // malformed.
        std::string text = testkit::readFile(path);
        std::regex stamp("Timestamp:  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n");
        EXPECT_TRUE(std::regex_search(text, stamp)) << text;
        return std::regex_replace(text, stamp, "Timestamp:  <now>\n");
    }

    testkit::TempDir dir;
    MemoryDumpLog& dump = MemoryDumpLog::instance();
};

TEST_F(MemoryDumpLogTest, EmptyTrackerReport) {
    testkit::LogCapture log;
    std::string path = dump.writeReport("test");
    const std::string prefix = dump.folder + "/memory_";
    // Fatal on failure: writeReport gives an empty path when it cannot write, and substr below
    // would throw on a path shorter than the prefix.
    ASSERT_EQ(path.substr(0, prefix.size()), prefix);
    // Eight digits of date, six of time, then the reason that was passed in.
    EXPECT_TRUE(std::regex_match(path.substr(prefix.size()), std::regex("\\d{8}_\\d{6}_test\\.txt"))) << path;
    EXPECT_EQ(dump.lastPath, path);
    EXPECT_TRUE(log.contains("MemoryDumpLog: Dump written to: " + path));

    const std::string equals(79, '='), dashes94(94, '-'), dashes110(110, '-');
    // With an empty tracker every section still has its heading. The two rules of dashes touch
    // because no rows stand between them, and the TOTAL row leaves both peak columns blank.
    const std::string expected =
        equals + "\n" + "                      KX1-ENGINE MEMORY DUMP REPORT\n" + equals + "\n" +
        "Timestamp:  <now>\n"
        "Reason:     test\n"
        "Total Mem:  0 B\n" +
        equals + "\n\n" +
        "=== CURRENT MEMORY BY SYSTEM ===\n"
        "System                       Current     Count          Peak  Peak Cnt      Allocs       Frees\n" +
        dashes94 + "\n" + dashes94 + "\n" +
        "TOTAL                            0 B         0                                   0           0\n\n"
        "=== CHURN ANALYSIS ===\n"
        "Systems with high allocation churn (many alloc/free cycles):\n\n"
        "No high-churn patterns detected.\n\n"
        "=== LARGE FREES (512KB+) ===\n"
        "Large memory blocks that were freed:\n\n"
        "No large frees detected.\n\n"
        "=== GARBAGE LOG (Recent Frees) ===\n"
        "Showing last 100 freed allocations:\n\n"
        "System                    Size    Lifetime                    Alloc Site                     Free Site  "
        "Tag\n" +
        dashes110 + "\n" + dashes110 + "\n" +
        "Total entries: 0\n\n"
        "=== ACTIVE ALLOCATIONS (Snapshot) ===\n"
        "All currently tracked memory allocations:\n\n\n"
        "(Note: Individual allocation details require internal tracker access.\n"
        " See garbage log for detailed free records.)\n";
    EXPECT_EQ(report(path), expected);
}

TEST_F(MemoryDumpLogTest, SectionsListWhatTheTrackerHolds) {
    // 3 << 20 bytes is printed as 3.00 MB. The figures for count, peak, allocations and frees all
    // differ, so a mixed-up column would show.
    MemoryTrackerProbe::setStats(MemorySystem::Texture, {.currentBytes = 3 << 20,
                                                         .currentCount = 12,
                                                         .peakBytes = 4 << 20,
                                                         .peakCount = 20,
                                                         .allocs = 40,
                                                         .frees = 28});
    // Only churn is set: 11 + 11 gives the 22 operations expected below, with no live allocations.
    MemoryTrackerProbe::setStats(MemorySystem::Surface, {.churnAllocs = 11, .churnFrees = 11});
    // At 1 MB this free passes the 512 KB limit and is listed both under large frees and in the
    // garbage log. No free site is given, so the log shows unknown:0. Designated initialisers must
    // follow the order in which the fields are declared.
    MemoryTrackerProbe::addFree({.size = 1 << 20,
                                 .system = MemorySystem::Texture,
                                 .allocFile = "src/foundation/Animation.cpp",
                                 .allocLine = 77,
                                 .lifetimeMs = 250,
                                 .tag = "frames"});
    // At 64 bytes this one appears in the garbage log alone. It has no system, so it is listed as
    // Unknown, and its backslash paths are cut to the file name as slash paths are.
    MemoryTrackerProbe::addFree({.size = 64,
                                 .freeFile = "D:\\w\\Z.cpp",
                                 .freeLine = 9,
                                 .allocFile = "C:\\x\\Y.cpp",
                                 .allocLine = 3,
                                 .lifetimeMs = 3});

    std::string text = report(dump.writeReport("figures"));
    // Many pieces begin with a line break, which ties them to the start of a line. The large-frees
    // table is narrower than the garbage log, 85 dashes against 110, as it has no free site
    // column. The last piece runs on into the closing note, so no other system's section can
    // follow Texture's.
    for (const std::string& line : std::vector<std::string>{
             "Total Mem:  3.00 MB\n",
             "\nTexture                      3.00 MB        12       4.00 MB        20          40          28\n",
             "\nTOTAL                        3.00 MB        12                                  40          28\n",
             "\n  Surface: High allocation churn detected (operations: 22)\n",
             "\nSystem                      Size    Lifetime                         Alloc Site  Tag\n" +
                 std::string(85, '-') + "\n" +
                 "Texture                  1.00 MB       250 ms                   Animation.cpp:77  frames\n\n",
             "\nTexture                1.00 MB       250 ms              Animation.cpp:77                     "
             "unknown:0  "
             "frames\n"
             "Unknown                   64 B         3 ms                       Y.cpp:3                       Z.cpp:9  "
             "\n",
             "Total entries: 2\n",
             "\n\n--- Texture (12 allocations, 3.00 MB) ---\n"
             "  Current: 3.00 MB in 12 allocations\n"
             "  Peak:    4.00 MB in 20 allocations\n"
             "  Lifetime allocs: 40, frees: 28\n\n(Note:",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    EXPECT_EQ(text.find("--- Surface"), std::string::npos); // no live allocations
}

TEST_F(MemoryDumpLogTest, MissingFolderIsLoggedAndSkipped) {
    // The folder is named but never made. writeReport must return an empty path, leave lastPath
    // alone and not create the folder itself.
    dump.folder = (dir / "logs").string();
    testkit::LogCapture log;
    EXPECT_EQ(dump.writeReport("test"), "");
    // Only the start of the file name is compared, as the rest holds the time.
    EXPECT_TRUE(log.contains("MemoryDumpLog: Failed to open file: " + dump.folder + "/memory_"));
    EXPECT_TRUE(dump.lastPath.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "logs"));
}

TEST_F(MemoryDumpLogTest, ShutdownWritesOnlyWhenSwitchedOn) {
    {
        // The block ends this capture before the second one begins, so each sees only its own
        // shutdown.
        testkit::LogCapture log;
        dump.shutdown();
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    dump.dumpOnShutdown = true;
    testkit::LogCapture log;
    dump.shutdown();
    // One line comes from writing the report, the other from shutdown itself. The assertion is
    // fatal because the second line is read by index below.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(dump.lastPath.find("_shutdown.txt"), std::string::npos);
    EXPECT_EQ(log.lines()[1], "MemoryDumpLog: Shutdown complete, dump written to: " + dump.lastPath);
    EXPECT_TRUE(std::filesystem::exists(dump.lastPath));

    // The same reason within the same second names the same file, which the second report replaces.
    const std::string first = dump.lastPath;
    // If the clock has moved on to the next second the names differ and there is nothing to check,
    // so the test does not depend on timing.
    if (dump.writeReport("shutdown") == first) {
        // The empty braces make an end iterator, so this counts the folder's entries.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

} // namespace

} // namespace kx1
