// Game files as the Lab reads them for the app: an .ai file's text scanned for its keys and behaviour sets,
// and any text searched line by line, its hits and the whole answer sent as JSON lines.

#include "foundation/Json.h"
#include "lab/LabGameData.h"
#include "lab/LabJson.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::set<std::string> keys, sets;
    labdata::scanAiText(text, keys, sets);
    // Every key starts with c and an upper-case letter; every word is letters and digits only.
    for (const std::set<std::string>* words : {&keys, &sets})
        for (const std::string& w : *words) {
            if (w.empty())
                __builtin_trap();
            for (char c : w)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                    __builtin_trap();
        }
    const size_t cut = text.find('\n');
    const std::string needle = labdata::grepFold(text.substr(0, cut == std::string::npos ? 8 : cut));
    if (!needle.empty()) {
        const std::vector<std::string> hits = labdata::grepLines(text, needle, 5);
        if (hits.size() > 5)
            __builtin_trap();
        for (const std::string& line : hits) {
            // A hit is sent as valid JSON whatever bytes the file holds.
            const Json back = Json::parse(jsonString(line));
            if (back.kind != 3)
                __builtin_trap();
        }
    }
    return 0;
}
