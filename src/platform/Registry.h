#pragma once
// Registry reads: this platform has no registry, so every value reads as missing.

#include <string>

namespace kx1 {

namespace platform {

// The string value `name` under the registry key `key`; always empty here.
std::string readRegistryString(const std::string& key, const std::string& name);

} // namespace platform

} // namespace kx1
