// The economy constants are read from the game's and the scenarios' economy files, which mods may replace.

#include "foundation/IniReader.h"
#include "zoo/Economy.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniReader ini(reinterpret_cast<const char*>(data), size);
    kx1::Economy economy;
    kx1::readEconomyText(ini, economy);
    if (!(economy.adviceInterval > 0))
        __builtin_trap();
    for (float band : economy.cAdultAdmission)
        if (!std::isfinite(band))
            __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    kx1::economyInt(text.c_str());
    kx1::economyFloat(text.c_str());
    return 0;
}
