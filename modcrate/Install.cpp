// Installing one part of a mod: what to trust comes from the last verified catalogue; the download address
// from a signed POST; the zip is checked against the catalogue's size and hash, unpacked into a staging
// folder, moved into the mod's folder when whole, and recorded in the mod's ".modcrate" folder.

#include "ModCrateLib.h"
#include "foundation/Json.h"
#include "mods/UnpackZip.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace kx1 {

namespace modcrate {

namespace fs = std::filesystem;

namespace {

constexpr int kNumber = 2, kString = 3;
constexpr const char* kLookFirst = "Look at the mod repository's list first.";
constexpr const char* kNotListed = "The mod repository's list doesn't have that.";
constexpr const char* kMismatch = "The download didn't match the repository's list: nothing was put in.";
constexpr const char* kUnpackFailed = "The download couldn't be unpacked into your mods folder.";
constexpr size_t kHashPiece = 1u << 20;

} // namespace

Wanted findPart(const std::string& catalogue, const std::string& modId, const std::string& partId) {
    Wanted w;
    const Json root = Json::parse(catalogue);
    for (const Json& mod : root["mods"].items) {
        const Json& id = mod["id"];
        if (id.kind != kString || id.text != modId)
            continue;
        w.folder = mod["folder"].str(modId);
        w.version = mod["version"].str("");
        for (const Json& part : mod["parts"].items) {
            const Json& pid = part["id"];
            if (pid.kind != kString || pid.text != partId)
                continue;
            const Json& size = part["size"];
            w.size = size.kind == kNumber ? wholeNumber(size.number) : 0;
            w.sha256 = part["sha256"].str("");
        }
    }
    return w;
}

namespace {

void removeQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Moves everything of `from` into `to`, merging folders and replacing files; false at the first entry that
// can't be moved (a file where a folder stands, or the reverse).
bool moveInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!fs::is_directory(to, ec))
        return false;
    for (fs::directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const fs::path target = to / it->path().filename();
        const fs::file_status there = fs::symlink_status(target, ec);
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            if (fs::is_directory(fs::status(target, ec))) {
                if (!moveInto(it->path(), target))
                    return false;
                continue;
            }
            if (fs::exists(there))
                return false;
        } else if (fs::is_directory(there)) {
            return false;
        }
        fs::rename(it->path(), target, ec);
        if (ec) {
            // Another file system (a mod folder that is a link): copied, then the staged file goes.
            ec.clear();
            if (it->is_directory(ec))
                fs::copy(it->path(), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            else
                fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
            if (ec)
                return false;
        }
    }
    return !ec;
}

// The record file, written beside its place under a temporary name and renamed over it.
bool writeRecord(const fs::path& folder, const std::string& partId, const std::string& version) {
    const fs::path target = folder / (partId + ".json");
    const fs::path temp = folder / (".tmp-" + partId + ".json");
    const std::string text = "{\"version\": " + jsonString(version) + "}\n";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok)
        fs::rename(temp, target, ec);
    if (!ok || ec) {
        removeQuietly(temp);
        return false;
    }
    return true;
}

} // namespace

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 127 || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\:*?<>|\"") == std::string::npos && name.find('\0') == std::string::npos;
}

int64_t wholeNumber(double value) {
    // 2^63 is exact in a double; every double below it cuts to a 64-bit integer.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        return 0;
    return static_cast<int64_t>(value);
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out + "\"";
}

std::string fileSha256(const fs::path& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in)
        return {};
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return {};
    std::vector<unsigned char> piece(kHashPiece);
    size_t got;
    while ((got = std::fread(piece.data(), 1, piece.size(), in.get())) > 0)
        if (EVP_DigestUpdate(ctx.get(), piece.data(), got) != 1)
            return {};
    if (std::ferror(in.get()))
        return {};
    unsigned char digest[32];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1 || size != 32)
        return {};
    return toHex(digest, 32);
}

int install(const char* modIdText, const char* partIdText, const char* modsFolderText, ProgressFn progress,
            void* user) {
    const std::string catalogue = cachedCatalogue();
    if (catalogue.empty() || !modIdText || !partIdText || !modsFolderText) {
        setLastError(kLookFirst);
        return -1;
    }
    const std::string modId = modIdText, partId = partIdText;
    const Wanted w = findPart(catalogue, modId, partId);
    // The ids become parts of a request path and of file names: each must be a plain name.
    if (!isPlainName(modId) || !isPlainName(w.folder) || !isPlainName(partId) || w.size <= 0 || w.sha256.size() != 64) {
        setLastError(kNotListed);
        return -1;
    }

    std::string answer;
    const int posted = httpsRequest("POST", serviceBase() + "/mods/" + modId + "/parts/" + partId + "/download", "{}",
                                    true, &answer, nullptr, nullptr);
    const std::string address = Json::parse(answer)["url"].str("");
    if (posted != 200 || address.empty()) {
        if (posted == 401)
            setLastError(kRefused);
        else if (posted > 0)
            setLastError("The mod repository wouldn't give that download (" + std::to_string(posted) + ").");
        return -1;
    }

    const fs::path mods = fs::path(modsFolderText);
    const fs::path downloads = mods / ".modcrate-download";
    const fs::path zip = downloads / (modId + "-" + partId + ".zip");
    const fs::path staging = downloads / (modId + "-" + partId + ".unpack");
    std::error_code ec;
    fs::create_directories(downloads, ec);
    DownloadProgress dp{progress, user, w.size};
    const int got = httpsRequest("GET", address, "", false, nullptr, &zip, &dp);
    if (got != 200) {
        removeQuietly(zip);
        if (got > 0)
            setLastError("The download stopped (" + std::to_string(got) + "): try again.");
        return -1;
    }
    const uintmax_t size = fs::file_size(zip, ec);
    if (ec || size != static_cast<uintmax_t>(w.size) || fileSha256(zip) != w.sha256) {
        removeQuietly(zip);
        setLastError(kMismatch);
        return -1;
    }

    // The zip goes into an empty staging folder first; the mod's folder sees it only once it is whole.
    fs::remove_all(staging, ec);
    ec.clear();
    fs::create_directories(staging, ec);
    const fs::path modFolder = mods / w.folder;
    const fs::path records = modFolder / ".modcrate";
    bool unpacked = !ec && unpackZip(zip, staging);
    if (unpacked) {
        fs::create_directories(records, ec);
        unpacked = moveInto(staging, modFolder);
    }
    removeQuietly(zip);
    fs::remove_all(staging, ec);
    removeQuietly(downloads); // only when empty
    if (!unpacked) {
        setLastError(kUnpackFailed);
        return -1;
    }
    if (!writeRecord(records, partId, w.version)) {
        setLastError(kUnpackFailed);
        return -1;
    }
    return 0;
}

} // namespace modcrate

} // namespace kx1
