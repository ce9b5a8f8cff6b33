// Update checks: the start-up check and Check now on the one worker thread, which also runs the downloads,
// and the synchronous check of the command line.

#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "updates/UpdaterShared.h"

#include <SDL_log.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace kx1 {

namespace Updater {

namespace fs = std::filesystem;

namespace {

constexpr const char* kChecksOff = "Startup checks are off. Check now still works.";

} // namespace

std::string skipFile() {
    return Paths::userFolder() + "update-skip.txt";
}

// Only the first line counts. A missing or empty file gives an empty string, the same as no
// skipped version.
std::string skippedVersion() {
    std::ifstream in(skipFile(), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    // A file written with CRLF line ends names the same version.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A copy that cannot update itself only gets the reason as its status and no worker. Otherwise
// `started` is set under the lock, so repeated calls, such as those from checkNow(), return early.
void startCheck() {
    Shared& s = shared();
    std::string reason;
    if (!supported(&reason)) {
        std::lock_guard<std::mutex> lock(s.lock);
        publishStatus(s, Idle, reason);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s.lock);
        if (s.started)
            return;
        s.started = true;
    }
    // Runs without the lock, so drawing code that reads the state does not wait for the disk.
    // `started` already keeps a second caller out.
    cleanDownloads();
    std::lock_guard<std::mutex> lock(s.lock);
    s.startupChecks = ExtraFlags::updatechecks;
    if (s.startupChecks)
        publishStatus(s, Checking, "Checking for Updates");
    else
        publishStatus(s, Idle, kChecksOff);
    s.workerRunning = true;
    if (const char* feed = std::getenv("KX1_UPDATE_FEED"))
        s.feedOverride = feed;
    else
        s.feedOverride.reset();
    // The thread starts while the lock is still held. Its first step is to take that lock, so it
    // sees the settings written above complete.
    std::thread(worker).detach();
}

void checkNow() {
    if (!supported())
        return;
    // Makes sure a worker exists to serve the request.
    startCheck();
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    // A new check would overwrite the offer that the running download or hand-off is working on.
    if (s.status == Downloading || s.status == Verifying || s.handedOff)
        return;
    s.manualCheck = true;
    s.wakeRequested = true;
    s.wakeUp.notify_all();
}

namespace {
thread_local bool workerThread = false;
}

bool onWorkerThread() {
    return workerThread;
}

// Holds the lock at the top of each round and releases it around the wake hook, download() and
// check(), because those two take it themselves. A stop request is noticed only at the top, after
// the current step has ended.
void worker() {
    workerThread = true;
    Shared& s = shared();
    std::unique_lock<std::mutex> lock(s.lock);
    for (bool first = true;; first = false) {
        // The first round does not wait, so the start-up check runs at once. A request made while
        // the worker was busy has left `wakeRequested` set, and the wait then returns immediately.
        if (!first)
            s.wakeUp.wait(lock, [&] { return s.wakeRequested || s.stopRequested; });
        if (s.stopRequested)
            break;
        if (const auto& onWake = environment().onWake) {
            lock.unlock();
            onWake();
            lock.lock();
        }
        const bool downloadNow = s.downloadRequested;
        bool checkDue = s.manualCheck || (first && s.startupChecks);
        // Cleared in the same hold of the lock that reads the requests, so a later request sets it
        // again and gets its own round. The request flags themselves are cleared by download() and
        // check().
        s.wakeRequested = false;
        lock.unlock();

        if (downloadNow) {
            download();
            // A check asked for together with the download runs right after it, without another wake-up.
            lock.lock();
            if (s.manualCheck) {
                checkDue = true;
                s.wakeRequested = false;
            }
            lock.unlock();
        }
        if (checkDue) {
            check();
        } else if (!downloadNow && first) {
            lock.lock();
            publishStatus(s, Idle, kChecksOff);
            lock.unlock();
        }
        lock.lock();
    }
    s.workerRunning = false;
    s.wakeUp.notify_all();
}

// Takes the lock only for short updates; reading feeds and hashing run without it. The manual flag
// is consumed before the feeds are read, so another request during the read counts as a new one.
bool check() {
    Shared& s = shared();
    bool manual;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        manual = s.manualCheck;
        s.manualCheck = false;
        publishStatus(s, Checking, "Checking for Updates");
    }
    Release release;
    if (!readFeeds(release)) {
        std::lock_guard<std::mutex> lock(s.lock);
        publishStatus(s, Failed, kCheckFailedText);
        return false;
    }
    if (!isNewer(release.version, version())) {
        std::lock_guard<std::mutex> lock(s.lock);
        publishStatus(s, UpToDate, "All updated");
        return true;
    }
    // Only an automatic check honours the skipped version; one the user asked for offers it again.
    if (!manual && release.version == skippedVersion()) {
        setStatus(Skipped, "Update skipped");
        return true;
    }
    // filename() drops any folders in the manifest's path, so the result stays in the updates
    // folder. fetch() builds the same name, which lets an installer downloaded earlier go straight
    // to Ready.
    const fs::path installer = updatesFolder() / fs::path(release.path).filename();
    const bool ready = verifyFile(installer, release);

    // The offer, its installer and the status change in one hold of the lock, so a reader never
    // sees Ready paired with an older offer.
    std::lock_guard<std::mutex> lock(s.lock);
    const bool sameVersion = s.hasOffer && s.offer.version == release.version;
    s.offer = release;
    s.installerPath = ready ? installer : fs::path();
    s.hasOffer = true;
    s.ready = ready;
    // Lets the update window open by itself again for a different version or after a manual check.
    // Repeated automatic checks that find the same version leave it alone.
    if (!sameVersion || manual)
        s.offerShown = false;
    s.bytesTotal = std::strtoull(release.size.c_str(), nullptr, 10);
    s.bytesDone = ready ? s.bytesTotal : 0;
    s.rate = 0;
    if (ready)
        storeStatus(s, Ready, "Ready to update");
    else
        storeStatus(s, Available, "Update available");
    return true;
}

// Works on the calling thread without the worker. It answers 2 when no feed answered, 3 when the
// download or hand-off failed, and 0 otherwise, also when a newer release was merely listed.
int checkCommandLine(bool install) {
    Release release;
    if (!readFeeds(release)) {
        SDL_Log("[Updater] no feed answered");
        return 2;
    }
    SDL_Log("[Updater] %s offers %s (this is %s): %s", release.feed.c_str(), release.version.c_str(), version(),
            release.url.c_str());
    if (!isNewer(release.version, version())) {
        SDL_Log("[Updater] nothing newer");
        return 0;
    }
    if (!install)
        return 0;
    fs::path installer;
    std::string error;
    // The hand-off runs only after a verified fetch, and `error` holds the reason of whichever
    // step failed.
    if (fetch(release, installer, error) && handOff(installer, release, error)) {
        SDL_Log("[Updater] the installer is running");
        return 0;
    }
    SDL_Log("[Updater] %s", error.c_str());
    return 3;
}

} // namespace Updater

} // namespace kx1
