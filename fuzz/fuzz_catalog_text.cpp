// The item catalogue reads registry files, item definitions and scenarios of the game and of mods.

#include "foundation/ItemCatalog.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ItemCatalog::IniText ini(std::string(reinterpret_cast<const char*>(data), size));
    ItemCatalog::SubtypeLookup look{{"m/", "f/", ""}, ini};
    for (const auto& [section, pairs] : ini.pairs)
        for (const auto& [key, value] : pairs) {
            look.get(section, key);
            catalogNumber(value);
        }
    look.integer("cnameid");
    return 0;
}
