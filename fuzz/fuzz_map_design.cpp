// Map designs come from the game folder and from mods: any bytes are laid over a blank world.

#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kx1;

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    World world(nullptr);
    if (!world.loadBlank(16, 16))
        __builtin_trap();
    const std::vector<uint8_t> bytes(data, data + size);
    if (SaveGame::loadMapDesign(bytes, world)) {
        // A design that loads writes a body that loads again.
        std::vector<uint8_t> body;
        SaveGame::writeMapBody(body, world);
        World again(nullptr);
        SaveGame::Reader reader(body);
        if (!again.loadBlank(16, 16) || !SaveGame::readMapBody(reader, again, SaveGame::streamVersion))
            __builtin_trap();
    }
    return 0;
}
