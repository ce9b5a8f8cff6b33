// The unit sections of saved zoos: any bytes, read with the version of the first byte, over a blank world that
// knows one species, one staff type and one guest type.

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

bool blankWorld(World& world) {
    if (!world.loadBlank(16, 16))
        return false;
    Animals::Type species;
    species.file = "animals/a/a.ai";
    world.animals.types = {species};
    Staff::Type keeper;
    keeper.path = "staff/k/k.ai";
    world.staff.types = {keeper};
    world.guests.types.resize(1);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    if (size == 0)
        return 0;
    World world(nullptr);
    if (!blankWorld(world))
        __builtin_trap();
    const uint32_t version = uint32_t(data[0] % SaveGame::streamVersion) + 1;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    SaveGame::Reader reader(bytes);
    if (SaveGame::readUnits(reader, world, version)) {
        // Units that load write sections that load again.
        std::vector<uint8_t> units;
        SaveGame::writeUnits(units, world);
        World again(nullptr);
        SaveGame::Reader second(units);
        if (!blankWorld(again) || !SaveGame::readUnits(second, again, SaveGame::streamVersion))
            __builtin_trap();
    }
    return 0;
}
