// Update checks: the start-up check and Check now on the worker thread, the skipped version, installers found
// ready, the order of a download and a check asked for together, and the command-line check.

#include "UpdateFixtures.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "updates/UpdaterShared.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

namespace kx1 {

namespace {

using namespace updatetest;
namespace fs = std::filesystem;

// Runs update checks against a local server and watches the status, the offer and the requests
// that result. The server's handler signs a manifest from the fixture's current `version` at the
// moment of the request, so a test steers the next answer by assigning a member. Some tests call
// `Updater::check` and have the result when it returns; others go through `startCheck` or
// `checkNow` and must wait for the worker by polling the status, the log or the request count. The
// updater's state is shared between those threads, so tests that look inside it hold its lock.
class UpdateChecks : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        // The server is a member, built before SetUp runs, so its port is known by now.
        useFeed(server.base());
    }
    bool offered(Updater::Release* out = nullptr) {
        // Taking an offer uses it up: a second call answers false until a check announces one
        // again. `out` is overwritten even when the answer is false.
        Updater::Release r;
        bool got = Updater::takeOffer(r);
        if (out)
            *out = r;
        return got;
    }
    bool hasOffer() {
        // Reads the flag without taking the offer, so a later `offered` still gets its own answer.
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        return Updater::shared().hasOffer;
    }
    // Waits until the server has had `n` requests (30 s at most).
    bool waitForRequests(size_t n) {
        for (int i = 0; i < 6000 && server.requests() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Counts once more after the loop, so a request that arrives during the last sleep still
        // counts and a time-out gives false.
        return server.requests() >= n;
    }
    void skip(const std::string& text) { testkit::writeFile(Updater::skipFile(), text); }
    // Starts the worker with the start-up switch off and waits until its first pass is over.
    void startIdleWorker() {
        ExtraFlags::updatechecks = false;
        // Capturing must begin before `startCheck`, which logs the message once itself; the second
        // copy comes from the worker's first pass.
        testkit::LogCapture log;
        Updater::startCheck();
        for (int i = 0; i < 6000 && log.count("Startup checks are off") < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A fatal failure here returns from this helper only, not from the test that called it.
        ASSERT_EQ(log.count("Startup checks are off"), 2u);
    }

    std::string version = "2099.1.1";
    const std::string installer = "installer bytes";
    std::atomic<bool> down{false};
    // Declared last, so the members its handler reads are built before the server and destroyed
    // after it.
    TestServer server{[this](const std::string& path) {
        if (down)
            return Reply{503};
        if (path == "/latest.yml")
            return Reply{200, manifest(key, releaseOf(version, installer))};
        return Reply{200, installer};
    }};
};

TEST_F(UpdateChecks, WithTheSwitchOffNothingIsAskedUntilCheckNow) {
    ExtraFlags::updatechecks = false;
    testkit::LogCapture log;
    Updater::startCheck();
    EXPECT_EQ(Updater::status(), Updater::Idle);
    EXPECT_EQ(Updater::statusText(), "Startup checks are off. Check now still works.");
    // The worker's first pass is over once it has said so too; it asked nothing meanwhile.
    for (int i = 0; i < 6000 && log.count("Startup checks are off") < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.requests(), 0u);
    EXPECT_EQ(log.count("[Updater] Startup checks are off. Check now still works."), 2u); // start-up and worker

    // The switch governs the start-up check; a check asked for by hand goes out while it is still
    // off.
    Updater::checkNow();
    ASSERT_TRUE(waitForStatus(Updater::Available));
    EXPECT_EQ(Updater::statusText(), "Update available");
    Updater::Release offer;
    ASSERT_TRUE(offered(&offer));
    EXPECT_EQ(offer.version, "2099.1.1");
    EXPECT_FALSE(offered());
    Updater::Snapshot shot = Updater::snapshot();
    // The total comes from the manifest, 15 bytes here, before any of the installer has been
    // downloaded.
    EXPECT_EQ(shot.bytesTotal, installer.size());
    EXPECT_EQ(shot.bytesDone, 0u);
}

TEST_F(UpdateChecks, TheStartupCheckSkipsTheSkippedVersionAndCheckNowDoesNot) {
    // Only the first line counts, without its CR LF, so this file skips 2099.1.1.
    skip("2099.1.1\r\nanything else\r\n");
    Updater::startCheck();
    EXPECT_EQ(Updater::statusText(), "Checking for Updates");
    ASSERT_TRUE(waitForStatus(Updater::Skipped));
    EXPECT_EQ(Updater::statusText(), "Update skipped");
    EXPECT_FALSE(hasOffer());
    EXPECT_FALSE(offered());

    // The skip file is still in place; a check asked for by hand offers the version all the same.
    Updater::checkNow();
    ASSERT_TRUE(waitForStatus(Updater::Available));
    EXPECT_TRUE(offered());

    // The version is compared exactly.
    skip("2099.1.1 \n");
    // The trailing space stays part of the skipped text, so it doesn't equal 2099.1.1 and the
    // release is offered.
    EXPECT_TRUE(Updater::check());
    EXPECT_EQ(Updater::status(), Updater::Available);
    skip("");
    EXPECT_EQ(Updater::skippedVersion(), "");
}

TEST_F(UpdateChecks, ANewerInstallerAlreadyThereIsReadyWithoutADownload) {
    putInUpdates("KX1-Engine-Setup-2099.1.1.exe", installer);
    Updater::startCheck();
    ASSERT_TRUE(waitForStatus(Updater::Ready));
    EXPECT_EQ(Updater::statusText(), "Ready to update");
    // The manifest was the one thing asked for, which shows that the installer was recognised on
    // disk.
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/latest.yml"});
    EXPECT_EQ(Updater::snapshot().bytesDone, installer.size());
    EXPECT_TRUE(offered());
}

TEST_F(UpdateChecks, TheWindowOpensOnceForEachNewOffer) {
    // These checks run on the test's own thread, so each has finished before the next line looks
    // at its result.
    ASSERT_TRUE(Updater::check());
    EXPECT_TRUE(offered());
    ASSERT_TRUE(Updater::check()); // the same version, not a manual check
    EXPECT_FALSE(offered());
    version = "2099.2.1";
    ASSERT_TRUE(Updater::check());
    EXPECT_TRUE(offered());
    {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        // With the manual flag set, the version already announced, 2099.2.1, is announced once
        // more.
        Updater::shared().manualCheck = true;
    }
    ASSERT_TRUE(Updater::check());
    EXPECT_TRUE(offered());

    // Nothing newer, and a failed check that keeps the offer.
    version = "0000.1.0"; // the running version
    // True means that the check got a usable answer, not that there is something to install.
    ASSERT_TRUE(Updater::check());
    EXPECT_EQ(Updater::status(), Updater::UpToDate);
    EXPECT_EQ(Updater::statusText(), "All updated");
    EXPECT_FALSE(offered());
    down = true;
    EXPECT_FALSE(Updater::check());
    EXPECT_EQ(Updater::status(), Updater::Failed);
    EXPECT_EQ(Updater::statusText(), "Could not check for updates. Check your connection and try again.");
    // Neither the up-to-date answer nor the failure has cleared the earlier offer, 2099.2.1.
    EXPECT_TRUE(hasOffer());
    EXPECT_EQ(Updater::snapshot().offer.version, "2099.2.1");
}

TEST_F(UpdateChecks, ADownloadAndACheckAskedTogetherRunOneAfterTheOther) {
    std::mutex gateMutex;
    std::condition_variable gate;
    bool armed = false, entered = false, open = false;
    Updater::environment().onWake = [&] {
        std::unique_lock<std::mutex> lock(gateMutex);
        // Wakes pass straight through until the test arms the gate, so starting the worker isn't
        // held up.
        if (!armed)
            return;
        entered = true;
        gate.notify_all();
        // Waiting releases `gateMutex`, which the test needs in order to queue the download and
        // open the gate.
        gate.wait(lock, [&] { return open; });
    };
    startIdleWorker();
    // `startDownload` needs an available offer, so one is fetched first; this is the first of the
    // three requests counted below.
    ASSERT_TRUE(Updater::check());
    ASSERT_EQ(Updater::status(), Updater::Available);
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        armed = true;
    }
    Updater::checkNow();
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        // The worker must be held at the gate before the download is queued. Otherwise it could
        // finish the check first, and the two would never be pending together.
        ASSERT_TRUE(gate.wait_for(lock, std::chrono::seconds(30), [&] { return entered; }));
    }
    ASSERT_TRUE(Updater::startDownload());
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        armed = false;
        open = true;
        gate.notify_all();
    }
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(server.paths(),
              (std::vector<std::string>{"/latest.yml", "/KX1-Engine-Setup-2099.1.1.exe", "/latest.yml"}));
    // The queued check runs after the download, finds the finished installer on disk and so ends
    // at Ready rather than Available.
    EXPECT_TRUE(waitForStatus(Updater::Ready));
}

TEST_F(UpdateChecks, CheckNowWaitsForDownloadsAndEndsWithTheHandOff) {
    startIdleWorker();
    Updater::Shared& s = Updater::shared();
    for (int status : {Updater::Downloading, Updater::Verifying}) {
        {
            // The inner block gives the lock back before `checkNow` runs, because a thread can't
            // take a `std::mutex` it already holds.
            std::lock_guard<std::mutex> lock(s.lock);
            s.status = status;
        }
        Updater::checkNow();
        std::lock_guard<std::mutex> lock(s.lock);
        EXPECT_FALSE(s.manualCheck);
    }
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.status = Updater::Updating;
        s.handedOff = true;
    }
    Updater::checkNow();
    std::lock_guard<std::mutex> lock(s.lock);
    EXPECT_FALSE(s.manualCheck);
    EXPECT_EQ(server.requests(), 0u);
}

TEST_F(UpdateChecks, TheCommandLineCheckAnswersAnExitCode) {
    testkit::LogCapture log;
    // Exit code 0 covers both an offer and nothing newer, 2 means no acceptable manifest, and 3 a
    // failed download. The argument true asks for the download as well.
    EXPECT_EQ(Updater::checkCommandLine(false), 0);
    EXPECT_TRUE(log.contains("[Updater] KX1_UPDATE_FEED offers 2099.1.1 (this is " + std::string(Updater::version()) +
                             "): " + server.base() + "KX1-Engine-Setup-2099.1.1.exe"));
    EXPECT_EQ(Updater::status(), Updater::Idle); // no status of its own

    version = "0.0.1.2"; // not accepted: three dots
    // The server did reply, but a manifest with a refused version counts as no answer.
    EXPECT_EQ(Updater::checkCommandLine(false), 2);
    EXPECT_TRUE(log.contains("[Updater] no feed answered"));
    version = "0000.0.1";
    EXPECT_EQ(Updater::checkCommandLine(true), 0);
    EXPECT_TRUE(log.contains("[Updater] nothing newer"));

    // A download that fails its check: exit code 3 and nothing left behind.
    version = "2099.1.1";
    // These are 15 bytes like the real installer, so the size agrees and only the SHA-512 differs.
    // The manifest is properly signed, so the failure comes from the download's check and not from
    // the signature.
    ManifestFields wrong = releaseOf(version, "other bytes!!!!");
    TestServer liar([&](const std::string& path) {
        if (path == "/latest.yml")
            return Reply{200, manifest(key, wrong)};
        return Reply{200, installer};
    });
    useFeed(liar.base());
    EXPECT_EQ(Updater::checkCommandLine(true), 3);
    EXPECT_TRUE(log.contains("[Updater] the download didn't match its signed size and SHA-512, so it was thrown away"));
    EXPECT_TRUE(fs::is_empty(Updater::updatesFolder()));
}

// Stands outside the fixture because it needs a portable layout, with the archives in the current
// folder. It therefore resets the shared updater itself, before and after.
TEST(UpdatePortable, APortableCopyNeverUpdates) {
    Updater::reset();
    testkit::TempDir dir;
    fs::create_directories(dir / "game");
    testkit::writeFile(dir / "game" / "animals.kxd", "x");
    testkit::writeFile(dir / "game" / "ui.kxd", "x");
    testkit::ScopedCwd cwd(dir / "game");
    testkit::ScopedEnv config("KX1_CONFIG_PATH", (dir / "zoo.ini").string());
    // A feed is configured, so the refusal below can't be put down to a missing one.
    testkit::ScopedEnv feed("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
    ASSERT_TRUE(Paths::init());
    ASSERT_TRUE(Paths::portable());
    std::string reason;
    EXPECT_FALSE(Updater::supported(&reason));
    EXPECT_EQ(reason, "none in a portable copy");
    Updater::startCheck();
    EXPECT_EQ(Updater::status(), Updater::Idle);
    EXPECT_EQ(Updater::statusText(), "none in a portable copy");
    Updater::checkNow();
    EXPECT_FALSE(Updater::startDownload());
    {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        // Refusing has to happen before any thread is started, not inside the worker.
        EXPECT_FALSE(Updater::shared().started);
        EXPECT_FALSE(Updater::shared().workerRunning);
    }
    Updater::reset();
}

} // namespace

} // namespace kx1
