/*
 * Serves named resources out of zip archives, letting a loose file on disk win over an entry where
 * getFile is used. Reads pass through the same stages: open() builds or finds the archive's index,
 * openHandle() brings in libzip, the lower-cased name gives a position, and declaredSize() and
 * readWhole() turn that position into checked bytes. The loaders for settings and pictures sit on
 * top and take no lock themselves. The archive lock is not recursive, so a method holding it may
 * use open() and the helpers here but not another method that locks.
 */
#include "foundation/KxdFile.h"

#include "foundation/IniReader.h"
#include "foundation/TgaCheck.h"
#include "platform/CaseLookup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <zip.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kx1 {

namespace {

// The archive lock: every KxdFile operation, its file reads and libzip's decompression run under it.
// The tables and the libzip handles live until the process ends; they are never destroyed, so that a
// thread still reading at exit finds them intact.
std::mutex& archiveLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

// Adding another path does not move an Index already in the map, so the pointer open() gives stays
// valid until forgetIndexes() clears the table.
std::unordered_map<std::string, KxdFile::Index, Fnv1aHash>& archives() {
    static auto* table = new std::unordered_map<std::string, KxdFile::Index, Fnv1aHash>;
    return *table;
}

// Entry name -> a loose file of that name could be opened the last time it was tried.
std::unordered_map<std::string, bool, Fnv1aHash>& looseFiles() {
    static auto* table = new std::unordered_map<std::string, bool, Fnv1aHash>;
    return *table;
}

// Atomic because setEndOnOpenFailure() writes it without taking the archive lock, while getFile()
// may be reading it on another thread.
std::atomic<bool> endOnOpenFailure{true};

// Folds ASCII letters only, independent of the locale; other bytes, such as those of accented
// letters, must match exactly. The index keys and the names looked up have to go through the same
// folding.
std::string lowerName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// _Exit runs no destructors or exit handlers, which other threads might still depend on, so the
// open stdio streams are flushed by hand first.
[[noreturn]] void endProgram() {
    std::fflush(nullptr);
    std::_Exit(1);
}

// Opens the libzip handle of an indexed archive once; its error code goes to `error`.
void openHandle(const std::string& path, KxdFile::Index& index, int* error) {
    if (index.zipTried)
        return;
    // Set before the attempt, so a failed open is not repeated. The caller's error code is
    // therefore filled only by the call that made the attempt; later calls leave it at 0 and just
    // find a null handle.
    index.zipTried = true;
    index.zip = zip_open(path.c_str(), ZIP_RDONLY, error);
}

// The declared size of an entry, or false when it cannot be stated or is over the limit (logged).
bool declaredSize(const std::string& path, KxdFile::Index& index, uint64_t position, const std::string& name,
                  uint64_t* size) {
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in `valid` which fields it filled in; without the size bit, st.size means
    // nothing.
    if (zip_stat_index(index.zip, position, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size > KxdFile::kMaxEntryBytes) {
        SDL_Log("KxdFile: Refusing %s in %s: it declares %llu bytes", name.c_str(), path.c_str(),
                static_cast<unsigned long long>(st.size));
        return false;
    }
    *size = st.size;
    return true;
}

// Reads exactly `size` bytes of the entry into `out`; false (logged) when it cannot be opened, is short or
// fails its checksum.
bool readWhole(const std::string& path, KxdFile::Index& index, uint64_t position, const std::string& name, char* out,
               uint64_t size) {
    zip_file_t* file = zip_fopen_index(index.zip, position, 0);
    if (!file) {
        SDL_Log("KxdFile: Could not open %s in %s: %s", name.c_str(), path.c_str(), zip_strerror(index.zip));
        return false;
    }
    // An empty entry skips this read and is judged by the probe alone.
    zip_int64_t got = size > 0 ? zip_fread(file, out, size) : 0;
    // A checksum error shows when the end of the data is reached, and again when the entry is closed.
    char probe;
    // The probe must return 0. A result of 1 means the entry holds more than it declared, and a
    // negative one means an error at its end. With 100 bytes declared, got must be 100 and the
    // 101st byte must not exist.
    bool atEnd = got == static_cast<zip_int64_t>(size) && zip_fread(file, &probe, 1) == 0;
    // Closed on its own line so that the entry is released even when the read has already failed.
    bool closed = zip_fclose(file) == 0;
    if (!atEnd || !closed) {
        SDL_Log("KxdFile: Could not read %s in %s whole (%lld of %llu bytes)", name.c_str(), path.c_str(),
                static_cast<long long>(got), static_cast<unsigned long long>(size));
        return false;
    }
    return true;
}

// The entry's bytes with room for one more byte, which is zero; null when it cannot be read whole.
char* readIndexed(const std::string& path, KxdFile::Index& index, uint64_t position, const std::string& name,
                  int* sizeOut) {
    uint64_t size = 0;
    if (!declaredSize(path, index, position, name, &size))
        return nullptr;
    // The size limit applied by declaredSize() keeps both size + 1 and the later cast to int in
    // range. The buffer comes from malloc, so it must be released with free, not delete.
    char* buffer = static_cast<char*>(std::malloc(size + 1));
    if (!buffer)
        return nullptr;
    if (!readWhole(path, index, position, name, buffer, size)) {
        std::free(buffer);
        return nullptr;
    }
    buffer[size] = 0;
    if (sizeOut)
        *sizeOut = static_cast<int>(size);
    return buffer;
}

// Takes ownership of `bytes` and frees them whether or not decoding works. The stream only points
// into that buffer, so the buffer may go only after the loader, told by the 1 to close the stream,
// has finished. A null `type` leaves the format to be recognised from the content.
SDL_Surface* decode(char* bytes, int size, const char* type) {
    SDL_RWops* rw = SDL_RWFromMem(bytes, size);
    SDL_Surface* surface = nullptr;
    if (rw)
        surface = type ? IMG_LoadTyped_RW(rw, 1, type) : IMG_Load_RW(rw, 1);
    std::free(bytes);
    return surface;
}

} // namespace

// For "face.tga" the dot is at 4 and the length is 8 - 4 - 1 = 3, giving "TGA". "photo.jpeg" has
// four characters after the dot and gives an empty string, the same answer as a name with no dot.
std::string upperExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    size_t length = path.size() - dot - 1;
    if (length < 1 || length > 3)
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

bool debugResources() {
    static const bool set = std::getenv("KX_DEBUG_RESOURCES") != nullptr;
    return set;
}

char* readLooseFile(const std::string& name, int* size) {
    if (!platform::isSafeRelativeName(name)) {
        SDL_Log("KxdFile: Refusing loose file %s: it lies outside the game folder", name.c_str());
        return nullptr;
    }
    std::filesystem::path real = platform::resolveCaseInsensitive(".", name);
    struct stat st {};
    // Checked before opening, so that a folder or a device is turned away without being opened.
    if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    if (static_cast<uint64_t>(st.st_size) > KxdFile::kMaxEntryBytes) {
        SDL_Log("KxdFile: Refusing loose file %s: %lld bytes", name.c_str(), static_cast<long long>(st.st_size));
        return nullptr;
    }
    FILE* file = std::fopen(real.c_str(), "rb");
    if (!file)
        return nullptr;
    // Measured again on the open file, since it may have changed after stat; this length, not the
    // earlier one, sizes the buffer and is checked against the limit.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    char* buffer = nullptr;
    // calloc supplies the closing zero byte. An empty file gets a one-byte buffer, so it counts as
    // found with size 0 rather than as missing.
    if (length >= 0 && static_cast<uint64_t>(length) <= KxdFile::kMaxEntryBytes && std::fseek(file, 0, SEEK_SET) == 0)
        buffer = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    bool whole = buffer && std::fread(buffer, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    std::fclose(file);
    if (!whole) {
        std::free(buffer);
        return nullptr;
    }
    if (size)
        *size = static_cast<int>(length);
    return buffer;
}

// Builds the index once per path and remembers a failure as well: later calls get null without
// touching the disk. The own reader is tried first, and libzip lists the names only when that
// fails.
KxdFile::Index* KxdFile::open(int* error) const {
    Index& index = archives()[path_];
    if (index.loaded)
        return index.names.empty() && !index.zip ? nullptr : &index;
    index.loaded = true;
    if (!readCentralDirectory(index.names)) {
        // Drops whatever a failed listing left behind, because positions in `names` must agree
        // with libzip's own entry numbers.
        index.names.clear();
        if (!index.zipTried) {
            index.zipTried = true;
            index.zip = zip_open(path_.c_str(), ZIP_RDONLY, error);
        }
        if (!index.zip) {
            SDL_Log("KxdFile: %s is not an archive that can be read", path_.c_str());
            return nullptr;
        }
        zip_int64_t count = zip_get_num_entries(index.zip, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(index.zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            // A name libzip cannot give is stored as an empty string, not skipped; skipping it
            // would shift the position of each entry after it.
            index.names.emplace_back(name ? name : "");
        }
    }
    index.byName.reserve(index.names.size());
    // emplace keeps the first of several names that fold alike: with "A.bmp" at 0 and "a.BMP" at
    // 3, a lookup finds entry 0.
    for (size_t i = 0; i < index.names.size(); ++i)
        index.byName.emplace(lowerName(index.names[i]), i);
    return &index;
}

char* KxdFile::getFile(const std::string& name, int* size) const {
    std::unique_lock<std::mutex> lock(archiveLock());

    // A name not yet tried, or found last time, is looked for on disk; one that was missing goes
    // straight to the archive from then on. The key is the name as passed, so two spellings are
    // remembered separately.
    auto loose = looseFiles().find(name);
    if (loose == looseFiles().end() || loose->second) {
        int looseSize = 0;
        char* bytes = readLooseFile(name, &looseSize);
        looseFiles()[name] = bytes != nullptr;
        if (bytes) {
            if (size)
                *size = looseSize;
            SDL_Log("KxdFile: Loaded loose file override: %s", name.c_str());
            return bytes;
        }
    }

    int error = 0;
    Index* index = open(&error);
    if (index)
        openHandle(path_, *index, &error);

    char* bytes = nullptr;
    if (index && index->zip) {
        auto it = index->byName.find(lowerName(name));
        if (it != index->byName.end())
            bytes = readIndexed(path_, *index, it->second, name, size);
    }

    // Non-zero only in the call whose own attempt to open the archive failed, through open() or
    // openHandle(), so the message is not repeated with each later read.
    if (error != 0) {
        SDL_Log("Could not open file %s, got error %i", path_.c_str(), error);
        // Looked up afresh because `index` is null when open() itself failed.
        bool outside = archives()[path_].outsideInput;
        if (!outside && endOnOpenFailure)
            endProgram();
    }
    return bytes;
}

// The names are copied while the lock is still held, so the caller's list is unaffected by later
// changes to the table.
std::vector<std::string> KxdFile::listEntries() const {
    std::lock_guard<std::mutex> lock(archiveLock());
    int error = 0;
    Index* index = open(&error);
    return index ? index->names : std::vector<std::string>{};
}

bool KxdFile::hasEntry(const std::string& name) const {
    std::lock_guard<std::mutex> lock(archiveLock());
    int error = 0;
    Index* index = open(&error);
    return index && index->byName.count(lowerName(name)) > 0;
}

// The size limit is not applied here, so an entry that readEntry() would refuse still reports its
// full size.
uint64_t KxdFile::entrySize(const std::string& name) const {
    std::lock_guard<std::mutex> lock(archiveLock());
    int error = 0;
    Index* index = open(&error);
    if (!index)
        return 0;
    auto it = index->byName.find(lowerName(name));
    if (it == index->byName.end())
        return 0;
    openHandle(path_, *index, &error);
    zip_stat_t st;
    zip_stat_init(&st);
    if (!index->zip || zip_stat_index(index->zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return 0;
    return st.size;
}

// Unlike getFile(), leaves libzip's error code unused: an archive that cannot be opened gives null
// and does not end the program.
char* KxdFile::readEntry(const std::string& name, int* size) const {
    std::lock_guard<std::mutex> lock(archiveLock());
    int error = 0;
    Index* index = open(&error);
    if (!index)
        return nullptr;
    openHandle(path_, *index, &error);
    if (!index->zip)
        return nullptr;
    auto it = index->byName.find(lowerName(name));
    if (it == index->byName.end())
        return nullptr;
    return readIndexed(path_, *index, it->second, name, size);
}

void KxdFile::readEntries(const std::set<std::string>& names,
                          const std::function<void(const std::string&, const char*, int)>& sink) const {
    std::lock_guard<std::mutex> lock(archiveLock());
    int error = 0;
    Index* index = open(&error);
    if (!index)
        return;
    openHandle(path_, *index, &error);
    if (!index->zip)
        return;
    std::vector<char> buffer;
    for (const std::string& name : names) {
        // No folding here, so the names must already be lower-cased to match the index keys.
        auto it = index->byName.find(name);
        uint64_t size = 0;
        if (it == index->byName.end() || !declaredSize(path_, *index, it->second, name, &size))
            continue;
        // One buffer serves all the entries. The extra byte keeps data() usable for an empty entry
        // but is no terminator: after a 10-byte entry, a 4-byte one is followed by an old byte, so
        // the sink must go by the size.
        buffer.resize(size + 1);
        if (readWhole(path_, *index, it->second, name, buffer.data(), size))
            sink(name, buffer.data(), static_cast<int>(size));
    }
}

IniReader* KxdFile::loadIni(const std::string& name) const {
    int size = 0;
    char* bytes = getFile(name, &size);
    if (!bytes) {
        if (debugResources())
            SDL_Log("Could not load content of file %s in %s", name.c_str(), path_.c_str());
        return nullptr;
    }
    // The bytes are freed straight after construction; the caller owns the reader.
    IniReader* reader = new IniReader(bytes, static_cast<size_t>(size));
    std::free(bytes);
    return reader;
}

SDL_Surface* KxdFile::loadSurface(const std::string& name) const {
    std::string ext = upperExtension(name);
    // An empty extension passes, which includes names whose ending is longer than three
    // characters; their format is then detected from the content.
    if (!ext.empty() && ext != "BMP" && ext != "TGA") {
        SDL_Log("Unkown image file extension %s for file %s, returning nullptr", ext.c_str(), name.c_str());
        return nullptr;
    }
    if (ext.empty() && debugResources())
        SDL_Log("Encountered Kestrelia format image file %s", name.c_str());
    int size = 0;
    char* bytes = getFile(name, &size);
    if (!bytes) {
        if (debugResources())
            SDL_Log("Could not load content of file %s in %s", name.c_str(),
                    ext.empty() && path_.empty() ? "unknown kxd file" : path_.c_str());
        return nullptr;
    }
    if (ext == "TGA" && !tgaPixelsComplete(reinterpret_cast<const unsigned char*>(bytes), static_cast<size_t>(size))) {
        SDL_Log("KxdFile: %s in %s: the picture ends before its last pixel", name.c_str(), path_.c_str());
        std::free(bytes);
        return nullptr;
    }
    return decode(bytes, size, ext.empty() ? nullptr : ext.c_str());
}

// Reads the archive only, without loose files or the extension check of loadSurface().
SDL_Surface* KxdFile::loadImage(const std::string& name) const {
    int size = 0;
    char* bytes = readEntry(name, &size);
    return bytes ? decode(bytes, size, nullptr) : nullptr;
}

void KxdFile::markOutsideInput() const {
    std::lock_guard<std::mutex> lock(archiveLock());
    // Creates the table entry if needed but leaves `loaded` false, so marking an archive before
    // its first use does not stop it from being indexed later.
    archives()[path_].outsideInput = true;
}

bool KxdFile::unreadable() const {
    std::lock_guard<std::mutex> lock(archiveLock());
    // Uses find, so asking about an archive neither adds nor opens it; one that was never indexed
    // answers false.
    auto it = archives().find(path_);
    if (it == archives().end() || !it->second.loaded)
        return false;
    const Index& index = it->second;
    return (index.zipTried && !index.zip) || (index.names.empty() && !index.zip);
}

// Index does not close its own handle, so handles are discarded before the table is cleared. The
// outside-input marks go with the table and must be set again.
void KxdFile::forgetIndexes() {
    std::lock_guard<std::mutex> lock(archiveLock());
    for (auto& [path, index] : archives())
        if (index.zip)
            zip_discard(index.zip);
    archives().clear();
}

void KxdFile::setEndOnOpenFailure(bool end) {
    endOnOpenFailure = end;
}

} // namespace kx1
