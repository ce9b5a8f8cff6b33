/*
 * Writes check results to files and puts back what a check run changes. Report lines pass through
 * one write function whose failures stick until the next open, so a lost line still shows in the
 * exit code. The guards work by lifetime: the constructor records a state and the destructor
 * restores it, so they must be destroyed in reverse order of creation. Those that change real
 * files also hold the end signals, through a count and saved handlers shared by the whole process.
 * The zoo driver stands apart and just advances a world in fixed steps.
 */
#include "checks/CheckKit.h"

#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "platform/FileReplace.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kx1 {

// Reopening closes the earlier file first and keeps the tally, but the write status starts afresh
// from whether this file opened.
bool CheckReport::open(const std::filesystem::path& path) {
    close();
    path_ = path;
    file_ = std::fopen(path.string().c_str(), "w");
    if (!file_)
        SDL_Log("[Checks] can't write %s: %s", path.string().c_str(), std::strerror(errno));
    writeOk_ = file_ != nullptr;
    return file_ != nullptr;
}

void CheckReport::write(const std::string& text) {
    if (!file_)
        return;
    // Nothing here sets the flag back to true, so one lost line marks the report as failed even if
    // later lines succeed.
    if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
        writeOk_ = false;
}

bool CheckReport::check(const std::string& text, bool ok) {
    ++checks_;
    if (!ok)
        ++failures_;
    write((ok ? "PASS " : "FAIL ") + text);
    return ok;
}

void CheckReport::fail(const std::string& text) {
    ++failures_;
    write("FAIL " + text);
}

void CheckReport::skip(const std::string& text, const std::string& reason) {
    ++skips_;
    write("SKIP " + text + " (" + reason + ")");
}

void CheckReport::line(const std::string& text) {
    write(text);
}

bool CheckReport::close() {
    // With no file open this repeats the last verdict, so the destructor may follow an explicit
    // close.
    if (!file_)
        return writeOk_;
    if (std::fclose(file_) != 0)
        writeOk_ = false;
    file_ = nullptr;
    if (!writeOk_)
        SDL_Log("[Checks] can't write %s: a line could not be written or the file could not be closed",
                path_.string().c_str());
    return writeOk_;
}

CheckFile::CheckFile(std::string prefix, std::filesystem::path path)
    : prefix_(std::move(prefix)), path_(std::move(path)) {
    // Cleared so that the reason stored below cannot be left over from an earlier call.
    errno = 0;
    open(path_, std::ios::out | std::ios::trunc);
    if (!is_open())
        openError_ = errno ? std::strerror(errno) : "it cannot be opened";
}

CheckFile::~CheckFile() {
    (void)finish();
}

bool CheckFile::finish() {
    if (finished_)
        return ok_;
    finished_ = true;
    const bool opened = is_open();
    if (opened)
        close();
    // This is the stream's own fail(): it covers earlier writes as well as the close above, which
    // flushes what was still buffered.
    ok_ = opened && !fail();
    if (!ok_)
        SDL_Log("%s can't write %s: %s", prefix_.c_str(), path_.string().c_str(),
                opened ? "a line could not be written or the file could not be closed" : openError_.c_str());
    return ok_;
}

bool writeCheckFile(const std::string& prefix, const std::filesystem::path& path, const std::string& text) {
    CheckFile file(prefix, path);
    file << text;
    return file.finish();
}

std::string CheckReport::summary() const {
    return std::to_string(checks_ - failures_) + " ok, " + std::to_string(failures_) + " FAILED";
}

std::string fileSafeName(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        out += safe ? c : '_';
        if (out.size() == 64)
            break;
    }
    // ".ini" becomes "_.ini". A 64-character name with a leading dot grows to 65 here, which is
    // why the length is cut once more below.
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    if (out.size() > 64)
        out.resize(64);
    return out;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / (fileSafeName(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) // mkdtemp makes the folder with mode 0700
        path_ = name.data();
    else
        SDL_Log("[Checks] can't make a scratch folder in %s", base.string().c_str());
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScratchSettings::ScratchSettings() {
    if (!folder_.ok())
        return;
    const std::filesystem::path copy = folder_.file("zoo.ini");
    std::error_code ec;
    const std::string settings = Paths::configFile();
    // A missing settings file is no failure: the redirection then points at a copy that does not
    // exist yet.
    if (std::filesystem::exists(settings, ec) &&
        !std::filesystem::copy_file(settings, copy, std::filesystem::copy_options::overwrite_existing, ec)) {
        SDL_Log("[Checks] can't copy the settings file %s: %s", settings.c_str(), ec.message().c_str());
        return;
    }
    previous_ = Paths::setConfigStandIn(copy.string());
    ok_ = true;
}

// The path is put back in this body, before the folder member is destroyed and removes the copy.
ScratchSettings::~ScratchSettings() {
    if (ok_)
        Paths::setConfigStandIn(previous_);
}

std::FILE* ScratchFolder::create(const std::string& name) const {
    if (path_.empty())
        return nullptr;
    // O_EXCL refuses a name already taken. Names are made file-safe first, so "a b" and "a_b"
    // collide.
    const int fd = ::open(file(name).string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "w");
    // A failed fdopen leaves the descriptor open; after a success, closing the FILE closes it too.
    if (!f)
        ::close(fd);
    return f;
}

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t kEndSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];
int holds = 0;
struct sigaction heldActions[kEndSignalCount];
// The handler only reads and stores this flag, which is all it may safely do at an arbitrary
// moment.
volatile std::sig_atomic_t heldSignal = 0;

extern "C" void noteEndSignal(int sig) {
    if (!heldSignal)
        heldSignal = sig;
}

} // namespace

// A handler that notes the signal, not a blocked mask: a signal sent to the process goes to any thread that does
// not block it (the worker pool, SDL's and the mods' threads), and would end the process there.
EndSignalsHeld::EndSignalsHeld() {
    // Only the outermost hold installs handlers; a nested one would save noteEndSignal itself as
    // the action to restore.
    if (holds++ > 0)
        return;
    heldSignal = 0;
    struct sigaction note {};
    note.sa_handler = noteEndSignal;
    sigemptyset(&note.sa_mask);
    // Lets interrupted system calls such as reads resume where the system supports it, instead of
    // failing with EINTR.
    note.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kEndSignalCount; ++i)
        sigaction(kEndSignals[i], &note, &heldActions[i]);
}

EndSignalsHeld::~EndSignalsHeld() {
    if (--holds > 0)
        return;
    // The old actions must be back before the raise below, or the signal would only be noted
    // again.
    for (size_t i = 0; i < kEndSignalCount; ++i)
        sigaction(kEndSignals[i], &heldActions[i], nullptr);
    if (const int sig = heldSignal) {
        heldSignal = 0;
        std::raise(sig); // with the action it had: the program ends as it would have
    }
}

KeptFile::KeptFile(std::filesystem::path path) : path_(std::move(path)) {
    // Held before the file is read, so no end signal can slip in between keeping it and changing
    // it.
    held_.emplace();
    // A settings file, a mods config or a save: far larger than this is no file a check keeps.
    constexpr size_t kLargest = size_t{1} << 28;
    std::string bytes;
    const platform::ReadStatus status = platform::readRegularFile(path_, kLargest, &bytes);
    // Missing counts as kept: bytes_ stays unset, and restore then removes whatever the check
    // created.
    ok_ = status == platform::ReadStatus::Ok || status == platform::ReadStatus::Missing;
    if (status == platform::ReadStatus::Ok)
        bytes_ = std::move(bytes);
    if (!ok_) {
        SDL_Log("[Checks] can't keep %s: it %s", path_.string().c_str(), platform::readStatusText(status));
        held_.reset();
    }
}

bool KeptFile::restore() {
    if (restored_ || !ok_)
        return ok_;
    restored_ = true;
    bool back = true;
    if (bytes_) {
        back = platform::replaceFileContents(path_, *bytes_);
    } else {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        // Removing a file that is not there sets no error, so a check that never created it still
        // restores cleanly.
        back = !ec;
    }
    if (!back)
        SDL_Log("[Checks] couldn't put %s back", path_.string().c_str());
    // Comes last because releasing the outermost hold may raise a noted signal and end the program
    // here.
    held_.reset();
    return back;
}

namespace {
// A value no key of zoo.ini holds, to tell a missing key from an empty one.
const char kMissing[] = "\x01missing";
} // namespace

// saved_ reads the members, not the parameters, which have been moved from; this relies on
// section_ and key_ being declared before it.
SettingGuard::SettingGuard(std::string section, std::string key)
    : section_(std::move(section)), key_(std::move(key)), saved_(readSetting(section_, key_, kMissing)) {}

SettingGuard::~SettingGuard() {
    // A key that was missing is written empty: the readers take an empty key as their default.
    writeSetting(section_, key_, saved_ == kMissing ? std::string() : saved_);
}

StepRun stepZoo(World& world, ZooSim* sim, double seconds, const std::function<bool()>& until, int limit, float dt) {
    // A step of zero or less would never bring the run closer to its time.
    StepRun run;
    if (dt <= 0)
        return run;
    int count = 0;
    // Called only for the number of keys; the world gets an all-zero array of that size, so real
    // key presses don't reach it.
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const std::vector<Uint8> released(static_cast<size_t>(count > 0 ? count : SDL_NUM_SCANCODES), 0);
    (void)keys;
    while (run.steps < limit) {
        if (until && until()) {
            run.met = true;
            return run;
        }
        if (!until && run.seconds >= seconds - 1e-9) {
            run.met = true;
            return run;
        }
        // The condition was just found false, so running out of time returns with met still false.
        // The small tolerance absorbs rounding in the summed steps.
        if (until && run.seconds >= seconds - 1e-9)
            return run;
        world.update(released.data(), dt, dt);
        // While the world is paused the books stand still, but steps and seconds still count, so
        // the loop ends.
        if (sim && !world.paused)
            sim->update(dt);
        ++run.steps;
        run.seconds += dt;
    }
    // Reached when the limit runs out: the condition gets one more test, since the last step may
    // have fulfilled it.
    run.met = until ? until() : run.seconds >= seconds - 1e-9;
    return run;
}

double msSince(uint64_t stamp) {
    return static_cast<double>(SDL_GetPerformanceCounter() - stamp) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace kx1
