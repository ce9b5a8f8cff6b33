// Saving and loading whole zoos: the own stream written alone or inside a combined .zoo, files read whole
// into memory and written through a temporary file that is renamed over the target.

#include "save/SaveZoo.h"

#include "platform/Crypto.h"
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

// What the reader accepts: a whole file, the own part of a combined file and the base-game archive the own stream
// carries. A save beyond them could never be loaded again, so it is refused.
constexpr uint64_t kFileLimit = 268435456;
constexpr uint64_t kOwnLimit = 134217728;
constexpr uint64_t kArchiveLimit = 33554432;
constexpr size_t kFooterSize = 36;
constexpr const char* kOriginalStandIn = "freeform/ff01.scn";
constexpr const char* kTooLarge = "This zoo is too large to be saved; the file was not written.";
constexpr const char* kDamaged = "This saved zoo is damaged or is not a saved zoo.";
constexpr const char* kUnreadable = "The saved zoo could not be read.";

// The extension as the file system defines it, lower-cased.
std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Whether the path names a file that begins with a base-game archive: a plain base-game zoo or a combined one.
// A zoo started from either is stored with a stand-in scenario, since loading it would take the file itself
// for its map.
bool namesBaseGameZoo(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    uint8_t head[4] = {};
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 8 &&
                      ::read(fd, head, sizeof head) == ssize_t(sizeof head);
    ::close(fd);
    return read && head[0] == 'X' && head[1] == 'K' && head[2] == 'D' && head[3] == 'W';
}

} // namespace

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
    if (magic != streamMagic || version < 1 || version > streamVersion)
        return {};
    std::string scenario = r.string();
    return r.failed ? std::string() : scenario;
}

bool save(const std::string& path, World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario) {
    setLastError("");
    if (world.reader.archive.size() > kArchiveLimit) {
        setLastError(kTooLarge);
        return false;
    }
    // Holiday colours are never stored.
    Celebrations::Zoo zoo = Celebrations::zooOf(world);
    Celebrations::removeColours(zoo);
    const std::vector<uint8_t> own =
        zooStream(world, sim, screen, namesBaseGameZoo(scenario) ? std::string(kOriginalStandIn) : scenario);
    if (extensionOf(path) == ".zoo") {
        std::vector<uint8_t> archive;
        std::string error;
        if (!writeOriginal(world, sim, &screen, archive, error)) {
            setLastError(error);
            return false;
        }
        if (own.size() > kOwnLimit || uint64_t(archive.size()) + own.size() + kFooterSize > kFileLimit) {
            setLastError(kTooLarge);
            return false;
        }
        if (!writeFile(path, combinedZoo(archive, own))) {
            setLastError("The combined zoo could not be written.");
            return false;
        }
        return true;
    }
    if (own.size() > kFileLimit) {
        setLastError(kTooLarge);
        return false;
    }
    if (!writeFile(path, own)) {
        setLastError("The zoo could not be written.");
        return false;
    }
    return true;
}

std::vector<uint8_t> fingerprint(World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario) {
    const std::vector<uint8_t> own =
        zooStream(world, sim, screen, namesBaseGameZoo(scenario) ? std::string(kOriginalStandIn) : scenario, false);
    return platform::hashBytes(platform::HashKind::Sha256, {reinterpret_cast<const char*>(own.data()), own.size()})
        .value_or(std::vector<uint8_t>());
}

// Every refusal leaves a sentence for the player: missing content names its file, anything else that is not a
// whole saved zoo is damaged.
bool load(const std::string& path, World* world, ZooSim* sim, UiGameScreen* screen) {
    setLastError("");
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, false)) {
        std::error_code ec;
        setLastError(std::filesystem::is_regular_file(path, ec) ? kDamaged : kUnreadable);
        return false;
    }
    if (!world || !splitCombined(bytes)) {
        setLastError(kDamaged);
        return false;
    }
    if (decodeZoo(bytes, *world, sim, screen))
        return true;
    if (lastError().empty())
        setLastError(kDamaged);
    return false;
}

} // namespace SaveGame

} // namespace kx1
