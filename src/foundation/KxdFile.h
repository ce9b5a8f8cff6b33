#pragma once
// The game's data archives: .kxd files are zips, and mods and resource folders may hold plain .zip files;
// both are read alike. A KxdFile only names an archive by its path; the index of every archive and the
// loose-file answers live in process-wide tables behind one lock, so that any thread may read.
//
// Entry names are listed by reading the central directory directly (two seeks, no libzip), which keeps
// indexing every archive at start-up cheap; libzip opens an archive only when its bytes are first wanted,
// or when the own reader cannot list it.

#include "foundation/Fnv1a.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct SDL_Surface;
typedef struct zip zip_t;

namespace kx1 {

class IniReader;

class KxdFile {
public:
    struct Index {
        bool loaded = false;
        std::vector<std::string> names;                              // central-directory order, bytes as stored
        std::unordered_map<std::string, uint64_t, Fnv1aHash> byName; // lower-cased name -> position
        zip_t* zip = nullptr;
        bool zipTried = false;
        bool outsideInput = false; // a mod's archive: a failure to open it never ends the program
    };

    // Where the bytes of a file come from, for the own central-directory reader: the file's size, and a
    // function that fills `out` with `length` bytes at `offset`, false on a short read.
    struct ByteSource {
        uint64_t size = 0;
        std::function<bool(uint64_t offset, size_t length, char* out)> read;
    };

    // No entry or loose file larger than this is read: the game's files are far smaller, and every size
    // must fit an int.
    static constexpr uint64_t kMaxEntryBytes = 1ull << 30;

    explicit KxdFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // The entry's bytes, with a loose file of the same name under the game folder taking precedence; a
    // zero byte follows the data. Null when neither supplies it or it cannot be read whole. The caller
    // frees the buffer.
    char* getFile(const std::string& name, int* size) const;
    std::vector<std::string> listEntries() const;
    bool hasEntry(const std::string& name) const;
    // The entry's size in bytes as the archive states it; 0 when absent or when the archive cannot say.
    uint64_t entrySize(const std::string& name) const;
    // The entry's bytes straight from the archive, no loose file; null unless read whole.
    char* readEntry(const std::string& name, int* size) const;
    // Reads each existing entry of `names` (looked up as passed) in one pass; the data pointer is valid
    // only during the call, which runs under the archive lock and must not call back into KxdFile.
    void readEntries(const std::set<std::string>& names,
                     const std::function<void(const std::string&, const char*, int)>& sink) const;
    IniReader* loadIni(const std::string& name) const;
    // The entry decoded as a sound (null while the mixer is closed); the caller frees it with Audio::freeSound.
    // Defined with the sound code (src/assets/), above the archives.
    Mix_Chunk* loadSound(const std::string& name) const;
    SDL_Surface* loadSurface(const std::string& name) const;
    SDL_Surface* loadImage(const std::string& name) const;

    // The archive's index, built on first use; null when it cannot be indexed. The caller holds the
    // archive lock; `error` receives libzip's code when its fallback could not open the archive.
    Index* open(int* error) const;
    // The own central-directory reader: true with every entry name in order, false when the file is not
    // a zip it can list (then libzip is asked).
    bool readCentralDirectory(std::vector<std::string>& names) const;
    static bool readCentralDirectory(const ByteSource& source, std::vector<std::string>& names);

    // Marks the archive as outside input (it lies in a mod folder): when libzip cannot open it, its reads
    // answer nothing instead of ending the program.
    void markOutsideInput() const;
    // True once libzip was asked to open the archive and could not, or the archive cannot be indexed.
    bool unreadable() const;
    // While start-up lasts, an archive of the game's own data that libzip cannot open ends the program;
    // afterwards such an archive answers nothing, so that play never ends over one file.
    static void setEndOnOpenFailure(bool end);
    // Forgets every archive's index and closes its handles, so that archives replaced on disk (or another
    // game folder's under the same relative names) are read afresh. Only while no archive is being read.
    static void forgetIndexes();

private:
    std::string path_;
};

// The one to three characters after the last '.', upper-cased; otherwise empty.
std::string upperExtension(const std::string& path);

// KX_DEBUG_RESOURCES is present in the environment (read once).
bool debugResources();

// Reads a loose file under the working folder (the game folder) whole, its name matched without regard
// to case; a zero byte follows the data. Null for a missing or unreadable file, a folder, a file over the
// size limit, and a name that would leave the folder (absolute, drive prefix, "..").
char* readLooseFile(const std::string& name, int* size);

} // namespace kx1
