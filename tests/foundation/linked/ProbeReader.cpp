// A reader that registers itself the way the readers of src/readers/ do, from a static library that no
// other code references.
#include "foundation/ConfigReader.h"

namespace kx1 {

namespace {

std::string readProbe(ResourceManager*) {
    return "probe read";
}

[[maybe_unused]] const int registration = (registerConfigReader(&registration, "probe.cfg", "ProbeCfg", readProbe), 0);

} // namespace

} // namespace kx1
