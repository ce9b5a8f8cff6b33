#pragma once
// Packs the frames of one direction while they are drawn, row by row: the caller puts the pixels of a
// canvas row, then packs the row. Colours are collected into one palette (at most 256, in order of first
// appearance); at the 257th the direction switches to 4-byte colours and everything packed so far is
// rewritten. Baked-shadow pixels become the frame's shadow spans.

#include "assets/Animation.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kx1 {

class FramePacker {
public:
    void beginFrame(int width, int height);
    // One pixel of the current row; 0 <= x < width, colour not 0. A later pixel at x replaces the earlier.
    void put(int x, uint32_t colour, bool shadow) {
        rowColours[static_cast<size_t>(x)] = colour;
        rowShadows[static_cast<size_t>(x)] = shadow ? 1 : 0;
        if (x < touchedBegin)
            touchedBegin = x;
        if (x >= touchedEnd)
            touchedEnd = x + 1;
    }
    // Encodes the pixels put since the last row as row `row` (rows come in order from 0).
    void packRow(int row);
    // Appends the frame to the result and answers its shadow spans.
    Animation::Spans finishFrame();
    // A frame for a missing picture: not valid, no size, no bytes.
    void addMissingFrame();
    Animation::PackedDirection take();

    // The first `rows` rows of paletted frame bytes with every index replaced by its 4-byte colour.
    std::vector<uint8_t> widenRows(const std::vector<uint8_t>& bytes, int rows) const;

private:
    int findColour(uint32_t colour);
    void addColour(uint32_t colour, int index);
    void stopPalette(int row);

    Animation::PackedDirection result;
    std::array<uint32_t, 1024> keys{};
    std::array<uint8_t, 1024> indices{};
    uint32_t lastColour = 0;
    int lastIndex = -1;
    int colourCount = 0;
    bool stillPaletted = true;

    int width = 0;
    int touchedBegin = 0, touchedEnd = 0; // [begin, end) of the current row; empty when begin >= end
    std::vector<uint32_t> rowColours;
    std::vector<uint8_t> rowShadows;
    std::vector<uint8_t> rowIndices;
    bool frameValid = false;
    int frameWidth = 0, frameHeight = 0;
    std::vector<uint8_t> bytes;
    Animation::Spans spans;
};

} // namespace kx1
