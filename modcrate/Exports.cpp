// The library's four exports and the state behind them. Only these four names are visible outside the
// library (modcrate.map); everything else stays inside it.

#include "ModCrateLib.h"

#include <cstring>
#include <mutex>

namespace kx1 {

namespace modcrate {

namespace {

// Guards the two texts below, held only while one is copied in or out.
std::mutex& libraryMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
// Made once and never freed: a thread may still copy out while the process ends.
std::string& lastErrorText() {
    static std::string* text = new std::string;
    return *text;
}
std::string& cataloguePlace() {
    static std::string* text = new std::string;
    return *text;
}

} // namespace

void setLastError(const std::string& text) {
    std::lock_guard<std::mutex> hold(libraryMutex());
    if (&text != &lastErrorText())
        lastErrorText() = text;
}

std::string lastError() {
    std::lock_guard<std::mutex> hold(libraryMutex());
    return lastErrorText();
}

std::string cachedCatalogue() {
    std::lock_guard<std::mutex> hold(libraryMutex());
    return cataloguePlace();
}

void storeCatalogue(const std::string& text) {
    std::lock_guard<std::mutex> hold(libraryMutex());
    cataloguePlace() = text;
}

} // namespace modcrate

} // namespace kx1

using namespace kx1::modcrate;

extern "C" {

__attribute__((visibility("default"))) int kx1mr_abi() {
    return 1;
}

__attribute__((visibility("default"))) int kx1mr_catalogue(char* buffer, int capacity) {
    if (buffer && capacity > 0) {
        const std::string cached = cachedCatalogue();
        if (!cached.empty() && cached.size() <= static_cast<size_t>(capacity)) {
            std::memcpy(buffer, cached.data(), cached.size());
            return static_cast<int>(cached.size());
        }
    }
    std::string text;
    if (!fetchCatalogue(text))
        return -1;
    // The answer is capped far below what an int can count.
    storeCatalogue(text);
    const int n = static_cast<int>(text.size());
    if (buffer && capacity >= n) {
        std::memcpy(buffer, text.data(), text.size());
        return n;
    }
    return -n;
}

__attribute__((visibility("default"))) const char* kx1mr_error() {
    thread_local std::string copy;
    copy = lastError();
    return copy.c_str();
}

__attribute__((visibility("default"))) int kx1mr_install(const char* modId, const char* partId, const char* modsFolder,
                                                         ProgressFn progress, void* user) {
    return install(modId, partId, modsFolder, progress, user);
}

} // extern "C"
