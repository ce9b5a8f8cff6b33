// A staff type file of any bytes: every key, animation, sound, behaviour set and helicopter value is read
// without a crash, and the counters that the step divides by stay at least 1.

#include "foundation/IniReader.h"
#include "staff/Staff.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    IniReader ini(text.data(), text.size());
    Staff::Type type = Staff::readType(ini, "staff/fuzz/fuzz.ai", nullptr);
    if (type.chaseCheck < 1 || type.crowdCheck < 1 || type.kind < 0 || type.kind > 5 || !(type.walkSpeed > 0))
        std::abort();
    for (const auto& [name, steps] : type.behaviours)
        if (steps.empty())
            std::abort();
    return 0;
}
