/*
 * Wraps the dynamic loader's calls so that a failed load comes back as null with a reason.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace kx1 {

namespace platform {

void* openLibrary(const std::string& name, std::string* error) {
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        const char* why = dlerror();
        *error = why ? why : "it cannot be loaded";
    }
    return library;
}

void* librarySymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

} // namespace platform

} // namespace kx1
