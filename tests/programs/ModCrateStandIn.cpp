// A stand-in for the mod repository library, for tests of the program's binding: the same four exports,
// answering what the test scripts through standin_script, and able to hold a call until released. Built in
// three forms: interface 1, interface 2, and interface 1 without kx1mr_error.

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#ifndef STANDIN_ABI
#define STANDIN_ABI 1
#endif

namespace {

std::mutex lock;
std::condition_variable wake;
std::string catalogue = "{\"mods\": []}";
std::string error;
int catalogueAnswer = 0; // 0: the catalogue; -1: a failure
int installAnswer = 0;
bool holding = false;
int installs = 0;

void waitWhileHeld() {
    std::unique_lock<std::mutex> hold(lock);
    wake.wait(hold, [] { return !holding; });
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int kx1mr_abi() {
    return STANDIN_ABI;
}

__attribute__((visibility("default"))) int kx1mr_catalogue(char* buffer, int capacity) {
    waitWhileHeld();
    std::lock_guard<std::mutex> hold(lock);
    if (catalogueAnswer < 0)
        return -1;
    const int n = static_cast<int>(catalogue.size());
    if (buffer && capacity >= n) {
        std::memcpy(buffer, catalogue.data(), catalogue.size());
        return n;
    }
    return -n;
}

#ifndef STANDIN_NO_ERROR
__attribute__((visibility("default"))) const char* kx1mr_error() {
    thread_local std::string copy;
    std::lock_guard<std::mutex> hold(lock);
    copy = error;
    return copy.c_str();
}
#endif

__attribute__((visibility("default"))) int kx1mr_install(const char*, const char*, const char*,
                                                         void (*progress)(void*, int64_t, int64_t), void* user) {
    if (progress)
        progress(user, 25, 100);
    waitWhileHeld();
    std::lock_guard<std::mutex> hold(lock);
    ++installs;
    return installAnswer;
}

// What the next calls answer: the catalogue text, whether it fails, the install's answer and the error text.
__attribute__((visibility("default"))) void standin_script(const char* text, int catalogueResult, int installResult,
                                                           const char* errorText) {
    std::lock_guard<std::mutex> hold(lock);
    catalogue = text;
    catalogueAnswer = catalogueResult;
    installAnswer = installResult;
    error = errorText;
}

// Calls wait while held; releasing lets them go on.
__attribute__((visibility("default"))) void standin_hold(int on) {
    {
        std::lock_guard<std::mutex> hold(lock);
        holding = on != 0;
    }
    wake.notify_all();
}

__attribute__((visibility("default"))) int standin_installs() {
    std::lock_guard<std::mutex> hold(lock);
    return installs;
}

} // extern "C"
