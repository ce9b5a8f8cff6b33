// Map and saved-zoo archives come from the game folder, from mods and from players' saved files.

#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace kx1;

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    kx1::ZooReader reader;
    if (!reader.read({data, size}))
        return 0;
    // An exactly read archive writes back, or is refused with a reason and nothing written.
    std::vector<uint8_t> encoded;
    std::string error;
    if (!reader.encode(encoded, error) && (error.empty() || !encoded.empty()))
        __builtin_trap();
    WorldMap map;
    if (map.load(reader))
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                map.updateCliffs(x, y);
    // A second read over the first keeps the reader whole.
    reader.read({data, size / 2});
    return 0;
}
