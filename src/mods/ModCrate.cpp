// The mod repository binding: libmodcrate.so loaded once by path, its catalogue fetch and installs on detached
// threads, the catalogue parsed into RepoMod records, and the installed version of a part read from the
// library's repository records or from the mod's own manifest.

#include "mods/ModCrate.h"

#include "foundation/Json.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "mods/ModsScreen.h"
#include "platform/Crypto.h"
#include "platform/FileReplace.h"
#include "platform/SharedLibrary.h"

#include <SDL_log.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace kx1 {

namespace ModCrate {

namespace fs = std::filesystem;

// Guards `client`, which the worker threads write and the main thread polls. The library's
// blocking calls are made without it, so a slow download doesn't hold up status().
std::mutex clientMutex;

namespace {

constexpr int kNumber = 2, kString = 3;
#ifdef _WIN32
constexpr const char* kNoLibrary =
    "The mod repository comes with the installed game (setup.exe); this copy hasn't got it.";
#else
constexpr const char* kNoLibrary = "The mod repository needs libmodcrate.so beside the program (build the modcrate "
                                   "target); until then add mods with \"Add a mod...\" or the mods folder.";
#endif
constexpr const char* kNoAnswer = "the repository couldn't be reached";
// 64 << 10 is 65536 bytes, the limit passed when a part's record is read.
constexpr size_t kRecordCap = 64u << 10;
constexpr size_t kManifestCap = 4u << 20;

// Filled by binding() before a worker thread is started, which is why the workers read its
// function pointers without a lock.
Binding bound;
std::string libraryOverride;

// Guarded by clientMutex.
struct Client {
    // 0 nothing asked yet, 2 fetching the catalogue, 3 done, 4 failed, 5 installing. 2 and 5 mean
    // a worker is running, and a new request is then dropped.
    int status = 0;
    std::string text;
    // Stays as it was when a later fetch or install fails, so the screen can go on showing it.
    std::vector<RepoMod> catalogue;
    std::string downloadingKey;
};
Client client;

// These three are written from the install's progress callback and read by the screen without
// clientMutex.
std::atomic<double> fraction{0.0};
std::atomic<int64_t> done{0};
std::atomic<int64_t> total{0};

// The cache of mod.json files read for installed versions; main thread only.
std::map<std::string, ManifestInfo> manifests;

std::string libraryPath() {
    if (!libraryOverride.empty())
        return libraryOverride;
    std::string folder = Paths::engineFolder();
    // A name without a folder would send the loader searching the system's library paths.
    if (folder.empty())
        folder = "./";
    // The name is appended with no separator, so the folder text must end in one, as "./" does.
    return folder + kLibraryName;
}

// The library's text is copied into a string at once, and a null or empty text becomes kNoAnswer.
std::string errorText() {
    const char* text = bound.error ? bound.error() : nullptr;
    return text && *text ? std::string(text) : std::string(kNoAnswer);
}

int64_t wholeNumber(const Json& value) {
    if (value.kind != kNumber)
        return 0;
    const double v = value.number;
    // Values a 64-bit integer can't hold (and NaN) count as absent.
    if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
        return 0;
    // The cast drops the fraction, so 12.9 gives 12. The range test has to come first, because
    // converting a double that doesn't fit is undefined. Its upper bound is 2^63 itself, hence >=,
    // while -2^63 still fits.
    return static_cast<int64_t>(v);
}

bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 127 || name == "." || name == "..")
        return false;
    // The length 10 is given because the set ends in a NUL character; without it the string would
    // stop before the NUL, and a name containing one would pass.
    return name.find_first_of(std::string("/\\:*?<>|\"\0", 10)) == std::string::npos;
}

// The caller makes sure that at + 3 lies within the string. Going through uint8_t keeps bytes from
// 0x80 up from being sign-extended: 00 00 00 B8 gives 184.
uint32_t bigEndian32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// A name of a manifest's file list that stays inside the mod folder.
bool insideName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    // Whole components are compared, so "maps/../x" is refused while "a..b" passes.
    for (const auto& step : fs::path(name))
        if (step == "..")
            return false;
    return true;
}

} // namespace

Binding& binding() {
    if (bound.tried)
        return bound;
    // Set before the attempt, so a missing or refused library is remembered too and isn't looked
    // for again in this process.
    bound.tried = true;
    const std::string path = libraryPath();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return bound;
    std::string why;
    void* library = platform::openLibrary(path, &why);
    if (!library) {
        SDL_Log("[ModCrate] couldn't load %s", path.c_str());
        return bound;
    }
    auto abi = reinterpret_cast<int (*)()>(platform::librarySymbol(library, "kx1mr_abi"));
    bound.catalogue = reinterpret_cast<CatalogueFn>(platform::librarySymbol(library, "kx1mr_catalogue"));
    bound.install = reinterpret_cast<InstallFn>(platform::librarySymbol(library, "kx1mr_install"));
    bound.error = reinterpret_cast<ErrorFn>(platform::librarySymbol(library, "kx1mr_error"));
    // The version function is tested for null before it is called. All three entry points must be
    // there as well: a library with only some of them counts as unusable.
    bound.usable = abi && abi() == 1 && bound.catalogue && bound.install && bound.error ? 1 : 0;
    if (!bound.usable) {
        bound.catalogue = nullptr;
        bound.install = nullptr;
        bound.error = nullptr;
    }
    SDL_Log("[ModCrate] %s",
            bound.usable ? "the repository's client is here" : "libmodcrate.so isn't one this engine knows");
    return bound;
}

// The first call loads the library. The functions that begin with this test therefore need no
// separate set-up step.
bool available() {
    return binding().usable == 1;
}

int status() {
    if (!available())
        return 0;
    std::lock_guard<std::mutex> hold(clientMutex);
    return client.status;
}

std::string statusText() {
    if (!available())
        return kNoLibrary;
    std::lock_guard<std::mutex> hold(clientMutex);
    return client.text;
}

// Returns a copy, so the caller can walk it while a worker puts a new catalogue in place.
std::vector<RepoMod> catalogue() {
    std::lock_guard<std::mutex> hold(clientMutex);
    return client.catalogue;
}

void requestCatalogue() {
    if (!available())
        return;
    {
        // The busy test and the change to 2 happen under one lock, and the lock is released before
        // the thread starts.
        std::lock_guard<std::mutex> hold(clientMutex);
        if (client.status == 2 || client.status == 5)
            return;
        client.status = 2;
        client.text = "Asking the mod repository what it has...";
    }
    std::thread(fetchCatalogue).detach();
}

void fetchCatalogue() {
    std::vector<char> buffer;
    // The first call, with no buffer, asks for the size: a result below -1 is the needed size
    // negated, and -1 is a failure. So -5000 leads to a 5000-byte buffer and a second call, which
    // returns the number of bytes written.
    int n = bound.catalogue(nullptr, 0);
    if (n < -1) {
        // Widened before the sign is turned, because negating the smallest int would overflow.
        buffer.resize(static_cast<size_t>(-static_cast<int64_t>(n)));
        n = bound.catalogue(buffer.data(), static_cast<int>(buffer.size()));
    }
    // Both library calls and the error text are finished before the lock is taken.
    const std::string failure = n < 0 ? errorText() : std::string();
    std::lock_guard<std::mutex> hold(clientMutex);
    if (n < 0) {
        client.status = 4;
        client.text = failure;
        return;
    }
    // The count is capped at the buffer's size, so a larger answer from the library can't lead to
    // reading past its end.
    client.catalogue = parseCatalogue(std::string(buffer.data(), std::min<size_t>(size_t(n), buffer.size())));
    client.status = 3;
    client.text = client.catalogue.empty() ? "The repository has nothing yet." : "";
}

void install(const RepoMod& mod, const RepoPart& part) {
    if (!available())
        return;
    {
        std::lock_guard<std::mutex> hold(clientMutex);
        // Fetches and installs share one busy state, so an install is also dropped while the
        // catalogue is being fetched.
        if (client.status == 2 || client.status == 5)
            return;
        client.status = 5;
        client.text = "Downloading...";
        client.downloadingKey = mod.id + "/" + part.id;
    }
    // Reset before the thread starts, otherwise the zeros could overwrite the new download's first
    // progress.
    fraction = 0.0;
    done = 0;
    total = 0;
    // The request holds its own copies of the strings, since `mod` and `part` may be gone before
    // the detached thread reads them. installJob deletes it.
    auto* request = new InstallRequest{mod.id, part.id, Mods::folder(), mod.folder};
    std::thread(installJob, request).detach();
}

void installJob(InstallRequest* request) {
    const int r =
        bound.install(request->modId.c_str(), request->partId.c_str(), request->modsFolder.c_str(), &progress, nullptr);
    // Read before forgetFolderSize, which runs after a failed install too.
    const std::string failure = r == 0 ? std::string() : errorText();
    // The folder's size changed: the screen measures it again.
    forgetFolderSize(utf8Text(utf8Path(request->modsFolder) / utf8Path(request->folder)));
    {
        std::lock_guard<std::mutex> hold(clientMutex);
        if (r == 0) {
            client.status = 3;
            client.text = "Downloaded: it's in your mods, switched off. Switch it on in Your mods.";
            fraction = 1.0;
        } else {
            client.status = 4;
            client.text = failure;
            fraction = 0.0;
        }
    }
    delete request;
}

void progress(void*, int64_t doneBytes, int64_t totalBytes) {
    // An unknown total leaves the fraction as it was and avoids a division by zero; 50 of 200
    // bytes gives 0.25.
    if (totalBytes > 0)
        fraction = static_cast<double>(doneBytes) / static_cast<double>(totalBytes);
    done = doneBytes;
    total = totalBytes;
}

std::string downloadingKey() {
    std::lock_guard<std::mutex> hold(clientMutex);
    // The stored key, such as "modId/partId", isn't cleared when the install ends, so the status
    // decides whether it still counts.
    return client.status == 5 ? client.downloadingKey : std::string();
}

double progressFraction() {
    return fraction;
}

int64_t bytesDone() {
    return done;
}

int64_t bytesTotal() {
    return total;
}

// fetchCatalogue calls this with clientMutex held, so nothing in here may lock it. A part without
// an id is dropped alone, a mod without one is dropped whole.
std::vector<RepoMod> parseCatalogue(const std::string& text) {
    std::vector<RepoMod> out;
    const Json root = Json::parse(text);
    for (const Json& entry : root["mods"].items) {
        RepoMod m;
        m.id = entry["id"].str("");
        m.name = entry["name"].str(m.id);
        m.author = entry["author"].str("");
        m.about = entry["about"].str("");
        m.notice = entry["notice"].str("");
        m.version = entry["version"].str("");
        m.folder = entry["folder"].str(m.id);
        m.picture = checkPicture(entry["picture"].str(""));
        for (const Json& p : entry["parts"].items) {
            RepoPart part;
            part.id = p["id"].str("");
            if (part.id.empty())
                continue;
            part.name = p["name"].str(part.id);
            part.size = wholeNumber(p["size"]);
            part.files = wholeNumber(p["files"]);
            m.parts.push_back(std::move(part));
        }
        // The folder name is later joined to the mods folder, so it must be a single component:
        // "../x" and "a/b" drop the mod.
        if (m.id.empty() || m.folder.empty() || m.folder.find_first_of("/\\:") != std::string::npos ||
            m.folder == "." || m.folder == "..")
            continue;
        out.push_back(std::move(m));
    }
    return out;
}

std::string checkPicture(const std::string& text) {
    // 87384 is the base64 length of 65536 bytes: 21846 groups of three, four characters each.
    // Longer text is turned away before it is decoded.
    if (text.empty() || text.size() > 87384 || text.size() % 4)
        return {};
    const std::optional<std::vector<uint8_t>> decoded = platform::base64Decode(text);
    if (!decoded)
        return {};
    const std::string bytes(decoded->begin(), decoded->end());
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // 45 bytes is the least a PNG's frame takes: 8 of signature, 25 for the IHDR chunk and 12 for
    // IEND. The fixed offsets below rely on this minimum.
    if (bytes.size() < 45 || bytes.size() > 65536 || bytes.compare(0, 8, signature, 8) != 0)
        return {};
    // IHDR must come first with its data length of 13. The explicit 4 is needed because the
    // literal begins with NUL characters.
    if (bytes.compare(8, 4, std::string("\0\0\0\x0d", 4)) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    const uint32_t width = bigEndian32(bytes, 16), height = bigEndian32(bytes, 20);
    if (width < 1 || width > 184 || height < 1 || height > 138)
        return {};
    // An IEND chunk has no data, so its type stands 8 bytes before the end, followed by a 4-byte
    // checksum. Bytes appended after the image make this fail.
    if (bytes.compare(bytes.size() - 8, 4, "IEND") != 0)
        return {};
    return bytes;
}

// Empty means not installed, and "?" means installed with a version that can't be told. The
// library's record decides if it exists; the mod's manifest is asked only when there is none.
std::string installedVersion(const RepoMod& mod, const RepoPart& part) {
    // A part id that isn't a plain name could lead the record's path out of the mod folder.
    if (!plainName(part.id))
        return {};
    const std::string modFolder = utf8Text(utf8Path(Mods::folder()) / utf8Path(mod.folder));
    const fs::path record = utf8Path(modFolder) / ".modcrate" / utf8Path(part.id + ".json");
    std::error_code ec;
    if (fs::exists(record, ec)) {
        std::string text;
        if (platform::readRegularFile(record, kRecordCap, &text) != platform::ReadStatus::Ok)
            return "?";
        return Json::parse(text)["version"].str("?");
    }
    return manifestVersion(modFolder, mod, part);
}

std::string manifestVersion(const std::string& modFolder, const RepoMod& mod, const RepoPart& part) {
    const fs::path folder = utf8Path(modFolder);
    const fs::path manifest = folder / "mod.json";
    std::error_code ec;
    const auto time = fs::last_write_time(manifest, ec);
    if (ec)
        return {};
    ManifestInfo& info = manifests[utf8Text(manifest)];
    // The raw tick count of the file clock, used only to see whether the file has changed, not as
    // a calendar time.
    const std::time_t stamp = static_cast<std::time_t>(time.time_since_epoch().count());
    if (!info.read || info.modified != stamp) {
        // The whole entry is replaced, so file lists from the earlier manifest don't mix with the
        // new ones.
        info = ManifestInfo();
        info.read = true;
        info.modified = stamp;
        std::string text;
        platform::readRegularFile(manifest, kManifestCap, &text);
        const Json root = Json::parse(text);
        info.id = root["id"].str("");
        info.version = root["version"].str("?");
        for (const Json& p : root["parts"].items) {
            // An item that isn't a string is kept as an empty name, which insideName refuses
            // below; the part then counts as not installed.
            std::vector<std::string>& files = info.partFiles[p["id"].str("")];
            for (const Json& f : p["files"].items)
                files.push_back(f.kind == kString ? f.text : std::string());
        }
    }
    // The folder can hold a different mod under the same folder name.
    if (info.id != mod.id)
        return {};
    const auto it = info.partFiles.find(part.id);
    if (it == info.partFiles.end() || it->second.empty())
        return {};
    // Only the manifest is cached. The files are looked up on each call, and one missing file
    // makes the part not installed.
    for (const std::string& name : it->second) {
        if (!insideName(name) || !fs::exists(folder / utf8Path(name), ec))
            return {};
    }
    return info.version;
}

void resetForTests(const std::string& path) {
    // With `tried` false again, the next call of binding() makes a new attempt, now with the
    // override path.
    bound = Binding();
    libraryOverride = path;
    {
        std::lock_guard<std::mutex> hold(clientMutex);
        client = Client();
    }
    fraction = 0.0;
    done = 0;
    total = 0;
    manifests.clear();
}

} // namespace ModCrate

} // namespace kx1
