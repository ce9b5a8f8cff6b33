// Decoding direction files into AniFile records, and releasing the records.

#include "foundation/AniFile.h"
#include "foundation/ByteRead.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kx1 {

namespace {

constexpr uint32_t kMaxFrameSize = 10000000;

// A frame's rows are allocated whether or not the data holds them, so a damaged file of small frames
// claiming many rows each could ask for far more memory than it has bytes. Real files store at least one
// byte per row; the rows of one direction may exceed its byte count by this much before its frame list
// ends.
constexpr uint64_t kRowSlack = 65536;

void readRows(const unsigned char* d, uint64_t c, uint64_t e, AniFile::Frame& f) {
    for (uint32_t r = 0; r < f.height; ++r) {
        if (c >= e)
            return;
        AniFile::Row& row = f.rows[r];
        row.runCount = d[c++];
        if (row.runCount)
            row.runs = new AniFile::Run[row.runCount]();
        for (uint32_t k = 0; k < row.runCount; ++k) {
            if (c + 2 > e)
                break;
            AniFile::Run& run = row.runs[k];
            run.skip = d[c];
            run.count = d[c + 1];
            c += 2;
            if (run.count == 0 || f.noPixels)
                continue;
            if (c + run.count > e) {
                run.count = 0;
                break;
            }
            run.pixels = new uint8_t[run.count];
            std::memcpy(run.pixels, d + c, run.count);
            c += run.count;
        }
    }
}

} // namespace

namespace AniFile {

void freeDirection(Direction* direction) {
    if (!direction)
        return;
    if (direction->frames) {
        uint64_t frames = uint64_t(direction->frameCount) + (direction->hasExtraFrame ? 1 : 0);
        for (uint64_t i = 0; i < frames; ++i) {
            Frame& f = direction->frames[i];
            if (!f.rows)
                continue;
            for (uint32_t r = 0; r < f.height; ++r) {
                Row& row = f.rows[r];
                if (!row.runs)
                    continue;
                for (uint32_t k = 0; k < row.runCount; ++k)
                    delete[] row.runs[k].pixels;
                delete[] row.runs;
            }
            delete[] f.rows;
        }
        delete[] direction->frames;
    }
    delete direction;
}

Direction* decodeDirection(const char* data, size_t size, std::string* palletName) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    auto direction = std::make_unique<Direction>();
    uint32_t time = 0;
    uint64_t length = 0, nameStart = 0;
    if (size >= 4 && std::memcmp(data, "FAXK", 4) == 0) {
        direction->hasExtraFrame = valueAt(d, size, 8, 1) != 0;
        time = valueAt(d, size, 9, 3);
        length = valueAt(d, size, 13, 3);
        nameStart = 17;
    } else {
        time = valueAt(d, size, 0, 4);
        length = valueAt(d, size, 4, 4);
        nameStart = 8;
    }
    if (time >= 1 && time <= 9999)
        direction->frameTime = time;
    if (nameStart + length > size) {
        SDL_Log("AniFile: CRITICAL - Palette string length exceeds file size!");
        return nullptr;
    }
    if (palletName) {
        const char* name = data + nameStart;
        const void* nul = std::memchr(name, 0, length);
        palletName->assign(name, nul ? static_cast<const char*>(nul) - name : length);
    }

    // The frame count after the name is not trusted: frames are read until the data ends.
    uint64_t p = std::min<uint64_t>(nameStart + length + 4, size);
    uint64_t rowBudget = size + kRowSlack;
    std::vector<Frame> frames;
    while (p < size && size - p >= 14) {
        uint32_t frameSize = valueAt(d, size, p, 4);
        if (frameSize < 1 || frameSize > kMaxFrameSize)
            break;
        Frame f;
        uint32_t heightField = valueAt(d, size, p + 4, 2);
        f.size = frameSize;
        f.noPixels = (heightField & 0x8000) != 0;
        f.height = static_cast<uint16_t>(heightField & 0x7FFF);
        f.width = static_cast<uint16_t>(valueAt(d, size, p + 6, 2));
        f.y = static_cast<int16_t>(valueAt(d, size, p + 8, 2));
        f.x = static_cast<int16_t>(valueAt(d, size, p + 10, 2));
        f.extra = static_cast<uint16_t>(valueAt(d, size, p + 12, 2));
        if (f.height > rowBudget) {
            SDL_Log("AniFile: frames claim far more rows than the data holds; the rest of the direction is "
                    "dropped");
            break;
        }
        rowBudget -= f.height;
        uint64_t e = std::min<uint64_t>(p + 4 + frameSize, size);
        if (f.height)
            f.rows = new Row[f.height]();
        readRows(d, p + 14, e, f);
        frames.push_back(f);
        p = e;
    }

    if (frames.size() < 2)
        direction->hasExtraFrame = 0;
    direction->frameCount = static_cast<uint32_t>(frames.size() - direction->hasExtraFrame);
    if (!frames.empty()) {
        direction->frames = new Frame[frames.size()];
        std::copy(frames.begin(), frames.end(), direction->frames);
    }
    return direction.release();
}

} // namespace AniFile

} // namespace kx1
