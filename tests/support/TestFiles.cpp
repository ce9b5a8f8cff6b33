/*
 * Holds process-wide settings for the length of a scope and moves whole files in and out of
 * memory. Each scoped object records the old environment value, working folder or log output in
 * its constructor and puts it back in its destructor, so nested ones unwind in reverse order. The
 * line and byte helpers all go through readFile and writeFile, which use binary mode so that the
 * bytes pass unchanged.
 */
#include "TestFiles.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kx1 {

namespace testkit {

// The process id keeps test programs running side by side apart, and the counter keeps the folders
// of one process apart. create_directory answers false for a folder that already exists, so a
// leftover name is passed over and the next number is tried.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("kx1-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path_))
            break;
    }
}

TempDir::~TempDir() {
    // The error code form does not throw on a failed removal, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // The old value is copied before setenv, which may invalidate getenv's pointer. An unset
    // variable leaves old_ empty, so the destructor removes it again instead of leaving an empty
    // value.
    if (const char* v = std::getenv(name_.c_str()))
        old_ = v;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedCwd::ScopedCwd(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}

LogCapture::LogCapture() {
    SDL_LogOutputFunction fn = nullptr;
    SDL_LogGetOutputFunction(&fn, &oldData_);
    oldFn_ = reinterpret_cast<void*>(fn);
    SDL_LogSetOutputFunction(&LogCapture::output, this);
}

LogCapture::~LogCapture() {
    SDL_LogSetOutputFunction(reinterpret_cast<SDL_LogOutputFunction>(oldFn_), oldData_);
}

void LogCapture::output(void* self, int, SDL_LogPriority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    // SDL may call this from whichever thread logs, so the lines are shared under the lock.
    std::lock_guard<std::mutex> lock(capture->mutex_);
    capture->lines_.emplace_back(message ? message : "");
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const std::string& line : lines_)
        if (line.find(fragment) != std::string::npos)
            ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\nb\n" gives two lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    return splitLines(readFile(path));
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    const std::string text = readFile(path);
    return {text.begin(), text.end()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has an empty parent path, and there is no folder to create for it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testkit

} // namespace kx1
