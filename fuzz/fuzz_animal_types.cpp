// A species file of any bytes: every characteristic, table, trick and band is read without a crash, and sizes
// stay within their bounds.

#include "animals/Animals.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    IniReader ini(text.data(), text.size());
    ItemCatalog::Item item;
    item.file = "animals/fuzz/fuzz.ai";
    kx1::Animals::Type type = kx1::readSpecies(item, ini, nullptr, 100, 100);
    if (type.cmapfootprint < 0 || type.cmapfootprint > 32 || type.cmaxhits < 1 || type.chabitatsize < 1 ||
        type.ckeeperfoodtype < 0 || type.ctimedeath < 1)
        std::abort();
    kx1::Animals::Command command;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        kx1::parseList(text.substr(start, end == std::string::npos ? std::string::npos : end - start), command);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return 0;
}
