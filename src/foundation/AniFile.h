#pragma once
// The game's animations on disk: an INI-style description (.ani) names the folder and the view
// directions, and each direction is one graphic file of several frames (the format of GraphicFile.h),
// decoded here into the records below. The records are handed on by pointer; whoever holds one releases
// it with freeDirection.

#include "foundation/Fnv1a.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace kx1 {

class Animation;
class IniReader;
class PalletManager;
struct Pallet;

namespace AniFile {

struct Run {
    uint8_t skip = 0;          // pixels passed over, left transparent
    uint8_t count = 0;         // pixels placed
    uint8_t* pixels = nullptr; // `count` palette indices; null when count is 0 or the frame is shape-only
};

struct Row {
    uint8_t runCount = 0;
    Run* runs = nullptr; // `runCount` runs, null when 0; runs the data did not hold stay empty
};

struct Frame {
    uint32_t size = 0;   // the frame's size field as stored
    uint16_t height = 0; // rows (the low 15 bits of the height field)
    uint16_t width = 0;
    int16_t x = 0; // the anchor offsets (the file stores y first)
    int16_t y = 0;
    uint16_t extra = 0;   // the field at offset 12, kept uninterpreted
    uint8_t noPixels = 0; // shape-only frame: runs carry no palette indices
    Row* rows = nullptr;  // `height` rows; rows missing from the data are empty
};

struct Direction {
    uint16_t width = 0;              // x1 - x0 of the .ani (0 until the description is read)
    uint16_t height = 0;             // y1 - y0 of the .ani
    uint8_t hasExtraFrame = 0;       // the last frame is a background, not part of the cycle
    uint32_t frameTime = 100;        // milliseconds per frame
    const Pallet* palette = nullptr; // shared, not owned; null when the file's palette is unknown
    uint32_t frameCount = 0;         // frames of the cycle (the extra frame not counted)
    Frame* frames = nullptr;         // frameCount frames, then the extra frame when there is one; null when none
};

// Direction name (as the description's list writes it) -> its record.
using DirectionMap = std::unordered_map<std::string, Direction*, Fnv1aHash>;

// Frees the record with its frames, rows, runs and pixels; null does nothing.
void freeDirection(Direction* direction);

// The folder of the direction files: dir0, then "/" and each of dir1, dir2, dir3 that is not empty.
std::string directionFile(IniReader& reader);

// Reads one direction file from the archive (the loose-file override applies); null when it cannot be
// read or its palette name runs past its end.
Direction* readDirection(PalletManager& pallets, const std::string& archive, const std::string& name);

// The decoding of a direction file's bytes, with the palette left null and its name stored in
// `palletName`; null (logged) when the palette name runs past the end. Every read is bounded by the data.
Direction* decodeDirection(const char* data, size_t size, std::string* palletName);

// Reads the description `aniName` from the archive and every direction it lists that can be read, each
// given the description's width and height; directions that fail are left out. The caller owns the
// records. An Animation is made from a non-empty map.
DirectionMap readDirections(PalletManager& pallets, const std::string& archive, const std::string& aniName);

// The animation of the description `aniName` in the archive, built from every direction that can be read;
// null when none can. The caller owns it. (Built with the animation code, above the readers.)
Animation* getAnimation(PalletManager& pallets, const std::string& archive, const std::string& aniName);

// KX_DEBUG_RESOURCES is set (read once).
bool debugResources();

} // namespace AniFile

} // namespace kx1
