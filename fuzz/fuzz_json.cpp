// JSON text comes from the network and from mods' mod.json files.

#include "foundation/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

namespace {

// Touches every value through the accessors, as callers read them.
size_t walk(const Json& v) {
    size_t n = 1 + v.str("").size() + (v.truthy() ? 1 : 0) + (v.num(0) > 0 ? 1 : 0);
    for (const Json& item : v.items)
        n += walk(item);
    for (const auto& [key, member] : v.members)
        n += walk(member) + v[key].kind;
    return n + v[size_t{0}].kind + v["name"].kind;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile size_t sink = walk(Json::parse(text));

    // A reader of JSON lines keeps its own position; it must always move on or reach the end.
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t before = pos;
        Json line;
        Json::read(text, pos, line);
        Json::skipSpace(text, pos);
        if (pos > text.size())
            __builtin_trap();
        if (pos == before)
            ++pos;
        sink = sink + walk(line);
    }
    (void)sink;
    return 0;
}
