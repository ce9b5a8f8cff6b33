#pragma once
// The updater's one process-wide state, shared by the main thread, the worker thread and the download's
// progress callback; every field is read and written under `lock`. Used by the updater's own files only.

#include "updates/Updater.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

namespace kx1 {

namespace Updater {

struct Shared {
    std::mutex lock;
    std::condition_variable wakeUp;
    int status = 0;
    std::string statusText;
    Release offer;
    std::filesystem::path installerPath;
    uint64_t bytesDone = 0;
    uint64_t bytesTotal = 0;
    double rate = 0;
    bool started = false;
    bool downloadRequested = false;
    bool ready = false;
    bool hasOffer = false;
    bool wakeRequested = false;
    bool manualCheck = false;
    bool offerShown = false;
    bool handedOff = false;
    bool startupChecks = false; // the start-up switch as the worker was started
    // Ending the worker, which only tests do.
    bool workerRunning = false;
    bool stopRequested = false;
    // KX1_UPDATE_FEED as the worker was started. The worker never reads the environment itself: the main thread
    // may change it meanwhile (the window sets a variable as it opens), and a read during a change can crash.
    std::optional<std::string> feedOverride;
};

Shared& shared();

// Whether the calling thread is the update worker.
bool onWorkerThread();

// Stores a status and its text without logging; the caller holds the lock.
void storeStatus(Shared& s, int code, const std::string& text);
// Stores and logs, the caller holding the lock.
void publishStatus(Shared& s, int code, const std::string& text);

} // namespace Updater

} // namespace kx1
