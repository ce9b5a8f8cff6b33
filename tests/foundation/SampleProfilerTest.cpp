// The sampling profiler: its summary's tables, where it writes, and a real run over a busy function.

#include "foundation/SampleProfiler.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kx1 {

// Outside the anonymous namespace and never inlined, so that the profile can name it.
__attribute__((noinline)) double profiledBusyLoop(double seconds) {
    // volatile obliges the compiler to carry out the additions, so the loop really burns processor
    // time inside this function.
    volatile double sum = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The clock is read once per 1000 additions, so the additions, not the calls to now(), take
    // most of the time and samples land in this function's own frame.
    while (std::chrono::steady_clock::now() < end)
        for (int i = 0; i < 1000; ++i)
            sum = sum + i * 0.5;
    return sum;
}

namespace {

namespace fs = std::filesystem;

// The file's text once the detached sampler has written it, or "" after `waitSeconds`.
std::string waitForFile(const fs::path& file, double waitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    // A file that is not there yet gives an empty text, and a half-written one lacks the last
    // heading; both are read again 20 ms later, until the time is up.
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // This heading opens the report's last table, so finding it shows that the writer has got
        // past the module and own-time tables.
        if (text.str().find("== with what it calls") != std::string::npos)
            return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

TEST(SampleProfilerSummary, CountsOwnInclusiveAndModuleTime) {
    // Each sample is one call stack, innermost frame first, and each frame reads module!function.
    std::vector<std::vector<std::string>> samples = {
        {"game!inner", "game!recurse", "game!recurse", "game!main"},
        {"game!inner", "game!main"},
        {"libc.so.6!memcpy", "game!main"},
        {"game!other", "game!main"},
    };
    // Own time counts a sample's first frame: inner leads 2 of 4, so 50%. The module is what
    // stands before the '!': game leads 3 of 4, so 75%. The last table counts a name once per
    // sample, so recurse, twice in one stack, still gets 25%. Rows with equal shares stand in
    // descending name order, memcpy before recurse before other.
    EXPECT_EQ(SampleProfiler::summary(samples), "samples 4\n\n"
                                                "== by module (own time)\n"
                                                "75%\tgame\n"
                                                "25%\tlibc.so.6\n"
                                                "\n== own time\n"
                                                "50%\tgame!inner\n"
                                                "25%\tlibc.so.6!memcpy\n"
                                                "25%\tgame!other\n"
                                                "\n== with what it calls\n"
                                                "100%\tgame!main\n"
                                                "50%\tgame!inner\n"
                                                "25%\tlibc.so.6!memcpy\n"
                                                "25%\tgame!recurse\n"
                                                "25%\tgame!other\n");
    // Without samples there is no total to divide by; the headings still come out, with no rows
    // under them.
    EXPECT_EQ(SampleProfiler::summary({}),
              "samples 0\n\n== by module (own time)\n\n== own time\n\n== with what it calls\n");
    // Six significant digits, as a stream writes a double.
    std::vector<std::vector<std::string>> thirds(3, std::vector<std::string>{"a!b"});
    thirds.push_back({"a!c"});
    thirds.push_back({"a!c"});
    thirds.push_back({"a!d"});
    // One of six samples is 16.666...%, which six digits round to 16.6667.
    EXPECT_NE(SampleProfiler::summary(thirds).find("16.6667%\ta!d\n"), std::string::npos);
}

TEST(SampleProfilerRun, ABusyFunctionIsNamedInItsReport) {
    testkit::TempDir dir;
    // The variables must be set before start() is called, and they stay set until the test ends.
    testkit::ScopedEnv seconds{"KX_SAMPLE_PROFILE", "0.6"};
    testkit::ScopedEnv delay{"KX_SAMPLE_DELAY", ""}; // set but empty: no wait
    testkit::ScopedEnv out{"KX_SAMPLE_PROFILE_OUT", (dir / "profile.txt").string()};
    SampleProfiler::start();
    // The loop runs for 1.0 s while 0.6 s of sampling is asked for with no delay, so the sampler
    // finds this thread busy.
    profiledBusyLoop(1.0);
    std::string report = waitForFile(dir / "profile.txt", 20);
    ASSERT_FALSE(report.empty());
    // An empty report has all its headings too and would pass the wait, so it is ruled out here.
    EXPECT_EQ(report.find("samples 0\n"), std::string::npos) << report;
    const size_t own = report.find("== own time");
    ASSERT_NE(own, std::string::npos);
    // The search runs from the own-time heading to the end, so a match in the last table counts as
    // well.
    EXPECT_NE(report.find("kx1::profiledBusyLoop(double)", own), std::string::npos) << report.substr(0, 2000);
}

TEST(SampleProfilerRun, WhereItWritesAndWhatItRefuses) {
    testkit::TempDir dir;
    {
        // No samples asked for: an empty report in the benchmark's folder.
        testkit::ScopedEnv seconds{"KX_SAMPLE_PROFILE", "0"};
        testkit::ScopedEnv delay{"KX_SAMPLE_DELAY", "0"};
        // nullopt takes the variable out of the environment, unlike "", so the folder in
        // KX_GAME_BENCH_OUT decides and the file is called samples.txt.
        testkit::ScopedEnv out{"KX_SAMPLE_PROFILE_OUT", std::nullopt};
        testkit::ScopedEnv bench{"KX_GAME_BENCH_OUT", dir.path().string()};
        SampleProfiler::start();
        // "samples 0\n" is exactly 10 characters long, so the first line is compared whole.
        EXPECT_EQ(waitForFile(dir / "samples.txt", 20).substr(0, 10), "samples 0\n");
    }
    // A negative number, a text that parses as a double but is no number, and a value that is too
    // large: each must be refused with the log line.
    for (const char* bad : {"-1", "nan", "1e9"}) {
        // A new capture for each value, so that the line logged for one cannot satisfy the check
        // for the next.
        testkit::LogCapture log;
        testkit::ScopedEnv seconds{"KX_SAMPLE_PROFILE", bad};
        testkit::ScopedEnv out{"KX_SAMPLE_PROFILE_OUT", (dir / "never.txt").string()};
        SampleProfiler::start();
        EXPECT_TRUE(log.contains("[Profiler] KX_SAMPLE_PROFILE must be a number of seconds")) << bad;
    }
    // An empty value means that no profile is asked for: unlike a bad value, it logs nothing.
    testkit::ScopedEnv empty{"KX_SAMPLE_PROFILE", ""};
    testkit::LogCapture log;
    SampleProfiler::start();
    EXPECT_TRUE(log.lines().empty());
    // The three refused values were all given this path, and none may have led to a report there.
    EXPECT_FALSE(fs::exists(dir / "never.txt"));
}

} // namespace

} // namespace kx1
