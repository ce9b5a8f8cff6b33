#pragma once
// What the fuzz targets share: a quiet log, a folder of the process's own that is removed at exit, and input
// bytes as a file that lives in memory only.

#include <SDL.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kx1::fuzzkit {

inline void quiet(void*, int, SDL_LogPriority, const char*) {}

// A folder of its own under the system's temporary folder, removed with everything in it at exit.
inline const std::filesystem::path& scratchFolder() {
    // Never destroyed, so that the removal at exit still knows it.
    static const std::filesystem::path* folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "kx1-fuzz.XXXXXX").string();
        if (!mkdtemp(name.data()))
            __builtin_trap();
        auto* made = new std::filesystem::path(name);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return made;
    }();
    return *folder;
}

// The bytes as a file that lives in memory only, named by its /proc path.
inline std::string memoryFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("kx1-fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        __builtin_trap();
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace kx1::fuzzkit
