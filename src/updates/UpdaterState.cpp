// The updater's shared state and the operations that read it for the user interface.

#include "foundation/Paths.h"
#include "updates/UpdaterShared.h"

#include <SDL_log.h>

namespace kx1 {

namespace Updater {

// The first call builds the state, and the language guarantees that this happens once even if two
// threads arrive together.
Shared& shared() {
    // Never destroyed: the detached worker may still use it while the process ends.
    static Shared* state = new Shared();
    return *state;
}

void storeStatus(Shared& s, int code, const std::string& text) {
    s.status = code;
    s.statusText = text;
}

void publishStatus(Shared& s, int code, const std::string& text) {
    storeStatus(s, code, text);
    SDL_Log("[Updater] %s", text.c_str());
}

int status() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.status;
}

std::string statusText() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.statusText;
}

// Copies everything under one lock, so the status, offer and progress belong to the same moment.
Snapshot snapshot() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    Snapshot out;
    out.status = s.status;
    out.offer = s.offer;
    out.bytesDone = s.bytesDone;
    out.bytesTotal = s.bytesTotal;
    out.rate = s.rate;
    // With 100 bytes in total, 40 done and a rate of 20, this gives 3 seconds. -1 means unknown;
    // the size comparison also keeps the unsigned subtraction from wrapping.
    out.secondsLeft =
        s.rate > 0 && s.bytesTotal >= s.bytesDone ? static_cast<double>(s.bytesTotal - s.bytesDone) / s.rate : -1.0;
    out.statusText = s.statusText;
    return out;
}

// Takes the lock itself, so code that already holds it must call publishStatus() instead.
void setStatus(int code, const std::string& text) {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    publishStatus(s, code, text);
}

// Hands out an offer once: offerShown stays set until it is cleared elsewhere, as reset() does.
// `out` is unchanged on false.
bool takeOffer(Release& out) {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    if (!(s.hasOffer || s.ready) || s.offerShown || s.handedOff || (s.status != Available && s.status != Ready))
        return false;
    s.offerShown = true;
    out = s.offer;
    return true;
}

bool supported(std::string* reason) {
    if (Paths::portable()) {
        if (reason)
            *reason = "none in a portable copy";
        return false;
    }
    if (reason)
        reason->clear();
    return true;
}

bool handedOff() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.handedOff;
}

// Has no lock of its own, unlike shared(), so replacing its contents while another thread reads
// them would be a data race.
Environment& environment() {
    static Environment* env = new Environment();
    return *env;
}

void reset() {
    Shared& s = shared();
    {
        std::unique_lock<std::mutex> lock(s.lock);
        if (s.workerRunning) {
            s.stopRequested = true;
            s.wakeUp.notify_all();
            // The wait releases the lock, which lets the worker take it to clear workerRunning.
            // Clearing the fields only afterwards keeps the worker from writing into the fresh
            // state.
            s.wakeUp.wait(lock, [&] { return !s.workerRunning; });
        }
        s.status = 0;
        s.statusText.clear();
        s.offer = Release();
        s.installerPath.clear();
        s.bytesDone = s.bytesTotal = 0;
        s.rate = 0;
        s.started = s.downloadRequested = s.ready = s.hasOffer = false;
        s.wakeRequested = s.manualCheck = s.offerShown = s.handedOff = s.startupChecks = false;
        s.stopRequested = false;
    }
    // Replaced last, when the worker has already ended.
    environment() = Environment();
}

} // namespace Updater

} // namespace kx1
