// Downloading an offer into the updates folder, the size and SHA-512 check, the sweep of stale downloads and
// the state that downloads publish.

#include "UpdateFixtures.h"
#include "updates/UpdaterShared.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

using namespace updatetest;
namespace fs = std::filesystem;

// Tests the path from an offer to a verified installer on disk, and the progress published on the
// way. The fixture's `release` describes these 200000 bytes throughout, while `served` decides
// what the server really sends, so changing `served` alone produces a bad download.
// `Updater::fetch` does the transfer and the check; `Updater::download` works on the recorded
// offer and publishes the final status. The tests call both directly, so no worker thread is
// needed, and the shared state is read through `snapshot` or under its lock.
const std::string kInstaller(200000, 'k');

// Builds by hand the release that a check would read from a manifest. Size and hash follow from
// `bytes`, whatever the server later sends.
Updater::Release releaseAt(const TestServer& server, const std::string& version, const std::string& bytes) {
    ManifestFields f = releaseOf(version, bytes);
    Updater::Release r;
    r.version = f.version;
    r.path = f.path;
    // `base` already ends in a slash, so the path is appended as it is.
    r.url = server.base() + f.path;
    r.sha512 = f.sha512;
    r.size = f.size;
    r.feed = "Test feed";
    return r;
}

// Member order matters: the server's handler reads `served`, and `release` needs the port of a
// server that is already listening.
class UpdateDownload : public UpdaterTest {
protected:
    // Serves `served` as every installer.
    std::string served = kInstaller;
    TestServer server{[this](const std::string&) {
        Reply r{200, served};
        // The word "half" is a signal and not a body: 1000 bytes are sent while 200000 are
        // announced, so the connection ends early.
        if (served == "half") {
            r.body = kInstaller.substr(0, 1000);
            r.contentLength = static_cast<long long>(kInstaller.size());
        }
        return r;
    }};
    Updater::Release release = releaseAt(server, "2099.1.1", kInstaller);
    fs::path installer() const { return Updater::updatesFolder() / "KX1-Engine-Setup-2099.1.1.exe"; }
    // The name of an unfinished download, which must be gone after success and failure alike.
    fs::path part() const { return Updater::updatesFolder() / "KX1-Engine-Setup-2099.1.1.exe.part"; }
};

TEST_F(UpdateDownload, AVerifiedInstallerIsKeptAndReusedWithoutARequest) {
    fs::path got;
    std::string error;
    ASSERT_TRUE(Updater::fetch(release, got, error)) << error;
    EXPECT_EQ(got, installer());
    EXPECT_EQ(testkit::readFile(got), kInstaller);
    EXPECT_FALSE(fs::exists(part()));
    // `fetch` stops at Verifying; moving on to Ready is left to `download`.
    EXPECT_EQ(Updater::status(), Updater::Verifying);
    EXPECT_EQ(server.requests(), 1u);
    // Nothing downloaded is runnable.
    EXPECT_EQ(fs::status(got).permissions() & fs::perms::owner_exec, fs::perms::none);

    // The file on disk still matches the release, so the second call is answered from it and the
    // count stays at 1.
    ASSERT_TRUE(Updater::fetch(release, got, error));
    EXPECT_EQ(server.requests(), 1u);
}

TEST_F(UpdateDownload, FailedOrMismatchingDownloadsLeaveNothingBehind) {
    fs::path got;
    std::string error;
    served = "half";
    EXPECT_FALSE(Updater::fetch(release, got, error));
    EXPECT_EQ(error, "the download failed: the connection ended before the download finished");
    EXPECT_FALSE(fs::exists(part()));
    EXPECT_FALSE(fs::exists(installer()));

    // Dropping one byte and adding another keeps the length at 200000, so only the hash can catch
    // it.
    served = kInstaller.substr(1) + "x"; // the right length, another hash
    EXPECT_FALSE(Updater::fetch(release, got, error));
    EXPECT_EQ(error, "the download didn't match its signed size and SHA-512, so it was thrown away");
    EXPECT_FALSE(fs::exists(part()));
    EXPECT_FALSE(fs::exists(installer()));

    // 199999 bytes, announced as such: the transfer itself ends normally, and the shortfall shows
    // against the release's size.
    served = kInstaller.substr(1);
    EXPECT_FALSE(Updater::fetch(release, got, error));
    EXPECT_EQ(error, "the download failed: couldn't save the complete download");
    EXPECT_FALSE(fs::exists(part()));

    // A damaged file under the installer's name is replaced by a good download.
    served = kInstaller;
    // Having the right name isn't enough for reuse: these 7 bytes fail the check, so the installer
    // is downloaded again.
    putInUpdates("KX1-Engine-Setup-2099.1.1.exe", "damaged");
    ASSERT_TRUE(Updater::fetch(release, got, error)) << error;
    EXPECT_EQ(testkit::readFile(installer()), kInstaller);
}

TEST_F(UpdateDownload, TheSizeIsComparedAsText) {
    const fs::path file = putInUpdates("KX1-Engine-Setup-2099.1.1.exe", kInstaller);
    EXPECT_TRUE(Updater::verifyFile(file, release));
    EXPECT_EQ(Updater::sha512File(file), release.sha512);
    Updater::Release padded = release;
    // "0200000" is the same number as "200000" but a different text, so it is refused.
    padded.size = "0" + release.size;
    EXPECT_FALSE(Updater::verifyFile(file, padded));
    Updater::Release otherHash = release;
    otherHash.sha512 = sha512Base64("other");
    EXPECT_FALSE(Updater::verifyFile(file, otherHash));
    // A missing file and a folder both give false instead of an exception.
    EXPECT_FALSE(Updater::verifyFile(dir / "missing", release));
    EXPECT_FALSE(Updater::verifyFile(Updater::updatesFolder(), release));
    // A file that cannot be read hashes as empty input.
    EXPECT_EQ(Updater::sha512File(dir / "missing"), sha512Base64(""));
}

TEST_F(UpdateDownload, StaleDownloadsAreSweptAndNewerInstallersKept) {
    for (const char* name : {"KX1-Engine-Setup-0.0.9.exe", "KX1-Engine-Setup-0.1.0.exe",
                             "KX1-Engine-Setup-2099.1.1.exe", "KX1-Engine-Setup-2099.1.1.exe.part",
                             "KX1-Engine-Setup-2099.1.2", "kx1-update-helper-7.exe", "launch-0123.ack", "notes.txt"})
        putInUpdates(name, "x");
    // Installers no newer than the running version go, and so does the `.part` file, even though
    // its version is newer. The name without `.exe` stays, as do the files that aren't installers.
    Updater::cleanDownloads();
    // A set, because a directory is listed in no particular order.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(Updater::updatesFolder()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"KX1-Engine-Setup-2099.1.1.exe", "KX1-Engine-Setup-2099.1.2",
                                           "kx1-update-helper-7.exe", "launch-0123.ack", "notes.txt"}));
    fs::remove_all(Updater::updatesFolder());
    // With the folder gone, the sweep must simply do nothing.
    Updater::cleanDownloads();
}

// Puts an offer into the shared state as a check would have recorded it.
void recordOffer(const Updater::Release& offer, int status) {
    Updater::Shared& s = Updater::shared();
    std::lock_guard<std::mutex> lock(s.lock);
    s.offer = offer;
    s.hasOffer = true;
    s.status = status;
    // The release carries its size as text, while progress is counted in numbers; `stoull` throws
    // if the text doesn't start with one.
    s.bytesTotal = std::stoull(offer.size);
}

TEST_F(UpdateDownload, TheWorkersDownloadPublishesProgressAndTheResult) {
    EXPECT_FALSE(Updater::startDownload()); // no offer yet
    // An offer alone isn't enough: the status must allow a download too, and none of these three
    // does.
    for (int status : {Updater::Checking, Updater::Ready, Updater::UpToDate}) {
        recordOffer(release, status);
        EXPECT_FALSE(Updater::startDownload()) << status;
    }
    recordOffer(release, Updater::Available);
    ASSERT_TRUE(Updater::startDownload());
    EXPECT_EQ(Updater::status(), Updater::Downloading);
    EXPECT_FALSE(Updater::startDownload()); // already queued
    {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        // No worker was started, so the request stays queued here and the test carries it out by
        // calling `download` itself.
        EXPECT_TRUE(Updater::shared().downloadRequested);
        EXPECT_TRUE(Updater::shared().wakeRequested);
    }

    served = "half";
    EXPECT_FALSE(Updater::download());
    EXPECT_EQ(Updater::status(), Updater::Failed);
    EXPECT_EQ(Updater::statusText(), "the download failed: the connection ended before the download finished");
    // A failed download may be started again.
    ASSERT_TRUE(Updater::startDownload());
    served = kInstaller;
    ASSERT_TRUE(Updater::download());
    Updater::Snapshot shot = Updater::snapshot();
    EXPECT_EQ(shot.status, Updater::Ready);
    EXPECT_EQ(shot.statusText, "Ready to update");
    EXPECT_EQ(shot.bytesDone, kInstaller.size());
    EXPECT_EQ(shot.bytesTotal, kInstaller.size());
    // Once finished, the rate returns to 0 and the time left to unknown, so no stale speed is
    // shown beside Ready.
    EXPECT_EQ(shot.rate, 0);
    EXPECT_EQ(shot.secondsLeft, -1);
    EXPECT_EQ(shot.offer.version, "2099.1.1");
    {
        std::lock_guard<std::mutex> lock(Updater::shared().lock);
        EXPECT_TRUE(Updater::shared().ready);
        EXPECT_EQ(Updater::shared().installerPath, installer());
        Updater::shared().handedOff = true;
        // The status is put back to one that allows a download, so that the hand-off is the only
        // reason left to refuse.
        Updater::shared().status = Updater::Available;
    }
    EXPECT_FALSE(Updater::startDownload()); // after the hand-off
}

TEST_F(UpdateDownload, TheRateIsKnownOnlyAfterAQuarterSecond) {
    served = kInstaller;
    Updater::Release slow = release;
    // Sends the first 100000 bytes, waits 600 ms and sends the rest. The pause is longer than the
    // quarter second, so samples fall on both sides of it.
    TestServer paused([](const std::string&) { return Reply{200, kInstaller, {}, -1, 600}; });
    slow.url = paused.base() + slow.path;
    std::atomic<bool> done{false};
    std::vector<std::pair<uint64_t, double>> seen;
    // Polls every 2 ms while `fetch` blocks the test's thread. `seen` belongs to this thread until
    // the join, so it needs no lock.
    std::thread watcher([&] {
        while (!done) {
            Updater::Snapshot s = Updater::snapshot();
            seen.emplace_back(s.bytesDone, s.rate);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    fs::path got;
    std::string error;
    // An EXPECT and not an ASSERT: returning early would destroy a thread that hasn't been joined,
    // which ends the program.
    EXPECT_TRUE(Updater::fetch(slow, got, error)) << error;
    done = true;
    watcher.join();
    bool halfSeenWithoutRate = false;
    for (const auto& [bytes, rate] : seen)
        if (bytes > 0 && bytes < kInstaller.size() && rate == 0)
            halfSeenWithoutRate = true;
    EXPECT_TRUE(halfSeenWithoutRate);
    // The rest came after the pause: by then the rate was known.
    EXPECT_GT(Updater::snapshot().rate, 0);
}

TEST(UpdateSnapshot, SecondsLeftIsUnknownWithoutARateOrPastTheTotal) {
    Updater::reset();
    Updater::Shared& s = Updater::shared();
    auto withProgress = [&](uint64_t done, uint64_t total, double rate) {
        std::lock_guard<std::mutex> lock(s.lock);
        s.bytesDone = done;
        s.bytesTotal = total;
        s.rate = rate;
    };
    // Without a rate there is nothing to divide by, so the time left is -1.
    withProgress(50, 150, 0);
    EXPECT_EQ(Updater::snapshot().secondsLeft, -1);
    // 200 of 150 bytes: the unsigned difference would wrap round to a huge number, so this too
    // counts as unknown.
    withProgress(200, 150, 10);
    EXPECT_EQ(Updater::snapshot().secondsLeft, -1);
    // 100 bytes are left at 10 per second, which makes 10 seconds.
    withProgress(50, 150, 10);
    EXPECT_EQ(Updater::snapshot().secondsLeft, 10);
    Updater::reset();
}

} // namespace

} // namespace kx1
