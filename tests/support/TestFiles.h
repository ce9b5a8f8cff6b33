#pragma once
// Small helpers for tests: temporary folders, environment variables, files and captured log lines.

#include <SDL_log.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, removes) an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Changes the working folder and restores it at the end.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& folder);
    ~ScopedCwd();

private:
    std::filesystem::path old_;
};

// Collects SDL's log lines while it lives (also those of other threads).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear();

private:
    static void output(void* self, int category, SDL_LogPriority priority, const char* message);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    void* oldFn_ = nullptr;
    void* oldData_ = nullptr;
};

std::string readFile(const std::filesystem::path& path);
// The text's lines, without their ends.
std::vector<std::string> splitLines(const std::string& text);
// The file's lines, without their ends.
std::vector<std::string> readLines(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// The same as byte vectors.
std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace testkit

namespace testkit {

// Names parameterised cases after their `what` field: "replaces the key" becomes "replaces_the_key".
struct CaseName {
    template <class Info> std::string operator()(const Info& info) const {
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(info.index);
    }
};

} // namespace testkit

} // namespace kx1
