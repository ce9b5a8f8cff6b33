#pragma once
// The self-updater: update feeds with signed manifests, the process-wide updater state that one worker thread
// and the main thread share, the download and verification of an installer, the hand-off to the update
// helper, and the checks (at start-up, on request and from the command line).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace Updater {

// One release offered by a feed.
struct Release {
    std::string version;
    std::string path;      // the installer's file name
    std::string url;       // the feed's base URL followed by path
    std::string sha512;    // Base64, 88 characters
    std::string signature; // Base64, 88 characters
    std::string size;      // decimal text, kept as text
    std::string feed;      // the display name of the feed that offered it
};

struct Feed {
    std::string name;
    std::string baseUrl; // ends with "/"
    std::string manifest;
};

// A copy of the shared state for drawing.
struct Snapshot {
    int status = 0;
    Release offer;
    uint64_t bytesDone = 0;
    uint64_t bytesTotal = 0;
    double rate = 0;         // bytes per second
    double secondsLeft = -1; // -1 when unknown
    std::string statusText;
};

// Status codes.
inline constexpr int Idle = 0;
inline constexpr int Skipped = 1;
inline constexpr int Checking = 2;
inline constexpr int Available = 3;
inline constexpr int Downloading = 4;
inline constexpr int Verifying = 5;
inline constexpr int Ready = 6;
inline constexpr int Updating = 7;
inline constexpr int UpToDate = 8;
inline constexpr int Failed = 9;

// The status text of a check that no feed answered (status 9; a failed download stores its own error).
inline constexpr const char* kCheckFailedText = "Could not check for updates. Check your connection and try again.";

// The program's version (year.month.day), and what kind of build this is.
const char* version();
bool testRelease();
bool officialRelease();

// Feeds and manifests. No state; any thread.

// One GET: memory mode with `body`, file mode with `file` (exactly one of them). On failure `error` holds
// one of the fixed reasons ("a bad address", "update downloads require HTTPS", ...).
bool httpGet(const std::string& url, std::string* body, const std::filesystem::path* file, std::string& error,
             uint64_t expectedSize, const std::function<void(uint64_t)>& progress);
// The feeds to read: the built-in ones, or the single one of KX1_UPDATE_FEED when that is set.
std::vector<Feed> feeds();
// Reads every feed of `feeds()`; true with the newest trusted release in `out`.
bool readFeeds(Release& out);
// The same over the feeds given.
bool readFeeds(const std::vector<Feed>& list, Release& out);
// The trimmed value of the first line that begins with `key` and ":"; empty when there is none.
std::string manifestValue(const std::string& text, const std::string& key);
// Reads a manifest of the feed into `out` (url and feed filled in); true only when it passes every rule of
// acceptance, its signature last.
bool readManifest(const std::string& text, const Feed& feed, Release& out);
// The five signed values joined by line feeds.
std::string signedMessage(const std::string& app, const std::string& version, const std::string& path,
                          const std::string& size, const std::string& sha512);
// True for a valid ECDSA P-256 signature (Base64 of r and s) of SHA-256(message) under the program's key.
bool verifySignature(const std::string& message, const std::string& signature);
// The public key releases are verified with: 128 lower-case hexadecimal digits, X then Y. The setting
// "publickey" of section "Updates" in zoo.ini, by default the key this build carries.
std::string publicKey();
std::vector<int32_t> versionParts(const std::string& version);
bool isNewer(const std::string& a, const std::string& b);

// The shared state. Every operation takes the updater's lock for its whole duration.

int status();
std::string statusText();
Snapshot snapshot();
// Stores the status with its text and logs the text.
void setStatus(int code, const std::string& text);
// Once per offer: true with the offer when the update window should open by itself for it.
bool takeOffer(Release& out);
// False with the reason in a copy that cannot update itself (a portable copy). Takes no lock.
bool supported(std::string* reason = nullptr);
bool handedOff();

// Downloading and verifying.

std::filesystem::path updatesFolder();
// SHA-512 of the file's bytes in Base64; empty when the hash failed.
std::string sha512File(const std::filesystem::path& file);
// The file's size in decimal equals the release's size text and its SHA-512 the release's.
bool verifyFile(const std::filesystem::path& file, const Release& release);
// Downloads the release into the updates folder (or finds it there, verified); true with its path.
bool fetch(const Release& release, std::filesystem::path& installer, std::string& error);
// Queues a download of the offer for the worker; false when none may start now.
bool startDownload();
// The worker's download of the offer; true when it ended verified.
bool download();
// Deletes unfinished downloads and installers that are not newer than this program.
void cleanDownloads();

// The hand-off to the update helper.

// Starts the helper with the verified installer and waits for it to signal that it is ready.
bool handOff(const std::filesystem::path& installer, const Release& release, std::string& error);
// One argument quoted for a Windows command line (the helper's command line is logged in that form).
std::string quoteArgument(const std::string& argument);
// Hands the ready installer to the helper; true once the helper took over (the game then quits).
bool install(std::string& error);
// Writes the acknowledgement of a launch asked for by "--update-ack" and "--update-token".
void acknowledgeLaunch(int argc, char** argv);

// Checks and the worker.

// Sets the start-up status, sweeps old downloads and starts the worker (once).
void startCheck();
// Asks the worker for a check now.
void checkNow();
// The worker thread's body.
void worker();
// One check; false when no feed answered.
bool check();
std::string skipFile();
std::string skippedVersion();
// The synchronous check of "--check-update"; answers the exit code (0, 2 or 3).
int checkCommandLine(bool install);

// What the updater reaches outside itself. Tests replace parts of it.
struct Environment {
    std::filesystem::path helperSource; // empty: kx1-update-helper.exe in the program's folder
    std::function<uint64_t()> clockMs;  // the hand-off's clock (milliseconds); empty: a steady clock
    std::function<void()> onWake;       // runs on the worker each time it wakes, before it reads the requests
};
Environment& environment();

// For tests: ends the worker thread (after its current step) and puts the whole state and the environment
// back to their start.
void reset();

} // namespace Updater

} // namespace kx1
