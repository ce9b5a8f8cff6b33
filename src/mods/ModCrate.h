#pragma once
// The program's side of the mod repository: the library libmodcrate.so, loaded from the program's folder on
// first use, its blocking calls run on detached worker threads, and the small shared state the Mods screen
// polls once a frame (status, status text, the parsed catalogue, the part being downloaded and its progress).

#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kx1 {

struct RepoPart {
    std::string id;
    std::string name;
    int64_t size = 0;
    int64_t files = 0;
};

struct RepoMod {
    std::string id;
    std::string name;
    std::string author;
    std::string about;
    std::string notice;
    std::string version;
    std::string folder;
    std::string picture; // PNG bytes that passed checkPicture, else empty
    std::vector<RepoPart> parts;
};

namespace ModCrate {

using CatalogueFn = int (*)(char* buffer, int capacity);
using ProgressFn = void (*)(void* user, int64_t done, int64_t total);
using InstallFn = int (*)(const char* modId, const char* partId, const char* modsFolder, ProgressFn progress,
                          void* user);
using ErrorFn = const char* (*)();

struct Binding {
    bool tried = false;
    int usable = 0;
    CatalogueFn catalogue = nullptr;
    InstallFn install = nullptr;
    ErrorFn error = nullptr;
};

struct InstallRequest {
    std::string modId;
    std::string partId;
    std::string modsFolder;
    std::string folder; // the mod's folder name, whose measured size the end of the install forgets
};

struct ManifestInfo {
    std::time_t modified = 0;
    bool read = false;
    std::string id;
    std::string version;
    std::map<std::string, std::vector<std::string>> partFiles;
};

// The library's file name beside the program.
inline constexpr const char* kLibraryName = "libmodcrate.so";

extern std::mutex clientMutex;

// The Mods screen's side, all on the main thread.
bool available();
int status();
std::string statusText();
std::vector<RepoMod> catalogue();
void requestCatalogue();
void install(const RepoMod& mod, const RepoPart& part);
std::string downloadingKey();
double progressFraction();
int64_t bytesDone();
int64_t bytesTotal();
std::string installedVersion(const RepoMod& mod, const RepoPart& part);

// Inside.
Binding& binding();
void fetchCatalogue();
void installJob(InstallRequest* request);
void progress(void* user, int64_t done, int64_t total);
std::vector<RepoMod> parseCatalogue(const std::string& text);
std::string checkPicture(const std::string& text);
std::string manifestVersion(const std::string& modFolder, const RepoMod& mod, const RepoPart& part);

// For tests: the binding and the client state as at the start of the process, and the library loaded from
// `libraryPath` instead of the program's folder (empty: the program's folder). No worker may be running.
void resetForTests(const std::string& libraryPath);

} // namespace ModCrate

} // namespace kx1
