#include "platform/Registry.h"

namespace kx1 {

namespace platform {

std::string readRegistryString(const std::string&, const std::string&) {
    return {};
}

} // namespace platform

} // namespace kx1
