// INI-style texts come from the game's data and from mods.

#include "foundation/IniReader.h"

#include <cstddef>
#include <cstdint>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniReader r(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, keys] : r.getSections())
        for (const auto& [key, value] : keys) {
            r.getList(name, key);
            r.getIntOr(name, key, 0);
            r.isList(name, key);
        }
    return 0;
}
