/*
 * Builds palettes, graphic files and .ani texts as byte strings for tests. A graphic file is the
 * header bytes followed by the bytes of each frame, and a frame's rows are coded first because its
 * size field, which comes before them, counts them. Counts and sizes are worked out from the data
 * unless the caller set one, and a set value is written as it is even when it contradicts the
 * data.
 */
#include "ArtWriter.h"

namespace kx1 {

namespace testkit {

namespace {

// Appends the low `bytes` bytes of the value, lowest first, and drops higher ones: 0x0102 in two
// bytes becomes 02 01.
void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string palFile(const std::vector<uint32_t>& colours, std::optional<uint32_t> count) {
    std::string out;
    put(out, count.value_or(static_cast<uint32_t>(colours.size())), 4);
    for (uint32_t c : colours)
        put(out, c, 4);
    return out;
}

std::string artFrameBytes(const ArtFrame& frame) {
    std::string rows;
    // Each row starts with a byte for its number of runs, so a row without runs is the single byte
    // 0.
    for (const auto& row : frame.rows) {
        rows += static_cast<char>(row.size());
        for (const ArtRun& run : row) {
            rows += static_cast<char>(run.skip);
            rows += static_cast<char>(run.count.value_or(static_cast<uint8_t>(run.pixels.size())));
            if (!frame.shapeOnly)
                rows.append(run.pixels.begin(), run.pixels.end());
        }
    }
    // Bit 15 is the shape-only flag, so the row count is cut to 15 bits before the flag is set.
    uint32_t height = frame.height.value_or(static_cast<uint16_t>(frame.rows.size())) & 0x7FFF;
    if (frame.shapeOnly)
        height |= 0x8000;
    std::string fields;
    put(fields, height, 2);
    put(fields, frame.width, 2);
    put(fields, static_cast<uint16_t>(frame.y), 2);
    put(fields, static_cast<uint16_t>(frame.x), 2);
    put(fields, frame.extra, 2);
    std::string out;
    // The size leaves out its own four bytes: one row with one run of three pixels takes 1 + 2 + 3
    // bytes after ten bytes of fields, so 16 is written.
    put(out, frame.size.value_or(static_cast<uint32_t>(fields.size() + rows.size())), 4);
    return out + fields + rows;
}

std::string artHeaderBytes(const ArtFile& file) {
    std::string name = file.palette;
    if (file.nulAfterName)
        name += '\0';
    uint32_t length = file.paletteLength.value_or(static_cast<uint32_t>(name.size()));
    std::string out;
    if (file.form == ArtFile::Form::B) {
        out = "FAXK";
        put(out, file.formBUnread, 4);
        out += static_cast<char>(file.extraFrame ? 1 : 0);
    }
    put(out, file.frameTime, 4);
    put(out, length, 4);
    out += name;
    // An extra frame is one of `frames` and is counted here too.
    put(out, file.frameCount.value_or(static_cast<uint32_t>(file.frames.size())), 4);
    return out;
}

std::string graphicFile(const ArtFile& file) {
    std::string out = artHeaderBytes(file);
    for (const ArtFrame& frame : file.frames)
        out += artFrameBytes(frame);
    return out;
}

ArtFrame frameFromPicture(int width, int height, const std::function<int(int x, int y)>& index, int16_t x, int16_t y) {
    ArtFrame frame;
    frame.width = static_cast<uint16_t>(width);
    frame.x = x;
    frame.y = y;
    for (int row = 0; row < height; ++row) {
        std::vector<ArtRun> runs;
        int gap = 0;
        for (int col = 0; col < width; ++col) {
            int value = index(col, row);
            // A gap is only written when a drawn pixel follows, so transparent pixels at the end
            // of a row leave no run.
            if (value < 0) {
                ++gap;
                continue;
            }
            // A new run after a gap, when none is open or the open one is full.
            bool open = !runs.empty() && gap == 0 && runs.back().pixels.size() < 255 && col > 0;
            if (!open) {
                // A skip is one byte, so a longer gap is spread over runs without pixels: a gap of
                // 300 becomes a skip of 255 with no pixels, then a run that skips 45.
                while (gap > 255) {
                    runs.push_back({255, {}, std::nullopt});
                    gap -= 255;
                }
                runs.push_back({static_cast<uint8_t>(gap), {}, std::nullopt});
                gap = 0;
            }
            runs.back().pixels.push_back(static_cast<uint8_t>(value));
        }
        frame.rows.push_back(std::move(runs));
    }
    return frame;
}

std::string aniFile(const AniDescription& description) {
    std::string out = "[animation]\r\n";
    for (size_t i = 0; i < description.folders.size() && i < 4; ++i)
        out += "dir" + std::to_string(i) + "=" + description.folders[i] + "\r\n";
    for (const std::string& name : description.directions)
        out += "animation=" + name + "\r\n";
    // A bound that is not set gets no line at all, while one set to 0 does.
    auto bound = [&](const char* key, const std::optional<int>& value) {
        if (value)
            out += std::string(key) + "=" + std::to_string(*value) + "\r\n";
    };
    bound("x0", description.x0);
    bound("x1", description.x1);
    bound("y0", description.y0);
    bound("y1", description.y1);
    return out;
}

} // namespace testkit

} // namespace kx1
