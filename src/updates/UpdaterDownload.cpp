// The updates folder, downloading an offer into it with a ".part" file, checking an installer's size and
// SHA-512 against its signed manifest, and sweeping stale downloads.

#include "foundation/Paths.h"
#include "platform/Crypto.h"
#include "updates/UpdaterShared.h"

#include <SDL_log.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace kx1 {

namespace Updater {

namespace fs = std::filesystem;

namespace {

// Limits the sweep in cleanDownloads() to files with this prefix; others in the folder are left
// alone.
constexpr const char* kInstallerPrefix = "KX1-Engine-Setup-";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

fs::path updatesFolder() {
    return fs::path(Paths::userFolder()) / "updates";
}

// Hashes in blocks so that a large installer is never held in memory whole. An empty answer means
// failure, and verifyFile() must reject it before comparing.
std::string sha512File(const fs::path& file) {
    platform::Hasher hasher(platform::HashKind::Sha512);
    if (!hasher.ok())
        return {};
    // A file that cannot be opened hashes as empty input, which matches no signed installer.
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::vector<char> buffer(64 * 1024);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read is usually short, and gcount() gives its real length: 150,000 bytes
            // arrive as 65,536, 65,536 and 18,928.
            hasher.update(buffer.data(), static_cast<size_t>(in.gcount()));
        }
        // Reaching the end sets the eof and fail bits, which is normal; only bad() marks a real
        // read error.
        if (in.bad())
            return {};
    }
    std::optional<std::vector<uint8_t>> digest = hasher.finish();
    if (!digest)
        return {};
    return platform::base64Encode(digest->data(), digest->size());
}

// Compares the size first, which spares hashing a file of the wrong length. The comparison is
// between texts, so a size written with a leading zero does not match.
bool verifyFile(const fs::path& file, const Release& release) {
    std::error_code ec;
    uintmax_t size = fs::file_size(file, ec);
    if (ec || std::to_string(size) != release.size)
        return false;
    std::string hash = sha512File(file);
    return !hash.empty() && hash == release.sha512;
}

// Reuses an installer that already verifies; otherwise downloads to a ".part" file and gives it
// the final name only after verification. The caller must not hold the updater's lock, since the
// progress callback and setStatus() take it.
bool fetch(const Release& release, fs::path& installer, std::string& error) {
    std::error_code ec;
    const fs::path folder = updatesFolder();
    fs::create_directories(folder, ec);

    const fs::path target = folder / fs::path(release.path).filename();
    if (fs::exists(fs::symlink_status(target, ec)) && verifyFile(target, release)) {
        installer = target;
        return true;
    }

    fs::path part = target;
    // Appended after the full file name, since cleanDownloads() recognises unfinished downloads by
    // this ending.
    part += ".part";
    const uint64_t expected = std::strtoull(release.size.c_str(), nullptr, 10);
    const auto start = std::chrono::steady_clock::now();
    auto progress = [expected, start](uint64_t total) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Shared& s = shared();
        std::lock_guard<std::mutex> lock(s.lock);
        s.bytesDone = total;
        s.bytesTotal = expected;
        // The average since the start, not the current speed: 10,000,000 bytes after 4 seconds
        // give 2,500,000 per second. During the first quarter second it stays 0, as a tiny divisor
        // would give a wild figure.
        s.rate = elapsed >= 0.25 ? static_cast<double>(total) / elapsed : 0.0;
    };

    std::string transferError;
    if (!httpGet(release.url, nullptr, &part, transferError, expected, progress)) {
        fs::remove(part, ec);
        error = "the download failed: " + transferError;
        return false;
    }
    setStatus(Verifying, "Verifying download");
    if (!verifyFile(part, release)) {
        fs::remove(part, ec);
        error = "the download didn't match its signed size and SHA-512, so it was thrown away";
        return false;
    }
    // Whatever has the final name failed verification above, so it makes way. The rename
    // overwrites `ec`, so a target that never existed does no harm.
    fs::remove(target, ec);
    fs::rename(part, target, ec);
    if (ec) {
        error = "couldn't keep the download";
        return false;
    }
    installer = target;
    return true;
}

// Only records the request and wakes the worker, which does the transfer in download().
bool startDownload() {
    if (!supported())
        return false;
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    // Failed is accepted so that a broken download can be retried, provided an offer is known. The
    // status becomes Downloading in the same hold of the lock, so a second click is refused.
    if (!s.hasOffer || s.handedOff || s.downloadRequested || (s.status != Available && s.status != Failed))
        return false;
    s.downloadRequested = true;
    s.bytesDone = 0;
    s.rate = 0;
    storeStatus(s, Downloading, "Downloading update");
    s.wakeRequested = true;
    s.wakeUp.notify_all();
    return true;
}

bool download() {
    Shared& s = shared();
    Release offer;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.downloadRequested = false;
        // Working on a copy lets fetch() run for minutes without the lock.
        offer = s.offer;
        publishStatus(s, Downloading, "Downloading update");
    }
    fs::path installer;
    std::string error;
    bool ok = fetch(offer, installer, error);
    std::lock_guard<std::mutex> lock(s.lock);
    if (ok) {
        s.ready = true;
        s.installerPath = installer;
        s.bytesDone = s.bytesTotal;
        s.rate = 0;
        storeStatus(s, Ready, "Ready to update");
    } else {
        // The offer is kept, so startDownload() can try again.
        publishStatus(s, Failed, error);
    }
    return ok;
}

// Collects the paths first and deletes afterwards, so the folder does not change under the
// iterator. A missing folder sets `ec`, and the loop does not run.
void cleanDownloads() {
    std::vector<fs::path> stale;
    std::error_code ec;
    fs::directory_iterator it(updatesFolder(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kInstallerPrefix, 0) != 0)
            continue;
        std::string rest = name.substr(std::string(kInstallerPrefix).size());
        // The version is what stands between the prefix and the first ".exe"; without ".exe" the
        // whole rest is taken.
        const std::string ofVersion = rest.substr(0, rest.find(".exe"));
        // Unfinished downloads go whatever their version. An installer of the running version goes
        // too, since it is not newer.
        if (endsWith(name, ".part") || !isNewer(ofVersion, version()))
            stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove(path, ec);
}

} // namespace Updater

} // namespace kx1
