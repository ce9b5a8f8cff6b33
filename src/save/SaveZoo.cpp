// Saving and loading whole zoos: the own stream written alone or inside a combined .zoo, files read whole
// into memory and written through a temporary file that is renamed over the target.

#include "save/SaveZoo.h"

#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"
#include "zoo/Celebrations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace kx1 {

namespace SaveGame {

namespace {

constexpr uint64_t kFileLimit = 268435456;
constexpr const char* kOriginalStandIn = "freeform/ff01.scn";

// The extension as the file system defines it, lower-cased.
std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

bool readFile(const std::string& path, std::vector<uint8_t>& bytes, bool split) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1 || uint64_t(info.st_size) > kFileLimit) {
        ::close(fd);
        return false;
    }
    bytes.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    if (done != bytes.size()) {
        bytes.clear();
        return false;
    }
    if (split && !splitCombined(bytes)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool readSaveFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return readFile(path, bytes, true);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".writing";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Flushed to the disk before the rename, so that the target is only ever replaced by a complete file.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool removeFileIfPresent(const std::string& path) {
    return std::filesystem::remove(path);
}

bool isOriginalZoo(const std::string& path) {
    std::vector<uint8_t> bytes;
    return readFile(path, bytes, false) && bytes.size() >= 8 && bytes[0] == 'X' && bytes[1] == 'K' && bytes[2] == 'D' &&
           bytes[3] == 'W' && !hasEngineFooter(bytes);
}

std::string readScenarioOf(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, true) || bytes.size() < 8)
        return {};
    Reader r(bytes);
    const uint32_t magic = r.u32();
    const uint32_t version = r.u32();
    if (magic != streamMagic || version >= 30)
        return {};
    std::string scenario = r.string();
    return r.failed ? std::string() : scenario;
}

bool save(const std::string& path, World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario) {
    setLastError("");
    // Holiday colours are never stored.
    Celebrations::Zoo zoo = Celebrations::zooOf(world);
    Celebrations::removeColours(zoo);
    const std::vector<uint8_t> own =
        zooStream(world, sim, screen, isOriginalZoo(scenario) ? std::string(kOriginalStandIn) : scenario);
    if (extensionOf(path) == ".zoo") {
        // The combined file starts with the base game's own archive of the zoo, which this build cannot make.
        setLastError("Saving in the base game's format is not available in this build.");
        return false;
    }
    if (!writeFile(path, own)) {
        setLastError("The zoo could not be written.");
        return false;
    }
    return true;
}

bool load(const std::string& path, World* world, ZooSim* sim, UiGameScreen* screen) {
    setLastError("");
    std::vector<uint8_t> bytes;
    if (!world || !readSaveFile(path, bytes))
        return false;
    return decodeZoo(bytes, *world, sim, screen);
}

} // namespace SaveGame

} // namespace kx1
