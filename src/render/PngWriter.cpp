/*
 * Encodes an SDL surface as a PNG held in memory, then hands the finished bytes to the file
 * replacement. The surface is converted to RGBA or RGB bytes if needed and locked while its rows
 * are read; each row passes through one zlib stream, whose output is cut into IDAT chunks as the
 * buffer fills. Any failure gives an empty string, which the file writer takes as a reason not to
 * touch the path.
 */
#include "render/PngWriter.h"

#include "platform/FileReplace.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kx1 {

namespace {

void putBigEndian(std::string& out, uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// One chunk: its length, type, data and the CRC of type and data.
void putChunk(std::string& out, const char* type, const unsigned char* data, size_t size) {
    putBigEndian(out, static_cast<uint32_t>(size));
    out.append(type, 4);
    if (size)
        out.append(reinterpret_cast<const char*>(data), size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // IEND comes with null data, and crc32 on a null buffer returns its start value, which would
    // throw away the CRC of the type.
    if (size)
        crc = crc32(crc, data, static_cast<uInt>(size));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

} // namespace

std::string pngBytes(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0)
        return {};
    // A palette's colours can carry alpha although an indexed format has no alpha mask, so the
    // mask alone would not tell.
    const bool alpha = surface->format->Amask != 0 || surface->format->palette;
    const Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    std::unique_ptr<SDL_Surface, SurfaceFree> converted;
    SDL_Surface* rows = surface;
    if (surface->format->format != format) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, format, 0));
        if (!converted)
            return {};
        rows = converted.get();
    }
    const bool locked = SDL_MUSTLOCK(rows);
    if (locked && SDL_LockSurface(rows) != 0)
        return {};

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::array<unsigned char, 13> header{};
    const uint32_t w = static_cast<uint32_t>(rows->w), h = static_cast<uint32_t>(rows->h);
    for (int i = 0; i < 4; ++i) {
        header[size_t(i)] = static_cast<unsigned char>(w >> (24 - 8 * i));
        header[size_t(4 + i)] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    header[8] = 8;             // bits per channel
    header[9] = alpha ? 6 : 2; // RGBA or RGB
    putChunk(out, "IHDR", header.data(), header.size());

    z_stream z{};
    bool ok = deflateInit(&z, Z_BEST_SPEED) == Z_OK;
    const size_t rowBytes = size_t(w) * (alpha ? 4 : 3);
    std::vector<unsigned char> row(rowBytes + 1, 0); // filter byte 0: the row as it stands
    std::vector<unsigned char> chunk(size_t{1} << 16);
    // Deflates the pending input until the output buffer is left with spare room; a completely
    // filled buffer may mean that more is waiting. With Z_FINISH the same loop drains what zlib
    // still holds back, and without that the stream would have no end.
    auto pump = [&](int flush) {
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            const size_t made = chunk.size() - z.avail_out;
            if (made)
                putChunk(out, "IDAT", chunk.data(), made);
        } while (z.avail_out == 0);
    };
    const auto* pixels = static_cast<const unsigned char*>(rows->pixels);
    for (uint32_t y = 0; ok && y < h; ++y) {
        // Rows are found by pitch, which may exceed the pixel bytes: an RGB row of 5 pixels has 15
        // bytes but may be padded to 16. The copy leaves the filter byte at index 0 alone.
        std::memcpy(row.data() + 1, pixels + size_t(y) * size_t(rows->pitch), rowBytes);
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        pump(Z_NO_FLUSH);
    }
    if (ok)
        pump(Z_FINISH);
    deflateEnd(&z);
    if (locked)
        SDL_UnlockSurface(rows);
    if (!ok)
        return {};
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    const std::string bytes = pngBytes(surface);
    return !bytes.empty() && platform::replaceFileContents(path, bytes);
}

} // namespace kx1
