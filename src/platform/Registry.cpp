#include "platform/Registry.h"

namespace platform {

std::string readRegistryString(const std::string&, const std::string&) {
    return {};
}

} // namespace platform
