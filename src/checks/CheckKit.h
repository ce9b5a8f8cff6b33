#pragma once
// The kit every check mode and suite shares: the report with its tally, a private scratch folder, guards that
// put changed state back, and a driver that steps the zoo for a while or until something holds.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kx1 {

class World;
class ZooSim;

// A report file of "PASS "/"FAIL "/"SKIP " lines and its counters. Every line is flushed as it is written, so
// a run that is killed keeps what it found; a report that could not be opened still counts. A report that could
// not be opened, written or closed is logged with its path.
class CheckReport {
public:
    CheckReport() = default;
    explicit CheckReport(const std::filesystem::path& path) { open(path); }
    ~CheckReport() { close(); }
    CheckReport(const CheckReport&) = delete;
    CheckReport& operator=(const CheckReport&) = delete;

    // Opens (truncating) the file; false when it cannot be written.
    bool open(const std::filesystem::path& path);
    bool isOpen() const { return file_ != nullptr; }
    // One verdict: counts it, and a failure; answers ok.
    bool check(const std::string& text, bool ok);
    // A failure without a check of its own.
    void fail(const std::string& text);
    // A verdict that this game's data cannot give, with the reason; neither a pass nor a failure.
    void skip(const std::string& text, const std::string& reason);
    // A line of its own (a heading, a summary).
    void line(const std::string& text);
    // Closes the file; false when a line could not be written or the file could not be closed.
    bool close();

    int checks() const { return checks_; }
    int failures() const { return failures_; }
    int skips() const { return skips_; }
    // "N ok, M FAILED": the checks that passed and those that failed.
    std::string summary() const;
    // 0 when nothing failed and every line reached the file, else 1.
    int exitCode() const { return failures_ == 0 && writeOk_ ? 0 : 1; }

private:
    void write(const std::string& text);
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    int checks_ = 0, failures_ = 0, skips_ = 0;
    bool writeOk_ = true;
};

// A report, table or list that a tool writes: a text stream created (or truncated) at its path. A file that
// could not be opened, written or closed is lost; that is logged once as "<prefix> can't write <path>: <why>",
// and `finish` answers false, so that the tool fails instead of answering 0 without its file. A file that is
// never finished is finished (and logged) when it goes.
class CheckFile : public std::ofstream {
public:
    CheckFile(std::string prefix, std::filesystem::path path);
    ~CheckFile() override;
    CheckFile(const CheckFile&) = delete;
    CheckFile& operator=(const CheckFile&) = delete;

    // Closes the file; false when it was lost. Asking again answers the same.
    [[nodiscard]] bool finish();
    const std::filesystem::path& path() const { return path_; }

private:
    std::string prefix_;
    std::filesystem::path path_;
    std::string openError_;
    bool finished_ = false, ok_ = true;
};

// Writes the whole text as one CheckFile: false, logged with the path, when the file was lost.
[[nodiscard]] bool writeCheckFile(const std::string& prefix, const std::filesystem::path& path,
                                  const std::string& text);

// The text with every character that may not stand in a file name (anything but letters, digits, '-', '_'
// and '.') made '_', no leading dot, at most 64 characters; "_" for an empty text.
std::string fileSafeName(const std::string& text);

// One private folder of a run (mode 0700, made by mkdtemp in the temporary folder) for every temporary file.
// It is removed with what it holds when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "kx1-checks");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the folder, its name made file-safe.
    std::filesystem::path file(const std::string& name) const { return path_ / fileSafeName(name); }
    // Opens a new file in the folder for writing; null when the name is taken or it cannot be made.
    std::FILE* create(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// The settings file copied into a private folder, where every setting is read and written while the object
// lives: the file at the settings path is not written at all, so it stays byte for byte as it was, even when
// the run is killed. Without the folder nothing is redirected (ok() is false).
class ScratchSettings {
public:
    ScratchSettings();
    ~ScratchSettings();
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;
    bool ok() const { return ok_; }

private:
    ScratchFolder folder_{"kx1-settings"};
    std::string previous_;
    bool ok_ = false;
};

// Holds back the signals that end the program (SIGTERM, SIGINT, SIGHUP) while it lives: one that arrives, on
// whichever thread, is noted and raised again when the last hold ends. A check holds them while a file it will
// put back carries its change, so that a run ended in that window ends once the file is back. Holds nest; they
// are made and ended on the main thread.
class EndSignalsHeld {
public:
    EndSignalsHeld();
    ~EndSignalsHeld();
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;
};

// A file kept as it is when the object is made (its bytes, or that it is missing) and put back by `restore`, or
// when the object goes by any way out: the same bytes, or no file. The end signals are held from the start until
// the file is back. A file that is there but cannot be read is not kept (ok() is false) and never touched.
class KeptFile {
public:
    explicit KeptFile(std::filesystem::path path);
    ~KeptFile() { restore(); }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    bool ok() const { return ok_; }
    // Puts the file back now, once, and lets the end signals through; false, logged with the path, when it could
    // not be put back.
    bool restore();

private:
    std::optional<EndSignalsHeld> held_;
    std::filesystem::path path_;
    std::optional<std::string> bytes_; // none: the file was missing
    bool ok_ = false, restored_ = false;
};

// Runs the action when the scope ends, by any way out (an exception included), unless dismissed.
template <class F> class ScopeGuard {
public:
    explicit ScopeGuard(F action) : action_(std::move(action)) {}
    ~ScopeGuard() {
        if (armed_)
            action_();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    void dismiss() { armed_ = false; }

private:
    F action_;
    bool armed_ = true;
};

// Keeps a variable's value and puts it back when the scope ends.
template <class T> class ValueGuard {
public:
    explicit ValueGuard(T& value) : value_(value), saved_(value) {}
    ValueGuard(T& value, T now) : value_(value), saved_(value) { value_ = std::move(now); }
    ~ValueGuard() { value_ = saved_; }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;
    const T& saved() const { return saved_; }

private:
    T& value_;
    T saved_;
};

// Keeps a key of zoo.ini and writes its old text back when the scope ends; the end signals are held meanwhile.
class SettingGuard {
public:
    SettingGuard(std::string section, std::string key);
    ~SettingGuard();
    SettingGuard(const SettingGuard&) = delete;
    SettingGuard& operator=(const SettingGuard&) = delete;

private:
    EndSignalsHeld held_; // first made, last gone: it outlasts the write back
    std::string section_, key_, saved_;
};

// What a stepping run did: the steps taken, the zoo seconds they covered and whether the condition held.
struct StepRun {
    int steps = 0;
    double seconds = 0;
    bool met = false;
};
// Steps the zoo (the world's update with released keys and, when given, the books) by `dt` at a time for
// `seconds` zoo seconds, or until `until` holds (tested before every step), and never more than `limit`
// steps. Without a condition the run ends after the time; `met` then tells whether it was all stepped.
StepRun stepZoo(World& world, ZooSim* sim, double seconds, const std::function<bool()>& until = {}, int limit = 100000,
                float dt = 0.1f);

// Milliseconds since a performance-counter value (SDL_GetPerformanceCounter), for the timings a check reports.
double msSince(uint64_t stamp);

} // namespace kx1
