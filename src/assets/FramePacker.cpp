/*
 * Turns drawn rows into run-encoded bytes: a row is a 16-bit run count, then for each run a 16-bit
 * gap, a 16-bit length and its colours. A colour is a one-byte palette index or, once the palette
 * is given up, four bytes. For each frame the order is beginFrame, put and packRow row by row,
 * then finishFrame; take comes last. The palette and its hash table are shared by all frames of
 * the direction, so one frame's colours can change how earlier frames are stored.
 */
#include "assets/FramePacker.h"

#include <algorithm>

namespace kx1 {

namespace {

// Low byte first: 0x1234 is stored as 34 12. Higher bits are dropped, so gaps, lengths and counts
// must stay within 65535.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 16) & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

uint32_t get16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8);
}

// Fibonacci hashing into the 1024 slots.
uint32_t slotOf(uint32_t colour) {
    // The shift keeps the top 10 bits, which gives 0 to 1023.
    return (colour * 0x9E3779B1u) >> 22;
}

} // namespace

// Resets the frame's state only; palette, hash table and finished frames carry over. An empty
// touched range is written as begin = width, end = 0, so the first put sets both ends.
void FramePacker::beginFrame(int w, int h) {
    width = std::max(w, 0);
    rowColours.assign(static_cast<size_t>(width), 0);
    rowShadows.assign(static_cast<size_t>(width), 0);
    rowIndices.assign(static_cast<size_t>(width), 0);
    touchedBegin = width;
    touchedEnd = 0;
    bytes.clear();
    spans.clear();
    frameValid = true;
    frameWidth = w;
    frameHeight = h;
}

// Probes onward from the colour's slot, wrapping from 1023 to 0. A key of 0 marks a free slot,
// which is why colour 0 cannot be stored. At most 256 slots are filled, so the search always ends.
int FramePacker::findColour(uint32_t colour) {
    for (uint32_t slot = slotOf(colour);; slot = (slot + 1) & 1023) {
        if (keys[slot] == colour) {
            lastColour = colour;
            lastIndex = indices[slot];
            return lastIndex;
        }
        if (keys[slot] == 0)
            return -1;
    }
}

void FramePacker::addColour(uint32_t colour, int index) {
    uint32_t slot = slotOf(colour);
    while (keys[slot] != 0)
        slot = (slot + 1) & 1023;
    keys[slot] = colour;
    indices[slot] = static_cast<uint8_t>(index);
    ++colourCount;
    lastColour = colour;
    lastIndex = index;
}

// Runs before the current row is written, so bytes holds exactly the rows before `row`. The
// palette must still be complete here, because widenRows reads it.
void FramePacker::stopPalette(int row) {
    for (Animation::PackedFrame& f : result.frames)
        f.bytes = widenRows(f.bytes, f.height);
    bytes = widenRows(bytes, row);
    stillPaletted = false;
}

void FramePacker::packRow(int row) {
    const int begin = touchedBegin, end = std::min(touchedEnd, width);
    if (stillPaletted) {
        for (int x = begin; x < end; ++x) {
            uint32_t c = rowColours[static_cast<size_t>(x)];
            if (c == 0)
                continue;
            int index = (c == lastColour && lastIndex != -1) ? lastIndex : findColour(c);
            if (index < 0) {
                // Indices 0 to 255 are taken. Leaving the loop early is fine, as the row is then
                // written from rowColours and not from rowIndices.
                if (colourCount == 256) {
                    stopPalette(row);
                    break;
                }
                index = colourCount;
                addColour(c, index);
                result.palette.push_back(c);
            }
            rowIndices[static_cast<size_t>(x)] = static_cast<uint8_t>(index);
        }
    }

    // Holds the place of the run count, which is known only after the loop below.
    const size_t countAt = bytes.size();
    put16(bytes, 0);
    uint32_t runs = 0;
    int previousEnd = 0;
    for (int x = begin; x < end;) {
        if (rowColours[static_cast<size_t>(x)] == 0) {
            ++x;
            continue;
        }
        int start = x;
        while (x < end && rowColours[static_cast<size_t>(x)] != 0)
            ++x;
        // The gap counts from the end of the previous run: pixels at 3, 4 and 10 give gap 3,
        // length 2, then gap 5, length 1.
        put16(bytes, static_cast<uint32_t>(start - previousEnd));
        put16(bytes, static_cast<uint32_t>(x - start));
        if (stillPaletted)
            bytes.insert(bytes.end(), rowIndices.begin() + start, rowIndices.begin() + x);
        else
            for (int k = start; k < x; ++k)
                put32(bytes, rowColours[static_cast<size_t>(k)]);
        previousEnd = x;
        ++runs;
    }
    bytes[countAt] = static_cast<uint8_t>(runs & 0xFF);
    bytes[countAt + 1] = static_cast<uint8_t>(runs >> 8);

    for (int x = begin; x < end;) {
        if (!rowShadows[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int k = x;
        while (k < end && rowShadows[static_cast<size_t>(k)])
            ++k;
        uint64_t offset = static_cast<uint64_t>(row) * static_cast<uint64_t>(width) + static_cast<uint64_t>(x);
        uint64_t length = static_cast<uint64_t>(k - x);
        // A shadow that reaches the row's end joins one starting the next row: at width 10, offset
        // 8 with length 2 meets offset 10.
        if (!spans.empty() && (spans.back() >> 32) + (spans.back() & 0xFFFFFFFFu) == offset)
            spans.back() += length;
        else
            spans.push_back((offset << 32) | length);
        x = k;
    }

    // Clearing just the touched part is enough, since put writes nowhere else.
    if (begin < end) {
        std::fill(rowColours.begin() + begin, rowColours.begin() + end, 0u);
        std::fill(rowShadows.begin() + begin, rowShadows.begin() + end, uint8_t{0});
    }
    touchedBegin = width;
    touchedEnd = 0;
}

Animation::Spans FramePacker::finishFrame() {
    bytes.shrink_to_fit();
    result.frames.push_back({frameValid, frameWidth, frameHeight, std::move(bytes)});
    bytes = {};
    return std::move(spans);
}

void FramePacker::addMissingFrame() {
    result.frames.push_back({false, 0, 0, {}});
}

// The hash table is not reset, so a packer serves one direction.
Animation::PackedDirection FramePacker::take() {
    result.paletted = stillPaletted;
    if (!result.paletted)
        result.palette.clear();
    return std::move(result);
}

// Counts, gaps and lengths are copied as they are; only the indices grow. Input that ends early
// stops the loops, and an index outside the palette becomes 0.
std::vector<uint8_t> FramePacker::widenRows(const std::vector<uint8_t>& in, int rows) const {
    std::vector<uint8_t> out;
    out.reserve(in.size() * 3);
    const size_t size = in.size();
    size_t p = 0;
    for (int r = 0; r < rows && p + 2 <= size; ++r) {
        uint32_t runs = get16(in, p);
        out.insert(out.end(), in.begin() + static_cast<ptrdiff_t>(p), in.begin() + static_cast<ptrdiff_t>(p + 2));
        p += 2;
        for (uint32_t k = 0; k < runs && p + 4 <= size; ++k) {
            uint32_t length = get16(in, p + 2);
            out.insert(out.end(), in.begin() + static_cast<ptrdiff_t>(p), in.begin() + static_cast<ptrdiff_t>(p + 4));
            p += 4;
            for (uint32_t j = 0; j < length && p < size; ++j, ++p)
                put32(out, in[p] < result.palette.size() ? result.palette[in[p]] : 0u);
        }
    }
    return out;
}

} // namespace kx1
