// The combined .zoo: a complete base-game archive, which the base game reads and then stops, the own stream
// behind it, and a 36-byte footer at the very end through which the engine finds the own stream.

#include "save/SaveGame.h"
#include "save/SaveZoo.h"
#include "worldcore/ZooReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace kx1 {

namespace SaveGame {

namespace {

// The footer holds the magic (8 bytes), format (4), archive length (8), own length (8), checksum
// of the own stream (4) and checksum of the archive (4), 36 bytes in all. combinedZoo writes these
// in order and splitCombined reads them at fixed offsets, so the two must change together.
constexpr char kFooterMagic[8] = {'K', 'X', '1', 'E', 'X', 'T', 'R', 'A'};
constexpr size_t kFooterSize = 36;
constexpr uint64_t kOwnLimit = 134217728;

// Lowest byte first: the bytes 24 01 00 00 in hexadecimal give 0x124, which is 292. The caller
// vouches that n bytes are there.
uint64_t little(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return v;
}

void append(std::vector<uint8_t>& out, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool startsWith(const std::vector<uint8_t>& bytes, size_t at, uint32_t magic) {
    return bytes.size() >= at + 4 && uint32_t(little(bytes.data() + at, 4)) == magic;
}

} // namespace

uint32_t crc32Of(const uint8_t* bytes, size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    while (length > 0) {
        const uInt part = uInt(std::min<size_t>(length, 1u << 30));
        crc = crc32(crc, bytes, part);
        bytes += part;
        length -= part;
    }
    return uint32_t(crc);
}

std::vector<uint8_t> combinedZoo(const std::vector<uint8_t>& archive, const std::vector<uint8_t>& own) {
    std::vector<uint8_t> out;
    out.reserve(archive.size() + own.size() + kFooterSize);
    out.insert(out.end(), archive.begin(), archive.end());
    out.insert(out.end(), own.begin(), own.end());
    out.insert(out.end(), std::begin(kFooterMagic), std::end(kFooterMagic));
    append(out, 1, 4);
    append(out, archive.size(), 8);
    append(out, own.size(), 8);
    append(out, crc32Of(own.data(), own.size()), 4);
    append(out, crc32Of(archive.data(), archive.size()), 4);
    return out;
}

bool hasEngineFooter(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8 || !startsWith(bytes, 0, archiveMagic))
        return false;
    // A footer, perhaps damaged, near the end.
    const size_t size = bytes.size();
    // The scan tries each start in the last 36 bytes, so a file cut short is still recognised:
    // with 10 bytes lost, the magic begins 26 bytes before the end.
    for (size_t at = size > kFooterSize ? size - kFooterSize : 0; at + 8 <= size; ++at)
        if (std::memcmp(bytes.data() + at, kFooterMagic, 8) == 0)
            return true;
    // An own stream right behind a complete archive whose footer is missing.
    ZooReader reader;
    if (!reader.read({bytes.data(), bytes.size()}) || !reader.exact)
        return false;
    const size_t parsed = reader.archive.size();
    return size >= parsed + 8 && startsWith(bytes, parsed, streamMagic);
}

// True means that bytes is ready to read: cut down to the own stream, or untouched when nothing
// hints at an engine save. False means that such a hint exists but the file doesn't check out;
// bytes is then unchanged.
bool splitCombined(std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    if (size < kFooterSize || std::memcmp(bytes.data() + size - kFooterSize, kFooterMagic, 8) != 0)
        return !hasEngineFooter(bytes);
    const uint8_t* footer = bytes.data() + size - kFooterSize;
    const uint32_t format = uint32_t(little(footer + 8, 4));
    const uint64_t archiveLength = little(footer + 12, 8);
    const uint64_t ownLength = little(footer + 20, 8);
    const uint32_t ownCrc = uint32_t(little(footer + 28, 4));
    const uint32_t archiveCrc = uint32_t(little(footer + 32, 4));
    // archiveLength is bounded first, so the unsigned subtraction after it can't wrap. For a file
    // of 1236 bytes with an archive of 1000, the own stream must be exactly 200.
    if (format != 1 || archiveLength < 8 || archiveLength > size - kFooterSize ||
        ownLength != size - archiveLength - kFooterSize || ownLength < 8 || ownLength > kOwnLimit)
        return false;
    if (!startsWith(bytes, 0, archiveMagic) || !startsWith(bytes, size_t(archiveLength), streamMagic))
        return false;
    // The lengths are proven by now, so both checksums read inside the buffer.
    if (crc32Of(bytes.data(), size_t(archiveLength)) != archiveCrc ||
        crc32Of(bytes.data() + archiveLength, size_t(ownLength)) != ownCrc)
        return false;
    // Copied out before the assignment, because the source range lies in bytes itself.
    std::vector<uint8_t> own(bytes.begin() + long(archiveLength), bytes.begin() + long(archiveLength + ownLength));
    bytes = std::move(own);
    return true;
}

} // namespace SaveGame

} // namespace kx1
