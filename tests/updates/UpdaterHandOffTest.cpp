// The hand-off of a verified installer to the update helper (stub helpers stand in for it), the quoting of
// the logged command line, and the acknowledgement of a launch after an update.

#include "UpdateFixtures.h"
#include "updates/UpdaterShared.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>

namespace kx1 {

namespace {

using namespace updatetest;
namespace fs = std::filesystem;

TEST(UpdateHandOff, ArgumentsAreQuotedForAWindowsCommandLine) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"abc", "\"abc\""},
        {"", "\"\""},
        {"C:\\Program Files\\KX1\\kx1.exe", "\"C:\\Program Files\\KX1\\kx1.exe\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"\"", "\"\\\"\""},
        {"end\\", "\"end\\\\\""},
        {"end\\\\", "\"end\\\\\\\\\""},
        {"a\\b\\\\c", "\"a\\b\\\\c\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Updater::quoteArgument(c.in), c.out) << c.in;
}

// The helper stubs: each writes its arguments, its folder and its process id beside itself, then signals the
// ready pipe, exits at once, or hangs.
const char kSignals[] = "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$STUB_OUT/args\"\n"
                        "pwd > \"$STUB_OUT/folder\"\n"
                        "while [ $# -gt 0 ]; do [ \"$1\" = --ready-event ] && ev=\"$2\"; shift; done\n"
                        "printf 1 > \"$ev\"\n";
// The file "ran" is the proof that the helper was started, whatever its exit code.
const char kExits[] = "#!/bin/sh\ntouch \"$STUB_OUT/ran\"\nexit 3\n";
// With exec, sleep takes over the shell's process, so the recorded id is the one that install has
// to end.
const char kHangs[] = "#!/bin/sh\necho $$ > \"$STUB_OUT/pid\"\nexec sleep 60\n";

// Starts each test in the state that a finished download leaves: the installer on disk, its
// release on offer and the status Ready. No server is involved.
class UpdateInstall : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        fs::create_directories(dir / "stub");
        installer = putInUpdates("KX1-Engine-Setup-2099.1.1.exe", kBytes);
        ManifestFields f = releaseOf("2099.1.1", kBytes);
        release.version = f.version;
        release.path = f.path;
        release.sha512 = f.sha512;
        release.size = f.size;
        Updater::Shared& s = Updater::shared();
        // The shared state is guarded by its mutex. The fields below are set together under one
        // lock, because install relies on them agreeing with each other and with the file.
        std::lock_guard<std::mutex> lock(s.lock);
        s.offer = release;
        s.hasOffer = s.ready = true;
        s.installerPath = installer;
        s.status = Updater::Ready;
        s.bytesDone = s.bytesTotal = kBytes.size();
    }
    // A stub helper as the program's helper source; not executable itself, as a copied file might not be.
    void helper(const std::string& script) {
        const fs::path source = dir / "helper-source";
        testkit::writeFile(source, script);
        // Readable but not executable, so the helper can run only if install sets that permission
        // on its copy.
        fs::permissions(source, fs::perms(0644));
        Updater::environment().helperSource = source;
    }
    bool readyNow() {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        return Updater::shared().ready;
    }

    // SetUp writes these bytes and derives size and hash from them, so file and release match
    // until a test changes one of them.
    const std::string kBytes = "the installer";
    fs::path installer;
    Updater::Release release;
    // The child process inherits this variable, and the stubs write their output there. It is
    // built from dir before SetUp runs, so the base class must have set dir in its constructor.
    testkit::ScopedEnv stubOut{"STUB_OUT", (dir / "stub").string()};
};

TEST_F(UpdateInstall, AHelperThatSignalsTakesOver) {
    helper(kSignals);
    testkit::LogCapture log;
    std::string error;
    ASSERT_TRUE(Updater::install(error)) << error;
    EXPECT_EQ(Updater::status(), Updater::Updating);
    EXPECT_EQ(Updater::statusText(), "Updating");
    EXPECT_TRUE(Updater::handedOff());
    Updater::Release offer;
    // Once a helper has taken over, the same offer can't be taken a second time.
    EXPECT_FALSE(Updater::takeOffer(offer));

    const std::string pid = std::to_string(getpid());
    // The helper runs from a copy named after this process, not from its source.
    const fs::path copy = Updater::updatesFolder() / ("kx1-update-helper-" + pid + ".exe");
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The helper's working folder is the updates folder. Canonical form is needed because pwd may
    // report the path with links resolved.
    EXPECT_EQ(testkit::readFile(dir / "stub" / "folder"), fs::canonical(Updater::updatesFolder()).string() + "\n");

    std::vector<std::string> args;
    std::istringstream in(testkit::readFile(dir / "stub" / "args"));
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    // Eight options with one value each. The last value, the event's path, differs from run to
    // run, so the first 15 entries are compared exactly and the last one by folder and prefix.
    ASSERT_EQ(args.size(), 16u);
    const std::vector<std::string> expected = {"--app",        "game",
                                               "--parent",     pid,
                                               "--installer",  installer.string(),
                                               "--size",       release.size,
                                               "--sha512",     release.sha512,
                                               "--launch",     fs::read_symlink("/proc/self/exe").string(),
                                               "--version",    "2099.1.1",
                                               "--ready-event"};
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 15), expected);
    const fs::path event = args[15];
    EXPECT_EQ(event.parent_path(), Updater::updatesFolder());
    // rfind with start position 0 matches only at the beginning, so this checks a prefix.
    EXPECT_EQ(event.filename().string().rfind("KX1Update-" + pid + "-", 0), 0u);
    EXPECT_FALSE(fs::exists(event)); // closed once signalled
    EXPECT_TRUE(log.contains("[Updater] starting the update helper: " + Updater::quoteArgument(copy.string()) +
                             " --app game --parent " + pid + " --installer " +
                             Updater::quoteArgument(installer.string()) + " --size " + release.size));
}

TEST_F(UpdateInstall, AHelperThatEndsWithoutSignallingFailsAtOnce) {
    helper(kExits);
    std::string error;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Updater::install(error));
    // The end of the process must be noticed while waiting. Waiting out the full ten seconds would
    // also return false, but too late for this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(error, "The updater window did not open. The game remains running; try again.");
    EXPECT_TRUE(fs::exists(dir / "stub" / "ran"));
    // A failed start changes nothing about the download, so the player can try again without
    // fetching it anew.
    EXPECT_EQ(Updater::status(), Updater::Ready);
    EXPECT_TRUE(readyNow());
    EXPECT_FALSE(Updater::handedOff());
}

TEST_F(UpdateInstall, AHelperThatStaysSilentIsEndedAfterTenSeconds) {
    helper(kHangs);
    // Each reading of the clock moves it one second on.
    static std::atomic<uint64_t> clock{0};
    Updater::environment().clockMs = [] { return clock += 1000; };
    std::string error;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Updater::install(error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(error, "The updater window did not open. The game remains running; try again.");
    const pid_t pid = static_cast<pid_t>(std::stol(testkit::readFile(dir / "stub" / "pid")));
    // Signal 0 only asks whether the process exists. One that has ended but hasn't been reaped
    // still counts as existing, so a failure here shows that install also waited for it.
    EXPECT_NE(kill(pid, 0), 0); // ended and reaped
    EXPECT_EQ(Updater::status(), Updater::Ready);
}

TEST_F(UpdateInstall, AChangedInstallerIsNotRunAndIsFetchedAgain) {
    helper(kExits);
    // The same 13 characters with one letter in another case. The size still matches, so only the
    // SHA-512 can reveal the change.
    testkit::writeFile(installer, "the installeR");
    std::string error;
    EXPECT_FALSE(Updater::install(error));
    EXPECT_EQ(error, "The update no longer matches its signed size and SHA-512. It was not run.");
    EXPECT_FALSE(fs::exists(dir / "stub" / "ran"));
    EXPECT_FALSE(readyNow());
    // The offer survives but the file no longer counts, so the status falls back one step and a
    // new download may start.
    EXPECT_EQ(Updater::status(), Updater::Available);
    EXPECT_TRUE(Updater::startDownload());
    // Starting a download doesn't make the update ready, so install refuses before it looks at the
    // helper.
    EXPECT_EQ(Updater::install(error), false);
    EXPECT_EQ(error, "No update is ready.");
}

TEST_F(UpdateInstall, AMissingHelperIsReported) {
    Updater::environment().helperSource = dir / "no-helper";
    std::string error;
    EXPECT_FALSE(Updater::install(error));
    EXPECT_EQ(error, "The update helper is missing or could not be prepared. Please reinstall the application.");
    // The installer was not at fault and stays ready.
    EXPECT_TRUE(readyNow());
}

class LaunchAck : public UpdaterTest {
protected:
    // Puts a program name in front, as in a real argument list. The pointers refer to the strings
    // in args, so args must not change once they have been collected.
    void ack(std::vector<std::string> args) {
        args.insert(args.begin(), "kx1-engine");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        Updater::acknowledgeLaunch(static_cast<int>(argv.size()), argv.data());
    }
    fs::path ackFile(const std::string& t) const { return Updater::updatesFolder() / ("launch-" + t + ".ack"); }
    // Lists every name in the updates folder, so a leftover temporary file shows up as well.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Updater::updatesFolder()))
            out.push_back(e.path().filename().string());
        return out;
    }
    // 32 lower-case hexadecimal digits, the form a token must have. The file name must carry the
    // same token.
    const std::string token = "0123456789abcdef0123456789abcdef";
    void SetUp() override {
        UpdaterTest::SetUp();
        fs::create_directories(Updater::updatesFolder());
    }
};

TEST_F(LaunchAck, WritesTheTokenAndVersionThroughATemporaryFile) {
    const std::string expected = token + "\n" + Updater::version() + "\n";
    testkit::writeFile(ackFile(token), "an earlier one");
    // The token option is given twice and the last one counts: with the first, the name of the
    // file wouldn't match. The earlier file is replaced, not kept or appended to.
    ack({"--update-token", "ffffffffffffffffffffffffffffffff", "--update-ack", ackFile(token).string(),
         "--update-token", token});
    EXPECT_EQ(testkit::readFile(ackFile(token)), expected);
    EXPECT_EQ(files(), std::vector<std::string>{"launch-" + token + ".ack"});

    // The path is made canonical before it is compared.
    fs::remove(ackFile(token));
    // The folder "sub" doesn't exist, so the path must be resolved without requiring each part of
    // it to be there.
    ack({"--update-ack", (Updater::updatesFolder() / "sub" / ".." / ("launch-" + token + ".ack")).string(),
         "--update-token", token});
    EXPECT_EQ(testkit::readFile(ackFile(token)), expected);
}

TEST_F(LaunchAck, AnythingElseWritesNothing) {
    const std::string outside = (dir / ("launch-" + token + ".ack")).string();
    // 31 + 1 = 32 valid digits, so this token is refused only because the file name holds another
    // one.
    const std::string other = std::string(31, 'a') + "b";
    fs::create_directories(dir / "home" / "elsewhere");
    // A path through this link looks as if it lay inside the updates folder but resolves to a
    // place outside. Comparing the unresolved text would let it through.
    fs::create_symlink(dir / "home" / "elsewhere", Updater::updatesFolder() / "link");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--update-ack", outside, "--update-token", token},
             {"--update-ack", ackFile(token).string(), "--update-token", token.substr(1)},
             {"--update-ack", ackFile(token).string(), "--update-token", token + "0"},
             {"--update-ack", ackFile(token).string(), "--update-token", "0123456789ABCDEF0123456789abcdef"},
             {"--update-ack", ackFile(token).string(), "--update-token", other},
             {"--update-ack", (Updater::updatesFolder() / "link" / ("launch-" + token + ".ack")).string(),
              "--update-token", token},
             {"--update-token", token, "--update-ack"},
             {"--update-ack", ackFile(token).string()},
         }) {
        ack(args);
        // The link itself is the one entry expected. The listing doesn't descend into it, hence
        // the separate look at its target after the loop.
        EXPECT_EQ(files(), std::vector<std::string>{"link"}) << args[1];
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::is_empty(dir / "home" / "elsewhere"));
}

TEST_F(LaunchAck, AFailedWriteLeavesNoTemporaryFile) {
    fs::path temp = ackFile(token);
    temp += ".tmp";
    // Occupies the name of the temporary file. /dev/full can be opened, but each write to it fails
    // for lack of space.
    fs::create_symlink("/dev/full", temp);
    ack({"--update-ack", ackFile(token).string(), "--update-token", token});
    EXPECT_FALSE(fs::exists(ackFile(token)));
    // Looks at the link itself. A plain exists(temp) would follow it to /dev/full and report true
    // even for a link left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
}

} // namespace

} // namespace kx1
