#pragma once
// Writers of the game's art formats for fixtures: palettes (.pal), the palette-indexed, run-length coded
// graphic format (both header forms, shape-only frames, the extra frame) and .ani descriptions.
//
// Every field can be set to a value a real file would not hold, so that tests can write damaged files.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

// A colour as the palette stores it: R, G, B, then a fourth byte.
constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t fourth = 0) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(fourth) << 24);
}

// A .pal file: the count (that of the colours unless given), then each colour as R, G, B, fourth byte.
std::string palFile(const std::vector<uint32_t>& colours, std::optional<uint32_t> count = std::nullopt);

struct ArtRun {
    uint8_t skip = 0;
    std::vector<uint8_t> pixels;  // palette indices; their number is the run's count
    std::optional<uint8_t> count; // the count written, when it differs (shape-only runs: the only field)
};

struct ArtFrame {
    uint16_t width = 0;
    std::optional<uint16_t> height; // the row count written; the number of rows unless given
    int16_t x = 0;                  // anchor offsets; the file stores y first
    int16_t y = 0;
    uint16_t extra = 0;     // the uninterpreted field at offset 12
    bool shapeOnly = false; // bit 15 of the height field; runs are written without indices
    std::vector<std::vector<ArtRun>> rows;
    std::optional<uint32_t> size; // the frame size field, when it should differ from the bytes that follow
};

struct ArtFile {
    enum class Form { A, B };
    Form form = Form::A;
    uint32_t frameTime = 100;
    std::string palette;                   // the palette's resource name
    std::optional<uint32_t> paletteLength; // the length written, when it differs from the name's
    bool nulAfterName = false;             // a NUL after the name, counted in the length
    bool extraFrame = false;               // form B: the last frame is the extra frame
    uint32_t formBUnread = 0;              // form B: the four bytes at offset 4
    std::optional<uint32_t> frameCount;    // the count written; the number of frames unless given
    std::vector<ArtFrame> frames;
};

// One frame: size field, height field, width, y, x, the extra field, then the rows.
std::string artFrameBytes(const ArtFrame& frame);
// The header up to and including the frame count.
std::string artHeaderBytes(const ArtFile& file);
// A whole graphic file: the header, then every frame.
std::string graphicFile(const ArtFile& file);

// A frame from a picture: `index(x, y)` gives the palette index of each pixel, or -1 for a transparent
// one. Transparent stretches become skips and drawn ones runs (split at 255 pixels).
ArtFrame frameFromPicture(int width, int height, const std::function<int(int x, int y)>& index, int16_t x = 0,
                          int16_t y = 0);

// An .ani description.
struct AniDescription {
    std::vector<std::string> folders;    // dir0, dir1, ... (at most four; empty ones are written empty)
    std::vector<std::string> directions; // each written as its own `animation` line
    std::optional<int> x0, x1, y0, y1;
};
std::string aniFile(const AniDescription& description);

} // namespace testkit

} // namespace kx1
