#pragma once
// The console's "shader" and "hdart" commands: the shader mods listed, switched and tuned; the HD art mods
// listed and switched.

#include <string>
#include <vector>

namespace kx1 {

class World;

std::string shaderCommand(const std::vector<std::string>& words);
std::string hdartCommand(World& world, const std::vector<std::string>& words);

} // namespace kx1
