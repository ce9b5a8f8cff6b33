#pragma once
// The game's palette-indexed, run-length coded graphic format. A file names its palette and holds frames;
// every direction of an animation is one such file, and single pictures are files of one frame.
//
// Header, form A: frame time (u32), palette name length L (u32), the name, frame count (u32), frames.
// Header, form B: "FAXK", 4 unread bytes, extra-frame flag (u8), frame time (u32), L (u32), the name,
// frame count (u32), frames. All numbers little-endian.
// Frame: size S (u32; the next frame begins S bytes after this field), height (u16; bit 15 = shape-only,
// the runs carry no indices), width (u16), y and x of the anchor (s16 each), an uninterpreted u16, then
// the rows. Row: run count N (u8), N runs of skip (u8), count C (u8) and C palette indices.
//
// Decoded pictures are SDL_PIXELFORMAT_ABGR8888 (bytes R, G, B, A), transparent black where no index
// lands, alpha 255 where one does. Every read is bounded by the data: truncated rows end the decode.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx1 {

struct Pallet;

namespace GraphicFile {

// The first frame of a one-frame graphic, as the picture loader reads it.
struct Header {
    std::string palletName; // cut at its first NUL
    uint32_t frameCount = 0;
    int width = 0;
    int height = 0; // the whole 16-bit field, the shape-only bit included
    int x = 0;
    int y = 0;
    size_t rows = 0; // where the first frame's rows begin
};

// False when the data cannot hold a picture: the name length is not 1 to 255, or the data is shorter
// than the name and one frame header.
bool readHeader(const char* data, size_t size, Header* header);

// A width x height picture of the rows starting at `rows`. With `magentaTransparent`, indices whose
// colour is R 255, G 0, B 255 are left transparent. Null when the surface cannot be made.
SDL_Surface* decodeRows(const char* data, size_t size, size_t rows, int width, int height, const Pallet& pallet,
                        bool magentaTransparent);

// Pixels past the picture that decodeRowsInto may write (its writers work in blocks).
constexpr size_t kDecodeSlack = 8;

// The same picture into `pixels`: width x height packed pixels (a row every width pixels) and kDecodeSlack
// more behind them that may be overwritten. Every pixel of the picture is written, so the buffer need not
// be cleared (a warm buffer serves picture after picture). False for a size that is no picture's.
bool decodeRowsInto(const char* data, size_t size, size_t rows, int width, int height, const Pallet& pallet,
                    bool magentaTransparent, uint32_t* pixels);

// The tolerant decoder of interface previews, for form B data: guesses between 32-bit and 16-bit sizes,
// puts sizes that look swapped right, and leaves magenta transparent. The anchor offsets are stored only
// for the 16-bit form. Null (logged) when no picture comes out.
SDL_Surface* decodePreview(const char* data, size_t size, const Pallet& pallet, int* x, int* y);

} // namespace GraphicFile

} // namespace kx1
