// The start screen's layout patch over any text: it never reads outside the text, changes nothing without a
// "[ZooItems]" section, and setting a key never adds or removes a line.

#include "shell/StartScreen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string patched = patchStartupText(text);
    if (text.find("[ZooItems]") == std::string::npos && patched != text)
        std::abort();

    // A section and a key named by the text's first line, set on the rest.
    size_t eol = text.find('\n');
    std::string first = text.substr(0, eol == std::string::npos ? 0 : eol);
    size_t space = first.find(' ');
    std::string section = first.substr(0, space), key = space == std::string::npos ? "x" : first.substr(space + 1);
    std::string rest = eol == std::string::npos ? text : text.substr(eol + 1);
    std::string changed = rest;
    setLayoutKey(changed, section, key, "1");
    if (std::count(changed.begin(), changed.end(), '\n') != std::count(rest.begin(), rest.end(), '\n'))
        std::abort();
    return 0;
}
