// Listing an archive from its end record and central directory alone. Kept free of libzip so that it can
// be fuzzed on its own.

#include "foundation/KxdFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kx1 {

namespace {

// The fixed part of the end record; the archive comment follows it and may be empty.
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kTailBytes = kEndRecordBytes + 65535; // the end record and the largest comment
constexpr size_t kCentralRecordBytes = 46;

uint16_t get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const unsigned char* p) {
    // Each byte is widened before the shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int. The bytes 50 4B 01 02 give 0x02014b50.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

bool KxdFile::readCentralDirectory(const ByteSource& source, std::vector<std::string>& names) {
    if (!source.read)
        return false;
    size_t n = static_cast<size_t>(std::min<uint64_t>(source.size, kTailBytes));
    if (n < kEndRecordBytes)
        return false;
    std::vector<unsigned char> tail(n);
    if (!source.read(source.size - n, n, reinterpret_cast<char*>(tail.data())))
        return false;

    // The first end signature from the back is taken, whatever follows it.
    const unsigned char* record = nullptr;
    // The decrement in the condition makes the first position tested n - 22 and the last one 0,
    // without the unsigned counter wrapping inside the loop. A match therefore has a whole end
    // record behind it, which the field reads below rely on.
    for (size_t pos = n - kEndRecordBytes + 1; pos-- > 0;) {
        const unsigned char* p = tail.data() + pos;
        if (p[0] == 'P' && p[1] == 'K' && p[2] == 0x05 && p[3] == 0x06) {
            record = p;
            break;
        }
    }
    if (!record)
        return false;

    uint16_t count = get16(record + 10);
    uint32_t size = get32(record + 12);
    uint32_t offset = get32(record + 16);
    // 0xFFFF entries or offset 0xFFFFFFFF mark a ZIP64 archive, which libzip reads.
    if (count == 0xFFFF || offset == 0xFFFFFFFFu || static_cast<uint64_t>(size) + offset > source.size)
        return false;

    // The check above keeps size within the source's length, so a wild size field cannot ask for
    // more memory than the archive has bytes.
    std::vector<unsigned char> dir(size);
    if (size > 0 && !source.read(offset, size, reinterpret_cast<char*>(dir.data())))
        return false;

    // Failures before this point leave the caller's list untouched; from here on, a false answer
    // can leave some of the names in it.
    names.clear();
    names.reserve(count);
    size_t pos = 0;
    while (names.size() < count && size - pos >= kCentralRecordBytes) {
        const unsigned char* p = dir.data() + pos;
        if (get32(p) != 0x02014b50u)
            break;
        size_t nameLength = get16(p + 28);
        size_t extraLength = get16(p + 30);
        size_t commentLength = get16(p + 32);
        if (nameLength > size - pos - kCentralRecordBytes)
            break;
        names.emplace_back(reinterpret_cast<const char*>(p + kCentralRecordBytes), nameLength);
        size_t advance = kCentralRecordBytes + nameLength + extraLength + commentLength;
        if (advance > size - pos)
            break;
        // Since advance never exceeds size - pos, pos stays at or below size and the unsigned
        // subtractions in the loop cannot wrap.
        pos += advance;
    }
    return names.size() == count;
}

bool KxdFile::readCentralDirectory(std::vector<std::string>& names) const {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path_.c_str(), "rb"));
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return false;
    off_t end = ftello(file.get());
    if (end < 0)
        return false;
    ByteSource source;
    source.size = static_cast<uint64_t>(end);
    // The reader borrows the open file by reference, so it is only valid during this call.
    source.read = [&](uint64_t offset, size_t length, char* out) {
        if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        return std::fread(out, 1, length, file.get()) == length;
    };
    return readCentralDirectory(source, names);
}

} // namespace kx1
