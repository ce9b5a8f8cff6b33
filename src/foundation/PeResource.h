#pragma once
// Resources of Windows DLLs read straight from the file, without loading the library: cursors, bitmaps,
// icons, string tables and named resources such as the "TEXT" entries of the language libraries. A small
// C-style reader walks the resource directory by type, name and language; thin wrappers turn what it finds
// into SDL surfaces, UTF-8 texts and id lists.
//
// Every read is bounded by the file and by the resource's own size: a damaged, truncated or foreign file
// gives a null handle or finds nothing, it never reads past what it was given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace kx1 {

// One entry of a resource directory: the name or id (bit 31 set: offset of a name string) and the offset of
// what it points to (bit 31 set: a subdirectory; the low 31 bits count from the start of the section).
struct PeDirectoryEntry {
    uint32_t nameOrId = 0;
    uint32_t offset = 0;
};

// A resource type or resource name: a number, or a name. Names match without regard to the case of A to Z,
// as resource compilers store them upper-cased.
struct PeName {
    PeName(uint32_t id) : id(id) {}
    PeName(int id) : id(static_cast<uint32_t>(id)) {}
    PeName(const char* name) : name(name ? name : ""), named(true) {}
    PeName(std::string name) : name(std::move(name)), named(true) {}

    uint32_t id = 0;
    std::string name; // UTF-8
    bool named = false;
};

// Resource types the system reads.
constexpr uint32_t kPeCursor = 1;
constexpr uint32_t kPeBitmap = 2;
constexpr uint32_t kPeIcon = 3;
constexpr uint32_t kPeStringTable = 6;
constexpr uint32_t kPeCursorGroup = 12;

// Language to pass for a resource asked by name alone, as a module's resource lookup does: the neutral language
// when the resource has it, else US English, else the first language listed.
constexpr uint32_t kPeAnyLanguage = 0xFFFFFFFFu;

// The open library: its bytes, read whole when it is opened. Allocated by peOpen, peOpenMemory or
// PeResource::open, freed by peClose or PeResource::close.
struct PeResource {
    std::vector<uint8_t> bytes;
    uint64_t fileSize = 0; // the number of bytes
    uint32_t rsrcVirtualAddress = 0;
    uint32_t rsrcFileOffset = 0;

    // A handle on the file, or null when it is not a PE image with a resource section.
    static PeResource* open(const std::string& path);
    // A handle on a copy of the bytes of such a file, or null as for open.
    static PeResource* openMemory(const void* data, size_t size);
    // Nothing for a null handle.
    static void close(PeResource* handle);
    // The cursor `id` (language 0) as a surface the caller frees, or null. Without such a cursor, the first
    // image of the cursor group `id` (any language).
    static SDL_Surface* loadCursor(PeResource* handle, uint32_t id);
    // The bitmap `id` (language 1033) as a surface the caller frees, or null.
    static SDL_Surface* loadBitmap(PeResource* handle, uint32_t id);
    // The string `id` (language 1033) in UTF-8, up to its first NUL; empty when missing.
    static std::string getString(PeResource* handle, uint32_t id);
    // Every string id of the file's string tables (all 16 slots of each block), in directory order.
    static std::vector<uint32_t> listStrings(PeResource* handle);
    // The bytes of the resource `name` of `type` in any language (see kPeAnyLanguage), as peGetResource answers
    // them: raw for a named type such as "TEXT". Empty when missing.
    // PeResource::readResource(handle, "TEXT", "SCENARIO1") reads a named text.
    static std::string readResource(PeResource* handle, const PeName& type, const PeName& name);
};

// Opens and checks the file; null when it is not a PE32 (i386) or PE32+ (x86-64) image whose first ".rsrc"
// section has a non-zero address and file offset.
PeResource* peOpen(const char* path);
// The same over a copy of the `size` bytes at `data`.
PeResource* peOpenMemory(const void* data, size_t size);
// Closes the file and frees the handle (nothing for null).
void peClose(PeResource* handle);

// The id entries of the directory at `offset` (named entries skipped) as a new array the caller frees, with
// their number in `count`; null with count 0 when there are none or the directory lies outside the file.
PeDirectoryEntry* peReadDirectory(PeResource* handle, uint32_t offset, uint16_t* count);
// A new copy of the directory's first entry with that id (an id entry) or that name (a named entry), or null.
PeDirectoryEntry* peFindEntry(PeResource* handle, uint32_t offset, const PeName& id);

// The resource as a new buffer (malloc, caller frees, one zero byte after the data), converted by
// peConvertResource; null when missing or out of bounds. String tables (type 6) are asked by string id and
// answer that string in UTF-8. The language must match exactly, unless it is kPeAnyLanguage.
void* peGetResource(PeResource* handle, const PeName& type, uint32_t language, const PeName& id, size_t* outSize);
// Resource ids of a type as a new array the caller frees; for string tables every string id of every block.
uint32_t* peListResources(PeResource* handle, uint32_t type, size_t* count);
// True when the data of every string-table block lies inside the file (and its directory can be read).
bool peStringTablesInFile(PeResource* handle);
// Turns raw resource data (taken over) into what the type's users read: a .cur, .bmp or .ico file image, the
// UTF-8 text of string `stringId` of a string-table block, or the raw data for other types. `size` is the
// data's size in and the answer's size out. Null when the data cannot be converted (a cursor shorter than its
// hot spot, a string that is missing or overruns its block).
void* peConvertResource(uint32_t type, void* data, size_t* size, uint32_t stringId);

// Text conversion to UTF-8.
enum TextEncoding : int {
    kEncodingDetect = 0, // by the leading byte-order mark, else UTF-8
    kEncodingUtf8 = 1,
    kEncodingUtf8Bom = 2, // the byte-order mark is required
    kEncodingUtf16Be = 3,
    kEncodingUtf16BeBom = 4,
    kEncodingUtf16Le = 5,
    kEncodingUtf16LeBom = 6,
    kEncodingUtf32Be = 7,
    kEncodingUtf32BeBom = 8,
    kEncodingUtf32Le = 9,
    kEncodingUtf32LeBom = 10,
};

// What to do with each invalid sequence of the source.
enum InvalidMode : int {
    kInvalidDrop = 0,
    kInvalidStop = 1,    // stop with EINVAL
    kInvalidReplace = 2, // write the replacement text
};

struct ConvertResult {
    size_t length = 0; // bytes written without the NUL; after ERANGE the size needed (with the NUL when asked)
    int error = 0;     // 0, EINVAL or ERANGE
};

// Converts `length` bytes of `source` to UTF-8 into `dest` (capacity bytes; may be null with capacity 0 to
// measure). A byte-order mark that is present is skipped; a missing required one, an unknown encoding or a
// UTF-16/32 source that ends inside a code unit is EINVAL. Output beyond the capacity is counted, not
// written, and gives ERANGE. With `terminate` a NUL follows the text and needs room as well.
ConvertResult convertToUtf8(const void* source, size_t length, int encoding, int invalidMode, const char* replacement,
                            bool terminate, char* dest, size_t capacity);

// Text in code page 1252 (the language libraries' texts) in UTF-8. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code points of the same value.
std::string windows1252ToUtf8(const std::string& text);

} // namespace kx1
