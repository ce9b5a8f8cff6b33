/*
 * Reads resources such as strings, cursors, bitmaps and raw data out of a PE library without
 * loading it as code. Opening copies the whole image into a handle and locates its resource
 * section; lookups then walk a tree of directories from type to name to language, ending at a
 * record that gives the data's place and size. Reads of the image go through one bounds-checked
 * function, so damaged offsets end in a failed lookup. Results of the pe functions come from the C
 * allocator and belong to the caller, who releases them with std::free; the PeResource methods
 * wrap them in strings, vectors and surfaces.
 */
#include "foundation/PeResource.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kMachineAmd64 = 0x8664;
// In the first word of a directory entry this bit marks the offset of a name string instead of a
// numeric id. It is not part of the offset, so inSection clears it.
constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint32_t kUsEnglish = 1033;
// Larger files are refused: no library of the game comes near this.
constexpr uint64_t kMaxLibraryBytes = uint64_t{1} << 30;

// The file headers put in front of resource data so that an image decoder reads it. Their fields are fixed.
constexpr uint8_t kCursorHeader[22] = {0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x20, 0x20, 0x00, 0x00, 0x01,
                                       0x00, 0x02, 0x00, 0xA8, 0x08, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00};
constexpr uint8_t kBitmapHeader[14] = {0x42, 0x4D, 0x38, 0xF9, 0x15, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00};
constexpr uint8_t kIconHeader[22] = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20, 0x20, 0x00, 0x00, 0x01,
                                     0x00, 0x08, 0x00, 0xA8, 0x08, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00};

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Reads `length` bytes at `offset`; false unless they all lie inside the file.
bool readAt(PeResource* h, uint64_t offset, void* dest, size_t length) {
    // The length is compared with what remains after the offset, since offset + length could wrap
    // around. In a file of 100 bytes, offset 90 and length 20 fail because 20 > 10.
    if (offset > h->fileSize || length > h->fileSize - offset)
        return false;
    if (length > 0)
        std::memcpy(dest, h->bytes.data() + offset, length);
    return true;
}

// Reads the whole file into `out`; false on any failure.
bool readWhole(int fd, uint64_t size, std::vector<uint8_t>& out) {
    if (size > kMaxLibraryBytes)
        return false;
    out.resize(static_cast<size_t>(size));
    uint64_t offset = 0;
    while (offset < size) {
        // pread may deliver less than asked, so the loop continues from the new offset. An
        // interrupted call is repeated; a result of 0 means the file ended before its stated size
        // and counts as a failure.
        const ssize_t n =
            pread(fd, out.data() + offset, static_cast<size_t>(size - offset), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// File offset of a place given from the start of the resource section.
uint64_t inSection(const PeResource* h, uint32_t offset) {
    // The sum is made in 64 bits so that it cannot wrap. With the section at 0x400, offset
    // 0x80000030 gives 0x430.
    return uint64_t{h->rsrcFileOffset} + (offset & ~kHighBit);
}

// A directory starts with a 16-byte header whose last two 16-bit fields count the named entries
// and the id entries that follow it.
bool readDirectoryCounts(PeResource* h, uint32_t offset, uint16_t* named, uint16_t* ids) {
    uint8_t header[16];
    if (!readAt(h, inSection(h, offset), header, sizeof header))
        return false;
    *named = le16(header + 12);
    *ids = le16(header + 14);
    return true;
}

// Reads `count` entries starting `first` entries after the directory header.
std::vector<PeDirectoryEntry> readEntries(PeResource* h, uint32_t offset, size_t first, size_t count) {
    std::vector<uint8_t> raw(count * 8);
    // Entries are 8 bytes each, the named ones first. With 2 named entries, the ids begin 16 + 2 *
    // 8 = 32 bytes into the directory. Entries that run past the file give an empty list, the same
    // answer as a count of 0.
    if (!readAt(h, inSection(h, offset) + 16 + first * 8, raw.data(), raw.size()))
        return {};
    std::vector<PeDirectoryEntry> entries(count);
    for (size_t i = 0; i < count; ++i)
        entries[i] = {le32(&raw[i * 8]), le32(&raw[i * 8 + 4])};
    return entries;
}

// The name string a named entry points to, in UTF-8; false when it lies outside the file.
bool readName(PeResource* h, uint32_t nameOffset, std::string* name) {
    uint8_t lengthBytes[2];
    uint64_t at = inSection(h, nameOffset);
    if (!readAt(h, at, lengthBytes, 2))
        return false;
    // The stored length counts UTF-16 units, not bytes, and there is no terminator to look for.
    std::vector<uint8_t> units(size_t{le16(lengthBytes)} * 2);
    if (!readAt(h, at + 2, units.data(), units.size()))
        return false;
    // The first conversion has no buffer and serves to learn the length; the second fills the
    // string sized from it.
    ConvertResult size =
        convertToUtf8(units.data(), units.size(), kEncodingUtf16Le, kInvalidReplace, "?", false, nullptr, 0);
    name->assign(size.length, '\0');
    convertToUtf8(units.data(), units.size(), kEncodingUtf16Le, kInvalidReplace, "?", false, name->data(),
                  name->size());
    return true;
}

// Lookups return a copy of their own because the array the entry came from is freed before they
// return. Null when memory runs out.
PeDirectoryEntry* copyEntry(const PeDirectoryEntry& entry) {
    auto* copy = static_cast<PeDirectoryEntry*>(std::malloc(sizeof(PeDirectoryEntry)));
    if (copy)
        *copy = entry;
    return copy;
}

// The language entry a resource asked in any language is read from.
PeDirectoryEntry* findAnyLanguage(PeResource* h, uint32_t offset) {
    uint16_t count = 0;
    PeDirectoryEntry* entries = peReadDirectory(h, offset, &count);
    if (!entries)
        return nullptr;
    const PeDirectoryEntry* chosen = &entries[0];
    // Language 0 is preferred, then US English, then whatever comes first. Languages 1031 and 1033
    // give 1033; 1031 and 1036 give 1031. Entry 0 exists because peReadDirectory answers null for
    // a directory without id entries.
    for (uint32_t wanted : {0u, kUsEnglish}) {
        const PeDirectoryEntry* match = nullptr;
        for (uint16_t i = 0; i < count && !match; ++i)
            if (entries[i].nameOrId == wanted)
                match = &entries[i];
        if (match) {
            chosen = match;
            break;
        }
    }
    // `chosen` points into `entries`, so the copy has to be made before the array is freed.
    PeDirectoryEntry* copy = copyEntry(*chosen);
    std::free(entries);
    return copy;
}

// The text of string `stringId` in a string-table block (taken over), or null when it is empty, missing or
// runs past the end of the block.
void* stringFromBlock(uint8_t* block, size_t* size, uint32_t stringId) {
    const size_t length = *size;
    *size = 0;
    // A block holds 16 consecutive strings, the first with an id divisible by 16. For string 37
    // counting starts at 32, and five strings are stepped over by their lengths.
    uint32_t running = stringId & ~15u;
    size_t pos = 0;
    // `pos` never passes `length`, because a string is checked against the rest of the block
    // before it is skipped. The unsigned subtraction therefore cannot wrap.
    while (length - pos >= 2) {
        const size_t units = le16(block + pos);
        pos += 2;
        if (units * 2 > length - pos)
            break;
        if (running == stringId) {
            if (units == 0)
                break;
            size_t capacity = units + 1;
            char* text = static_cast<char*>(std::malloc(capacity));
            ConvertResult r =
                convertToUtf8(block + pos, units * 2, kEncodingUtf16Le, kInvalidReplace, "?", true, text, capacity);
            // One byte per unit is enough for plain ASCII only: ten accented Latin letters need
            // twenty bytes against a first capacity of 11. On ERANGE the converter's reported
            // length becomes the new capacity and the text is converted again.
            if (r.error == ERANGE) {
                capacity = r.length;
                std::free(text);
                text = static_cast<char*>(std::malloc(capacity));
                r = convertToUtf8(block + pos, units * 2, kEncodingUtf16Le, kInvalidReplace, "?", true, text, capacity);
            }
            // The block is the source of both conversions, so it is freed only after the second.
            std::free(block);
            if (!text || r.error != 0) {
                std::free(text);
                return nullptr;
            }
            *size = r.length;
            return text;
        }
        pos += units * 2;
        ++running;
    }
    std::free(block);
    return nullptr;
}

// The file image as a stream for the image decoder (which takes it over).
SDL_RWops* imageStream(const void* data, size_t size) {
    // The stream takes an int size, so larger data gets no stream. It reads the bytes in place
    // without copying them, and the buffer must outlive the decoding.
    return size <= INT_MAX ? SDL_RWFromConstMem(data, static_cast<int>(size)) : nullptr;
}

// A new buffer of `header` followed by `body`, with one zero byte after it.
void* withHeader(const uint8_t* header, size_t headerSize, const uint8_t* body, size_t bodySize, size_t* size) {
    // The body is copied and stays with the caller to free. The extra zero byte is not counted in
    // `size`, which is left unchanged when the allocation fails.
    auto* image = static_cast<uint8_t*>(std::malloc(headerSize + bodySize + 1));
    if (!image)
        return nullptr;
    std::memcpy(image, header, headerSize);
    if (bodySize)
        std::memcpy(image + headerSize, body, bodySize);
    image[headerSize + bodySize] = 0;
    *size = headerSize + bodySize;
    return image;
}

char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case is ignored for A to Z alone; other characters must match byte for byte in UTF-8.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

// Checks the headers of the bytes in the handle and finds the resource section; frees the handle and answers
// null when they are not those of a PE image with one.
PeResource* checkHeaders(PeResource* h) {
    // `ok` carries the first failure through the remaining steps: once it is false, && skips the
    // later reads, and the buffers they would have filled are not examined.
    bool ok = true;
    uint8_t dos[64];
    uint8_t signature[4];
    uint8_t coff[20];
    uint8_t optional[112];
    ok = ok && readAt(h, 0, dos, sizeof dos) && dos[0] == 'M' && dos[1] == 'Z';
    // The DOS header stores the position of the PE signature at byte 60.
    const uint64_t peOffset = ok ? le32(dos + 60) : 0;
    ok = ok && readAt(h, peOffset, signature, 4) && signature[0] == 'P' && signature[1] == 'E' && signature[2] == 0;
    ok = ok && readAt(h, peOffset + 4, coff, sizeof coff);
    const uint16_t machine = ok ? le16(coff) : 0;
    const uint16_t sections = ok ? le16(coff + 2) : 0;
    size_t optionalSize = 0;
    uint64_t directories = 0;
    if (ok && machine == kMachineI386) {
        // The fixed part of the optional header is 96 bytes in a 32-bit image and 112 in a 64-bit
        // one. Its last four bytes count the data directories, 8 bytes each, that follow it. The
        // magic number must agree with the machine type.
        optionalSize = 96;
        ok = readAt(h, peOffset + 24, optional, optionalSize) && le16(optional) == 0x10B;
        directories = ok ? le32(optional + 92) : 0;
    } else if (ok && machine == kMachineAmd64) {
        optionalSize = 112;
        ok = readAt(h, peOffset + 24, optional, optionalSize) && le16(optional) == 0x20B;
        directories = ok ? le32(optional + 108) : 0;
    } else {
        ok = false;
    }

    bool found = false;
    // The section table follows the data directories. With the signature at 128, a 32-bit image
    // and 16 directories, it starts at 128 + 24 + 96 + 16 * 8 = 376.
    const uint64_t sectionTable = peOffset + 24 + optionalSize + directories * 8;
    for (uint16_t i = 0; ok && !found && i < sections; ++i) {
        uint8_t section[40];
        ok = readAt(h, sectionTable + uint64_t{i} * 40, section, sizeof section);
        // Section names are padded with zeros to 8 bytes; comparing all 8 keeps a longer name that
        // merely begins with .rsrc from matching.
        if (ok && std::memcmp(section, ".rsrc\0\0\0", 8) == 0) {
            found = true;
            // Both places are needed later: the directories are found by file offset, while the
            // data records hold virtual addresses that must be converted.
            h->rsrcVirtualAddress = le32(section + 12);
            h->rsrcFileOffset = le32(section + 20);
        }
    }
    if (!ok || !found || h->rsrcVirtualAddress == 0 || h->rsrcFileOffset == 0) {
        peClose(h);
        return nullptr;
    }
    return h;
}

} // namespace

// The descriptor is closed before the headers are checked, because later reads use the copy in the
// handle. Changes to the file on disk after that do not reach an open handle.
PeResource* peOpen(const char* path) {
    if (!path)
        return nullptr;
    // Non-blocking so that a FIFO under a library's name cannot stall the open; it is refused below.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    auto* h = new PeResource;
    struct stat st {};
    uint8_t mz[2];
    // Only a file that starts as a PE image does is read whole.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && pread(fd, mz, 2, 0) == 2 && mz[0] == 'M' && mz[1] == 'Z' &&
              readWhole(fd, static_cast<uint64_t>(st.st_size), h->bytes);
    ::close(fd);
    if (!ok) {
        peClose(h);
        return nullptr;
    }
    h->fileSize = h->bytes.size();
    return checkHeaders(h);
}

// The bytes are copied, so the caller may release `data` as soon as this returns. An empty input
// passes the first test and is refused by checkHeaders.
PeResource* peOpenMemory(const void* data, size_t size) {
    if (!data && size > 0)
        return nullptr;
    auto* h = new PeResource;
    if (size > 0)
        h->bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    h->fileSize = size;
    return checkHeaders(h);
}

// Resources already fetched are separate allocations and outlive the handle. A null handle is
// accepted.
void peClose(PeResource* handle) {
    delete handle;
}

// Returns the entries identified by number and skips the named ones, so a directory holding named
// entries alone gives null, like an unreadable one. `count` is cleared first and is therefore
// valid on failure too.
PeDirectoryEntry* peReadDirectory(PeResource* handle, uint32_t offset, uint16_t* count) {
    if (count)
        *count = 0;
    uint16_t named = 0;
    uint16_t ids = 0;
    if (!handle || !readDirectoryCounts(handle, offset, &named, &ids) || ids == 0)
        return nullptr;
    std::vector<PeDirectoryEntry> entries = readEntries(handle, offset, named, ids);
    if (entries.empty())
        return nullptr;
    auto* array = static_cast<PeDirectoryEntry*>(std::malloc(entries.size() * sizeof(PeDirectoryEntry)));
    if (!array)
        return nullptr;
    std::memcpy(array, entries.data(), entries.size() * sizeof(PeDirectoryEntry));
    if (count)
        *count = ids;
    return array;
}

// Numeric ids and names sit in separate parts of a directory, so each kind has its own search. The
// result is a copy for the caller to free, or null when nothing matches.
PeDirectoryEntry* peFindEntry(PeResource* handle, uint32_t offset, const PeName& id) {
    if (!handle)
        return nullptr;
    if (!id.named) {
        uint16_t count = 0;
        PeDirectoryEntry* entries = peReadDirectory(handle, offset, &count);
        PeDirectoryEntry* found = nullptr;
        for (uint16_t i = 0; i < count && !found; ++i)
            if (entries[i].nameOrId == id.id)
                found = copyEntry(entries[i]);
        // When the directory could not be read, `entries` is null and `count` is 0: the loop does
        // not run and freeing null does nothing.
        std::free(entries);
        return found;
    }
    uint16_t named = 0;
    uint16_t ids = 0;
    if (!readDirectoryCounts(handle, offset, &named, &ids))
        return nullptr;
    for (const PeDirectoryEntry& entry : readEntries(handle, offset, 0, named)) {
        std::string name;
        if ((entry.nameOrId & kHighBit) && readName(handle, entry.nameOrId, &name) && sameName(name, id.name))
            return copyEntry(entry);
    }
    return nullptr;
}

// Three lookups, starting from the root directory at offset 0, each use the offset found by the
// one before: type, name, language. The last offset leads to a 16-byte record with the data's
// address and size. The data is copied out and handed to peConvertResource, and `outSize` is set
// only on success.
void* peGetResource(PeResource* handle, const PeName& type, uint32_t language, const PeName& id, size_t* outSize) {
    if (outSize)
        *outSize = 0;
    if (!handle)
        return nullptr;
    const bool stringTable = !type.named && type.id == kPeStringTable && !id.named;
    PeDirectoryEntry* typeEntry = peFindEntry(handle, 0, type);
    if (!typeEntry)
        return nullptr;
    // Strings are stored in blocks of 16 numbered from 1, so string 37 is in block 37 / 16 + 1 =
    // 3. stringFromBlock picks it out of that block afterwards.
    PeDirectoryEntry* nameEntry = peFindEntry(handle, typeEntry->offset, stringTable ? PeName(id.id / 16 + 1) : id);
    std::free(typeEntry);
    if (!nameEntry)
        return nullptr;
    PeDirectoryEntry* languageEntry = language == kPeAnyLanguage ? findAnyLanguage(handle, nameEntry->offset)
                                                                 : peFindEntry(handle, nameEntry->offset, language);
    std::free(nameEntry);
    if (!languageEntry)
        return nullptr;
    uint8_t dataEntry[16];
    const bool read = readAt(handle, inSection(handle, languageEntry->offset), dataEntry, sizeof dataEntry);
    std::free(languageEntry);
    if (!read)
        return nullptr;

    // The record holds a virtual address, so the section's own address is taken off and its file
    // offset added: 0x5100 in a section at 0x5000, stored at file offset 0x1200, gives 0x1300.
    // Signed arithmetic makes an address before the start of the file negative, which the next
    // test refuses.
    const int64_t at = int64_t{le32(dataEntry)} + handle->rsrcFileOffset - handle->rsrcVirtualAddress;
    size_t size = le32(dataEntry + 4);
    // Checked before the allocation, so a damaged size cannot ask for more memory than the file is
    // long.
    if (at < 0 || static_cast<uint64_t>(at) > handle->fileSize || size > handle->fileSize - static_cast<uint64_t>(at))
        return nullptr;
    auto* data = static_cast<uint8_t*>(std::malloc(size + 1));
    if (!data)
        return nullptr;
    if (!readAt(handle, static_cast<uint64_t>(at), data, size)) {
        std::free(data);
        return nullptr;
    }
    data[size] = 0;
    // The conversion takes over `data`, which must not be used or freed here afterwards. A named
    // type is passed as 0, which has no conversion, and its bytes come back unchanged.
    void* converted = peConvertResource(type.named ? 0 : type.id, data, &size, stringTable ? id.id : 0);
    if (converted && outSize)
        *outSize = size;
    return converted;
}

uint32_t* peListResources(PeResource* handle, uint32_t type, size_t* count) {
    if (count)
        *count = 0;
    PeDirectoryEntry* typeEntry = peFindEntry(handle, 0, type);
    if (!typeEntry)
        return nullptr;
    uint16_t n = 0;
    PeDirectoryEntry* entries = peReadDirectory(handle, typeEntry->offset, &n);
    std::free(typeEntry);
    if (!entries)
        return nullptr;
    // A string-table entry names a block, not a string, so it expands to 16 ids: block 3 gives 32
    // to 47. Ids of empty strings are included, and fetching one of those gives null.
    const size_t total = type == kPeStringTable ? size_t{n} * 16 : n;
    auto* ids = static_cast<uint32_t*>(std::malloc(total * sizeof(uint32_t)));
    if (ids) {
        for (size_t i = 0; i < total; ++i)
            ids[i] = type == kPeStringTable ? (entries[i / 16].nameOrId - 1) * 16 + static_cast<uint32_t>(i % 16)
                                            : entries[i].nameOrId;
        if (count)
            *count = total;
    }
    std::free(entries);
    return ids;
}

// Checks that the data of each string block, in each of its languages, lies inside the file, and
// stops at the first that does not. The strings are not decoded. A library without a string table
// passes, since nothing is cut off.
bool peStringTablesInFile(PeResource* handle) {
    if (!handle)
        return false;
    PeDirectoryEntry* typeEntry = peFindEntry(handle, 0, kPeStringTable);
    if (!typeEntry)
        return true;
    uint16_t blocks = 0;
    PeDirectoryEntry* blockEntries = peReadDirectory(handle, typeEntry->offset, &blocks);
    std::free(typeEntry);
    bool whole = true;
    for (uint16_t b = 0; b < blocks && whole; ++b) {
        uint16_t languages = 0;
        PeDirectoryEntry* languageEntries = peReadDirectory(handle, blockEntries[b].offset, &languages);
        whole = languageEntries != nullptr;
        for (uint16_t l = 0; l < languages && whole; ++l) {
            uint8_t dataEntry[16];
            whole = readAt(handle, inSection(handle, languageEntries[l].offset), dataEntry, sizeof dataEntry);
            // The same address conversion and bounds test as in peGetResource.
            const int64_t at = int64_t{le32(dataEntry)} + handle->rsrcFileOffset - handle->rsrcVirtualAddress;
            const uint64_t size = le32(dataEntry + 4);
            whole = whole && at >= 0 && static_cast<uint64_t>(at) <= handle->fileSize &&
                    size <= handle->fileSize - static_cast<uint64_t>(at);
        }
        std::free(languageEntries);
    }
    std::free(blockEntries);
    return whole;
}

// Takes ownership of `data` whatever the outcome: it is returned as it is for types without a
// conversion, and otherwise freed once the result has been built. Callers continue with the
// returned pointer alone, which may be null.
void* peConvertResource(uint32_t type, void* data, size_t* size, uint32_t stringId) {
    if (!data)
        return nullptr;
    auto* bytes = static_cast<uint8_t*>(data);
    void* image = nullptr;
    switch (type) {
    case kPeStringTable:
        return stringFromBlock(bytes, size, stringId);
    case kPeCursor:
        // The resource starts with the hot spot, which the file image carries in its directory instead.
        if (*size >= 4)
            image = withHeader(kCursorHeader, sizeof kCursorHeader, bytes + 4, *size - 4, size);
        else
            *size = 0;
        break;
    case kPeBitmap:
        image = withHeader(kBitmapHeader, sizeof kBitmapHeader, bytes, *size, size);
        break;
    case kPeIcon:
        image = withHeader(kIconHeader, sizeof kIconHeader, bytes, *size, size);
        break;
    default:
        return data;
    }
    // The new image holds its own copy of the bytes, so the original can go, also when no image
    // was made.
    std::free(data);
    return image;
}

PeResource* PeResource::open(const std::string& path) {
    return peOpen(path.c_str());
}

PeResource* PeResource::openMemory(const void* data, size_t size) {
    return peOpenMemory(data, size);
}

void PeResource::close(PeResource* handle) {
    peClose(handle);
}

SDL_Surface* PeResource::loadCursor(PeResource* handle, uint32_t id) {
    size_t size = 0;
    // Language 0 is matched exactly here, so a cursor stored under another language is reached
    // through its group below.
    void* data = peGetResource(handle, kPeCursor, 0, id, &size);
    if (!data) {
        // A resource compiler stores cursor `id` as a cursor group whose entries name the cursor images by
        // ids of their own, in the library's language: the first image stands for the cursor.
        size_t groupSize = 0;
        if (auto* group =
                static_cast<uint8_t*>(peGetResource(handle, kPeCursorGroup, kPeAnyLanguage, id, &groupSize))) {
            // A 6-byte header (reserved, type 2, entry count), then 14-byte entries ending in the image's id.
            if (groupSize >= 6 + 14 && le16(group + 2) == 2 && le16(group + 4) >= 1)
                data = peGetResource(handle, kPeCursor, kPeAnyLanguage, le16(group + 6 + 12), &size);
            std::free(group);
        }
    }
    if (!data) {
        SDL_Log("Could not load content of cursor");
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadTyped_RW(imageStream(data, size), 1, "CUR");
    // The decoder read straight from this buffer, so it is freed only now that the surface exists.
    std::free(data);
    return surface;
}

SDL_Surface* PeResource::loadBitmap(PeResource* handle, uint32_t id) {
    size_t size = 0;
    // Asks for US English alone; a bitmap stored in another language is reported as missing.
    void* data = peGetResource(handle, kPeBitmap, kUsEnglish, id, &size);
    if (!data) {
        SDL_Log("Could not load content of loading screen");
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadTyped_RW(imageStream(data, size), 1, "BMP");
    std::free(data);
    return surface;
}

// A missing string and an empty one both come back as empty text.
std::string PeResource::getString(PeResource* handle, uint32_t id) {
    void* text = peGetResource(handle, kPeStringTable, kUsEnglish, id, nullptr);
    if (!text)
        return {};
    std::string result(static_cast<const char*>(text));
    std::free(text);
    return result;
}

std::vector<uint32_t> PeResource::listStrings(PeResource* handle) {
    size_t count = 0;
    uint32_t* ids = peListResources(handle, kPeStringTable, &count);
    // On failure `ids` is null and `count` is 0, which makes an empty range and so an empty list.
    std::vector<uint32_t> result(ids, ids + count);
    std::free(ids);
    return result;
}

std::string PeResource::readResource(PeResource* handle, const PeName& type, const PeName& name) {
    size_t size = 0;
    void* data = peGetResource(handle, type, kPeAnyLanguage, name, &size);
    if (!data)
        return {};
    // Built with the explicit size, so zero bytes inside the data are kept. Cursor, bitmap and
    // icon types arrive with their file header already in front.
    std::string bytes(static_cast<const char*>(data), size);
    std::free(data);
    return bytes;
}

} // namespace kx1
