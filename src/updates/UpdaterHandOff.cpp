// The hand-off of a verified installer to the update helper, and the acknowledgement that a launch after an
// update came up.

#include "foundation/Paths.h"
#include "platform/ChildProcess.h"
#include "updates/UpdaterShared.h"

#include <SDL_log.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace kx1 {

namespace Updater {

namespace fs = std::filesystem;

namespace {

// The longest wait for the helper's ready signal, and below it the longest wait for a killed
// helper to end.
constexpr uint64_t kReadyWaitMs = 10000;
constexpr uint64_t kEndWaitMs = 5000;
constexpr int kPollSliceMs = 20;

constexpr const char* kChangedInstaller = "The update no longer matches its signed size and SHA-512. It was not run.";
constexpr const char* kNotOpened = "The updater window did not open. The game remains running; try again.";

// The environment may supply its own clock, which then governs both waits in runHandOff().
// Otherwise this is the steady clock, which doesn't jump when the system time is changed.
uint64_t nowMs() {
    if (const auto& clock = environment().clockMs)
        return clock();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

fs::path helperSource() {
    const fs::path& set = environment().helperSource;
    return set.empty() ? fs::path(Paths::engineFolder()) / "kx1-update-helper.exe" : set;
}

// Copies the helper over its copy through a temporary file. The copy keeps the source's permission bits and
// can always be run (0755 at least).
bool copyHelper(const fs::path& source, const fs::path& copy) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return false;
    fs::perms mode = fs::status(source, ec).permissions();
    if (ec)
        return false;
    // The temporary file lies beside the final name, so the rename stays within one file system
    // and replaces the old copy in one step.
    fs::path temp = copy;
    temp += ".tmp";
    fs::remove(temp, ec);
    if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    // The source's bits are combined with 0755: a source of 0600 gives 0755, and 0775 stays 0775.
    fs::permissions(temp, (mode & fs::perms::mask) | fs::perms(0755), ec);
    if (!ec)
        fs::rename(temp, copy, ec);
    // One test covers both steps, because the rename runs only if setting the permissions left
    // `ec` clear.
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Changed is kept apart from Failed because install() must then discard the download; after Failed
// the same file can be tried again.
enum class HandOffResult { Done, Changed, Failed };

// Checks the installer, prepares a copy of the helper, starts it and waits for its ready signal.
// Done is returned only once that signal has arrived. Each failure sets `error` to text for the
// player. The shared state isn't touched directly here; install() updates it from the result.
HandOffResult runHandOff(const fs::path& installer, const Release& release, std::string& error) {
    if (!verifyFile(installer, release)) {
        error = kChangedInstaller;
        return HandOffResult::Changed;
    }
    const fs::path folder = updatesFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The process id in the name gives each running game its own helper copy.
    const std::string pid = std::to_string(getpid());
    const fs::path copy = folder / ("kx1-update-helper-" + pid + ".exe");
    if (!copyHelper(helperSource(), copy)) {
        error = "The update helper is missing or could not be prepared. Please reinstall the application.";
        return HandOffResult::Failed;
    }
    const fs::path self = platform::ownExecutable();
    if (self.empty()) {
        error = "Could not locate the game executable.";
        return HandOffResult::Failed;
    }
    // Together with the process id, the milliseconds keep a second attempt in the same process
    // from reusing the first one's signal name.
    const uint64_t ticks = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    platform::ReadySignal ready;
    // Created before the helper starts, since its path is one of the helper's arguments.
    if (!ready.create(folder / ("KX1Update-" + pid + "-" + std::to_string(ticks)))) {
        error = "Could not create the update hand-off.";
        return HandOffResult::Failed;
    }

    // If the absolute path can't be formed, the path is passed on as it was given.
    const fs::path installerPath = fs::absolute(installer, ec);
    const std::vector<std::string> args = {copy.string(),
                                           "--app",
                                           "game",
                                           "--parent",
                                           pid,
                                           "--installer",
                                           (ec ? installer : installerPath).string(),
                                           "--size",
                                           release.size,
                                           "--sha512",
                                           release.sha512,
                                           "--launch",
                                           self.string(),
                                           "--version",
                                           release.version,
                                           "--ready-event",
                                           ready.path().string()};
    // Matches `args` entry by entry, 17 in each, and affects only the logged line; the helper is
    // started with the unquoted arguments. An argument added above needs an entry here too, or the
    // loop reads past the end of this array.
    const bool quoted[] = {true,  false, false, false, false, false, true,  false, false,
                           false, true,  false, true,  false, true,  false, true};
    std::string line;
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? " " : "") + (quoted[i] ? quoteArgument(args[i]) : args[i]);
    SDL_Log("[Updater] starting the update helper: %s", line.c_str());

    platform::ChildProcess helper;
    if (!helper.start(copy, args, folder)) {
        error = kNotOpened;
        return HandOffResult::Failed;
    }
    const uint64_t start = nowMs();
    for (;;) {
        if (ready.wait(kPollSliceMs))
            return HandOffResult::Done;
        // A helper that signalled just before it ended has still signalled.
        if (helper.ended() || nowMs() - start >= kReadyWaitMs) {
            if (ready.wait(0))
                return HandOffResult::Done;
            break;
        }
    }
    // No signal came in time or the helper ended without one. It is killed so that it can't carry
    // on after failure is reported, then given up to five seconds to end.
    helper.kill();
    const uint64_t killed = nowMs();
    while (!helper.ended() && nowMs() - killed < kEndWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));
    error = kNotOpened;
    return HandOffResult::Failed;
}

// True for an empty string as well, so the caller has to check the length itself.
bool lowerHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

// Quotes an argument by the Windows command-line rules, where backslashes are special only in
// front of a quote. They are therefore counted and written once the next character is known. For
// a\"b the one backslash becomes 2 * 1 + 1 = 3 before the quote; in C:\dir the single one stays
// single.
std::string quoteArgument(const std::string& argument) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(2 * backslashes + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled to keep that
    // quote from being escaped.
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

bool handOff(const fs::path& installer, const Release& release, std::string& error) {
    return runHandOff(installer, release, error) == HandOffResult::Done;
}

// Hands over the downloaded installer. The offer and path are copied under the lock, which is then
// released, because the hand-off can wait for seconds and status readers need the same lock.
bool install(std::string& error) {
    Shared& s = shared();
    Release offer;
    fs::path installer;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        if (!s.ready) {
            error = "No update is ready.";
            return false;
        }
        offer = s.offer;
        installer = s.installerPath;
    }
    HandOffResult result = runHandOff(installer, offer, error);
    std::lock_guard<std::mutex> lock(s.lock);
    if (result == HandOffResult::Changed) {
        // The file on disk is no longer the verified one: it is fetched again by the next download.
        s.ready = false;
        s.installerPath.clear();
        s.bytesDone = 0;
        if (s.status == Ready)
            storeStatus(s, Available, "Update available");
    }
    // After a plain failure `ready` and the installer path stay as they were, so the player can
    // try again without another download.
    if (result != HandOffResult::Done)
        return false;
    s.handedOff = true;
    publishStatus(s, Updating, "Updating");
    return true;
}

// Writes the acknowledgement file named by --update-ack and --update-token. Without both, or with
// a token that isn't 32 lowercase hexadecimal digits, nothing happens. If an option is repeated,
// the last one counts.
void acknowledgeLaunch(int argc, char** argv) {
    std::string path, token;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--update-ack")
            path = argv[++i];
        else if (a == "--update-token")
            token = argv[++i];
    }
    if (path.empty() || token.size() != 32 || !lowerHex(token))
        return;
    std::error_code ec;
    // Resolves links and ".." without requiring the file to exist, so the folder comparison below
    // works on real locations. Only launch-<token>.ack directly inside the updates folder is
    // accepted.
    const fs::path target = fs::weakly_canonical(fs::path(path), ec);
    if (ec)
        return;
    const fs::path folder = fs::weakly_canonical(updatesFolder(), ec);
    if (ec || target.parent_path() != folder || target.filename() != "launch-" + token + ".ack")
        return;

    fs::path temp = target;
    temp += ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << token << '\n' << version() << '\n';
    // Flushed before the state is read, since a write error may show up only when the buffer is
    // emptied.
    out.flush();
    const bool written = out.good();
    out.close();
    if (written && !out.fail())
        fs::rename(temp, target, ec);
    // Removes the temporary file after a failed write, close or rename. The final name thus
    // appears only with complete contents.
    if (!written || out.fail() || ec)
        fs::remove(temp, ec);
}

} // namespace Updater

} // namespace kx1
