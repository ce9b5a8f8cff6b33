// Saved zoos come from the player's folders and from other machines: any bytes are split as a combined file
// would be and decoded over a blank world, as a load does after reading the file.

#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "save/SaveZoo.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kx1;

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    activeGoals = nullptr;
    World world(nullptr);
    if (!world.loadBlank(16, 16))
        __builtin_trap();
    std::vector<uint8_t> bytes(data, data + size);
    if (!SaveGame::splitCombined(bytes))
        return 0;
    ZooSim books;
    if (SaveGame::decodeZoo(bytes, world, &books, nullptr)) {
        // What loaded keeps its books sound.
        if (!std::isfinite(books.cash) || !std::isfinite(books.dayOfMonth))
            __builtin_trap();
    }
    return 0;
}
