// The HD art folders of switched-on mods come from anywhere: loose pictures at any depth, packed .kxd archives one
// level below a folder (or elsewhere), the art-sharpness setting and each mod's compression choice. Three mods
// are switched on; the input lays out their "hd" folders, then the folders are scanned and the frame names it
// gives are looked up, loose and packed.
//
// Input: its first byte is the first mod's compression choice. The rest, split at zero bytes: the settings
// file's text, the frame names (one a line), then the files, each a line "<mod digit>/<path>", a two-byte length
// (low byte first) and that many bytes. Paths keep to the mod's "hd" folder: no empty, "." or ".." component,
// and only letters, digits, '.', '_' and '-'.
//
// Seeds (corpus/fuzz_hd_art, written by kx1-fuzz-seeds): loose frames in two mods, an archive of a frame with its
// lighting variant, an archive beside a loose frame of the same name, and lighting variant names.

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "foundation/KxdFile.h"
#include "foundation/ModLink.h"
#include "render/HdArt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace kx1;

namespace fs = std::filesystem;

namespace {

constexpr int kMods = 3;
constexpr size_t kMostFiles = 24, kMostNames = 16, kLongestName = 256;

struct Setup {
    fs::path mods = fuzzkit::scratchFolder() / "mods";
    fs::path ini = fuzzkit::scratchFolder() / "zoo.ini";
    int compression = 1;
    Setup() {
        SDL_LogSetOutputFunction(fuzzkit::quiet, nullptr);
        setenv("KX1_CONFIG_PATH", ini.c_str(), 1);
        KxdFile::setEndOnOpenFailure(false);
        ModLink::hooks().enabledFolders = [this] {
            std::vector<std::string> folders;
            for (int m = 0; m < kMods; ++m)
                folders.push_back((mods / std::to_string(m)).string());
            return folders;
        };
        ModLink::hooks().hdCompression = [this](const std::string& mod) { return mod == "0" ? compression : 1; };
    }
    fs::path hd(int mod) const { return mods / std::to_string(mod) / "hd"; }
};

bool safeComponent(const std::string& part) {
    if (part.empty() || part == "." || part == "..")
        return false;
    return std::all_of(part.begin(), part.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

// "<mod digit>/<path>" as a file of that mod's "hd" folder; empty when the name would leave it.
fs::path filePath(const Setup& s, const std::string& name) {
    if (name.size() < 3 || name[0] < '0' || name[0] >= '0' + kMods || name[1] != '/')
        return {};
    fs::path path = s.hd(name[0] - '0');
    size_t start = 2, depth = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!safeComponent(part) || ++depth > 8)
            return {};
        path /= part;
        if (slash == std::string::npos)
            return path;
        start = slash + 1;
    }
}

void layOutFiles(const Setup& s, const std::string& bytes) {
    size_t at = 0;
    for (size_t files = 0; files < kMostFiles && at < bytes.size(); ++files) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos || end + 2 > bytes.size())
            return;
        const std::string name = bytes.substr(at, end - at);
        const size_t length = static_cast<uint8_t>(bytes[end + 1]) | static_cast<size_t>(uint8_t(bytes[end + 2])) << 8;
        const size_t begin = std::min(end + 3, bytes.size());
        const std::string content = bytes.substr(begin, length);
        at = begin + content.size();
        const fs::path path = filePath(s, name);
        if (!path.empty())
            fuzzkit::put(path, content);
    }
}

std::vector<std::string> frameNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size() && names.size() < kMostNames) {
        const size_t end = std::min(text.find('\n', start), text.size());
        names.push_back(text.substr(start, std::min(end - start, kLongestName)));
        start = end + 1;
    }
    return names;
}

// An archive key is empty or two lower-case components, each followed by a slash.
void checkKey(const std::string& name) {
    const std::string key = HdArt::archiveKey(name);
    if (key.empty())
        return;
    if (key.back() != '/' || std::count(key.begin(), key.end(), '/') != 2)
        __builtin_trap();
    for (char c : key)
        if (c >= 'A' && c <= 'Z')
            __builtin_trap();
}

// A packed folder is an archive of the folder that was scanned: a .kxd file one level below it.
void checkPacked(const Setup& s, const std::string& entry) {
    for (size_t folder = 0; folder <= kMods; ++folder) {
        const std::string archive = HdArt::packedFolder(folder, entry);
        if (archive.empty())
            continue;
        const fs::path path(archive);
        std::error_code ec;
        const fs::path below = path.parent_path().parent_path();
        if (!fs::is_regular_file(path, ec) || (below != s.hd(0) && below != s.hd(1) && below != s.hd(2)))
            __builtin_trap();
    }
}

void checkSurface(SDL_Surface* surface) {
    if (surface && (surface->w <= 0 || surface->h <= 0))
        __builtin_trap();
    HdArt::freeSurface(surface);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    std::error_code ec;
    fs::remove_all(setup.mods, ec);
    KxdFile::forgetIndexes();
    setup.compression = data[0] % 4;
    const std::vector<std::string> f = fuzzkit::fields(data + 1, size - 1, 3);
    fuzzkit::put(setup.ini, f[0]);
    layOutFiles(setup, f[2]);

    HdArt::rescan();
    int folders = 0;
    for (int m = 0; m < kMods; ++m)
        folders += fs::is_directory(setup.hd(m), ec) ? 1 : 0;
    if (HdArt::folderCount() != folders || HdArt::active() != (folders > 0))
        __builtin_trap();
    const float sharpness = HdArt::sharpness();
    if (!(sharpness == -1 || (sharpness >= 0 && sharpness <= 2)))
        __builtin_trap();

    const std::vector<std::string> names = frameNames(f[1]);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& frame = names[i];
        checkKey(frame);
        checkPacked(setup, frame + ".png");
        checkSurface(HdArt::loadSurface(frame));
        checkSurface(HdArt::openVariant(frame, names[(i + 1) % names.size()]));
    }
    HdArt::summary();
    return 0;
}
