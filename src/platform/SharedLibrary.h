#pragma once
// Shared libraries loaded while the program runs, for libraries that start-up need not wait for.

#include <string>

namespace kx1 {

namespace platform {

// The library by its file name as the system's loader finds it; null when it cannot be loaded, with the
// loader's reason in `error` (may be null).
void* openLibrary(const std::string& name, std::string* error);
// A function or object of the library; null when it has none of that name.
void* librarySymbol(void* library, const char* name);

} // namespace platform

} // namespace kx1
